/*
 * Checks both conversions against worked values and against each other: an observation (horizontal
 * angle, slope distance, zenith angle) to a local point, and the point back to polar values.
 * Angles are in gon, 400 to the circle, with z = 0 straight up and 100 level. The last test chains
 * the two conversions.
 */
#include "core/polar.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using core::AusBeobachtung;
using core::ZumPunkt;

// Observation to local point; quarter turns come out exact.
TEST(Polar, AusBeobachtung) {
  const struct {
    long double Hz, S, z;
    long double X, Y, Z;
    // A tolerance of 0 demands equal doubles; 1e-15 leaves room for one step of a double near
    // 7.07, about 8.9e-16.
    double toleranz;
  } faelle[] = {
      {50, 10, 100, 7.0710678118654752L, 7.0710678118654752L, 0, 1e-15},
      {0, 10, 100, 10, 0, 0, 0},
      {100, 10, 100, 0, 10, 0, 0},
      {300, 2, 50, 0, -std::sqrt(2.0L), std::sqrt(2.0L), 1e-15},
      {123, 5, 0, 0, 0, 5, 0},
      {17, 5, 200, 0, 0, -5, 0},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(static_cast<double>(f.Hz));
    const core::Lokalpunkt p = AusBeobachtung(f.Hz, f.S, f.z);
    EXPECT_NEAR(static_cast<double>(p.X), static_cast<double>(f.X), f.toleranz);
    EXPECT_NEAR(static_cast<double>(p.Y), static_cast<double>(f.Y), f.toleranz);
    EXPECT_NEAR(static_cast<double>(p.Z), static_cast<double>(f.Z), f.toleranz);
  }
}

// Face II (Hz + 200, 400 - z) gives the same point as face I.
TEST(Polar, LageZweiGleichLageEins) {
  for (const long double Hz : {0.0L, 37.1234L, 150.0L, 199.9999L}) {
    for (const long double z : {1.5L, 98.7654L, 100.0L, 180.0L}) {
      const core::Lokalpunkt eins = AusBeobachtung(Hz, 12.345L, z);
      // Hz + 200 negates sine and cosine of Hz, and sin(400 - z) = -sin z negates them back, so X
      // and Y agree; cos(400 - z) = cos z keeps Z.
      const core::Lokalpunkt zwei = AusBeobachtung(Hz + 200, 12.345L, 400 - z);
      EXPECT_NEAR(static_cast<double>(eins.X), static_cast<double>(zwei.X), 1e-13);
      EXPECT_NEAR(static_cast<double>(eins.Y), static_cast<double>(zwei.Y), 1e-13);
      EXPECT_NEAR(static_cast<double>(eins.Z), static_cast<double>(zwei.Z), 1e-13);
    }
  }
}

// Local point to the polar values from the origin, straight above and
// below included.
TEST(Polar, ZumPunkt) {
  const struct {
    double X, Y, Z;
    // D is the level distance, S the slope one: (-3, -4, 2) gives 5 and sqrt(29) = 5.385. On the
    // vertical axis, where no direction exists, Hz is expected to be 0.
    double Hz, D, S, z;
  } faelle[] = {
      {3, 4, 0, 59.03344706, 5, 5, 100},
      {-3, -4, 2, 259.03344706, 5, 5.38516481, 75.77621168},
      {0, 0, 2, 0, 0, 2, 0},
      {0, 0, -2, 0, 0, 2, 200},
      {0, -1, 0, 300, 1, 1, 100},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(testing::Message() << f.X << " " << f.Y << " " << f.Z);
    const core::Polarwerte p = ZumPunkt(f.X, f.Y, f.Z);
    EXPECT_NEAR(p.Hz, f.Hz, 1e-8);
    EXPECT_NEAR(p.D, f.D, 1e-8);
    EXPECT_NEAR(p.S, f.S, 1e-8);
    EXPECT_NEAR(p.z, f.z, 1e-8);
    EXPECT_NEAR(p.Hoehenwinkel, 100 - f.z, 1e-8);
  }
}

// There and back: an observation's local point gives the observation again.
TEST(Polar, HinUndZurueck) {
  for (const long double Hz : {0.5L, 123.4567L, 250.0L, 399.9L}) {
    // z stays between 0 and 200: at either end Hz would be lost, and beyond 200 the point cannot
    // tell face II from face I.
    for (const long double z : {3.0L, 98.7654L, 160.0L}) {
      const core::Lokalpunkt l = AusBeobachtung(Hz, 10.1234L, z);
      const core::Polarwerte p =
          ZumPunkt(static_cast<double>(l.X), static_cast<double>(l.Y), static_cast<double>(l.Z));
      EXPECT_NEAR(p.Hz, static_cast<double>(Hz), 1e-10);
      EXPECT_NEAR(p.S, 10.1234, 1e-12);
      EXPECT_NEAR(p.z, static_cast<double>(z), 1e-10);
    }
  }
}

}  // namespace
