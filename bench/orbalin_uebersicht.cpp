// Times the "Übersicht" page with many spheres: the model's fill up to the
// first painted table, a sort by a number and by the point number, and the
// CSV file. Run it as `orbalin_uebersicht_bench [spheres]` (100000 by
// default).

#include <QApplication>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "gui/tests/antworten.h"
#include "gui/text.h"
#include "orbalin/ui/uebersicht.h"
#include "text/format.h"

namespace {

std::vector<orbalin::Kugelzeile> Kugeln(int anzahl) {
  std::mt19937_64 zufall(11);
  std::uniform_real_distribution<double> mm(0.1, 4.0);
  std::vector<orbalin::Kugelzeile> zeilen(static_cast<std::size_t>(anzahl));
  for (int i = 0; i < anzahl; ++i) {
    orbalin::Kugelzeile& k = zeilen[static_cast<std::size_t>(i)];
    k.punkt = text::Fmt("K%d", i + 1);
    k.station = text::Fmt("ST%d", i / 40 + 1);
    k.n = 4 + i % 4;
    k.R = 0.08;
    k.hatZahlen = k.hatM0 = true;
    k.m0 = mm(zufall);
    k.vMax = mm(zufall);
    k.vMaxPosition = 1 + i % k.n;
    k.mXM = mm(zufall) / 2;
    k.mYM = mm(zufall) / 2;
    k.mZM = mm(zufall) / 2;
    k.koordiniert = true;
    if (i % 997 == 5) k.zustand = orbalin::Kugelzustand::kVerdacht;
    if (i % 4999 == 7) {
      k.zustand = orbalin::Kugelzustand::kFehler;
      k.hatZahlen = k.hatM0 = false;
      k.grund = "Normalgleichungen singulär";
    }
    k.protokollzeile = static_cast<std::size_t>(i) * 14;
    k.messdatenzeile = static_cast<std::size_t>(i) * 6;
  }
  return zeilen;
}

// Wall clock and processor time of this process: on a loaded machine the
// second says more.
struct Uhr {
  QElapsedTimer wand;
  double rechenStart = Rechenzeit();
  Uhr() { wand.start(); }
  static double Rechenzeit() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
  }
  std::string Text() const {
    return text::Fmt("%8.3f s (Rechenzeit %.3f s)", static_cast<double>(wand.nsecsElapsed()) / 1e9,
                     Rechenzeit() - rechenStart);
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  int anzahl = 100000;
  if (argc > 1) anzahl = std::max(1, QString::fromLocal8Bit(argv[1]).toInt());

  gui::test::Antworten antworten;
  gui::test::Vorgaben vorgaben(antworten);
  orbalin::ui::Uebersichtsseite seite(vorgaben);
  seite.resize(1200, 700);
  seite.show();
  QApplication::processEvents();

  std::vector<orbalin::Kugelzeile> zeilen = Kugeln(anzahl);
  const Uhr uhr;
  seite.Modell()->Setzen(std::move(zeilen));
  seite.Tabelle()->viewport()->repaint();
  const std::string fuellen = uhr.Text();

  auto sortiere = [&](orbalin::Spalte spalte) {
    const Uhr u;
    seite.Tabelle()->sortByColumn(static_cast<int>(spalte), Qt::DescendingOrder);
    seite.Tabelle()->viewport()->repaint();
    return u.Text();
  };
  const std::string nachM0 = sortiere(orbalin::Spalte::kM0);
  const std::string nachPunkt = sortiere(orbalin::Spalte::kPunkt);
  const std::string nachZustand = sortiere(orbalin::Spalte::kZustand);

  // A second run's rows replace a sorted table.
  std::vector<orbalin::Kugelzeile> neu = Kugeln(anzahl);
  const Uhr uhrNeu;
  seite.Modell()->Setzen(std::move(neu));
  seite.Tabelle()->viewport()->repaint();
  const std::string neuSortiert = uhrNeu.Text();

  QTemporaryDir ordner;
  const Uhr uhrCsv;
  orbalin::SchreibeUebersicht(gui::S(ordner.filePath(QStringLiteral("U.csv"))),
                              seite.Modell()->Zeilen());
  const std::string csv = uhrCsv.Text();

  std::printf("Übersicht mit %d Kugeln (%s)\n", anzahl, gui::S(seite.Zaehlung()->text()).c_str());
  std::printf("  füllen bis zur gezeichneten Tabelle  %s\n", fuellen.c_str());
  std::printf("  sortieren nach m0                    %s\n", nachM0.c_str());
  std::printf("  sortieren nach Punkt                 %s\n", nachPunkt.c_str());
  std::printf("  sortieren nach Zustand               %s\n", nachZustand.c_str());
  std::printf("  neuer Lauf in sortierte Tabelle      %s\n", neuSortiert.c_str());
  std::printf("  CSV schreiben                        %s\n", csv.c_str());
  return 0;
}
