#include "core/numerik.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace core {
namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(Vorzeichen, GibtDasVorzeichen) {
  struct Fall {
    double x;
    int erwartet;
  };
  const Fall faelle[] = {{0.0, 0}, {-0.0, 0}, {-2.5, -1}, {1e-300, 1}, {-1e-300, -1}, {7.0, 1}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.x);
    EXPECT_EQ(Vorzeichen(f.x), f.erwartet);
  }
}

TEST(RichtungStrecke, AchsenUndQuadranten) {
  struct Fall {
    double dX, dY, t, s;
  };
  const Fall faelle[] = {
      {0, 0, 0, 0},
      {1, 0, 0, 1},
      {0, 1, kPi / 2, 1},
      {-1, 0, kPi, 1},
      {0, -1, 3 * kPi / 2, 1},
      {1, -1, 7 * kPi / 4, std::sqrt(2.0)},
      {-1, -1, 5 * kPi / 4, std::sqrt(2.0)},
      {-1, 1, 3 * kPi / 4, std::sqrt(2.0)},
      {3, 4, std::atan2(4.0, 3.0), 5},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(testing::Message() << "dX=" << f.dX << " dY=" << f.dY);
    double t = -1, s = -1;
    RichtungStrecke(f.dX, f.dY, t, s);
    EXPECT_NEAR(t, f.t, 1e-15);
    EXPECT_NEAR(s, f.s, 1e-15);
  }
}

TEST(RichtungStrecke, WinkelBleibtUnterVollkreis) {
  // A direction a hair below 400 gon must not round up to 400 itself.
  const double dYs[] = {-1e-20, -1e-17, -1e-300, -1e-16};
  for (double dY : dYs) {
    SCOPED_TRACE(dY);
    double t = -1, s = -1;
    RichtungStrecke(1, dY, t, s);
    EXPECT_GE(t, 0);
    EXPECT_LT(static_cast<double>(t * rho), 400.0);
  }
}

TEST(Invertiere, EinsMalEins) {
  TMatrix A = NeueMatrix(1);
  A[1][1] = 4;
  ASSERT_TRUE(Invertiere(A, 1));
  EXPECT_EQ(A[1][1], 0.25);
  EXPECT_EQ(A[0][0], 0);
}

TEST(Invertiere, NullZeilenLaesstAllesStehen) {
  TMatrix A = NeueMatrix(2);
  A[1][1] = 5;
  const TMatrix vorher = A;
  EXPECT_TRUE(Invertiere(A, 0));
  EXPECT_EQ(A, vorher);
}

TEST(Invertiere, PivotSchwelle) {
  struct Fall {
    const char* name;
    double pivot;
    bool erwartet;
  };
  const Fall faelle[] = {
      {"genau 1e-32", 1e-32, true},
      {"9.9e-33", 9.9e-33, false},
      {"-1e-32", -1e-32, true},
      {"null", 0, false},
      {"NaN", std::numeric_limits<double>::quiet_NaN(), false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    TMatrix A = NeueMatrix(2);
    A[1][1] = f.pivot;
    A[2][2] = 1;
    EXPECT_EQ(Invertiere(A, 2), f.erwartet);
  }
}

TEST(Invertiere, KeinePivotsuche) {
  // Regular, but the first diagonal element is 0: fails at once, untouched.
  TMatrix A = NeueMatrix(2);
  A[1][2] = 1;
  A[2][1] = 1;
  const TMatrix vorher = A;
  EXPECT_FALSE(Invertiere(A, 2));
  EXPECT_EQ(A, vorher);
}

TEST(Invertiere, AbbruchLaesstDieErstenSchritteStehen) {
  // ((1, 2), (2, 4)): step 1 leaves ((1, 2), (-2, 0)) and step 2 finds pivot 0.
  TMatrix A = NeueMatrix(2);
  A[1][1] = 1;
  A[1][2] = 2;
  A[2][1] = 2;
  A[2][2] = 4;
  EXPECT_FALSE(Invertiere(A, 2));
  EXPECT_EQ(A[1][1], 1);
  EXPECT_EQ(A[1][2], 2);
  EXPECT_EQ(A[2][1], -2);
  EXPECT_EQ(A[2][2], 0);
}

TEST(Invertiere, ProduktErgibtEinheitsmatrix) {
  struct Fall {
    int n;
    double werte[4][4];
  };
  const Fall faelle[] = {
      {3, {{4, 1, 2}, {1, 5, 3}, {2, 3, 6}}},
      {3, {{2.5, -1, 0.5}, {3, 7, -2}, {-4, 1, 9}}},
      {4, {{1, 0, 0, 0}, {1, 5, 0, 0}, {1, 0, 5, 0}, {1, 0, 0, 5}}},
      {4, {{10, 2, -3, 1}, {2, 8, 1, -1}, {-3, 1, 9, 2}, {1, -1, 2, 7}}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.n);
    TMatrix A = NeueMatrix(f.n);
    for (int i = 0; i < f.n; ++i)
      for (int j = 0; j < f.n; ++j) A[i + 1][j + 1] = f.werte[i][j];
    const TMatrix vorher = A;
    ASSERT_TRUE(Invertiere(A, f.n));
    for (int i = 1; i <= f.n; ++i) {
      for (int j = 1; j <= f.n; ++j) {
        double summe = 0;
        for (int k = 1; k <= f.n; ++k) summe += vorher[i][k] * A[k][j];
        EXPECT_NEAR(summe, i == j ? 1.0 : 0.0, 1e-14) << i << "," << j;
      }
    }
    // Row 0 and column 0 stay untouched.
    for (int j = 0; j <= f.n; ++j) {
      EXPECT_EQ(A[0][j], 0);
      EXPECT_EQ(A[j][0], 0);
    }
  }
}

}  // namespace
}  // namespace core

