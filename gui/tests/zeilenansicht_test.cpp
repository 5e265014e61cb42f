// The line view of long reports.

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>
#include <cmath>
#include <functional>
#include <vector>

#include "gui/druck.h"
#include "gui/zeilenansicht.h"

namespace {

using gui::Spalte;
using gui::Stelle;
using gui::Zeilennr;

Stelle S(qsizetype zeile, qsizetype spalte) { return {Zeilennr(zeile), Spalte(spalte)}; }

const gui::Zeilenart kRot{QColor(255, 0, 0)};

// Each line with its art: "text" or "text*" when it has one.
QStringList MitArten(const gui::Zeilenansicht& v) {
  QStringList z;
  for (qsizetype i = 0; i < v.Zeilenzahl(); ++i)
    z << v.Zeilen().Zeile(i) + (v.Dokument().Art(Zeilennr(i)) ? QStringLiteral("*") : QString());
  return z;
}

// A wrapping view shown with room for 20 characters and 8 rows.
bool ZwanzigSpaltenUmbrochen(gui::Zeilenansicht& v) {
  v.SetzeUmbruch(true);
  v.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  const qreal zeichen = QFontMetricsF(v.font()).horizontalAdvance(u'0');
  v.resize(static_cast<int>(std::ceil(20 * zeichen)) + 6 +
               v.verticalScrollBar()->sizeHint().width() + 2 * v.frameWidth(),
           8 * v.fontMetrics().lineSpacing() + 2 * v.frameWidth());
  v.show();
  return QTest::qWaitForWindowExposed(&v);
}

}  // namespace

class ZeilenansichtTest : public QObject {
  Q_OBJECT

 private slots:
  // Lines keep their order and blanks, empty lines included; a view at its
  // end follows new lines, one scrolled up stays where it is.
  void AnhaengenUndFolgen() {
    gui::Zeilenansicht v;
    v.resize(300, 120);
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    v.Anhaengen(QStringList{"  a", "", "b  "});
    QCOMPARE(v.Text(), QString("  a\n\nb  "));
    QStringList viele;
    for (int i = 0; i < 1000; ++i) viele << QString::number(i);
    v.Anhaengen(viele);
    QCOMPARE(v.Zeilenzahl(), 1003);
    QScrollBar* s = v.verticalScrollBar();
    QCOMPARE(s->value(), s->maximum());
    s->setValue(10);
    v.Anhaengen(QStringLiteral("neu"));
    QCOMPARE(s->value(), 10);
    QCOMPARE(v.Zeilen().Zeile(v.Zeilenzahl() - 1), QString("neu"));
    v.Leeren();
    QCOMPARE(v.Zeilenzahl(), 0);
    QCOMPARE(v.Text(), QString());
  }

  // Room handed in from outside changes neither lines nor arts, and later
  // lines go into it; room smaller than the view's own is left alone.
  void VorratBehaeltZeilen() {
    gui::Zeilenansicht v;
    v.Anhaengen(QStringList{"a", "b", "c"});
    v.Dokument().SetzeZeilenart(Zeilennr(1), kRot);
    for (const qsizetype raum : {qsizetype{1}, qsizetype{5000}}) {
      v.NimmVorrat(gui::Zeilenspeicher::Vorrat(raum));
      QCOMPARE(MitArten(v), QStringList({"a", "b*", "c"}));
    }
    QVERIFY(v.Zeilen().capacity() >= 5000);
    v.Anhaengen(QStringLiteral("d"));
    QCOMPARE(MitArten(v), QStringList({"a", "b*", "c", "d"}));
  }

  // Ctrl+A and Ctrl+C copy every line; a click selects one line.
  void MarkierenUndKopieren() {
    gui::Zeilenansicht v;
    v.resize(300, 200);
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    v.Anhaengen(QStringList{"eins", "zwei", "drei"});
    QTest::keyClick(&v, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&v, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QString("eins\nzwei\ndrei"));
    const int hoehe = v.fontMetrics().lineSpacing();
    QTest::mouseClick(v.viewport(), Qt::LeftButton, {}, QPoint(5, hoehe + hoehe / 2));
    v.Kopiere();
    QCOMPARE(QApplication::clipboard()->text(), QString("zwei"));
  }

