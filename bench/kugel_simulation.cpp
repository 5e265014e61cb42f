// How often the sphere-centre computation loses or misplaces a centre, over
// seeded sets of simulated pole spheres (3 to 8 positions, tilt 5 to 40
// degrees, 1.5 mm noise): once with the pole turned at one tilt, once with
// a tilt of its own at each position. Prints the figures; the aim is no
// failure, no centre above the points and none more than 5 cm off.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <vector>

#include "core/kugel.h"
#include "core/tests/polkugel.h"

namespace {

void Zaehle(const char* titel, const core::simulation::Polkugelart& art, long anzahl) {
  std::mt19937_64 zufall(20261215);
  long fehler = 0, oben = 0, weit = 0, verdacht = 0;
  std::map<int, long> codes;
  std::vector<double> abweichungen;
  abweichungen.reserve(static_cast<std::size_t>(anzahl));
  double schlimmste = 0;
  long schlimmsteNr = -1;
  for (long k = 0; k < anzahl; ++k) {
    core::simulation::Polkugel kugel = core::simulation::SimulierePolkugel(zufall, art);
    const double hoehe = core::simulation::MittlereHoehe(kugel.P);
    const std::vector<core::TPunkt> punkte(kugel.P.begin() + 1, kugel.P.end());
    const core::Kugelloesung befund = core::BerechneKugelmittelpunkt(punkte, kugel.R);
    const int code = befund.code;
    if (code != core::kErfolg) {
      ++fehler;
      ++codes[code];
      continue;
    }
    if (befund.GrobeFehlerVerdacht()) ++verdacht;
    const core::Zentrum& m = befund.mitte;
    if (m.Z > hoehe) ++oben;
    const double d = std::sqrt((m.X - kugel.wahr.X) * (m.X - kugel.wahr.X) +
                               (m.Y - kugel.wahr.Y) * (m.Y - kugel.wahr.Y) +
                               (m.Z - kugel.wahr.Z) * (m.Z - kugel.wahr.Z));
    if (d > 0.05) ++weit;
    if (d > schlimmste) {
      schlimmste = d;
      schlimmsteNr = k;
    }
    abweichungen.push_back(d);
  }
  std::sort(abweichungen.begin(), abweichungen.end());
  const auto quantil = [&](double q) {
    if (abweichungen.empty()) return 0.0;
    const auto i = static_cast<std::size_t>(q * static_cast<double>(abweichungen.size() - 1));
    return abweichungen[i];
  };
  std::printf("%s\n", titel);
  std::printf("  Kugeln:                     %ld\n", anzahl);
  std::printf("  Fehlschlaege:               %ld", fehler);
  for (const auto& [code, zahl] : codes) std::printf("  (%d: %ld)", code, zahl);
  std::printf("\n  Zentren ueber den Punkten:  %ld\n", oben);
  std::printf("  Zentren > 5 cm daneben:     %ld\n", weit);
  std::printf("  Hinweis auf groben Fehler:  %ld (keiner simuliert)\n", verdacht);
  std::printf("  Abweichung Median:          %.2f mm\n", quantil(0.5) * 1000);
  std::printf("  Abweichung p99:             %.2f mm\n", quantil(0.99) * 1000);
  std::printf("  Abweichung max:             %.2f mm (Kugel %ld)\n", schlimmste * 1000,
              schlimmsteNr);
}

}  // namespace

int main(int argc, char** argv) {
  const long anzahl = argc > 1 ? std::atol(argv[1]) : 100000;
  core::simulation::Polkugelart art;  // the defaults are the figures above
  Zaehle("Stab mit einer Neigung gedreht", art, anzahl);
  art.neigungJePosition = true;
  Zaehle("Neigung je Position", art, anzahl);
  return 0;
}