namespace gonreferenz {

// Reference through an exact reduction of the full turn (fmod is exact), so
// it stays accurate for large angles too.
void Referenz(long double gon, long double& s, long double& c) {
  const long double r = std::fmod(gon, 400.0L) / core::rho;
  s = std::sin(r);
  c = std::cos(r);
}

// One unit in the last place of a double at |x|; near a zero crossing the
// reference itself is only good to a few 1e-19.
long double Ulp(long double x) {
  const double d = std::fabs(static_cast<double>(x));
  return std::max(static_cast<long double>(std::nextafter(d, 2.0 * d + 1) - d), 1e-18L);
}

}  // namespace gonreferenz

// Over the whole range of directions and zenith distances, and far beyond:
// within one unit of a double of sin and cos.
TEST(SinCosGon, GenauAufEineEinheitDerLetztenStelle) {
  std::mt19937_64 zufall(13);
  std::vector<long double> winkel = {
      0,   1e-30L, -1e-30L, 50,   -50,  49.999999999L, 100,  150,          200,   250,
      300, 350,    400,     -100, -400, 399.9999999L,  1e6L, -123456.789L, 1e12L, 7e14L};
  std::uniform_real_distribution<long double> nah(-800, 800);
  std::uniform_real_distribution<long double> fern(-1e9L, 1e9L);
  for (int i = 0; i < 200000; ++i) winkel.push_back(i % 4 == 0 ? fern(zufall) : nah(zufall));
  int fehler = 0;
  for (const long double g : winkel) {
    long double s = 0, c = 0, rs = 0, rc = 0;
    core::SinCosGon(g, s, c);
    gonreferenz::Referenz(g, rs, rc);
    if (std::fabs(s - rs) > gonreferenz::Ulp(rs) || std::fabs(c - rc) > gonreferenz::Ulp(rc)) {
      if (++fehler <= 5)
        ADD_FAILURE() << "gon " << static_cast<double>(g) << ": sin " << static_cast<double>(s)
                      << " statt " << static_cast<double>(rs) << ", cos " << static_cast<double>(c)
                      << " statt " << static_cast<double>(rc);
    }
  }
  EXPECT_EQ(fehler, 0);
}

// Whole quarter turns are exact, whatever their count.
TEST(SinCosGon, ViertelkreiseExakt) {
  const struct {
    long double gon, s, c;
  } faelle[] = {{0, 0, 1},     {100, 1, 0},   {200, 0, -1},        {300, -1, 0},
                {400, 0, 1},   {-100, -1, 0}, {-300, 1, 0},        {1e6L, 0, 1},
                {-2e9L, 0, 1}, {500, 1, 0},   {1e14L + 200, 0, -1}};
  for (const auto& f : faelle) {
    long double s = 7, c = 7;
    core::SinCosGon(f.gon, s, c);
    EXPECT_EQ(s, f.s) << static_cast<double>(f.gon);
    EXPECT_EQ(c, f.c) << static_cast<double>(f.gon);
  }
}

// The fixed-size matrices go through the same elimination: the same bits as
// the dynamic ones, also where a pivot fails part-way.
TEST(Invertiere, FesteMatrixGleicheBits) {
  const std::vector<std::array<double, 9>> faelle = {
      {4, 1, 0.5, 1, 3, 0.25, 0.5, 0.25, 2},
      {1e-3, 7, 2, 7, 1e5, -3, 2, -3, 1e-7},
      {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9},  // singular to rounding
      {1, 2, 3, 2, 4, 6, 1, 1, 1},                    // second pivot exactly 0
  };
  for (const auto& f : faelle) {
    core::TMatrix dynamisch = core::NeueMatrix(3);
    core::FesteMatrix<3> fest{};
    for (std::size_t i = 0; i < 9; ++i) {
      dynamisch[i / 3 + 1][i % 3 + 1] = f[i];
      fest[i / 3 + 1][i % 3 + 1] = f[i];
    }
    EXPECT_EQ(core::Invertiere(dynamisch, 3), core::Invertiere(fest, 3));
    for (std::size_t r = 1; r <= 3; ++r)
      for (std::size_t c = 1; c <= 3; ++c)
        EXPECT_EQ(std::memcmp(&dynamisch[r][c], &fest[r][c], sizeof(double)), 0) << r << c;
  }
}
