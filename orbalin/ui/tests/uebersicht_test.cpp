// The overview's model and its sort, without a window.

#include "orbalin/ui/uebersicht.h"

#include <QBrush>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include "gui/tests/antworten.h"

using orbalin::Kugelzeile;
using orbalin::Kugelzustand;
using orbalin::Spalte;
using orbalin::ui::Kugelmodell;
using orbalin::ui::Kugelsortierung;

namespace {

Kugelzeile Kugel(const char* punkt, double m0, Kugelzustand zustand, int n = 5) {
  Kugelzeile k;
  k.punkt = punkt;
  k.n = n;
  k.R = 0.08;
  k.zustand = zustand;
  k.hatZahlen = k.hatM0 = zustand == Kugelzustand::kOk || zustand == Kugelzustand::kVerdacht;
  k.m0 = m0;
  if (zustand == Kugelzustand::kFehler) k.grund = "Normalgleichungen singulär";
  return k;
}

// The column's first cells after a sort of the whole table.
QStringList Spalte0(const QAbstractItemModel& m) {
  QStringList s;
  for (int r = 0; r < m.rowCount(); ++r) s << m.index(r, 0).data().toString();
  return s;
}

}  // namespace

class UebersichtTest : public QObject {
  Q_OBJECT

 private slots:
  // Numbers by value (10 after 9.5, as text it would come first), empty
  // cells before every number, the state from good to bad, names
  // naturally; equal keys keep the run's order.
  void Sortierung_data() {
    QTest::addColumn<int>("spalte");
    QTest::addColumn<int>("ordnung");
    QTest::addColumn<QStringList>("erwartet");
    QTest::newRow("m0 aufsteigend")
        << int(Spalte::kM0) << int(Qt::AscendingOrder) << QStringList{"K3", "K10", "K2", "K1"};
    QTest::newRow("m0 absteigend")
        << int(Spalte::kM0) << int(Qt::DescendingOrder) << QStringList{"K1", "K2", "K10", "K3"};
    QTest::newRow("Punkt") << int(Spalte::kPunkt) << int(Qt::AscendingOrder)
                           << QStringList{"K1", "K2", "K3", "K10"};
    QTest::newRow("Zustand schlimmste zuerst") << int(Spalte::kZustand) << int(Qt::DescendingOrder)
                                               << QStringList{"K3", "K2", "K10", "K1"};
    QTest::newRow("n gleich: Laufreihenfolge")
        << int(Spalte::kN) << int(Qt::AscendingOrder) << QStringList{"K10", "K2", "K3", "K1"};
  }
  void Sortierung() {
    QFETCH(int, spalte);
    QFETCH(int, ordnung);
    QFETCH(QStringList, erwartet);
    Kugelmodell modell;
    auto k1 = Kugel("K10", 2.5, Kugelzustand::kOk);
    auto k2 = Kugel("K2", 9.5, Kugelzustand::kVerdacht);
    auto k3 = Kugel("K3", 0, Kugelzustand::kFehler);
    auto k4 = Kugel("K1", 10.0, Kugelzustand::kOk, 6);
    modell.Setzen({k1, k2, k3, k4});
    Kugelsortierung sortierung;
    sortierung.setSourceModel(&modell);
    sortierung.sort(spalte, static_cast<Qt::SortOrder>(ordnung));
    QCOMPARE(Spalte0(sortierung), erwartet);
  }

  // What the table shows: texts as exported, problem rows tinted, numbers
  // to the right; a reset replaces every row.
  void Anzeige() {
    Kugelmodell modell;
    modell.Setzen({Kugel("K1", 1.25, Kugelzustand::kOk), Kugel("K2", 0, Kugelzustand::kFehler)});
    QCOMPARE(modell.rowCount(), 2);
    QCOMPARE(modell.columnCount(), orbalin::kSpalten);
    QCOMPARE(modell.headerData(int(Spalte::kM0), Qt::Horizontal).toString(),
             QStringLiteral("m0 [mm]"));
    QCOMPARE(modell.index(0, int(Spalte::kM0)).data().toString(), QStringLiteral("1.2"));
    QCOMPARE(modell.index(1, int(Spalte::kM0)).data().toString(), QString());
    QCOMPARE(modell.index(1, int(Spalte::kZustand)).data().toString(),
             QStringLiteral("Fehler: Normalgleichungen singulär"));
    QVERIFY(!modell.index(0, 0).data(Qt::BackgroundRole).isValid());
    QVERIFY(modell.index(1, 0).data(Qt::BackgroundRole).value<QBrush>().color().isValid());
    QVERIFY(modell.index(0, int(Spalte::kR)).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight);

    QSignalSpy zurueck(&modell, &QAbstractItemModel::modelReset);
    modell.Setzen({});
    QCOMPARE(zurueck.count(), 1);
    QCOMPARE(modell.rowCount(), 0);
  }

  // The counts follow the model; without rows the export is off.
  void SeiteZaehlt() {
    gui::test::Antworten a;
    gui::test::Vorgaben vorgaben(a);
    orbalin::ui::Uebersichtsseite seite(vorgaben);
    QVERIFY(!seite.ExportKnopf()->isEnabled());
    seite.Modell()->Setzen({Kugel("K1", 1, Kugelzustand::kOk), Kugel("K2", 1, Kugelzustand::kOk),
                            Kugel("K3", 1, Kugelzustand::kVerdacht),
                            Kugel("K4", 0, Kugelzustand::kNichtKonvergiert)});
    QCOMPARE(seite.Zaehlung()->text(), QStringLiteral("4 Kugeln, 2 ok, 1 Verdacht, 1 Fehler"));
    QVERIFY(seite.ExportKnopf()->isEnabled());
    // A cancelled dialog writes nothing and asks nothing more.
    seite.ExportKnopf()->click();
    QCOMPARE(a.vorschlaege.size(), 1);
    QVERIFY(a.fehler.isEmpty());
  }
};

QTEST_MAIN(UebersichtTest)
#include "uebersicht_test.moc"
