#pragma once
// A generated survey of a few hundred sphere groups for the tests that run
// it on several threads.

#include <cmath>
#include <numbers>
#include <random>
#include <string>

#include "text/format.h"

namespace orbalin::test {

constexpr double kRho = 200 / std::numbers::pi;

inline std::string Beobachtung(const std::string& nr, double x, double y, double z, double r,
                               const std::string& rest) {
  double hz = std::atan2(y, x) * kRho;
  if (hz < 0) hz += 400;
  const double d = std::hypot(x, y);
  return text::Fmt("%s %.4f %.4f %.4f %.3f %s", nr, hz, std::hypot(d, z), std::atan2(d, z) * kRho,
                   r, rest);
}

// Several hundred sphere groups over three stations (the third not in the
// coordinate list), more than the run computes ahead at once, with groups
// that fail (radius 0), groups with a blunder, numbers that cannot be read
// inside a group and in its first line (which the scan also examines),
// commented lines of an earlier run right behind a group the run comments
// out, and three lines at the end that the scan never takes as a group.
struct Messung {
  std::string dat;
  std::string kor = "*Punktnummer Rechts Hoch Höhe Code Bemerkung\r\n";
};

inline Messung ErzeugeMessung() {
  Messung m;
  std::mt19937 zufall(11);
  const auto gleich = [&zufall](double a, double b) {
    return std::uniform_real_distribution<double>(a, b)(zufall);
  };
  const auto zeile = [&m](const std::string& z) { m.dat += z + "\r\n"; };
  int kugel = 0;
  for (int st = 1; st <= 3; ++st) {
    if (st < 3) {
      m.kor += text::Fmt("ST%d %.3f %.3f 300.000 SP\r\n", st, 1000.0 + 100 * st, 2000.0);
      m.kor += text::Fmt("FP%d %.3f %.3f 301.000 FP\r\n", st, 1000.0 + 100 * st, 2050.0);
    }
    zeile(text::Fmt("-ST%d 1.500", st));
    zeile(Beobachtung(text::Fmt("FP%d", st), 50, 0, -0.5, 0, "FP"));
    for (int g = 0; g < 120; ++g) {
      ++kugel;
      const std::string nr = text::Fmt("K%d", kugel);
      const double r = 0.08;
      const double hz = gleich(0, 2 * std::numbers::pi), d = gleich(5, 40);
      const double cx = d * std::cos(hz), cy = d * std::sin(hz), cz = gleich(-2, 2);
      const int n = 3 + kugel % 4;
      zeile(text::Fmt("* Anker %d", kugel));
      for (int i = 0; i < n; ++i) {
        const double e = gleich(0.4, 1.1), a = gleich(0, 2 * std::numbers::pi);
        // A point 5 cm off in every eleventh group of five and more.
        const double fehler = kugel % 11 == 0 && n >= 5 && i == 2 ? 0.05 : 0;
        std::string z = Beobachtung(nr, cx + (r + fehler) * std::cos(e) * std::cos(a),
                                    cy + (r + fehler) * std::cos(e) * std::sin(a),
                                    cz + r * std::sin(e), r, "KUG Anker");
        if (kugel % 7 == 0 && i == n - 1) z = Beobachtung(nr, cx, cy, cz + r, 0, "KUG");
        if (kugel % 13 == 0 && i == 1) z = nr + " 12.5x 1 100 0.08 KUG";
        if (kugel % 17 == 0 && i == 0) z = nr + " 1x 2 100 0.08y KUG";
        zeile(z);
      }
      // Commented lines of an earlier run with the same key as the
      // commented group: comments, they join no group and form none.
      if (kugel == 50) {
        for (int i = 0; i < 3; ++i) {
          const double e = 0.5 + 0.2 * i, a = 2.0 * i;
          zeile("*" + Beobachtung(nr, cx + r * std::cos(e) * std::cos(a),
                                  cy + r * std::cos(e) * std::sin(a), cz + r * std::sin(e), r,
                                  "KUG"));
        }
      }
    }
  }
  for (int i = 0; i < 3; ++i) zeile(Beobachtung("KEND", 10 + 0.05 * i, 3, 0.01 * i, 0.08, "KUG"));
  return m;
}

}  // namespace orbalin::test
