// Geometries that decide whether a hidden point is found, checked against an
// independent least-squares fit, and a property test over simulated poles.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "core/kugel.h"
#include "core/tests/polkugel.h"
#include "core/tests/rechne.h"
#include "text/format.h"

namespace core {
namespace {

struct Kugel {
  double X = 0, Y = 0, Z = 0, R = 0;
};

// Reference fit: Gauss-Newton on sum (|c - p_i| - R)^2 in plain double,
// relative to the points' mean, with R held or free, from the given start.
Kugel Ausgleichskugel(const std::vector<TPunkt>& P, Kugel start, bool radiusFrei) {
  const std::size_t n = P.size() - 1;
  double mx = 0, my = 0, mz = 0;
  for (std::size_t i = 1; i <= n; ++i) {
    mx += P[i].X / static_cast<double>(n);
    my += P[i].Y / static_cast<double>(n);
    mz += P[i].Z / static_cast<double>(n);
  }
  double c[4] = {start.X - mx, start.Y - my, start.Z - mz, start.R};
  const int u = radiusFrei ? 4 : 3;
  for (int durchgang = 0; durchgang < 200; ++durchgang) {
    double N[4][5] = {};
    for (std::size_t i = 1; i <= n; ++i) {
      const double d[3] = {c[0] - (P[i].X - mx), c[1] - (P[i].Y - my), c[2] - (P[i].Z - mz)};
      const double s = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
      const double a[4] = {d[0] / s, d[1] / s, d[2] / s, -1};
      const double l = s - c[3];
      for (int r = 0; r < u; ++r) {
        for (int k = 0; k < u; ++k) N[r][k] += a[r] * a[k];
        N[r][4] += a[r] * l;
      }
    }
    // Gaussian elimination with row pivoting.
    for (int k = 0; k < u; ++k) {
      int p = k;
      for (int r = k + 1; r < u; ++r)
        if (std::fabs(N[r][k]) > std::fabs(N[p][k])) p = r;
      for (int j = 0; j < 5; ++j) std::swap(N[k][j], N[p][j]);
      for (int r = k + 1; r < u; ++r) {
        const double f = N[r][k] / N[k][k];
        for (int j = k; j < 5; ++j) N[r][j] -= f * N[k][j];
      }
    }
    double delta[4] = {};
    for (int k = u - 1; k >= 0; --k) {
      double s = N[k][4];
      for (int j = k + 1; j < u; ++j) s -= N[k][j] * delta[j];
      delta[k] = s / N[k][k];
    }
    double groesste = 0;
    for (int k = 0; k < u; ++k) {
      c[k] -= delta[k];
      groesste = std::max(groesste, std::fabs(delta[k]));
    }
    if (groesste < 1e-15) break;
  }
  return {c[0] + mx, c[1] + my, c[2] + mz, c[3]};
}

// Point at tilt `neigung` from +Z and azimuth `azimut` (degrees), `aussen`
// metres beyond the sphere.
TPunkt AufKugel(const Kugel& k, double neigung, double azimut, double aussen = 0) {
  const double t = neigung * std::numbers::pi / 180, a = azimut * std::numbers::pi / 180;
  const double r = k.R + aussen;
  TPunkt p;
  p.X = k.X + r * std::sin(t) * std::cos(a);
  p.Y = k.Y + r * std::sin(t) * std::sin(a);
  p.Z = k.Z + r * std::cos(t);
  return p;
}

// Millimetre-sized, fixed noise along the radius.
constexpr double kRauschen[] = {0.0004, -0.0003, 0.0002, -0.0005, 0.0001, 0.0003, -0.0002};

struct Richtung {
  double neigung, azimut;
};

std::vector<TPunkt> Punkte(const Kugel& k, std::initializer_list<Richtung> richtungen,
                           std::size_t grob = 0, double fehler = 0) {
  std::vector<TPunkt> P(1);
  P[0].PktNr = "K";
  for (const Richtung& r : richtungen) {
    const std::size_t i = P.size();
    TPunkt p = AufKugel(k, r.neigung, r.azimut, kRauschen[i % 7] + (i == grob ? fehler : 0));
    p.PktNr = text::Fmt("%d", i);
    P.push_back(p);
  }
  return P;
}

// Radius of the circle through the plan positions of points 1 to 3.
double Grundrisskreis(const std::vector<TPunkt>& P) {
  const double a = std::hypot(P[2].X - P[1].X, P[2].Y - P[1].Y);
  const double b = std::hypot(P[3].X - P[2].X, P[3].Y - P[2].Y);
  const double c = std::hypot(P[1].X - P[3].X, P[1].Y - P[3].Y);
  const double flaeche =
      std::fabs((P[2].X - P[1].X) * (P[3].Y - P[1].Y) - (P[3].X - P[1].X) * (P[2].Y - P[1].Y)) / 2;
  return a * b * c / (4 * flaeche);
}

struct Ergebnis {
  Kugelergebnis code;
  Kugelloesung befund;
  std::vector<std::string> zeilen;
};

Ergebnis Rechne(std::vector<TPunkt>& P, double R, double sigma = kStandardSigma) {
  Ergebnis e;
  Bericht b;
  b.zeile = [&e](const std::string& z) { e.zeilen.push_back(z); };
  e.befund = RechneListe(P, R, b, sigma);
  e.code = e.befund.code;
  return e;
}

bool HatZeile(const std::vector<std::string>& zeilen, const std::string& anfang) {
  for (const std::string& z : zeilen)
    if (z.starts_with(anfang)) return true;
  return false;
}

// The blunder test's value of every point at sigma 1, worked out apart from
// the adjustment: w_i = v_i / sqrt(1 - q_i), q_i = a_i^T N^-1 a_i with the
// rows a_i = (M - P_i) / R at the adjusted centre.
std::vector<double> TestwerteBeiSigmaEins(const std::vector<TPunkt>& P, double R) {
  double N[3][3] = {};
  std::vector<std::array<double, 3>> a(P.size());
  for (std::size_t i = 1; i < P.size(); ++i) {
    a[i] = {(P[0].X - P[i].X) / R, (P[0].Y - P[i].Y) / R, (P[0].Z - P[i].Z) / R};
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) N[r][c] += a[i][r] * a[i][c];
  }
  // The inverse by cofactors.
  double K[3][3];
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c)
      K[c][r] = N[(r + 1) % 3][(c + 1) % 3] * N[(r + 2) % 3][(c + 2) % 3] -
                N[(r + 1) % 3][(c + 2) % 3] * N[(r + 2) % 3][(c + 1) % 3];
  const double det = N[0][0] * K[0][0] + N[0][1] * K[1][0] + N[0][2] * K[2][0];
  std::vector<double> w(P.size(), 0);
  for (std::size_t i = 1; i < P.size(); ++i) {
    double q = 0;
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) q += a[i][r] * K[r][c] / det * a[i][c];
    w[i] = P[i].v / std::sqrt(1 - q);
  }
  return w;
}

