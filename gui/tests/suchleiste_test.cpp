// The find bar on both kinds of view.

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QVBoxLayout>
#include <QtTest>

#include "gui/fundstellen.h"
#include "gui/suchleiste.h"
#include "gui/zeilenansicht.h"

namespace {

// A window with one view and the bar under it, as the programs place it.
template <class Ansicht>
struct Fenster {
  QWidget fenster;
  Ansicht* ansicht = new Ansicht;
  gui::Suchleiste* leiste = new gui::Suchleiste;

  Fenster() {
    auto* spalte = new QVBoxLayout(&fenster);
    spalte->addWidget(ansicht, 1);
    spalte->addWidget(leiste);
    leiste->Anmelden(&fenster);
    leiste->Binde(ansicht);
    fenster.resize(500, 300);
    fenster.show();
    fenster.activateWindow();
    // The window's shortcuts answer only once it is active.
    aktiv = QTest::qWaitForWindowActive(&fenster);
  }
  bool aktiv = false;
};

// Pixels of the find highlight's current-match colour.
int OrangePunkte(QWidget* flaeche) {
  const QImage bild = flaeche->grab().toImage();
  int n = 0;
  for (int y = 0; y < bild.height(); ++y)
    for (int x = 0; x < bild.width(); ++x)
      if (bild.pixelColor(x, y) == gui::Fundfarbe(true)) ++n;
  return n;
}

}  // namespace

class SuchleisteTest : public QObject {
  Q_OBJECT

