#include "core/kugel.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "core/numerik.h"
#include "core/polar.h"
#include "core/tests/polkugel.h"
#include "core/tests/rechne.h"

namespace core {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct Punkt3 {
  double X, Y, Z;
};

std::vector<TPunkt> Punkte(std::initializer_list<Punkt3> liste) {
  std::vector<TPunkt> P(1);
  P[0].PktNr = "K";
  for (const Punkt3& p : liste) {
    TPunkt t;
    t.PktNr = std::to_string(P.size());
    t.X = p.X;
    t.Y = p.Y;
    t.Z = p.Z;
    P.push_back(t);
  }
  return P;
}

// With `polar`, points 1..n are read as (distance, direction, height) and
// all come back as polar values after a success, as Tessavo's polar
// layouts show them.
int Rechne(std::vector<TPunkt>& P, double R, bool polar = false,
           std::vector<std::string>* zeilen = nullptr) {
  Bericht b;
  if (zeilen) b.zeile = [zeilen](const std::string& z) { zeilen->push_back(z); };
  if (polar) {
    std::vector<TPunkt> punkte(P.begin() + 1, P.end());
    AusPolar(punkte);
    for (std::size_t i = 0; i < punkte.size(); ++i) P[i + 1] = punkte[i];
  }
  const Kugelloesung l = RechneListe(P, R, b);
  if (polar && l.code == kErfolg) ZuPolar(P);
  return l.code;
}

double Abstand(const TPunkt& p, const Punkt3& c) {
  return std::sqrt((p.X - c.X) * (p.X - c.X) + (p.Y - c.Y) * (p.Y - c.Y) +
                   (p.Z - c.Z) * (p.Z - c.Z));
}

// Points on the sphere (c, R) at polar angle theta from +Z (or -Z when unten).
struct Kappe {
  Punkt3 zentrum;
  double R;
  std::vector<TPunkt> P;
};

// Directions around the axis are random, or spread evenly with some jitter
// like the positions of a turned pole.
struct Kappenart {
  bool ring = false;      // every point at the full half-angle
  bool verteilt = false;  // directions spread around the axis
  bool unten = false;     // the cap below the centre
  double rauschen = 0;    // m, per coordinate
  double rMin = 0.05, rMax = 5.05;
};

Kappe ZufallsKappe(unsigned saat, int n, double halbwinkelGrad, const Kappenart& art = {}) {
  std::mt19937_64 zufall(saat);
  std::uniform_real_distribution<double> eins(0, 1);
  std::normal_distribution<double> gauss(0, 1);
  Kappe k;
  k.zentrum = {eins(zufall) * 6e6, eins(zufall) * 6e6, eins(zufall) * 1000 - 100};
  k.R = art.rMin + eins(zufall) * (art.rMax - art.rMin);
  const double alpha = halbwinkelGrad * kPi / 180;
  k.P.resize(1);
  k.P[0].PktNr = "K";
  for (int i = 1; i <= n; ++i) {
    const double theta = art.ring ? alpha : alpha * (0.2 + 0.8 * eins(zufall));
    const double phi =
        art.verteilt ? 2 * kPi * (i + 0.6 * (eins(zufall) - 0.5)) / n : 2 * kPi * eins(zufall);
    TPunkt p;
    p.PktNr = std::to_string(i);
    p.X = k.zentrum.X + k.R * std::sin(theta) * std::cos(phi) + art.rauschen * gauss(zufall);
    p.Y = k.zentrum.Y + k.R * std::sin(theta) * std::sin(phi) + art.rauschen * gauss(zufall);
    p.Z = k.zentrum.Z + (art.unten ? -1 : 1) * k.R * std::cos(theta) + art.rauschen * gauss(zufall);
    k.P.push_back(p);
  }
  return k;
}

// ---------------------------------------------------------------- closed forms

TEST(DreiPunktLoesung, Ergebnisse) {
  const double w3 = std::sqrt(3.0);
  struct Fall {
    const char* name;
    std::vector<TPunkt> P;
    double R;
    int code;
    Punkt3 zentrum;
  };
  const Fall faelle[] = {
      {"waagrechter Kreis",
       Punkte({{10 + w3, 20, 1}, {10 - w3 / 2, 21.5, 1}, {10 - w3 / 2, 18.5, 1}}),
       2,
       0,
       {10, 20, 0}},
      {"Radius zu klein",
       Punkte({{10 + w3, 20, 1}, {10 - w3 / 2, 21.5, 1}, {10 - w3 / 2, 18.5, 1}}),
       1.5,
       kRadiusZuKlein,
       {}},
      {"Radius 0",
       Punkte({{10 + w3, 20, 1}, {10 - w3 / 2, 21.5, 1}, {10 - w3 / 2, 18.5, 1}}),
       0,
       kKollinear,
       {}},
      // The plan system has no pivot; the circle of the points in their own
      // plane x = 2z has its centre (0.1, 1, 0.05) and r^2 = 1.0125.
      {"Basispunkte mit gleichem X",
       Punkte({{0, 0, 0}, {0, 2, 0}, {1, 1, 0.5}}),
       2,
       0,
       {0.1 + std::sqrt(2.9875 / 5), 1, 0.05 - 2 * std::sqrt(2.9875 / 5)}},
      {"im Grundriss auf einer Geraden",
       Punkte({{0, 0, 0}, {1, 1, 0}, {2, 2, 0.5}}),
       5,
       kKeinDritterPunkt,
       {}},
      {"Gerade im Grundriss, R 0",
       Punkte({{0, 0, 0}, {1, 1, 0}, {2, 2, 0.5}}),
       0,
       kKeinDritterPunkt,
       {}},
      {"im Grundriss ein Punkt",
       Punkte({{5, 5, 0}, {5, 5, 1}, {5, 5, 2}, {5, 5, 3}}),
       2,
       kKeinDritterPunkt,
       {}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    double XM = -7, YM = -7, ZM = -7;
    const int code = DreiPunktLoesung(f.P, static_cast<int>(f.P.size()) - 1, f.R, XM, YM, ZM);
    EXPECT_EQ(code, f.code);
    if (code == 0) {
      EXPECT_NEAR(XM, f.zentrum.X, 1e-12);
      EXPECT_NEAR(YM, f.zentrum.Y, 1e-12);
      EXPECT_NEAR(ZM, f.zentrum.Z, 1e-12);
    }
  }
}

TEST(DreiPunktLoesung, GeneigteEbeneLegtDasZentrumUnterDieEbene) {
  // The plane of (0,0,0), (2,0,1), (0,2,0.5) is tilted; the centre moves along its normal.
  const auto P = Punkte({{0, 0, 0}, {2, 0, 1}, {0, 2, 0.5}});
  double XM = 0, YM = 0, ZM = 0;
  ASSERT_EQ(DreiPunktLoesung(P, 3, 3, XM, YM, ZM), 0);
  // Plan circle centre (1, 1); the plane's normal is (-1, -0.5, 2)/|.|.
  const double laenge = std::sqrt(1 + 0.25 + 4);
  const double h = std::sqrt(9.0 - 2.0);
  EXPECT_NEAR(XM, 1 + h / laenge, 1e-12);
  EXPECT_NEAR(YM, 1 + 0.5 * h / laenge, 1e-12);
  EXPECT_NEAR(ZM, 0.5 - 2 * h / laenge, 1e-12);
  EXPECT_LT(ZM, 0.5);
}

TEST(DreiPunktLoesung, MillionenMeterBehaltenDieMillimeter) {
  // Points decimetres apart at coordinates of 6e6 m: the plan-circle right
  // side must not lose the millimetres (in plain double it loses centimetres).
  const Punkt3 c{5999999.123456, 5876543.21, 512.3};
  const double R = 0.2, theta = 0.5;
  std::vector<TPunkt> P(1);
  for (double phi : {0.1, 2.2, 4.3}) {
    TPunkt p;
    p.X = c.X + R * std::sin(theta) * std::cos(phi);
    p.Y = c.Y + R * std::sin(theta) * std::sin(phi);
    p.Z = c.Z + R * std::cos(theta);
    P.push_back(p);
  }
  double XM = 0, YM = 0, ZM = 0;
  ASSERT_EQ(DreiPunktLoesung(P, 3, R, XM, YM, ZM), 0);
  EXPECT_NEAR(XM, c.X, 1e-4);
  EXPECT_NEAR(YM, c.Y, 1e-4);
  EXPECT_NEAR(ZM, c.Z, 1e-4);
}

// The base pair of the three-point start: farthest apart in plan, first pair on a tie.
std::pair<std::size_t, std::size_t> Basis(const std::vector<TPunkt>& P) {
  std::size_t i1 = 0, i2 = 0;
  double groesste = 0;
  for (std::size_t i = 1; i < P.size(); ++i) {
    for (std::size_t j = i + 1; j < P.size(); ++j) {
      const long double dx = static_cast<long double>(P[j].X) - P[i].X;
      const long double dy = static_cast<long double>(P[j].Y) - P[i].Y;
      const double d2 = static_cast<double>(dx * dx + dy * dy);
      if (d2 > groesste) {
        groesste = d2;
        i1 = i;
        i2 = j;
      }
    }
  }
  return {i1, i2};
}

// The base pair found without comparing every pair is the pair that
// comparing every pair finds, ties and rounding included: plan positions
// that leave many points on or near the hull, repeated positions, exact
// ties, pairs a unit in the last place apart and values the search leaves
// to the plain comparison.
TEST(Basispaar, WieJedesPaarVerglichen) {
  std::mt19937_64 zufall(29);
  const auto gleich = [&zufall](double a, double b) {
    return std::uniform_real_distribution<double>(a, b)(zufall);
  };
  const auto normal = [&zufall](double s) {
    return std::normal_distribution<double>(0, s)(zufall);
  };
  const double pi = std::numbers::pi;
  struct Fall {
    const char* name;
    std::function<Punkt3(std::size_t, std::size_t)> punkt;  // (i, n)
    std::size_t n;
  };
  const std::vector<Fall> faelle = {
      {"Kreisscheibe",
       [&](std::size_t, std::size_t) {
         const double r = std::sqrt(gleich(0, 1)), w = gleich(0, 2 * pi);
         return Punkt3{r * std::cos(w), r * std::sin(w), 0};
       },
       5000},
      {"Punktwolke weit vom Ursprung",
       [&](std::size_t, std::size_t) {
         return Punkt3{4.5e6 + normal(0.05), 5.6e6 + normal(0.05), 0};
       },
       5000},
      {"Kreis genau",
       [&](std::size_t i, std::size_t n) {
         const double w = 2 * pi * static_cast<double>(i) / static_cast<double>(n);
         return Punkt3{802192.5 + 0.1 * std::cos(w), 5.6e6 + 0.1 * std::sin(w), 0};
       },
       1000},
      {"verrauschter Ring",
       [&](std::size_t, std::size_t) {
         const double r = 0.1 + normal(0.001), w = gleich(0, 2 * pi);
         return Punkt3{r * std::cos(w), r * std::sin(w), 0};
       },
       5000},
      {"Zehntelmillimeter-Raster, viele gleiche Orte",
       [&](std::size_t, std::size_t) {
         return Punkt3{1000 + std::round(normal(3)) * 1e-4, 2000 + std::round(normal(3)) * 1e-4, 0};
       },
       5000},
      {"ganzzahliges Raster: Ecken gleich weit",
       [&](std::size_t i, std::size_t) {
         return Punkt3{static_cast<double>(i % 40), static_cast<double>(i / 40 % 40), 0};
       },
       3200},
      {"auf einer Geraden",
       [&](std::size_t, std::size_t) {
         const double t = std::round(gleich(0, 50));
         return Punkt3{10 + 3 * t, 20 - 2 * t, 0};
       },
       2000},
      {"zwei Orte, oft wiederholt",
       [&](std::size_t i, std::size_t) {
         return i % 3 == 0 ? Punkt3{1, 2, 0} : Punkt3{1.5, 2.25, 0};
       },
       999},
      {"alle auf einem Ort",
       [&](std::size_t, std::size_t) {
         return Punkt3{7, 8, 0};
       },
       500},
      {"Enden eine Einheit der letzten Stelle auseinander",
       [&](std::size_t i, std::size_t) {
         const double x = std::nextafter(100.0, i % 2 ? 200.0 : 0.0);
         if (i % 97 == 5) return Punkt3{x, 0.5, 0};
         if (i % 89 == 7) return Punkt3{-x, 0.5, 0};
         return Punkt3{gleich(-99, 99), gleich(0, 1), 0};
       },
       3000},
      {"Quadrat mit Diagonalen gleicher Länge",
       [&](std::size_t i, std::size_t) {
         const std::size_t e = i % 10;
         if (e < 4) return Punkt3{static_cast<double>(e & 1u), static_cast<double>(e >> 1), 0};
         return Punkt3{gleich(0.1, 0.9), gleich(0.1, 0.9), 0};
       },
       800},
      {"winzige Koordinaten",
       [&](std::size_t, std::size_t) {
         return Punkt3{gleich(-1, 1) * 1e-160, gleich(-1, 1) * 1e-160, 0};
       },
       300},
      {"riesige Koordinaten",
       [&](std::size_t, std::size_t) {
         return Punkt3{gleich(-1, 1) * 1e200, gleich(-1, 1) * 1e200, 0};
       },
       300},
      {"nicht endlich",
       [&](std::size_t i, std::size_t) {
         if (i == 50) return Punkt3{std::numeric_limits<double>::quiet_NaN(), 0, 0};
         if (i == 80) return Punkt3{0, std::numeric_limits<double>::infinity(), 0};
         return Punkt3{gleich(0, 1), gleich(0, 1), 0};
       },
       300},
  };
  for (const Fall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    std::vector<TPunkt> P(fall.n + 1);
    for (std::size_t i = 1; i <= fall.n; ++i) {
      const Punkt3 p = fall.punkt(i, fall.n);
      P[i].X = p.X;
      P[i].Y = p.Y;
    }
    EXPECT_EQ(Basispaar(P, fall.n), Basis(P));
  }
}

// Over simulated pole spheres (at coordinates up to 1e6 m) the base pair
// and the third point are the ones every earlier protocol used: the digest
// (FNV-1a over i1, i2, i3 of each sphere) and the first twelve choices were
// taken from the choice through the directions and the sines of the angles,
// before the cheap cross-product ranking came in front of it.
TEST(DritterPunkt, GefroreneWahlBeiSimuliertenKugeln) {
  struct Fall {
    bool jePosition;
    std::uint64_t digest;
    std::array<std::array<std::size_t, 3>, 12> erste;
  };
  const Fall faelle[] = {
      {false,
       14730770141204267642ull,
       {{{4, 8, 6},
         {2, 6, 4},
         {2, 5, 7},
         {1, 3, 2},
         {2, 5, 1},
         {4, 8, 2},
         {1, 4, 6},
         {1, 4, 3},
         {4, 8, 2},
         {1, 3, 4},
         {4, 8, 6},
         {3, 7, 5}}}},
      {true,
       1387356887460826321ull,
       {{{3, 8, 5},
         {2, 4, 3},
         {2, 5, 3},
         {2, 5, 3},
         {3, 5, 1},
         {2, 4, 6},
         {1, 4, 3},
         {2, 4, 1},
         {3, 5, 1},
         {1, 4, 6},
         {2, 6, 3},
         {2, 5, 4}}}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.jePosition ? "Neigung je Position" : "eine Neigung");
    simulation::Polkugelart art;
    art.neigungJePosition = f.jePosition;
    std::mt19937_64 zufall(4711);
    std::uint64_t digest = 14695981039346656037ull;
    const auto mische = [&digest](std::size_t x) {
      digest ^= x;
      digest *= 1099511628211ull;
    };
    for (std::size_t k = 0; k < 40000; ++k) {
      const simulation::Polkugel kugel = simulation::SimulierePolkugel(zufall, art);
      const std::size_t n = kugel.P.size() - 1;
      const auto [i1, i2] = Basispaar(kugel.P, n);
      ASSERT_NE(i1, 0u) << "Kugel " << k;
      const std::size_t i3 = DritterPunkt(kugel.P, n, i1, i2);
      if (k < f.erste.size()) {
        EXPECT_EQ((std::array<std::size_t, 3>{i1, i2, i3}), f.erste[k]) << "Kugel " << k;
      }
      mische(i1);
      mische(i2);
      mische(i3);
    }
    EXPECT_EQ(digest, f.digest);
  }
}

// Ties, points on the base line and near ties that only the rounding of
// the directions decides. The first three by hand; the near ties as the
// choice through the directions made them (frozen).
TEST(DritterPunkt, GleichstandUndGerade) {
  struct Fall {
    const char* name;
    std::vector<TPunkt> P;
    std::size_t erwartet;
  };
  const std::vector<Fall> faelle = {
      {"Quadrat: zwei gleich weit, der erste gilt",
       Punkte({{0, 0, 0}, {1, 1, 0}, {1, 0, 0}, {0, 1, 0}}), 3},
      {"alle auf der Geraden", Punkte({{0, 0, 0}, {2, 2, 0}, {1, 1, 1}, {3, 3, 2}}), 0},
      {"alle auf dem ersten Punkt bis auf den zweiten",
       Punkte({{5, 5, 0}, {6, 5, 0}, {5, 5, 1}, {5, 5, 2}}), 0},
      {"Abstand unter der Rundung der Richtungen",
       Punkte({{4.5e6, 5.6e6, 0},
               {4.5e6 + 100, 5.6e6 + 100, 0},
               {4.5e6 + 50, 5.6e6 + 50 + 1e-9, 0},
               {4.5e6 + 20, 5.6e6 + 20 - 2e-9, 0}}),
       4},
      {"fast gleich weit", Punkte({{0, 0, 0}, {10, 0, 0}, {3, 2, 0}, {7, -2 - 1e-15, 0}}), 4},
      {"fast gleich weit, weit vom Ursprung",
       Punkte({{4.5e6, 5.6e6, 0},
               {4.5e6 + 0.1, 5.6e6, 0},
               {4.5e6 + 0.03, 5.6e6 + 0.02, 0},
               {4.5e6 + 0.07, 5.6e6 - 0.02, 0}}),
       4},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(DritterPunkt(f.P, f.P.size() - 1, 1, 2), f.erwartet);
  }
}

TEST(VierPunktLoesung, Ergebnisse) {
  struct Fall {
    const char* name;
    std::vector<TPunkt> P;
    double XM, YM, ZM, R4;
  };
  const Fall faelle[] = {
      {"Kugel um (1,2,3)", Punkte({{6, 2, 3}, {1, 7, 3}, {1, 2, 8}, {-4, 2, 3}}), 1, 2, 3, 5},
      {"fuenfter Punkt zaehlt nicht",
       Punkte({{6, 2, 3}, {1, 7, 3}, {1, 2, 8}, {-4, 2, 3}, {100, 100, 100}}), 1, 2, 3, 5},
      {"Punkte 1 und 2 mit gleichem X", Punkte({{4, 2, 7}, {4, 4.4, 6.2}, {1, 5, 7}, {-2, 2, 7}}),
       0, 0, 0, 0},
      {"vier Punkte in einer Ebene", Punkte({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}), 0, 0, 0,
       0},
      {"nur drei Punkte", Punkte({{6, 2, 3}, {1, 7, 3}, {1, 2, 8}}), 0, 0, 0, 0},
      {"nicht endlicher Punkt",
       Punkte({{6, 2, 3}, {1, 7, 3}, {1, 2, 8}, {std::numeric_limits<double>::infinity(), 2, 3}}),
       0, 0, 0, 0},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    double XM = -7, YM = -7, ZM = -7, R4 = -7;
    VierPunktLoesung(f.P, static_cast<int>(f.P.size()) - 1, XM, YM, ZM, R4);
    EXPECT_NEAR(XM, f.XM, 1e-12);
    EXPECT_NEAR(YM, f.YM, 1e-12);
    EXPECT_NEAR(ZM, f.ZM, 1e-12);
    EXPECT_NEAR(R4, f.R4, 1e-12);
  }
}

// ------------------------------------------------------------- result codes

TEST(BerechneKugelmittelpunkt, Fehlercodes) {
  const double w3 = std::sqrt(3.0);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Fall {
    const char* name;
    std::vector<TPunkt> P;
    double R;
    int code;
    const char* grund;   // the last line of the report
    std::size_t zeilen;  // Orbalin report lines left behind
  };
  const Fall faelle[] = {
      {"zwei Punkte", Punkte({{0, 0, 0}, {1, 0, 0}}), 1, kZuWenigPunkte,
       "Zu wenige Punkte (2), mindestens 3 nötig", 3},
      {"im Grundriss auf einer Geraden", Punkte({{0, 0, 0}, {1, 1, 0}, {2, 2, 0.5}}), 5,
       kKeinDritterPunkt, "Alle Punkte liegen im Grundriss auf einer Geraden", 3},
      {"im Grundriss ein Punkt", Punkte({{5, 5, 0}, {5, 5, 1}, {5, 5, 2}}), 2, kKeinDritterPunkt,
       "Alle Punkte liegen im Grundriss auf einem Punkt", 3},
      {"R 0", Punkte({{10 + w3, 20, 1}, {10 - w3 / 2, 21.5, 1}, {10 - w3 / 2, 18.5, 1}}), 0,
       kKollinear, "Reflektorhöhe ist 0", 3},
      {"R zu klein", Punkte({{10 + w3, 20, 1}, {10 - w3 / 2, 21.5, 1}, {10 - w3 / 2, 18.5, 1}}),
       1.5, kRadiusZuKlein,
       "Reflektorhöhe 1.500 zu klein für die beobachteten Punkte (Kreisradius 1.732)", 3},
      // A radius of 1e10 m over 0.1 micrometre: every row of the design
      // matrix points straight down and the first pivot falls below 1e-32.
      {"Normalmatrix singulaer", Punkte({{0, 0, 0}, {1e-7, 0, 0}, {0, 1e-7, 0}}), 1e10,
       kNormalmatrixSingulaer, "Normalgleichungen singulär", 4},
      {"Normalmatrix singulaer, vier Punkte",
       Punkte({{0, 0, 0}, {1e-7, 0, 0}, {0, 1e-7, 0}, {1e-7, 1e-7, 0}}), 1e10,
       kNormalmatrixSingulaer, "Normalgleichungen singulär", 5},
      // Five points scattered by decimetres, nowhere near one sphere of
      // 37 cm: neither the passes nor Newton's steps settle, and the centre
      // is not written.
      {"Ausgleichung kommt nicht zur Ruhe",
       Punkte({{0.0619, 0.2497, 0.0326},
               {-0.0668, 0.2000, 0.3225},
               {0.3143, -0.1694, 0.1671},
               {0.0942, 0.0202, 0.0804},
               {0.1412, -0.2926, 0.0404}}),
       0.3735, kNichtKonvergiert, "Ausgleichung nach 10 Durchgängen nicht konvergiert", 5},
      {"nicht endlicher vierter Punkt",
       Punkte({{10 + w3, 20, 1}, {10 - w3 / 2, 21.5, 1}, {10 - w3 / 2, 18.5, 1}, {nan, 20, 1}}), 2,
       kNormalmatrixSingulaer, "Normalgleichungen singulär", 5},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    std::vector<TPunkt> P = f.P;
    P[0].X = P[0].Y = P[0].Z = 9;
    for (std::size_t i = 1; i < P.size(); ++i) P[i].v = 0.5;
    std::vector<std::string> zeilen;
    EXPECT_EQ(Rechne(P, f.R, false, &zeilen), f.code);
    EXPECT_EQ(zeilen.size(), f.zeilen);
    ASSERT_FALSE(zeilen.empty());
    EXPECT_EQ(zeilen.back(), f.grund);
    EXPECT_EQ(zeilen[1], "Orbalin Punkt K");
    for (const std::string& z : zeilen) {
      EXPECT_EQ(z.find("nan"), std::string::npos) << z;
      EXPECT_EQ(z.find("inf"), std::string::npos) << z;
    }
    const double null0 = f.code == kZuWenigPunkte ? 9 : 0;
    EXPECT_EQ(P[0].X, null0);
    EXPECT_EQ(P[0].Y, null0);
    EXPECT_EQ(P[0].Z, null0);
    for (std::size_t i = 1; i < P.size(); ++i) {
      EXPECT_EQ(P[i].v, 0.5);
      EXPECT_TRUE(P[i].X == f.P[i].X || (std::isnan(P[i].X) && std::isnan(f.P[i].X))) << i;
    }
  }
}

TEST(BerechneKugelmittelpunkt, ZweiPunkteSindZuWenig) {
  const std::vector<TPunkt> P = {{"1", 0, 0, 0}, {"2", 1, 0, 0}};
  const Kugelloesung l = BerechneKugelmittelpunkt(P, 2);
  EXPECT_EQ(l.code, kZuWenigPunkte);
  EXPECT_FALSE(l.startGefunden);
  EXPECT_EQ(l.grund, "Zu wenige Punkte (2), mindestens 3 nötig");
}

TEST(BerechneKugelmittelpunkt, FehlerImPolarmodusLaesstRechtwinkligePunkte) {
  // Directions 0, 100, 0 gon at distances 1, 1, 2: collinear in plan? No:
  // (1,0), (0,1), (2,0) are not. R = 0 fails after the conversion.
  std::vector<TPunkt> P = Punkte({{1, 0, 0}, {1, 100, 0}, {2, 0, 1}});
  EXPECT_EQ(Rechne(P, 0, true), kKollinear);
  EXPECT_NEAR(P[2].X, 0, 1e-15);
  EXPECT_NEAR(P[2].Y, 1, 1e-15);
}

// ------------------------------------------------------------ exact points

TEST(BerechneKugelmittelpunkt, BeispieleDerExaktenPunkte) {
  const double w3 = std::sqrt(3.0);
  struct Fall {
    const char* name;
    std::vector<TPunkt> P;
    double R;
    Punkt3 zentrum;
  };
  const Fall faelle[] = {
      {"drei Punkte, waagrechter Kreis",
       Punkte({{10 + w3, 20, 1}, {10 - w3 / 2, 21.5, 1}, {10 - w3 / 2, 18.5, 1}}),
       2,
       {10, 20, 0}},
      {"vier Punkte um (1,2,3)",
       Punkte({{4, 2, 7}, {1, 5, 7}, {-2, 2, 7}, {-1.4, -1.2, 6}}),
       5,
       {1, 2, 3}},
      // The four-point system is singular: the start is the three-point
      // centre, not the origin.
      {"Vierpunktloesung singulaer",
       Punkte({{4, 2, 7}, {4, 4.4, 6.2}, {1, 5, 7}, {-2, 2, 7}}),
       5,
       {1, 2, 3}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    std::vector<TPunkt> P = f.P;
    P[0].v = 0.25;
    ASSERT_EQ(Rechne(P, f.R), 0);
    EXPECT_NEAR(P[0].X, f.zentrum.X, 1e-12);
    EXPECT_NEAR(P[0].Y, f.zentrum.Y, 1e-12);
    EXPECT_NEAR(P[0].Z, f.zentrum.Z, 1e-12);
    EXPECT_EQ(P[0].v, 0.25);
    for (std::size_t i = 1; i < P.size(); ++i) EXPECT_NEAR(P[i].v, 0, 1e-12) << i;
  }
}

TEST(BerechneKugelmittelpunkt, ExakteKappeGibtDasZentrumZurueck) {
  // Caps above the centre, half-angle 10..60 degrees, 3..30 points,
  // coordinates up to 6e6 m.
  std::mt19937 wahl(20261215);
  for (unsigned fall = 0; fall < 200; ++fall) {
    const int n = 3 + static_cast<int>(wahl() % 28);
    const double halbwinkel = 10 + (wahl() % 5001) / 100.0;
    Kappe k = ZufallsKappe(fall, n, halbwinkel);
    SCOPED_TRACE(testing::Message()
                 << "Fall " << fall << " n=" << n << " Halbwinkel " << halbwinkel << " R " << k.R);
    ASSERT_EQ(Rechne(k.P, k.R), 0);
    EXPECT_NEAR(k.P[0].X, k.zentrum.X, 1e-6);
    EXPECT_NEAR(k.P[0].Y, k.zentrum.Y, 1e-6);
    EXPECT_NEAR(k.P[0].Z, k.zentrum.Z, 1e-6);
    for (std::size_t i = 1; i < k.P.size(); ++i) EXPECT_NEAR(k.P[i].v, 0, 1e-6) << i;
  }
}

TEST(BerechneKugelmittelpunkt, DreiPunkteUnterDemZentrumGebenDasSpiegelzentrum) {
  for (unsigned saat = 1; saat <= 20; ++saat) {
    SCOPED_TRACE(saat);
    Kappenart art;
    art.unten = true;
    art.verteilt = true;
    Kappe k = ZufallsKappe(saat, 3, 10 + saat * 2.5, art);
    // The centre mirrored in the plane of the three points.
    const TPunkt &a = k.P[1], &b = k.P[2], &c = k.P[3];
    const double ux = b.X - a.X, uy = b.Y - a.Y, uz = b.Z - a.Z;
    const double vx = c.X - a.X, vy = c.Y - a.Y, vz = c.Z - a.Z;
    double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    const double l = std::sqrt(nx * nx + ny * ny + nz * nz);
    nx /= l;
    ny /= l;
    nz /= l;
    const double d = (k.zentrum.X - a.X) * nx + (k.zentrum.Y - a.Y) * ny + (k.zentrum.Z - a.Z) * nz;
    const Punkt3 spiegel{k.zentrum.X - 2 * d * nx, k.zentrum.Y - 2 * d * ny,
                         k.zentrum.Z - 2 * d * nz};
    ASSERT_EQ(Rechne(k.P, k.R), 0);
    EXPECT_NEAR(k.P[0].X, spiegel.X, 1e-6);
    EXPECT_NEAR(k.P[0].Y, spiegel.Y, 1e-6);
    EXPECT_NEAR(k.P[0].Z, spiegel.Z, 1e-6);
    EXPECT_LT(k.P[0].Z, k.zentrum.Z);
  }
}

// ----------------------------------------------------- start value and passes

TEST(BerechneKugelmittelpunkt, StartbeispielPasstAufAlleVierPunkte) {
  // A poor four-point start (R4 = 4.388 for R = 3.642) and one linearised
  // step would leave ZM at 67.733 with every residual 0.127 m.
  std::vector<TPunkt> P = Punkte({{802192.254, 585697.677, 71.443},
                                  {802192.620, 585697.595, 71.435},
                                  {802192.646, 585697.951, 71.484},
                                  {802192.316, 585697.904, 71.477}});
  ASSERT_EQ(Rechne(P, 3.642), 0);
  EXPECT_NEAR(P[0].X, 802192.5047, 0.00005);
  EXPECT_NEAR(P[0].Y, 585698.2756, 0.00005);
  EXPECT_NEAR(P[0].Z, 67.8591, 0.00005);
  for (std::size_t i = 1; i < P.size(); ++i) {
    EXPECT_LE(std::fabs(P[i].v), 0.0002) << i;
    EXPECT_NEAR(Abstand(P[i], {P[0].X, P[0].Y, P[0].Z}) - 3.642, P[i].v, 1e-12);
  }
}

TEST(BerechneKugelmittelpunkt, VerrauschteKappenTreffenDasWahreZentrum) {
  // Tilted-pole data: the positions of a turned pole on a ring or a small
  // cap, 1.5 mm noise. One step from the free-radius four-point centre
  // misses most of these by decimetres to metres.
  struct Fall {
    unsigned saat;
    int n;
    double halbwinkel;
    bool ring;
  };
  const Fall faelle[] = {
      {1, 4, 6, true},    {2, 4, 10, true},   {3, 5, 8, true},    {4, 6, 12, true},
      {5, 8, 20, true},   {6, 4, 35, true},   {7, 5, 25, false},  {8, 8, 15, false},
      {9, 4, 9, false},   {10, 6, 30, false}, {11, 7, 7, true},   {12, 4, 18, true},
      {13, 5, 12, false}, {14, 8, 6, true},   {15, 3, 20, false}, {16, 3, 10, true},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(testing::Message() << "Saat " << f.saat << " n=" << f.n << " Halbwinkel "
                                    << f.halbwinkel << (f.ring ? " Ring" : ""));
    Kappenart art;
    art.ring = f.ring;
    art.verteilt = true;
    art.rauschen = 0.0015;
    art.rMin = 0.5;
    art.rMax = 4;
    Kappe k = ZufallsKappe(f.saat, f.n, f.halbwinkel, art);
    ASSERT_EQ(Rechne(k.P, k.R), 0);
    // The noise alone moves the centre by about sigma / sin(half-angle).
    const double grenze = 6 * art.rauschen / std::sin(f.halbwinkel * kPi / 180);
    EXPECT_LT(Abstand(k.P[0], k.zentrum), grenze);
    // The adjusted centre fits the known radius at least as well as the truth.
    double vv = 0, wahr = 0;
    for (std::size_t i = 1; i < k.P.size(); ++i) {
      vv += k.P[i].v * k.P[i].v;
      const double w = Abstand(k.P[i], k.zentrum) - k.R;
      wahr += w * w;
    }
    EXPECT_LE(vv, wahr + 1e-12);
  }
}

// -------------------------------------------------------------------- Polar

TEST(BerechneKugelmittelpunkt, PolarHinUndZurueck) {
  // Rectangular sphere points turned into (distance, direction, height).
  const Punkt3 c{0.3, 2.1, 0.5};
  const double R = 1;
  std::vector<TPunkt> P(1);
  const Punkt3 richtungen[] = {{0.6, 0, 0.8},
                               {0, 0.6, 0.8},
                               {-0.6, 0, 0.8},
                               {0, -0.48, std::sqrt(0.7696)},
                               {0.36, 0.48, 0.8}};
  std::vector<Punkt3> rechtwinklig;
  for (const Punkt3& r : richtungen) {
    const Punkt3 q{c.X + R * r.X, c.Y + R * r.Y, c.Z + R * r.Z};
    rechtwinklig.push_back(q);
    double t = 0, s = 0;
    RichtungStrecke(q.X, q.Y, t, s);
    TPunkt p;
    p.X = s;
    p.Y = static_cast<double>(t * rho);
    p.Z = q.Z;
    P.push_back(p);
  }
  const std::vector<TPunkt> eingabe = P;
  ASSERT_EQ(Rechne(P, R, true), 0);
  double t = 0, s = 0;
  RichtungStrecke(c.X, c.Y, t, s);
  EXPECT_NEAR(P[0].X, s, 1e-9);
  EXPECT_NEAR(P[0].Y, t * static_cast<double>(rho), 1e-9);
  EXPECT_NEAR(P[0].Z, std::atan(c.Z / s) * static_cast<double>(rho), 1e-9);
  for (std::size_t i = 1; i < P.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(P[i].X, eingabe[i].X, 1e-12);
    EXPECT_NEAR(P[i].Y, eingabe[i].Y, 1e-10);
    const double vertikal = std::atan(rechtwinklig[i - 1].Z / eingabe[i].X) * 200 / kPi;
    EXPECT_NEAR(P[i].Z, vertikal, 1e-10);
    EXPECT_NEAR(P[i].v, 0, 1e-9);
  }
}

TEST(BerechneKugelmittelpunkt, PolarPunktImUrsprungBleibtEndlich) {
  // A surface point straight above the instrument (horizontal distance 0)
  // and one straight below: vertical angles +100 and -100 gon.
  const Punkt3 c{0, 0, 0};
  const double R = 2;
  std::vector<TPunkt> P(1);
  auto polar = [&P](double x, double y, double z) {
    double t = 0, s = 0;
    RichtungStrecke(x, y, t, s);
    TPunkt p;
    p.X = s;
    p.Y = static_cast<double>(t * rho);
    p.Z = z;
    P.push_back(p);
  };
  polar(0, 0, 2);
  polar(1.2, 0, 1.6);
  polar(0, 1.2, 1.6);
  polar(-1.2, 0, 1.6);
  polar(0, 0, -2);
  (void)c;
  ASSERT_EQ(Rechne(P, R, true), 0);
  EXPECT_EQ(P[1].X, 0);
  EXPECT_EQ(P[1].Y, 0);
  EXPECT_NEAR(P[1].Z, 100, 1e-12);
  EXPECT_NEAR(P[5].Z, -100, 1e-12);
  for (const TPunkt& p : P) {
    EXPECT_TRUE(std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z) &&
                std::isfinite(p.v));
    EXPECT_GE(p.Y, 0);
    EXPECT_LT(p.Y, 400);
  }
}

TEST(BerechneKugelmittelpunkt, PolarpunktDesBeispiels) {
  // (X = 2, Y = 100, Z = 1) is used as (0, 2, 1) and returns as (2, 100, 29.5167...).
  std::vector<TPunkt> P(1);
  const Punkt3 c{0.5, 1.5, -1};
  const double R = std::sqrt(0.25 + 0.25 + 4);
  TPunkt p;
  p.X = 2;
  p.Y = 100;
  p.Z = 1;
  P.push_back(p);
  auto polar = [&P](double x, double y, double z) {
    double t = 0, s = 0;
    RichtungStrecke(x, y, t, s);
    TPunkt q;
    q.X = s;
    q.Y = static_cast<double>(t * rho);
    q.Z = z;
    P.push_back(q);
  };
  polar(c.X + R * 0.6, c.Y, c.Z + R * 0.8);
  polar(c.X, c.Y - R * 0.6, c.Z + R * 0.8);
  polar(c.X - R * 0.36, c.Y + R * 0.48, c.Z + R * 0.8);
  ASSERT_EQ(Rechne(P, R, true), 0);
  EXPECT_NEAR(P[1].X, 2, 1e-12);
  EXPECT_NEAR(P[1].Y, 100, 1e-12);
  EXPECT_NEAR(P[1].Z, std::atan(0.5) * 200 / kPi, 1e-12);
  EXPECT_NEAR(P[1].Z, 29.5167, 1e-4);
  EXPECT_NEAR(P[1].v, 0, 1e-9);
}

}  // namespace
}  // namespace core
