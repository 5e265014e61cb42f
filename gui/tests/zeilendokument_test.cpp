// The line view's document, wrapping and selection, without a widget.

#include <QSignalSpy>
#include <QtTest>
#include <vector>

#include "gui/auswahl.h"
#include "gui/umbruch.h"
#include "gui/zeilendokument.h"

namespace {

using gui::Spalte;
using gui::Stelle;
using gui::Zeilennr;

Stelle S(qsizetype zeile, qsizetype spalte) { return {Zeilennr(zeile), Spalte(spalte)}; }

// Each line with its art: "text", "text*" for red, "text°" for another.
QStringList MitArten(const gui::Zeilendokument& d) {
  QStringList z;
  for (Zeilennr i(0); i < d.Ende(); ++i) {
    const gui::Zeilenart* art = d.Art(i);
    z << d.Zeile(i) + (!art                              ? QString()
                       : art->farbe == QColor(255, 0, 0) ? QStringLiteral("*")
                                                         : QStringLiteral("°"));
  }
  return z;
}

const gui::Zeilenart kRot{QColor(255, 0, 0)};
const gui::Zeilenart kBlau{QColor(0, 0, 255)};

}  // namespace

class ZeilendokumentTest : public QObject {
  Q_OBJECT

 private slots:
  // A run's lines put in at the end: each goes in front of its line as the
  // lines stand by then, and one put in before earlier ones moves them and
  // their arts down; marking gives lines their art without moving any.
  void SetzenMitZusaetzen() {
    using Weise = gui::Zeilendokument::Zusatzweise;
    struct Fall {
      const char* name;
      Weise weise;
      std::vector<std::pair<int, const char*>> zusaetze;
      QStringList erwartet;
    };
    const Fall faelle[] = {
        {"steigend", Weise::kEinfuegen, {{1, "x"}, {3, "y"}}, {"a", "x*", "b", "y*", "c"}},
        {"gleiche Stelle", Weise::kEinfuegen, {{1, "x"}, {1, "y"}}, {"a", "y*", "x*", "b", "c"}},
        {"davor", Weise::kEinfuegen, {{2, "x"}, {0, "y"}}, {"y*", "a", "b", "x*", "c"}},
        {"hinter dem Ende", Weise::kEinfuegen, {{3, "x"}, {9, "y"}}, {"a", "b", "c", "x*", "y*"}},
        {"nur markieren", Weise::kArtSetzen, {{0, ""}, {2, ""}, {7, ""}}, {"a*", "b", "c*"}},
        {"nichts", Weise::kEinfuegen, {}, {"a", "b", "c"}},
    };
    for (const Fall& f : faelle) {
      gui::Zeilendokument d;
      d.Setzen(QStringList{"alt"});
      d.SetzeZeilenart(Zeilennr(0), kBlau);
      std::vector<gui::Zeilendokument::Zusatz> zusaetze;
      for (const auto& [zeile, text] : f.zusaetze)
        zusaetze.push_back({Zeilennr(zeile), QString::fromUtf8(text), kRot});
      QSignalSpy ersetzt(&d, &gui::Zeilendokument::Ersetzt);
      d.Setzen(gui::Zeilenspeicher(QStringList{"a", "b", "c"}), zusaetze, f.weise);
      QVERIFY2(MitArten(d) == f.erwartet,
               qPrintable(QString(f.name) + ": " + MitArten(d).join(u'|')));
      QCOMPARE(ersetzt.count(), 1);
      QCOMPARE(d.Breiteste(), qsizetype{1});
    }
  }

  // An edit tells the view what to select after it, and its undo brings
  // back text and arts and selects what came back.
  void BearbeitenSagtWasGewaehltIst() {
    gui::Zeilendokument d;
    d.Setzen(QStringList{"eins", "zwei", "drei"});
    d.SetzeZeilenart(Zeilennr(1), kRot);
    QSignalSpy umgeschrieben(&d, &gui::Zeilendokument::Umgeschrieben);
    d.Bearbeite({S(2, 1), S(0, 2)}, QStringLiteral("X"));
    QCOMPARE(MitArten(d), QStringList({"eiXrei"}));
    QCOMPARE(umgeschrieben.count(), 1);
    QVERIFY(umgeschrieben[0][0].value<Zeilennr>() == Zeilennr(0));
    QVERIFY(umgeschrieben[0][1].value<gui::Auswahl>() == gui::Auswahl::Bei(S(0, 3)));
    QVERIFY(d.Bearbeitet());
    d.Rueckgaengig();
    QCOMPARE(MitArten(d), QStringList({"eins", "zwei*", "drei"}));
    QVERIFY((umgeschrieben[1][1].value<gui::Auswahl>() == gui::Auswahl{S(0, 2), S(2, 1)}));
    QVERIFY(!d.Bearbeitet());
    QCOMPARE(d.Text(S(0, 2), S(2, 1)), QStringLiteral("ns\nzwei\nd"));
  }

  // The rows of the lines behind an edit follow it: a line that grows
  // past the width pushes every later line down.
  void UmbruchFolgtBearbeitungen() {
    gui::Zeilendokument d;
    gui::Umbruch u(d);
    u.SetzeAn(true);
    u.SetzeSpalten(10);
    QStringList zeilen(50, QStringLiteral("kurz"));
    zeilen[0] = QStringLiteral("eins zwei drei vier");  // two rows
    d.Setzen(zeilen);
    QCOMPARE(u.Reihenzahl(), qsizetype{51});
    QVERIFY(u.ReiheVon(Zeilennr(40)) == gui::Reihe(41));
    QVERIFY(u.ZeileDerReihe(gui::Reihe(1)) == Zeilennr(0));
    QVERIFY(u.ZeileDerReihe(gui::Reihe(41)) == Zeilennr(40));
    d.Bearbeite(gui::Auswahl::Bei(S(20, 4)), QStringLiteral(" und noch mehr"));
    u.VerwirfAb(Zeilennr(20));
    QCOMPARE(u.ReihenDer(Zeilennr(20)), qsizetype{2});
    QVERIFY(u.ReiheVon(Zeilennr(40)) == gui::Reihe(42));
    QVERIFY(u.ZeileDerReihe(gui::Reihe(42)) == Zeilennr(40));
    QCOMPARE(u.ReiheInZeile(Zeilennr(20), Spalte(12)), qsizetype{1});
    QCOMPARE(u.Reihenzahl(), qsizetype{52});
    // Off, every line is one row.
    u.SetzeAn(false);
    QVERIFY(u.ReiheVon(Zeilennr(40)) == gui::Reihe(40));
  }

  // A selection ending at a line's start holds only the break before it.
  void AuswahlZeilen() {
    struct Fall {
      gui::Auswahl auswahl;
      qsizetype erste;
      qsizetype letzte;
    };
    const Fall faelle[] = {
        {{S(1, 2), S(3, 0)}, 1, 2},
        {{S(3, 0), S(1, 2)}, 1, 2},
        {{S(1, 0), S(1, 4)}, 1, 1},
        {{S(2, 3), S(4, 1)}, 2, 4},
    };
    for (const Fall& f : faelle) {
      QCOMPARE(f.auswahl.ErsteZeile()->wert, f.erste);
      QCOMPARE(f.auswahl.LetzteZeile()->wert, f.letzte);
    }
    QVERIFY(!gui::Auswahl::Bei(S(2, 2)).LetzteZeile());
  }
};

QTEST_GUILESS_MAIN(ZeilendokumentTest)
#include "zeilendokument_test.moc"