// The gross-error hints at their bound of 3.29: a sigma that puts the
// largest test value (or m0 over sigma, with four points) a fifth of a
// percent below the bound gives no hint; a fifth of a percent above, the
// same report and the hint line after it.
TEST(Geometrie, GroberFehlerAnDerGrenze) {
  constexpr double kGrenze = 3.29;
  const Kugel k{500, 600, 50, 0.3};
  struct Fall {
    const char* name;
    std::vector<TPunkt> P;
    double faktor;  // the value over the bound
    bool hinweis;
  };
  const auto sechs = [&k] {
    return Punkte(k, {{15, 0}, {25, 60}, {35, 120}, {20, 180}, {30, 240}, {10, 300}}, 4, 0.006);
  };
  const auto vier = [&k] { return Punkte(k, {{10, 0}, {30, 90}, {20, 180}, {25, 270}}, 2, 0.006); };
  const Fall faelle[] = {
      {"w knapp unter der Grenze", sechs(), 0.998, false},
      {"w knapp über der Grenze", sechs(), 1.002, true},
      {"m0 knapp unter der Grenze", vier(), 0.998, false},
      {"m0 knapp über der Grenze", vier(), 1.002, true},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    // At sigma 1 nothing is suspect; the value at sigma 1 gives the sigma
    // that puts it at `faktor` times the bound.
    std::vector<TPunkt> P = f.P;
    const Ergebnis eins = Rechne(P, k.R, 1);
    ASSERT_EQ(eins.code, kErfolg);
    ASSERT_FALSE(eins.befund.GrobeFehlerVerdacht());
    const std::size_t n = P.size() - 1;
    std::string hinweis;
    double sigma = 0;
    if (n >= 5) {
      const std::vector<double> w = TestwerteBeiSigmaEins(P, k.R);
      std::size_t groesster = 1;
      for (std::size_t i = 2; i <= n; ++i)
        if (std::fabs(w[i]) > std::fabs(w[groesster])) groesster = i;
      ASSERT_EQ(groesster, 4u);
      sigma = std::fabs(w[groesster]) / (kGrenze * f.faktor);
      hinweis =
          text::Fmt("Möglicher grober Fehler: 4 Beobachtung 4 (w %.1f)", w[groesster] / sigma);
    } else {
      sigma = eins.befund.m0 / (kGrenze * f.faktor);
      hinweis = text::Fmt("Beobachtungen widersprechen sich (m0 %.1f mm)", eins.befund.m0 * 1000);
    }
    P = f.P;
    const Ergebnis e = Rechne(P, k.R, sigma);
    ASSERT_EQ(e.code, kErfolg);
    EXPECT_EQ(e.befund.GrobeFehlerVerdacht(), f.hinweis);
    std::vector<std::string> erwartet = eins.zeilen;
    if (f.hinweis) erwartet.push_back(hinweis);
    EXPECT_EQ(e.zeilen, erwartet);
  }
}