 private slots:
  void Fundstellen_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("muster");
    QTest::addColumn<bool>("grossKlein");
    QTest::addColumn<QList<qsizetype>>("erwartet");
    QTest::newRow("jede Schreibung") << "aAa"
                                     << "a" << false << QList<qsizetype>{0, 1, 2};
    QTest::newRow("nur gleiche") << "aAa"
                                 << "a" << true << QList<qsizetype>{0, 2};
    QTest::newRow("Umlaute") << "Äpfel äpfel"
                             << "äPFEL" << false << QList<qsizetype>{0, 6};
    QTest::newRow("ohne Überlappung") << "aaaaa"
                                      << "aa" << true << QList<qsizetype>{0, 2};
    QTest::newRow("über Zeilen nicht") << "ab\ncd"
                                       << "bc" << false << QList<qsizetype>{};
    QTest::newRow("am Ende") << "x\nK7"
                             << "k7" << false << QList<qsizetype>{2};
    QTest::newRow("leeres Muster") << "abc"
                                   << "" << false << QList<qsizetype>{};
    QTest::newRow("leerer Text") << ""
                                 << "a" << false << QList<qsizetype>{};
  }
  void Fundstellen() {
    QFETCH(QString, text);
    QFETCH(QString, muster);
    QFETCH(bool, grossKlein);
    QFETCH(QList<qsizetype>, erwartet);
    const auto funde = grossKlein ? gui::Fundstellen(text, muster)
                                  : gui::Fundstellen(gui::Falte(text), gui::Falte(muster));
    QCOMPARE(QList<qsizetype>(funde.begin(), funde.end()), erwartet);
  }

  // Folding keeps every position and leaves what is no letter alone.
  void Falte() {
    QCOMPARE(gui::Falte(QStringLiteral("@AZ[`az{ÄÖÜ ß 1")), QStringLiteral("@az[`az{äöü ß 1"));
  }

  // Typing counts and selects the first match from the caret on; Enter,
  // F3 and the buttons go on, Shift the other way, both wrapping round.
  void ZaehlenUndSchritte_data() {
    QTest::addColumn<bool>("grossKlein");
    QTest::addColumn<QString>("schritte");  // w: Enter, z: Shift+Enter, f: F3, F: Shift+F3,
                                            // k: "Weiter", K: "Zurück"
    QTest::addColumn<QStringList>("zaehler");
    QTest::addColumn<QList<int>>("zeilen");  // of the selected match
    QTest::newRow("vorwärts rundum")
        << false << "wwfw" << QStringList{"1 von 4", "2 von 4", "3 von 4", "4 von 4", "1 von 4"}
        << QList<int>{1, 2, 3, 5, 1};
    QTest::newRow("rückwärts rundum")
        << false << "zFK" << QStringList{"1 von 4", "4 von 4", "3 von 4", "2 von 4"}
        << QList<int>{1, 5, 3, 2};
    QTest::newRow("Groß-/Kleinschreibung")
        << true << "kwz" << QStringList{"1 von 2", "2 von 2", "1 von 2", "2 von 2"}
        << QList<int>{2, 5, 2, 5};
  }
  void ZaehlenUndSchritte() {
    QFETCH(bool, grossKlein);
    QFETCH(QString, schritte);
    QFETCH(QStringList, zaehler);
    QFETCH(QList<int>, zeilen);
    Fenster<QPlainTextEdit> f;
    f.ansicht->setPlainText("Kopf\nPunkt 1\npunkt 2\nPUNKT 3\nKugel\npunkt 4");
    // The caret in line 1: the first match from there on is line 1's.
    QTextCursor c(f.ansicht->document()->findBlockByNumber(0));
    c.movePosition(QTextCursor::EndOfBlock);
    f.ansicht->setTextCursor(c);
    f.ansicht->setFocus();
    f.leiste->GrossKlein()->setChecked(grossKlein);
    QTest::keyClick(f.ansicht, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(f.leiste->Feld(), "punkt");
    auto pruefe = [&](int i) {
      QCOMPARE(f.leiste->Zaehler(), zaehler[i]);
      const QTextCursor auswahl = f.ansicht->textCursor();
      QCOMPARE(auswahl.block().blockNumber(), zeilen[i]);
      QCOMPARE(auswahl.selectedText().toLower(), QString("punkt"));
      QCOMPARE(auswahl.selectionStart(), f.leiste->AktuelleStelle());
    };
    QVERIFY(f.aktiv);
    pruefe(0);
    for (int i = 0; i < schritte.size() && !QTest::currentTestFailed(); ++i) {
      switch (schritte[i].toLatin1()) {
        case 'w':
          QTest::keyClick(f.leiste->Feld(), Qt::Key_Return);
          break;
        case 'z':
          QTest::keyClick(f.leiste->Feld(), Qt::Key_Return, Qt::ShiftModifier);
          break;
        case 'f':
          QTest::keyClick(f.ansicht, Qt::Key_F3);
          break;
        case 'F':
          QTest::keyClick(f.ansicht, Qt::Key_F3, Qt::ShiftModifier);
          break;
        case 'k':
          QTest::mouseClick(f.leiste->WeiterKnopf(), Qt::LeftButton);
          break;
        case 'K':
          QTest::mouseClick(f.leiste->ZurueckKnopf(), Qt::LeftButton);
          break;
      }
      pruefe(i + 1);
    }
  }

  // Ctrl+F opens the bar with the field focused and filled with the
  // selection; Escape closes it, takes its highlight away and hands the
  // focus back to the view.
  void OeffnenUndSchliessen() {
    Fenster<QPlainTextEdit> f;
    QVERIFY(f.aktiv);
    f.ansicht->setPlainText("eins zwei\ndrei zwei");
    QVERIFY(!f.leiste->isVisible());
    QTextCursor c(f.ansicht->document());
    c.setPosition(5);
    c.setPosition(9, QTextCursor::KeepAnchor);
    f.ansicht->setTextCursor(c);
    f.ansicht->setFocus();
    QTest::keyClick(f.ansicht, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(f.leiste->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), f.leiste->Feld());
    QCOMPARE(f.leiste->Feld()->text(), QString("zwei"));
    QCOMPARE(f.leiste->Feld()->selectedText(), QString("zwei"));
    QCOMPARE(f.leiste->Zaehler(), QString("1 von 2"));
    QVERIFY(!f.ansicht->extraSelections().isEmpty());

    QTest::keyClicks(f.leiste->Feld(), "vier");
    QCOMPARE(f.leiste->Zaehler(), QString("Nicht gefunden"));
    QCOMPARE(f.leiste->Aktueller(), -1);
    QVERIFY(f.ansicht->extraSelections().isEmpty());

    QTest::keyClick(f.leiste->Feld(), Qt::Key_Escape);
    QVERIFY(!f.leiste->isVisible());
    QCOMPARE(QApplication::focusWidget(), f.ansicht);
    QVERIFY(f.ansicht->extraSelections().isEmpty());
    // A selection of several lines is no search term; the last one stays.
    f.ansicht->selectAll();
    QTest::keyClick(f.ansicht, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(f.leiste->Feld()->text(), QString("vier"));
  }

  // The highlight is drawn over the text: the document's formats stay.
  void FormateBleiben() {
    Fenster<QPlainTextEdit> f;
    f.ansicht->setPlainText("ab rot cd\nrot");
    QTextCharFormat rot;
    rot.setForeground(Qt::red);
    rot.setFontWeight(QFont::Bold);
    QTextCursor c(f.ansicht->document());
    c.setPosition(3);
    c.setPosition(6, QTextCursor::KeepAnchor);
    c.mergeCharFormat(rot);
    auto formate = [&] {
      QStringList l;
      for (QTextBlock b = f.ansicht->document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
          l << QStringLiteral("%1+%2 %3 %4")
                   .arg(it.fragment().position())
                   .arg(it.fragment().length())
                   .arg(it.fragment().charFormat().foreground().color().name())
                   .arg(it.fragment().charFormat().fontWeight());
      return l;
    };
    const QStringList vorher = formate();
    f.leiste->Oeffnen();
    QTest::keyClicks(f.leiste->Feld(), "ro");
    QTest::keyClick(f.leiste->Feld(), Qt::Key_Return);
    QCOMPARE(f.leiste->Zaehler(), QString("2 von 2"));
    QCOMPARE(formate(), vorher);
    QTest::keyClick(f.leiste->Feld(), Qt::Key_Escape);
    QCOMPARE(formate(), vorher);
  }

  // The line view scrolls to a match far down and to the right, paints it
  // and takes the paint away on closing.
  void ZeilenansichtRolltZumFund() {
    Fenster<gui::Zeilenansicht> f;
    QStringList zeilen;
    for (int i = 0; i < 1000; ++i) zeilen << QStringLiteral("Zeile %1").arg(i);
    zeilen[700] = QString(300, u' ') + QStringLiteral("Ziel");
    f.ansicht->Anhaengen(zeilen);
    f.ansicht->verticalScrollBar()->setValue(0);
    QVERIFY(!f.ansicht->ZeileSichtbar(700));
    f.leiste->Oeffnen();
    QTest::keyClicks(f.leiste->Feld(), "ziel");
    QCOMPARE(f.leiste->Zaehler(), QString("1 von 1"));
    QVERIFY(f.ansicht->ZeileSichtbar(700));
    QVERIFY(f.ansicht->horizontalScrollBar()->value() > 0);
    QVERIFY(OrangePunkte(f.ansicht->viewport()) > 0);

    // Stepping from the screen's top: "Zeile 5" matches before "Zeile 50".
    f.leiste->Feld()->clear();
    QTest::keyClicks(f.leiste->Feld(), "zeile 5");
    QCOMPARE(f.leiste->Funde(), 111);
    QTest::keyClick(f.leiste->Feld(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(f.leiste->Feld(), Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(f.leiste->Aktueller(), 109);  // "Zeile 598"
    QVERIFY(f.ansicht->ZeileSichtbar(598));

    QTest::keyClick(f.leiste->Feld(), Qt::Key_Escape);
    QCOMPARE(OrangePunkte(f.ansicht->viewport()), 0);
  }

  // Lines added while the bar is open are counted soon after, without
  // moving the view.
  void NeueZeilenWerdenGezaehlt() {
    Fenster<gui::Zeilenansicht> f;
    f.ansicht->Anhaengen(QStringList{"Kugel 1", "Punkt"});
    f.leiste->Oeffnen();
    QTest::keyClicks(f.leiste->Feld(), "kugel");
    QCOMPARE(f.leiste->Zaehler(), QString("1 von 1"));
    f.ansicht->Anhaengen(QStringList{"Kugel 2", "Kugel 3"});
    QTRY_COMPARE(f.leiste->Zaehler(), QString("1 von 3"));
    f.ansicht->Leeren();
    QTRY_COMPARE(f.leiste->Zaehler(), QString("Nicht gefunden"));
  }
};

QTEST_MAIN(SuchleisteTest)
#include "suchleiste_test.moc"
