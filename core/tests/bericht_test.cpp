/*
 * Checks the report of a computation as text, in the variants Orbalin and Tessavo. Punkte and its
 * two wrappers build a point list with the centre's row at index 0; Bericht_ runs RechneListe on
 * it and collects what the line callback receives, for comparison with fixed lines. The
 * noisy-sphere test has no fixed lines: it parses the printed figures with Zahl and recomputes
 * them from the centre and residuals that RechneListe wrote back into the list. It finds its lines
 * by position, so a line added to the report shifts its indices.
 */
#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "core/kugel.h"
#include "core/tests/rechne.h"
#include "text/format.h"

namespace core {
namespace {

using Zeilen = std::vector<std::string>;

// An aggregate, so the tables can list points in braces. The name is not owned; Punkte copies it
// into a string.
struct Punkt3 {
  const char* name;
  double X, Y, Z;
};

std::vector<TPunkt> Punkte(const char* name0, std::initializer_list<Punkt3> liste) {
  std::vector<TPunkt> P(1);
  // Row 0 carries only the centre's name; the points follow from index 1 in list order.
  P[0].PktNr = name0;
  for (const Punkt3& p : liste) {
    TPunkt t;
    t.PktNr = p.name;
    t.X = p.X;
    t.Y = p.Y;
    t.Z = p.Z;
    P.push_back(t);
  }
  return P;
}

// Takes the list by value because RechneListe writes the centre and residuals into it; the table's
// row stays unchanged.
Zeilen Bericht_(std::vector<TPunkt> P, double R, Berichtsart art, int* code = nullptr) {
  Zeilen zeilen;
  Bericht b;
  b.art = art;
  b.zeile = [&zeilen](const std::string& z) { zeilen.push_back(z); };
  const int c = RechneListe(P, R, b).code;
  if (code) *code = c;
  return zeilen;
}

// The points span less than 0.4 m in X and Y and 0.05 m in height. Empty names leave the
// coordinates alone, so both variants must show the same solution, differing in layout and
// decimals.
std::vector<TPunkt> Startbeispiel(const char* name0, bool mitNamen) {
  return Punkte(name0, {{mitNamen ? "1" : "", 802192.254, 585697.677, 71.443},
                        {mitNamen ? "2" : "", 802192.620, 585697.595, 71.435},
                        {mitNamen ? "3" : "", 802192.646, 585697.951, 71.484},
                        {mitNamen ? "4" : "", 802192.316, 585697.904, 71.477}});
}

std::vector<TPunkt> WaagrechterKreis(const char* name0, const char* n1, const char* n2,
                                     const char* n3) {
  // Each point lies sqrt(3) from (10, 20) in plan at height 1, so for R = 2 the centre is sqrt(4 -
  // 3) = 1 below the circle, at (10, 20, 0), and the residuals vanish.
  const double w3 = std::sqrt(3.0);
  return Punkte(name0,
                {{n1, 10 + w3, 20, 1}, {n2, 10 - w3 / 2, 21.5, 1}, {n3, 10 - w3 / 2, 18.5, 1}});
}

// Compares whole reports, so a missing, extra or reordered line fails too. Three points bring no
// four-point line and, without redundancy, neither m0, mean errors nor NV.
TEST(Bericht, VollstaendigeZeilen) {
  struct Fall {
    const char* name;
    std::vector<TPunkt> P;
    double R;
    Berichtsart art;
    Zeilen erwartet;
  };
  // Names are padded to 16 characters, left-aligned before the residuals in Orbalin and
  // right-aligned in Tessavo; "Höhe" counts as four although it has five bytes in UTF-8, and
  // longer names run over instead of being cut. In the singular cases the plan components of the
  // unit directions are about 5e-8 / 1e10 = 5e-18; their squares sum to about 1e-34, below the
  // pivot bound of 1e-32.
  const Fall faelle[] = {
      {"Startbeispiel Orbalin",
       Startbeispiel("K1", true),
       3.642,
       Berichtsart::Orbalin,
       {
           "",
           "Orbalin Punkt K1",
           "3 Punkt Umkreis Lösung     XM=802192.502 YM=585698.278 ZM=    67.854 R 3.642",
           "Analytische 4 Punkt Lösung XM=802192.509 YM=585698.379 ZM=    67.119 R 4.388",
           "Ausgleichung               K1",
           // The start is the three-point centre: X0 - dx = XM.
           "X0=802192.5022 Y0=585698.2781 Z0=   67.8538",
           "dx=   -0.0026 dy=    0.0025 dZ=   -0.0053",
           "XM=802192.5047 YM=585698.2756 ZM=   67.8591",
           "m0=    0.0003",
           "mXM=   0.0031 mYM=   0.0036 mZM=   0.0005",
           "1                vR  0.0002 NV  0.7",
           "2                vR -0.0001 NV -0.4",
           "3                vR  0.0001 NV  0.5",
           "4                vR -0.0002 NV -0.8",
       }},
      {"Startbeispiel Tessavo, Punkte ohne Namen",
       Startbeispiel("", false),
       3.642,
       Berichtsart::Tessavo,
       {
           "Orbalin Punkt ",
           "3 Punkt Umkreis Lösung      XM 802192.502 YM 585698.278, ZM     67.854, R 3.642",
           "Analytische 4 Punkt Lösung XM 802192.509 YM 585698.379, ZM     67.119, R 4.388",
           "Ausgleichung",
           "dx=-0.0026 dy=0.0025, dZ=-0.0053",
           "m0=0.0003 mX(P0)=0.003, mY(P0)=0.004, mZ(P0)=0.001",
           "                 XM 802192.5047 YM 585698.276, ZM 67.859",
           "                , vR 0.0002 NV  0.7",
           "                , vR -0.0001 NV -0.4",
           "                , vR 0.0001 NV  0.5",
           "                , vR -0.0002 NV -0.8",
       }},
      {"drei Punkte Orbalin",
       WaagrechterKreis("K1", "P1", "P2", "P3"),
       2,
       Berichtsart::Orbalin,
       {
           "",
           "Orbalin Punkt K1",
           "3 Punkt Umkreis Lösung     XM=    10.000 YM=    20.000 ZM=     0.000 R 2.000",
           "Ausgleichung               K1",
           "X0=   10.0000 Y0=   20.0000 Z0=    0.0000",
           "dx=    0.0000 dy=    0.0000 dZ=    0.0000",
           "XM=   10.0000 YM=   20.0000 ZM=    0.0000",
           "P1               vR  0.0000",
           "P2               vR  0.0000",
           "P3               vR  0.0000",
       }},
      {"drei Punkte Tessavo",
       WaagrechterKreis("1", "1", "2", "3"),
       2,
       Berichtsart::Tessavo,
       {
           "Orbalin Punkt 1",
           "3 Punkt Umkreis Lösung      XM     10.000 YM     20.000, ZM      0.000, R 2.000",
           "Ausgleichung",
           "dx=0.0000 dy=0.0000, dZ=0.0000",
           "               1 XM 10.0000 YM 20.000, ZM 0.000",
           "               1, vR 0.0000",
           "               2, vR 0.0000",
           "               3, vR 0.0000",
       }},
      {"lange Namen Orbalin",
       WaagrechterKreis("Kugelmittelpunkt-Nord", "Reflektorposition-17", "Höhe", "P3"),
       2,
       Berichtsart::Orbalin,
       {
           "",
           "Orbalin Punkt Kugelmittelpunkt-Nord",
           "3 Punkt Umkreis Lösung     XM=    10.000 YM=    20.000 ZM=     0.000 R 2.000",
           "Ausgleichung Kugelmittelpunkt-Nord",
           "X0=   10.0000 Y0=   20.0000 Z0=    0.0000",
           "dx=    0.0000 dy=    0.0000 dZ=    0.0000",
           "XM=   10.0000 YM=   20.0000 ZM=    0.0000",
           "Reflektorposition-17 vR  0.0000",
           "Höhe             vR  0.0000",
           "P3               vR  0.0000",
       }},
      {"lange Namen Tessavo",
       WaagrechterKreis("Kugelmittelpunkt-Nord", "Reflektorposition-17", "Höhe", "P3"),
       2,
       Berichtsart::Tessavo,
       {
           "Orbalin Punkt Kugelmittelpunkt-Nord",
           "3 Punkt Umkreis Lösung      XM     10.000 YM     20.000, ZM      0.000, R 2.000",
           "Ausgleichung",
           "dx=0.0000 dy=0.0000, dZ=0.0000",
           "Kugelmittelpunkt-Nord XM 10.0000 YM 20.000, ZM 0.000",
           "Reflektorposition-17, vR 0.0000",
           "            Höhe, vR 0.0000",
           "              P3, vR 0.0000",
       }},
      // A radius of 1e10 m over 0.1 micrometre: the normal matrix is singular
      // and the opening and solution lines are followed by the reason.
      {"Normalmatrix singulaer Orbalin",
       Punkte("K", {{"1", 0, 0, 0}, {"2", 1e-7, 0, 0}, {"3", 0, 1e-7, 0}, {"4", 1e-7, 1e-7, 0}}),
       1e10,
       Berichtsart::Orbalin,
       {
           "",
           "Orbalin Punkt K",
           "3 Punkt Umkreis Lösung     XM=     0.000 YM=     0.000 ZM=-10000000000.000 R "
           "10000000000.000",
           "Analytische 4 Punkt Lösung XM=     0.000 YM=     0.000 ZM=     0.000 R 0.000",
           "Normalgleichungen singulär",
       }},
      {"Normalmatrix singulaer Tessavo, drei Punkte",
       Punkte("K", {{"1", 0, 0, 0}, {"2", 1e-7, 0, 0}, {"3", 0, 1e-7, 0}}),
       1e10,
       Berichtsart::Tessavo,
       {
           "Orbalin Punkt K",
           "3 Punkt Umkreis Lösung      XM      0.000 YM      0.000, ZM -10000000000.000, R "
           "10000000000.000",
           "Normalgleichungen singulär",
       }},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(Bericht_(f.P, f.R, f.art), f.erwartet);
  }
}

// Both lists lie on the sphere of radius 5 around (1, 2, 3), for example (4, 2, 7): 9 + 16 = 25.
// In the first the four-point start is already the centre and X0 shows it; in the second the
// adjustment has to move the three-point start, dy = 1.9934 - 2 = -0.0066.
TEST(Bericht, VierPunkteExaktUndSingulaer) {
  struct Fall {
    const char* name;
    std::vector<TPunkt> P;
    Zeilen kopf;  // lines 1..8 of the Orbalin variant
  };
  const Fall faelle[] = {
      {"Kugel um (1,2,3)",
       Punkte("K2", {{"1", 4, 2, 7}, {"2", 1, 5, 7}, {"3", -2, 2, 7}, {"4", -1.4, -1.2, 6}}),
       {
           "",
           "Orbalin Punkt K2",
           "3 Punkt Umkreis Lösung     XM=     1.010 YM=     2.010 ZM=     3.078 R 5.000",
           "Analytische 4 Punkt Lösung XM=     1.000 YM=     2.000 ZM=     3.000 R 5.000",
           "Ausgleichung               K2",
           "X0=    1.0000 Y0=    2.0000 Z0=    3.0000",
           "dx=    0.0000 dy=    0.0000 dZ=    0.0000",
           "XM=    1.0000 YM=    2.0000 ZM=    3.0000",
       }},
      // Points 1 and 2 share X: the four-point line shows zeros and the
      // adjustment starts from the three-point centre.
      {"Vierpunktloesung singulaer",
       Punkte("K3", {{"1", 4, 2, 7}, {"2", 4, 4.4, 6.2}, {"3", 1, 5, 7}, {"4", -2, 2, 7}}),
       {
           "",
           "Orbalin Punkt K3",
           "3 Punkt Umkreis Lösung     XM=     1.000 YM=     1.993 ZM=     3.113 R 5.000",
           "Analytische 4 Punkt Lösung XM=     0.000 YM=     0.000 ZM=     0.000 R 0.000",
           "Ausgleichung               K3",
           "X0=    1.0000 Y0=    1.9934 Z0=    3.1134",
           "dx=    0.0000 dy=   -0.0066 dZ=    0.1134",
           "XM=    1.0000 YM=    2.0000 ZM=    3.0000",
       }},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const Zeilen zeilen = Bericht_(f.P, 5, Berichtsart::Orbalin);
    // Guards the iterator range and the size() - 4 below. The lines for m0 and the mean errors
    // stand in between and stay uncompared, being rounding noise here.
    ASSERT_GE(zeilen.size(), f.kopf.size() + 4);
    EXPECT_EQ(Zeilen(zeilen.begin(), zeilen.begin() + static_cast<long>(f.kopf.size())), f.kopf);
    // m0 is 0 or rounding noise; either way every residual prints as zero.
    for (std::size_t i = zeilen.size() - 4; i < zeilen.size(); ++i)
      EXPECT_NE(zeilen[i].find(" vR  0.0000"), std::string::npos) << zeilen[i];
  }
}

// Without a Bericht the result has to reach row 0 all the same; the tolerance is half of the
// fourth decimal.
TEST(Bericht, OhneZeilenZielWirdTrotzdemGerechnet) {
  std::vector<TPunkt> P = Startbeispiel("K", true);
  EXPECT_EQ(RechneListe(P, 3.642).code, 0);
  EXPECT_NEAR(P[0].Z, 67.8591, 0.00005);
}

// Reads the number behind the first occurrence of a label: "m0=    0.0003" gives 0.0003. The label
// must be specific, as "XM=" also matches inside "mXM=". A missing label records a failure and
// yields NAN, on which the caller's EXPECT_NEAR fails as well.
double Zahl(const std::string& zeile, const std::string& nach) {
  std::size_t pos = zeile.find(nach);
  EXPECT_NE(pos, std::string::npos) << zeile << " / " << nach;
  if (pos == std::string::npos) return NAN;
  pos += nach.size();
  while (pos < zeile.size() && zeile[pos] == ' ') ++pos;
  double wert = NAN;
  // from_chars takes no leading blanks, hence the skip above, and leaves wert at NAN when no
  // number follows.
  std::from_chars(zeile.data() + pos, zeile.data() + zeile.size(), wert);
  return wert;
}

TEST(Bericht, VerrauschteKugelGibtM0UndNormierteVerbesserungen) {
  // Twelve points of a 2 m sphere, 1 mm noise per coordinate.
  const double sigma = 0.001, R = 2;
  const double c[3] = {4512345.678, 5398765.432, 321.5};
  // The fixed seed repeats the run, but normal_distribution may draw other values under another
  // standard library; the figures are therefore recomputed below, not written down.
  std::mt19937_64 zufall(7);
  std::normal_distribution<double> gauss(0, sigma);
  std::vector<TPunkt> P(1);
  P[0].PktNr = "K";
  const int n = 12;
  for (int i = 1; i <= n; ++i) {
    // theta takes 0.45, 0.7 and 0.2 rad in turn while phi advances by 30 degrees, which spreads
    // the points over a cap at three heights.
    const double theta = 0.2 + 0.5 * (i % 3) / 2.0;
    const double phi = 2 * 3.14159265358979 * i / n;
    TPunkt p;
    p.PktNr = text::Fmt("P%d", i);
    p.X = c[0] + R * std::sin(theta) * std::cos(phi) + gauss(zufall);
    p.Y = c[1] + R * std::sin(theta) * std::sin(phi) + gauss(zufall);
    p.Z = c[2] + R * std::cos(theta) + gauss(zufall);
    P.push_back(p);
  }
  Zeilen zeilen;
  Bericht b;
  b.zeile = [&zeilen](const std::string& z) { zeilen.push_back(z); };
  ASSERT_EQ(RechneListe(P, R, b).code, 0);
  // Ten lines precede the residuals, as in the Orbalin layout; the indices below count on that.
  ASSERT_EQ(zeilen.size(), 10u + n);

  // Independent figures at the adjusted centre.
  double vv = 0;
  double N[3][3] = {};
  std::vector<std::array<double, 3>> a(n + 1);
  for (int i = 1; i <= n; ++i) {
    vv += P[i].v * P[i].v;
    // Direction from the point to the centre, divided by R instead of the actual distance; the two
    // differ by the residual, about 1 mm in 2 m.
    a[i] = {(P[0].X - P[i].X) / R, (P[0].Y - P[i].Y) / R, (P[0].Z - P[i].Z) / R};
    for (int r = 0; r < 3; ++r)
      for (int s = 0; s < 3; ++s) N[r][s] += a[i][r] * a[i][s];
  }
  const double m0 = std::sqrt(vv / (n - 3));
  // The figures compared below rest on the list's own residuals, so these limits tie m0 to the
  // noise put in: 0.3 to 3 mm.
  EXPECT_GT(m0, 0.3 * sigma);
  EXPECT_LT(m0, 3 * sigma);
  // Inverse of the symmetric 3x3 normal matrix by cofactors.
  const double det = N[0][0] * (N[1][1] * N[2][2] - N[1][2] * N[2][1]) -
                     N[0][1] * (N[1][0] * N[2][2] - N[1][2] * N[2][0]) +
                     N[0][2] * (N[1][0] * N[2][1] - N[1][1] * N[2][0]);
  double Q[3][3];
  for (int r = 0; r < 3; ++r)
    for (int s = 0; s < 3; ++s) {
      // Swapping r and s gives the transpose, and the cyclic indices bring the cofactor's sign
      // with them: r = 0, s = 1 gives N[2][1] * N[0][2] - N[2][2] * N[0][1].
      const int r1 = (s + 1) % 3, r2 = (s + 2) % 3, s1 = (r + 1) % 3, s2 = (r + 2) % 3;
      Q[r][s] = (N[r1][s1] * N[r2][s2] - N[r1][s2] * N[r2][s1]) / det;
    }

  EXPECT_NEAR(Zahl(zeilen[8], "m0="), m0, 0.00005 + 1e-9);
  EXPECT_NEAR(Zahl(zeilen[9], "mXM="), std::sqrt(Q[0][0]) * m0, 0.00005 + 1e-9);
  EXPECT_NEAR(Zahl(zeilen[9], "mYM="), std::sqrt(Q[1][1]) * m0, 0.00005 + 1e-9);
  EXPECT_NEAR(Zahl(zeilen[9], "mZM="), std::sqrt(Q[2][2]) * m0, 0.00005 + 1e-9);
  for (int i = 1; i <= n; ++i) {
    const std::string& zeile = zeilen[9 + static_cast<std::size_t>(i)];
    SCOPED_TRACE(zeile);
    double q = 0;
    for (int r = 0; r < 3; ++r)
      for (int s = 0; s < 3; ++s) q += a[i][r] * Q[r][s] * a[i][s];
    // Divides by the mean error of the adjusted distance, sqrt(q) * m0. The twelve q add up to
    // about 3, the number of unknowns, so sqrt(q) is around 0.5 and NV about twice v / m0.
    const double nv = P[i].v / (std::sqrt(q) * m0);
    EXPECT_NEAR(Zahl(zeile, "vR"), P[i].v, 0.00005 + 1e-9);
    EXPECT_NEAR(Zahl(zeile, "NV"), nv, 0.05 + 1e-6);
    EXPECT_LT(std::fabs(nv), 10);
  }
}

}  // namespace
}  // namespace core