TEST(Geometrie, ZentrenWieDieAusgleichendeKugel) {
  const Kugel stab{1000, 2000, 100, 0.08};
  const Kugel ganz{10, 20, 5, 0.5};
  const Kugel sechs{500, 600, 50, 0.3};
  // Two spheres of radius 1 through the ring at tilt 20 degrees: the true
  // one below and its mirror 2 cos(20 deg) above. Points 1 to 3 lie on the
  // ring, point 4 lies on the mirror sphere only, so that the free-radius
  // four-point start is the mirror centre.
  const Kugel wahr{0, 0, 0, 1};
  const double hoch = 2 * std::cos(20 * std::numbers::pi / 180);
  std::vector<TPunkt> spiegel(1);
  spiegel[0].PktNr = "K";
  for (double azimut : {0.0, 120.0, 240.0}) spiegel.push_back(AufKugel(wahr, 20, azimut));
  {
    TPunkt p = AufKugel({0, 0, hoch, 1}, 180 - 20.2, 60);
    spiegel.push_back(p);
  }
  for (std::size_t i = 1; i < spiegel.size(); ++i) spiegel[i].PktNr = text::Fmt("%d", i);

  // The adjustment divides its rows by the given radius, as the report's
  // cofactors do, so its centre lies about v^2/R from the exact least-squares
  // one: a hundredth of a millimetre for residuals of noise size, about a
  // millimetre next to a 3 cm blunder.
  constexpr double kEng = 1e-5;
  constexpr double kGrob = 2e-3;
  struct Fall {
    const char* name;
    std::vector<TPunkt> P;
    Kugel start;      // where the reference fit begins: the truth
    bool radiusFrei;  // R is the free fit's radius
    bool verdacht;
    const char* hinweis;  // start of the hint line, or nullptr
    double toleranz;      // m, against the exact least-squares centre
  };
  const Fall faelle[] = {
      {"geneigter Stab, Grundrisskreis weiter als R",
       Punkte(stab, {{40, 0}, {5, 90}, {40, 180}, {5, 270}}), stab, false, false, nullptr, kEng},
      {"Punkte ueber die ganze Kugel",
       Punkte(ganz, {{20, 0},
                     {50, 100},
                     {50, 220},
                     {80, 340},
                     {100, 60},
                     {100, 180},
                     {130, 300},
                     {160, 30},
                     {75, 150},
                     {120, 250}}),
       ganz, true, false, nullptr, kEng},
      {"Spiegelzentrum ueber den Punkten", spiegel, wahr, false, false, nullptr, kEng},
      {"sechs Punkte, einer 3 cm daneben",
       Punkte(sechs, {{15, 0}, {25, 60}, {35, 120}, {20, 180}, {30, 240}, {10, 300}}, 4, 0.03),
       sechs, false, true, "Möglicher grober Fehler: 4 Beobachtung 4 (w ", kGrob},
      {"dieselben sechs Punkte ohne groben Fehler",
       Punkte(sechs, {{15, 0}, {25, 60}, {35, 120}, {20, 180}, {30, 240}, {10, 300}}), sechs, false,
       false, nullptr, kEng},
      {"vier Punkte, einer 3 cm daneben",
       Punkte(sechs, {{10, 0}, {30, 90}, {20, 180}, {25, 270}}, 2, 0.03), sechs, false, true,
       "Beobachtungen widersprechen sich (m0 ", kGrob},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const Kugel referenz = Ausgleichskugel(f.P, f.start, f.radiusFrei);
    std::vector<TPunkt> P = f.P;
    const Ergebnis e = Rechne(P, referenz.R);
    ASSERT_EQ(e.code, kErfolg);
    EXPECT_NEAR(P[0].X, referenz.X, f.toleranz);
    EXPECT_NEAR(P[0].Y, referenz.Y, f.toleranz);
    EXPECT_NEAR(P[0].Z, referenz.Z, f.toleranz);
    if (!f.radiusFrei) {
      EXPECT_LT(P[0].Z, simulation::MittlereHoehe(f.P));
    }
    EXPECT_EQ(e.befund.GrobeFehlerVerdacht(), f.verdacht);
    const bool hinweis = HatZeile(e.zeilen, "Möglicher grober Fehler") ||
                         HatZeile(e.zeilen, "Beobachtungen widersprechen sich");
    EXPECT_EQ(hinweis, f.hinweis != nullptr);
    if (f.hinweis) {
      EXPECT_TRUE(HatZeile(e.zeilen, f.hinweis)) << e.zeilen.back();
    }
  }

  // Where the plan circle fails, the three-point line shows the start from
  // the points' own circle.
  {
    std::vector<TPunkt> P = faelle[0].P;
    double XM = 0, YM = 0, ZM = 0;
    ASSERT_EQ(DreiPunktLoesung(P, 4, 0.08, XM, YM, ZM), kErfolg);
    EXPECT_LT(ZM, simulation::MittlereHoehe(P));
    const Ergebnis e = Rechne(P, 0.08);
    ASSERT_GE(e.zeilen.size(), 3u);
    EXPECT_EQ(e.zeilen[2],
              text::Fmt("3 Punkt Umkreis Lösung     XM=%10.3f YM=%10.3f ZM=%10.3f R %5.3f", XM, YM,
                        ZM, 0.08));
  }

  // The fixtures hold what they stand for: a plan circle wider than R, and a
  // four-point start at the mirror centre that fits R exactly.
  EXPECT_GT(Grundrisskreis(faelle[0].P), 0.08);
  double XM = 0, YM = 0, ZM = 0, R4 = 0;
  VierPunktLoesung(spiegel, 4, XM, YM, ZM, R4);
  EXPECT_NEAR(ZM, hoch, 1e-9);
  EXPECT_NEAR(R4, 1, 1e-9);
}

