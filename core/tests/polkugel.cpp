/*
 * Draws a random sphere and noisy points on it, and averages the heights of such points. The draws
 * come from the caller's generator in a fixed order, so inserting or moving one changes the
 * spheres that follow for a given seed.
 */
#include "core/tests/polkugel.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "text/format.h"

namespace core::simulation {

Polkugel SimulierePolkugel(std::mt19937_64& zufall, const Polkugelart& art) {
  std::uniform_real_distribution<double> eins(0, 1);
  std::normal_distribution<double> gauss(0, 1);
  std::uniform_int_distribution<int> anzahl(art.nMin, art.nMax);
  const double grad = std::numbers::pi / 180;
  Polkugel k;
  k.wahr = {eins(zufall) * 1e6, eins(zufall) * 1e6, eins(zufall) * 1100 - 100};
  k.R = art.radiusMin + eins(zufall) * (art.radiusMax - art.radiusMin);
  const int n = anzahl(zufall);
  const double neigung = art.neigungMin + eins(zufall) * (art.neigungMax - art.neigungMin);
  const double azimut0 = eins(zufall) * 2 * std::numbers::pi;
  k.P.push_back(TPunkt{"K"});
  for (int i = 1; i <= n; ++i) {
    // Only the tilt scattered about the common one is clamped, since the normal distribution has
    // no bounds; a tilt drawn per position already lies in its range.
    const double theta =
        art.neigungJePosition
            ? (art.neigungMin + eins(zufall) * (art.neigungMax - art.neigungMin)) * grad
            : std::clamp(neigung + art.neigungStreuung * gauss(zufall), 1.0, 80.0) * grad;
    // Each position strays at most a quarter step from its even place: with n = 4 that is 22.5
    // degrees, so neighbours stay at least 45 apart.
    const double phi = azimut0 + 2 * std::numbers::pi * (i + 0.5 * (eins(zufall) - 0.5)) / n;
    TPunkt p;
    p.PktNr = text::Fmt("%d", i);
    p.X = k.wahr.X + k.R * std::sin(theta) * std::cos(phi) + art.rauschen * gauss(zufall);
    p.Y = k.wahr.Y + k.R * std::sin(theta) * std::sin(phi) + art.rauschen * gauss(zufall);
    p.Z = k.wahr.Z + k.R * std::cos(theta) + art.rauschen * gauss(zufall);
    k.P.push_back(p);
  }
  return k;
}

double MittlereHoehe(const std::vector<TPunkt>& P) {
  double summe = 0;
  for (std::size_t i = 1; i < P.size(); ++i) summe += P[i].Z;
  return P.size() > 1 ? summe / static_cast<double>(P.size() - 1) : 0;
}

}  // namespace core::simulation