  // Edits change the lines, arts stay with their lines, and each undo
  // step brings back text and arts as they were.
  void BearbeitenUndRueckgaengig() {
    gui::Zeilenansicht v;
    v.SetzeBearbeitbar(true);
    v.resize(300, 200);
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    v.Setzen({"eins", "zwei", "drei"});
    v.Dokument().SetzeZeilenart(Zeilennr(1), kRot);
    QSignalSpy bearbeitet(&v, &gui::Zeilenansicht::BearbeitetGeaendert);
    struct Schritt {
      const char* name;
      std::function<void()> tun;
      QStringList danach;
    };
    const Schritt schritte[] = {
        {"tippen in der markierten Zeile",
         [&] {
           v.SetzeAuswahl(S(1, 4), S(1, 4));
           QTest::keyClicks(&v, "xy");
         },
         {"eins", "zweixy*", "drei"}},
        {"Zeilenumbruch",
         [&] { QTest::keyClick(&v, Qt::Key_Return); },
         {"eins", "zweixy*", "", "drei"}},
        {"Auswahl über Zeilen gelöscht",
         [&] {
           v.SetzeAuswahl(S(0, 2), S(2, 0));
           QTest::keyClick(&v, Qt::Key_Delete);
         },
         {"ei", "drei"}},
        {"Rückschritt am Zeilenanfang verbindet",
         [&] {
           v.SetzeAuswahl(S(1, 0), S(1, 0));
           QTest::keyClick(&v, Qt::Key_Backspace);
         },
         {"eidrei"}},
        {"Einfügen mehrerer Zeilen",
         [&] {
           QApplication::clipboard()->setText(QStringLiteral("a\r\nb"));
           v.SetzeAuswahl(S(0, 2), S(0, 2));
           v.Einfuegen();
         },
         {"eia", "bdrei"}},
    };
    std::vector<QStringList> staende{MitArten(v)};
    for (const Schritt& s : schritte) {
      qInfo("%s", s.name);
      s.tun();
      QCOMPARE(MitArten(v), s.danach);
      staende.push_back(MitArten(v));
    }
    QVERIFY(v.Bearbeitet());
    QCOMPARE(bearbeitet.count(), 1);
    // "xy" was typed as one step.
    for (auto stand = staende.rbegin() + 1; stand != staende.rend(); ++stand) {
      QTest::keyClick(&v, Qt::Key_Z, Qt::ControlModifier);
      QCOMPARE(MitArten(v), *stand);
    }
    QVERIFY(!v.Bearbeitet());
    QCOMPARE(bearbeitet.count(), 2);
    QVERIFY(!v.KannRueckgaengig());

    // Redo goes forward again, with either key every editor knows, arts
    // included; an edit after an undo leaves nothing to redo.
    QVERIFY(v.KannWiederholen());
    for (std::size_t i = 1; i < staende.size(); ++i) {
      if (i % 2 == 1)
        QTest::keyClick(&v, Qt::Key_Y, Qt::ControlModifier);
      else
        QTest::keyClick(&v, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
      QCOMPARE(MitArten(v), staende[i]);
    }
    QVERIFY(!v.KannWiederholen());
    QVERIFY(v.Bearbeitet());
    QTest::keyClick(&v, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(v.KannWiederholen());
    QTest::keyClicks(&v, "q");
    QVERIFY(!v.KannWiederholen());
    QVERIFY(!v.Kann(gui::Bearbeitungsbefehl::kWiederholen));
    QVERIFY(v.Kann(gui::Bearbeitungsbefehl::kRueckgaengig));
  }

  // An edited view that goes says nothing on its way out: what listens to
  // it may be going too.
  void BearbeiteteAnsichtGehtStill() {
    auto* v = new gui::Zeilenansicht;
    v->SetzeBearbeitbar(true);
    v->Setzen({"eins"});
    v->Tippe(QStringLiteral("x"));
    QVERIFY(v->Bearbeitet());
    int gehoert = 0;
    QObject::connect(v, &gui::Zeilenansicht::BearbeitetGeaendert, [&gehoert] { ++gehoert; });
    delete v;
    QCOMPARE(gehoert, 0);
  }

  // A read-only view takes no edits; cut and delete leave it alone.
  void NurLesenBleibtUnveraendert() {
    gui::Zeilenansicht v;
    v.Setzen({"eins", "zwei"});
    v.WaehleAlles();
    v.Ausschneiden();
    v.Loesche();
    v.Tippe(QStringLiteral("x"));
    QTest::keyClick(&v, Qt::Key_Delete);
    QCOMPARE(v.Text(), QStringLiteral("eins\nzwei"));
    QVERIFY(!v.Bearbeitet());
    // Ctrl+End and Ctrl+Home still move through the lines.
    QStringList viele;
    for (int i = 0; i < 500; ++i) viele << QString::number(i);
    v.Anhaengen(viele);
    v.resize(200, 100);
    QTest::keyClick(&v, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(v.verticalScrollBar()->value(), v.verticalScrollBar()->maximum());
    QVERIFY(v.verticalScrollBar()->maximum() > 0);
    QTest::keyClick(&v, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(v.verticalScrollBar()->value(), 0);
  }

  // Wrapped, a line takes as many rows as its length needs at the width;
  // showing a place or a line scrolls by rows, so what is asked for is on
  // screen, and a narrower view wraps anew.
  void UmbruchZeigtDieRichtigeStelle() {
    gui::Zeilenansicht v;
    QVERIFY(ZwanzigSpaltenUmbrochen(v));
    const qreal zeichen = QFontMetricsF(v.font()).horizontalAdvance(u'0');
    QStringList zeilen;
    for (int i = 0; i < 300; ++i)
      zeilen << (i % 3 == 0 ? QString(95, u'a') + QStringLiteral("Z%1").arg(i)
                            : QString::number(i));
    v.Setzen(zeilen);
    const int reihen = v.verticalScrollBar()->maximum() + v.verticalScrollBar()->pageStep();
    QVERIFY2(reihen > 300 + 100 * 3, qPrintable(QString::number(reihen)));
    struct Fall {
      qsizetype zeile;
      qsizetype spalte;
    };
    for (const Fall f : {Fall{297, 95}, Fall{3, 0}, Fall{150, 96}, Fall{0, 0}, Fall{299, 0}}) {
      v.verticalScrollBar()->setValue(f.zeile < 150 ? v.verticalScrollBar()->maximum() : 0);
      v.ZeigeStelle(S(f.zeile, f.spalte), 2);
      const qsizetype oben = v.ObersteZeile().wert;
      QVERIFY2(oben <= f.zeile && f.zeile - oben < 8,
               qPrintable(QStringLiteral("%1 oben %2").arg(f.zeile).arg(oben)));
      v.ZeigeZeile(Zeilennr(f.zeile), 1);
      QVERIFY(v.ZeileSichtbar(Zeilennr(f.zeile)));
      QCOMPARE(v.Auswahltext(), zeilen[f.zeile]);
    }
    // Narrower: more rows, and the line at the top stays there.
    v.ZeigeZeile(Zeilennr(150), 0);
    const int vorher = v.verticalScrollBar()->maximum();
    v.resize(v.width() - static_cast<int>(8 * zeichen), v.height());
    QTRY_VERIFY(v.verticalScrollBar()->maximum() > vorher);
    QCOMPARE(v.ObersteZeile().wert, qsizetype{150});
  }

  // Wrapped rows end at a blank, so no number is split across two rows; a
  // word longer than a row is cut, and blanks at the edge take no row.
  void UmbruchAnWortgrenzen() {
    struct Fall {
      QString zeile;
      int reihen;
    };
    const Fall faelle[] = {
        {"abc", 1},
        {QString(15, u'a') + " " + QString(15, u'b') + " ccccc", 3},
        {"Z    302.216 iH  1.540 PS", 2},
        {QString(45, u'x'), 3},
        {QString(20, u'a') + "      b", 2},
    };
    for (const Fall& f : faelle) {
      gui::Zeilenansicht v;
      QVERIFY(ZwanzigSpaltenUmbrochen(v));
      v.Setzen(QStringList(100, f.zeile));
      const int reihen = v.verticalScrollBar()->maximum() + v.verticalScrollBar()->pageStep();
      QVERIFY2(reihen == 100 * f.reihen, qPrintable(f.zeile + ": " + QString::number(reihen)));
      QVERIFY(!v.horizontalScrollBar()->isVisible());
    }
  }

  // What was copied stays in the clipboard when the view's lines are
  // replaced, wide characters included.
  void KopieUeberlebtNeueZeilen() {
    gui::Zeilenansicht v;
    const QString zeile = QStringLiteral("Höhe – 1");
    v.Setzen(QStringList{zeile});
    v.SetzeAuswahl({}, S(0, zeile.size()));
    v.Kopiere();
    v.Setzen(QStringList{QStringLiteral("neu")});
    QCOMPARE(QApplication::clipboard()->text(), zeile);
  }

  // Short lines are a row each; a long line added later, at the end or in
  // front, wraps and moves the rows of the lines behind it.
  void LangeZeileKommtSpaeter() {
    gui::Zeilenansicht v;
    QVERIFY(ZwanzigSpaltenUmbrochen(v));
    const auto reihen = [&v] {
      return v.verticalScrollBar()->maximum() + v.verticalScrollBar()->pageStep();
    };
    v.Setzen(QStringList(100, QStringLiteral("abc")));
    QCOMPARE(reihen(), 100);
    v.Anhaengen(QString(45, u'x'));
    QCOMPARE(reihen(), 103);
    v.Dokument().FuegeZeileEin(Zeilennr(0), QString(45, u'y'));
    QCOMPARE(reihen(), 106);
    v.ZeigeZeile(Zeilennr(1), 0);
    QCOMPARE(v.verticalScrollBar()->value(), 3);
    QCOMPARE(v.ObersteZeile().wert, qsizetype{1});
  }

  // A view shows a document it is given without owning it: a change made
  // through one view reaches another on the same document, and the
  // document outlives both.
  void GeteiltesDokument() {
    gui::Zeilendokument d;
    d.Setzen(QStringList{"eins", "zwei"});
    {
      gui::Zeilenansicht a(d);
      auto* b = new gui::Zeilenansicht(d);
      a.SetzeBearbeitbar(true);
      QSignalSpy geaendert(b, &gui::Zeilenansicht::Geaendert);
      a.SetzeAuswahl(S(1, 4), S(1, 4));
      a.Tippe(QStringLiteral("!"));
      QCOMPARE(b->Text(), QStringLiteral("eins\nzwei!"));
      QCOMPARE(geaendert.count(), 1);
      delete b;
      a.Tippe(QStringLiteral("?"));
    }
    QCOMPARE(d.Text(), QStringLiteral("eins\nzwei!?"));
    d.Anhaengen(QStringLiteral("drei"));
    QCOMPARE(d.Zeilenzahl(), qsizetype{3});
  }

  // Printing takes the lines as they stand, each line's art as its format.
  void DruckzeilenMitArten() {
    gui::Zeilenansicht v;
    v.Setzen({"eins", "zwei"});
    v.Dokument().SetzeZeilenart(Zeilennr(1), {QColor(255, 165, 0), true});
    gui::Druckauftrag auftrag;
    v.Dokument().HaengeDruckzeilenAn(auftrag);
    const QList<gui::Druckzeile> d = gui::AlleZeilen(auftrag);
    QCOMPARE(d.size(), 2);
    QVERIFY(d[0].formate.isEmpty());
    QCOMPARE(d[1].formate.size(), 1);
    QCOMPARE(d[1].formate[0].length, 4);
    QCOMPARE(d[1].formate[0].format.foreground().color(), QColor(255, 165, 0));
    QCOMPARE(d[1].formate[0].format.fontWeight(), int(QFont::Bold));
  }
};

QTEST_MAIN(ZeilenansichtTest)
#include "zeilenansicht_test.moc"