TEST(Geometrie, ReflektorhoeheKleinerAlsDerKreis) {
  const Kugel kreis{0, 0, 0, 0.093};
  std::vector<TPunkt> P = Punkte(kreis, {{90, 0}, {90, 120}, {90, 240}});
  for (std::size_t i = 1; i < P.size(); ++i) P[i].Z = 1.5;
  const Ergebnis e = Rechne(P, 0.08);
  EXPECT_EQ(e.code, kRadiusZuKlein);
  EXPECT_FALSE(e.befund.grund.empty());
  EXPECT_EQ(e.zeilen,
            (std::vector<std::string>{"", "Orbalin Punkt K",
                                      "Reflektorhöhe 0.080 zu klein für die beobachteten Punkte "
                                      "(Kreisradius 0.093)"}));
  EXPECT_EQ(e.befund.grund, e.zeilen.back());
}

// Random tilted-pole spheres with 2 mm noise: none lost, none above the
// points, none more than 5 cm from the truth.
TEST(Geometrie, SimulierteStaebe) {
  std::mt19937_64 zufall(9);
  simulation::Polkugelart art;
  art.rauschen = 0.002;
  art.neigungMin = 10;
  art.radiusMin = 0.1;
  for (int k = 0; k < 3000; ++k) {
    simulation::Polkugel kugel = simulation::SimulierePolkugel(zufall, art);
    SCOPED_TRACE(testing::Message()
                 << "Kugel " << k << " n=" << kugel.P.size() - 1 << " R " << kugel.R);
    const double hoehe = simulation::MittlereHoehe(kugel.P);
    const Ergebnis e = Rechne(kugel.P, kugel.R);
    ASSERT_EQ(e.code, kErfolg) << e.befund.grund;
    const TPunkt& m = kugel.P[0];
    EXPECT_LT(m.Z, hoehe);
    EXPECT_LT(std::hypot(m.X - kugel.wahr.X, m.Y - kugel.wahr.Y, m.Z - kugel.wahr.Z), 0.05);
  }
}

}  // namespace
}  // namespace core
