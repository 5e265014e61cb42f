// A run of observations that cannot carry a sphere: one target observed
// several times, or no radius. The test is simulated as a surveyor observes:
// polar values with 0.3 mgon and 1.5 mm noise, faces alternating, sights up
// to 200 m; the bound must catch every repeated target and pass every real
// sphere, with room on both sides.
#include "core/kugelform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <vector>

#include "core/kugel.h"
#include "core/polar.h"

namespace {

using core::Kugelform;
using core::TPunkt;

constexpr double kGrad = std::numbers::pi / 180;

struct Rauschen {
  double richtung = 0.0003;  // gon
  double strecke = 0.0015;   // m
};

// The point as the run gets it from an observation of `ziel` (instrument at
// the origin), in face II when asked.
TPunkt Beobachte(std::mt19937_64& zufall, double X, double Y, double Z, bool lage2,
                 const Rauschen& r = {}) {
  std::normal_distribution<double> gauss(0, 1);
  const core::Polarwerte p = core::ZumPunkt(X, Y, Z);
  double Hz = p.Hz + r.richtung * gauss(zufall);
  double z = p.z + r.richtung * gauss(zufall);
  const double S = p.S + r.strecke * gauss(zufall);
  if (lage2) {
    Hz = std::fmod(Hz + 200, 400);
    z = 400 - z;
  }
  const core::Lokalpunkt l = core::AusBeobachtung(Hz, S, z);
  return TPunkt{"P", static_cast<double>(l.X), static_cast<double>(l.Y), static_cast<double>(l.Z)};
}

enum class Art { kWiederholt, kStab, kZielkugel };

struct Fall {
  const char* name;
  Art art;
  double entfernungMin, entfernungMax;  // m
  double radiusMin, radiusMax;          // m
  double neigungMin, neigungMax;        // degrees, poles only
  int nMin, nMax;
  double sigma;  // a-priori, m
};

// Worst ratio of spread to bound over `anzahl` simulated runs of one case:
// the largest for repeated targets (must stay below 1), the smallest for
// spheres (must stay above 1).
double Schlimmste(const Fall& f, int anzahl) {
  std::mt19937_64 zufall(20261218);
  std::uniform_real_distribution<double> eins(0, 1);
  const auto zwischen = [&](double a, double b) { return a + (b - a) * eins(zufall); };
  double schlimmste = f.art == Art::kWiederholt ? 0 : HUGE_VAL;
  for (int k = 0; k < anzahl; ++k) {
    const int n = f.nMin + static_cast<int>(eins(zufall) * (f.nMax - f.nMin + 1) * 0.999999);
    const double d = zwischen(f.entfernungMin, f.entfernungMax);
    const double az = zwischen(0, 2 * std::numbers::pi);
    const double mx = d * std::cos(az), my = d * std::sin(az), mz = zwischen(-5, 5);
    const double R = zwischen(f.radiusMin, f.radiusMax);
    std::vector<TPunkt> P;
    const double neigung = zwischen(f.neigungMin, f.neigungMax) * kGrad;
    const double azimut0 = zwischen(0, 2 * std::numbers::pi);
    // The instrument's side of a target sphere: its reflector faces it.
    const double zumInstrument = std::atan2(-my, -mx);
    for (int i = 0; i < n; ++i) {
      const bool lage2 = i % 2 == 1;
      switch (f.art) {
        case Art::kWiederholt:
          P.push_back(Beobachte(zufall, mx, my, mz + R, lage2));
          break;
        case Art::kStab: {
          const double phi = azimut0 + 2 * std::numbers::pi * (i + 0.5 * (eins(zufall) - 0.5)) / n;
          const double t = neigung + 1.5 * kGrad * (eins(zufall) - 0.5);
          P.push_back(Beobachte(zufall, mx + R * std::sin(t) * std::cos(phi),
                                my + R * std::sin(t) * std::sin(phi), mz + R * std::cos(t), lage2));
          break;
        }
        case Art::kZielkugel: {
          // Spread over the upper half that faces the instrument: across it
          // and, every other point, up it.
          const double phi = zumInstrument + (-70 + 140 * (i + 0.5 * eins(zufall)) / n) * kGrad;
          const double hoehe = (i % 2 == 0 ? zwischen(10, 35) : zwischen(45, 70)) * kGrad;
          P.push_back(Beobachte(zufall, mx + R * std::cos(hoehe) * std::cos(phi),
                                my + R * std::cos(hoehe) * std::sin(phi), mz + R * std::sin(hoehe),
                                lage2));
          break;
        }
      }
    }
    const Kugelform form = core::PruefeKugelform(P, R, f.sigma);
    const double verhaeltnis = form.streuung / form.grenze;
    schlimmste = f.art == Art::kWiederholt ? std::max(schlimmste, verhaeltnis)
                                           : std::min(schlimmste, verhaeltnis);
  }
  return schlimmste;
}

TEST(Kugelform, ErkenntJedesWiederholteZielUndVerwirftKeineKugel) {
  const Fall faelle[] = {
      // name, art, distance, radius, tilt, n, sigma
      {"Ziel wiederholt, Stab 0-2.15 m", Art::kWiederholt, 2, 200, 0.0, 2.15, 0, 0, 3, 8, 0.003},
      {"Ziel wiederholt, Reflektor 0.05 m", Art::kWiederholt, 2, 200, 0.05, 0.05, 0, 0, 3, 8,
       0.003},
      {"Ziel wiederholt, 200 m", Art::kWiederholt, 200, 200, 0.05, 2.15, 0, 0, 3, 8, 0.003},
      {"Ziel wiederholt, Genauigkeit 1.5 mm", Art::kWiederholt, 2, 200, 0.0, 2.15, 0, 0, 3, 8,
       0.0015},
      {"Stab 6-35 Grad", Art::kStab, 2, 200, 0.3, 2.15, 6, 35, 3, 8, 0.003},
      {"Stab 6 Grad, 3 Punkte", Art::kStab, 2, 200, 0.3, 2.15, 6, 6, 3, 3, 0.003},
      {"Zielkugel R 0.05-0.1, obere Hälfte", Art::kZielkugel, 2, 200, 0.05, 0.1, 0, 0, 3, 8, 0.003},
      {"Zielkugel R 0.05, 3 Punkte, 200 m", Art::kZielkugel, 200, 200, 0.05, 0.05, 0, 0, 3, 3,
       0.003},
  };
  std::printf("%-38s %s\n", "Fall (20000 Läufe)", "Streuung/Grenze schlimmstenfalls");
  for (const Fall& f : faelle) {
    const double s = Schlimmste(f, 20000);
    std::printf("%-38s %.2f\n", f.name, s);
    if (f.art == Art::kWiederholt) {
      EXPECT_LT(s, 1.0) << f.name << ": ein wiederholtes Ziel würde zur Kugel";
    } else {
      EXPECT_GT(s, 1.0) << f.name << ": eine echte Kugel würde verworfen";
    }
  }
}

TEST(Kugelform, OhneRadiusUndGrenzfaelle) {
  // Three points 0.1 m apart: a sphere by spread, none without a radius.
  const std::vector<TPunkt> P = {
      {"K", 10.0, 0.0, 1.0}, {"K", 10.1, 0.0, 1.0}, {"K", 10.0, 0.1, 1.0}};
  EXPECT_EQ(core::PruefeKugelform(P, 0.5, 0.003).art, Kugelform::Art::kKugel);
  EXPECT_EQ(core::PruefeKugelform(P, 0.0, 0.003).art, Kugelform::Art::kOhneRadius);
  EXPECT_EQ(core::PruefeKugelform(P, -1.0, 0.003).art, Kugelform::Art::kOhneRadius);
  // Far from the origin the spread is still taken from differences.
  std::vector<TPunkt> weit = P;
  for (std::size_t i = 0; i < weit.size(); ++i) {
    weit[i].X += 5.6e6;
    weit[i].Y += 4.5e6;
  }
  EXPECT_NEAR(core::PruefeKugelform(weit, 0.5, 0.003).streuung,
              core::PruefeKugelform(P, 0.5, 0.003).streuung, 1e-9);
  // The bound: 3 points, sigma 3 mm: sqrt(chi2(6, 99.9 %) / 2) * 3 mm.
  EXPECT_NEAR(core::PruefeKugelform(P, 0.5, 0.003).grenze, 0.003 * std::sqrt(22.458 / 2), 0.00005);
}

TEST(Kugelform, Protokollzeile) {
  Kugelform f;
  f.art = Kugelform::Art::kEinZiel;
  f.streuung = 0.0006;
  f.grenze = 0.0101;
  EXPECT_EQ(core::KeineKugelText(f, "1001", 3, 1.3),
            "Keine Kugel 1001: 3 Beobachtungen, Streuung 0.6 mm, Reflektorhöhe 1.300 m: ein Ziel "
            "wiederholt beobachtet (Streuung bis 10.1 mm ist Messrauschen), Zeilen unverändert");
  f.art = Kugelform::Art::kOhneRadius;
  f.streuung = 0.0866;
  EXPECT_EQ(core::KeineKugelText(f, "K2", 3, 0),
            "Keine Kugel K2: 3 Beobachtungen, Streuung 86.6 mm, Reflektorhöhe 0.000 m: ohne "
            "Reflektorhöhe kein Mittelpunkt, Zeilen unverändert");
}

}  // namespace
