// The find bar on the line view.

#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QToolButton>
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
  // One loop finds for the count, the steps and the highlight: the ranges
  // it gives are the same from a line's text and from the store, whether
  // the store keeps the line in Latin-1 or in UTF-16.
  void Fundbereiche() {
    struct Fall {
      const char* name;
      QString text;
      QString muster;
      Qt::CaseSensitivity fall;
      std::vector<std::pair<int, int>> erwartet;  // von, bis
    };
    const Fall faelle[] = {
        {"jede Schreibung", "aAa", "a", Qt::CaseInsensitive, {{0, 1}, {1, 2}, {2, 3}}},
        {"nur gleiche", "aAa", "a", Qt::CaseSensitive, {{0, 1}, {2, 3}}},
        {"Umlaute in Latin-1", "Äpfel äpfel", "äPFEL", Qt::CaseInsensitive, {{0, 5}, {6, 11}}},
        {"Umlaute genau", "Äpfel äpfel", "äpfel", Qt::CaseSensitive, {{6, 11}}},
        {"breite Zeile", "Höhe – HÖHE", "höhe", Qt::CaseInsensitive, {{0, 4}, {7, 11}}},
        {"ohne Überlappung", "aaaaa", "aa", Qt::CaseSensitive, {{0, 2}, {2, 4}}},
        {"über Zeilen nicht", "ab\ncd", "bc", Qt::CaseInsensitive, {}},
        {"am Zeilenende", "x K7", "k7", Qt::CaseInsensitive, {{2, 4}}},
        {"ganze Zeile", "K7", "K7", Qt::CaseSensitive, {{0, 2}}},
        {"Muster länger als Zeile", "K7", "K7 ", Qt::CaseSensitive, {}},
        {"leeres Muster", "abc", "", Qt::CaseInsensitive, {}},
        {"leere Zeile", "", "a", Qt::CaseInsensitive, {}},
    };
    for (const Fall& f : faelle) {
      const gui::Suchmuster muster(f.muster, f.fall);
      std::vector<gui::Fundbereich> erwartet;
      for (const auto& [von, bis] : f.erwartet)
        erwartet.push_back({gui::Spalte(von), gui::Spalte(bis)});
      std::vector<gui::Fundbereich> ausText;
      muster.Finde(f.text, ausText);
      QVERIFY2(ausText == erwartet, f.name);
      const gui::Zeilenspeicher zeilen(QStringList{QStringLiteral("davor"), f.text});
      std::vector<gui::Fundbereich> ausSpeicher;
      muster.Finde(zeilen, gui::Zeilennr(1), ausSpeicher);
      QVERIFY2(ausSpeicher == erwartet, f.name);
    }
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
    Fenster<gui::Zeilenansicht> f;
    f.ansicht->SetzeBearbeitbar(true);
    f.ansicht->Setzen({"Kopf", "Punkt 1", "punkt 2", "PUNKT 3", "Kugel", "punkt 4"});
    // The caret at the end of line 0: the first match from there on is line 1's.
    f.ansicht->SetzeAuswahl({gui::Zeilennr(0), gui::Spalte(4)}, {gui::Zeilennr(0), gui::Spalte(4)});
    f.ansicht->setFocus();
    f.leiste->GrossKlein()->setChecked(grossKlein);
    QTest::keyClick(f.ansicht, Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(f.leiste->Feld(), "punkt");
    auto pruefe = [&](int i) {
      QCOMPARE(f.leiste->Zaehler(), zaehler[i]);
      QCOMPARE(f.ansicht->Auswahlanfang().zeile.wert, qsizetype{zeilen[i]});
      QCOMPARE(f.ansicht->Auswahltext().toLower(), QString("punkt"));
      QCOMPARE(f.ansicht->Text().left(f.leiste->AktuelleStelle()).count(u'\n'), zeilen[i]);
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
    Fenster<gui::Zeilenansicht> f;
    QVERIFY(f.aktiv);
    f.ansicht->SetzeBearbeitbar(true);
    f.ansicht->Setzen({"eins zwei", "drei zwei"});
    QVERIFY(!f.leiste->isVisible());
    f.ansicht->SetzeAuswahl({gui::Zeilennr(0), gui::Spalte(5)}, {gui::Zeilennr(0), gui::Spalte(9)});
    f.ansicht->setFocus();
    QTest::keyClick(f.ansicht, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(f.leiste->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), f.leiste->Feld());
    QCOMPARE(f.leiste->Feld()->text(), QString("zwei"));
    QCOMPARE(f.leiste->Feld()->selectedText(), QString("zwei"));
    QCOMPARE(f.leiste->Zaehler(), QString("1 von 2"));
    QTRY_VERIFY(OrangePunkte(f.ansicht->viewport()) > 0);

    QTest::keyClicks(f.leiste->Feld(), "vier");
    QCOMPARE(f.leiste->Zaehler(), QString("Nicht gefunden"));
    QCOMPARE(f.leiste->Aktueller(), -1);
    QTRY_COMPARE(OrangePunkte(f.ansicht->viewport()), 0);

    QTest::keyClick(f.leiste->Feld(), Qt::Key_Escape);
    QVERIFY(!f.leiste->isVisible());
    QCOMPARE(QApplication::focusWidget(), f.ansicht);
    QCOMPARE(OrangePunkte(f.ansicht->viewport()), 0);
    // A selection of several lines is no search term; the last one stays.
    f.ansicht->WaehleAlles();
    QTest::keyClick(f.ansicht, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(f.leiste->Feld()->text(), QString("vier"));
  }

  // The highlight is drawn over the text: the lines' arts stay.
  void ZeilenartenBleiben() {
    Fenster<gui::Zeilenansicht> f;
    f.ansicht->Setzen({"ab rot cd", "rot"});
    gui::Zeilendokument& d = f.ansicht->Dokument();
    d.SetzeZeilenart(gui::Zeilennr(0), {QColor(255, 0, 0)});
    auto marken = [&] {
      return QList<bool>{d.Art(gui::Zeilennr(0)) != nullptr, d.Art(gui::Zeilennr(1)) != nullptr};
    };
    const QList<bool> vorher = marken();
    f.leiste->Oeffnen();
    QTest::keyClicks(f.leiste->Feld(), "ro");
    QTest::keyClick(f.leiste->Feld(), Qt::Key_Return);
    QCOMPARE(f.leiste->Zaehler(), QString("2 von 2"));
    QCOMPARE(marken(), vorher);
    QTest::keyClick(f.leiste->Feld(), Qt::Key_Escape);
    QCOMPARE(marken(), vorher);
    QCOMPARE(f.ansicht->Text(), QString("ab rot cd\nrot"));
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
    QVERIFY(!f.ansicht->ZeileSichtbar(gui::Zeilennr(700)));
    f.leiste->Oeffnen();
    QTest::keyClicks(f.leiste->Feld(), "ziel");
    QCOMPARE(f.leiste->Zaehler(), QString("1 von 1"));
    QVERIFY(f.ansicht->ZeileSichtbar(gui::Zeilennr(700)));
    QVERIFY(f.ansicht->horizontalScrollBar()->value() > 0);
    QVERIFY(OrangePunkte(f.ansicht->viewport()) > 0);

    // Stepping from the screen's top: "Zeile 5" matches before "Zeile 50".
    f.leiste->Feld()->clear();
    QTest::keyClicks(f.leiste->Feld(), "zeile 5");
    QCOMPARE(f.leiste->Funde(), 111);
    QTest::keyClick(f.leiste->Feld(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(f.leiste->Feld(), Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(f.leiste->Aktueller(), 109);  // "Zeile 598"
    QVERIFY(f.ansicht->ZeileSichtbar(gui::Zeilennr(598)));

    QTest::keyClick(f.leiste->Feld(), Qt::Key_Escape);
    QCOMPARE(OrangePunkte(f.ansicht->viewport()), 0);
  }

  // On a long view the first match is shown even on a late line while the
  // count goes on between events; F3 during the count steps on from the
  // lines themselves, and the count ends with the right figures.
  void LangeAnsichtFindetSpaeteZeile() {
    Fenster<gui::Zeilenansicht> f;
    QStringList zeilen(1'500'000, QStringLiteral("Kugel 1.001 RI 100.0000 DI 5.000 ZD 100.0000"));
    const qsizetype spaet = zeilen.size() - 3;
    zeilen[spaet - 10] = QStringLiteral("Ziel a");
    zeilen[spaet] = QStringLiteral("ZIEL b");
    f.ansicht->Anhaengen(zeilen);
    f.ansicht->verticalScrollBar()->setValue(0);
    f.leiste->Oeffnen();
    f.leiste->Feld()->setText(QStringLiteral("ziel"));
    QTRY_VERIFY(f.leiste->AktuelleStelle() >= 0);
    QVERIFY(f.ansicht->ZeileSichtbar(gui::Zeilennr(spaet - 10)));
    if (!f.leiste->Gezaehlt()) {
      QCOMPARE(f.leiste->Zaehler(), QString("Suche …"));
      f.leiste->Weiter();
      QVERIFY(f.ansicht->ZeileSichtbar(gui::Zeilennr(spaet)));
      f.leiste->Zurueck();
    }
    QTRY_VERIFY(f.leiste->Gezaehlt());
    QCOMPARE(f.leiste->Funde(), 2);
    f.leiste->Weiter();
    QCOMPARE(f.leiste->Zaehler(), QString("2 von 2"));
    QVERIFY(f.ansicht->ZeileSichtbar(gui::Zeilennr(spaet)));
  }

  // Enter and F3 while the count is still running step to the next match,
  // and the count, once done, is exact and names the match stepped to. A
  // clock that moves a millisecond per look cuts the count into the same
  // slices on any machine.
  void SchritteWaehrendDesZaehlens_data() {
    QTest::addColumn<QString>("schritte");  // w: Enter, f: F3, F: Shift+F3
    QTest::addColumn<int>("zeile");         // of the match stepped to
    QTest::addColumn<QString>("zaehler");
    QTest::newRow("Enter sofort") << "w" << 30'000 << "1 von 7";
    QTest::newRow("Enter, Enter, F3") << "wwf" << 50'000 << "3 von 7";
    QTest::newRow("zurück über den Anfang") << "wF" << 95'000 << "7 von 7";
  }
  void SchritteWaehrendDesZaehlens() {
    QFETCH(QString, schritte);
    QFETCH(int, zeile);
    QFETCH(QString, zaehler);
    Fenster<gui::Zeilenansicht> f;
    QVERIFY(f.aktiv);
    qint64 jetzt = 0;
    f.leiste->SetzeUhr([&jetzt] { return jetzt += 1'000'000; });
    QStringList zeilen(100'000, QStringLiteral("HP40016 RI 100.0000 DI 5.000 ZD 100.0000"));
    for (const int i : {30'000, 30'010, 50'000, 60'000, 70'000, 80'000, 95'000})
      zeilen[i] = QStringLiteral("HP40017 RI 100.0000 DI 5.000 ZD 100.0000");
    f.ansicht->Anhaengen(zeilen);
    f.ansicht->verticalScrollBar()->setValue(0);
    f.leiste->Oeffnen();
    f.leiste->Feld()->setText(QStringLiteral("HP40017"));
    QVERIFY(!f.leiste->Gezaehlt());
    QCOMPARE(f.leiste->Zaehler(), QString("Suche …"));
    for (const QChar s : schritte) {
      if (s == u'w') QTest::keyClick(f.leiste->Feld(), Qt::Key_Return);
      if (s == u'f') QTest::keyClick(f.leiste->Feld(), Qt::Key_F3);
      if (s == u'F') QTest::keyClick(f.leiste->Feld(), Qt::Key_F3, Qt::ShiftModifier);
    }
    QVERIFY(!f.leiste->Gezaehlt());
    QVERIFY(f.ansicht->ZeileSichtbar(gui::Zeilennr(zeile)));
    QTRY_VERIFY(f.leiste->Gezaehlt());
    QCOMPARE(f.leiste->Funde(), 7);
    QCOMPARE(f.leiste->Zaehler(), zaehler);
    QVERIFY(f.ansicht->ZeileSichtbar(gui::Zeilennr(zeile)));
    QVERIFY(f.leiste->Feld()->palette().color(QPalette::Base) != QColor(255, 210, 210));
    // F3 goes on from there, round the end.
    QTest::keyClick(f.leiste->Feld(), Qt::Key_F3);
    QVERIFY(f.leiste->Zaehler() != zaehler);
    QVERIFY(f.leiste->Zaehler().endsWith(QStringLiteral("von 7")));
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
