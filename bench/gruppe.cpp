// One group of 10,000, 40,000 and 1,000,000 observations of one point (a
// constant point number from an instrument makes such groups): the time of
// the base-pair search of the three-point start comparing every pair, as it
// was, and as it is now, and of the whole centre computation with it. The
// quadratic search is timed up to 40,000 points and scaled beyond. Times
// are processor seconds.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/bericht.h"
#include "core/kugel.h"

namespace {

// Points on a cap of a sphere of 3.642 m with 1.5 mm noise, far from the
// origin, as a scanner or a long session on one target gives them.
std::vector<core::TPunkt> Gruppe(std::size_t n) {
  std::mt19937_64 zufall(42);
  std::uniform_real_distribution<double> eins(0, 1);
  std::normal_distribution<double> gauss(0, 0.0015);
  const double cX = 802192.5, cY = 585698.3, cZ = 67.86, R = 3.642;
  std::vector<core::TPunkt> P(n + 1);
  P[0].PktNr = "K1";
  for (std::size_t i = 1; i <= n; ++i) {
    const double theta = (8 + 12 * eins(zufall)) * std::numbers::pi / 180;
    const double phi = 2 * std::numbers::pi * eins(zufall);
    core::TPunkt& p = P[i];
    p.PktNr = "K1";
    p.X = cX + R * std::sin(theta) * std::cos(phi) + gauss(zufall);
    p.Y = cY + R * std::sin(theta) * std::sin(phi) + gauss(zufall);
    p.Z = cZ + R * std::cos(theta) + gauss(zufall);
  }
  return P;
}

// Processor time of this one thread: the machine may be shared.
template <class F>
double Sekunden(F&& f) {
  const std::clock_t anfang = std::clock();
  f();
  return static_cast<double>(std::clock() - anfang) / CLOCKS_PER_SEC;
}

}  // namespace

int main() {
  std::printf("%9s %18s %14s %18s %16s\n", "Punkte", "Paare vorher [s]", "Paare jetzt [s]",
              "Gruppe vorher [s]", "Gruppe jetzt [s]");
  double vorher40k = 0;
  for (const std::size_t n : {std::size_t{10000}, std::size_t{40000}, std::size_t{1000000}}) {
    const std::vector<core::TPunkt> vorlage = Gruppe(n);
    std::pair<std::size_t, std::size_t> alt{}, neu{};
    double vorher = 0;
    bool geschaetzt = false;
    if (n <= 40000) {
      vorher = Sekunden([&] { alt = core::BasispaarUeberAllePaare(vorlage, n); });
      vorher40k = vorher;
    } else {
      vorher = vorher40k * std::pow(static_cast<double>(n) / 40000, 2);
      geschaetzt = true;
    }
    const double jetzt = Sekunden([&] { neu = core::Basispaar(vorlage, n); });
    if (!geschaetzt && alt != neu) {
      std::fprintf(stderr, "verschiedene Paare bei %zu Punkten\n", n);
      return EXIT_FAILURE;
    }
    const std::vector<core::TPunkt> punkte(vorlage.begin() + 1,
                                           vorlage.begin() + 1 + static_cast<std::ptrdiff_t>(n));
    const core::Bericht bericht{core::Berichtsart::Orbalin, [](const std::string&) {}};
    const double gruppe = Sekunden([&] {
      const core::Kugelloesung l = core::BerechneKugelmittelpunkt(punkte, 3.642);
      core::BerichteKugel(bericht, "K", punkte, l);
    });
    std::printf("%9zu %17.3f%s %14.3f %18.3f %16.3f\n", n, vorher, geschaetzt ? "*" : " ", jetzt,
                gruppe - jetzt + vorher, gruppe);
  }
  std::printf("* quadratisch hochgerechnet von 40000 Punkten\n");
  return EXIT_SUCCESS;
}
