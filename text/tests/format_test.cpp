#include "text/format.h"
#include "tests/support/gebietsschema.h"
#include "tests/support/wie_c.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <stdexcept>

namespace {

struct Fall {
  const char* muster;
  double wert;
  const char* erwartet;
};

// Expected texts are what C's printf writes, except the signless zero.
const Fall kReal[] = {
    {"%10.3f", 802192.5047, "802192.505"},
    {"%10.4f", 123.4567, "  123.4567"},
    {"%7.4f", -0.0034, "-0.0034"},
    {"%7.4f", 0.0012, " 0.0012"},
    {"%5.4f", 0.0012, "0.0012"},  // width too small: never cut
    {"%4.1f", 1.26, " 1.3"},
    {"%10.4f", -0.00004, "    0.0000"},  // rounds to zero: no minus sign
    {"%10.4f", -0.0, "    0.0000"},
    {"%.2f", 0.125, "0.12"},  // exact tie, rounded to even like printf
    {"%.2f", 2.675, "2.67"},  // binary value lies below the tie
    {"%.0f", 2.5, "2"},
    {"%.0f", 3.5, "4"},
    {"%12.3f", 4500123.4567, " 4500123.457"},
    {"%10.2f", -1000000.0, "-1000000.00"},
};

TEST(Formatiere, RealWieC) {
  for (const Fall& f : kReal) {
    SCOPED_TRACE(f.muster);
    EXPECT_EQ(text::Fmt(f.muster, f.wert), f.erwartet);
  }
}

TEST(Formatiere, TexteUndGanzzahlen) {
  EXPECT_EQ(text::Fmt("%-16s vR %7.4f", "P1", 0.0012), "P1               vR  0.0012");
  EXPECT_EQ(text::Fmt("%16s, vR", "1"), "               1, vR");
  EXPECT_EQ(text::Fmt("Ausgleichung %16s", "K1"), "Ausgleichung               K1");
  EXPECT_EQ(text::Fmt("%d Punkte zenrtiert", 3), "3 Punkte zenrtiert");
  EXPECT_EQ(text::Fmt("P%2d", 0), "P 0");
  EXPECT_EQ(text::Fmt("P%2d", 100), "P100");
  EXPECT_EQ(text::Fmt("%5d|%%", -7), "   -7|%");
  // A longer name is written whole and shifts the rest.
  EXPECT_EQ(text::Fmt("%-4s|", "ABCDEF"), "ABCDEF|");
}

TEST(Formatiere, BreiteZaehltZeichenNichtBytes) {
  EXPECT_EQ(text::Fmt("%-6s|", "Höhe"), "Höhe  |");
  EXPECT_EQ(text::Fmt("%6s|", "Höhe"), "  Höhe|");
}

TEST(Formatiere, UnabhaengigVomLocale) {
  const char* alt = std::setlocale(LC_ALL, nullptr);
  std::string gesichert = alt ? alt : "C";
  if (!std::setlocale(LC_ALL, tests::support::kDeutschesGebietsschema))
    GTEST_SKIP() << tests::support::kDeutschesGebietsschema << " fehlt";
  char probe[32];
  std::snprintf(probe, sizeof probe, "%.1f", 1.5);
  EXPECT_STREQ(probe, "1,5");  // the locale is really in force
  EXPECT_EQ(text::Fmt("%10.3f", 1234567.5), "1234567.500");
  EXPECT_EQ(text::KurzeZahl(3.642), "3.642");
  std::setlocale(LC_ALL, gesichert.c_str());
}

TEST(Formatiere, KurzeZahl) {
  EXPECT_EQ(text::KurzeZahl(3.642), "3.642");
  EXPECT_EQ(text::KurzeZahl(0.05), "0.05");
  EXPECT_EQ(text::KurzeZahl(0.0), "0");
  EXPECT_EQ(text::KurzeZahl(-0.0), "0");
  EXPECT_EQ(text::KurzeZahl(0.1 + 0.2), "0.3");
}

TEST(Formatiere, FalscheArgumenteSindProgrammierfehler) {
  EXPECT_THROW(text::Fmt("%d", 1.5), std::logic_error);
  EXPECT_THROW(text::Fmt("%f %f", 1.5), std::logic_error);
  EXPECT_THROW(text::Fmt("%f", 1.5, 2.5), std::logic_error);
  EXPECT_THROW(text::Fmt("%x", 1), std::logic_error);
}

TEST(SchneideZeichen, ZaehltCodepunkte) {
  EXPECT_EQ(text::SchneideZeichen("Höhe", 2), "Hö");
  EXPECT_EQ(text::SchneideZeichen("ab", 5), "ab");
  EXPECT_EQ(text::ZaehleZeichen("Höhe"), 4u);
}

}  // namespace

namespace {
TEST(Formatiere, ErweiterteGenauigkeitBleibtErhalten) {
  // 0.125 + 2^-60 is above the tie only in extended precision.
  long double knapp = 0.125L + 0x1p-60L;
  EXPECT_EQ(text::Fmt("%.2f", knapp), "0.13");
  EXPECT_EQ(text::Fmt("%.2f", static_cast<double>(knapp)), "0.12");
}
}  // namespace

namespace {
using tests::support::WieC;

// Every fixed conversion the programs write, and a long one that reaches the
// far end of the double range's decimals.
const char* const kMuster[] = {"%.0f",  "%.1f",  "%.2f",  "%10.2f", "%10.3f", "%12.3f",
                               "%4.3f", "%5.3f", "%6.3f", "%10.4f", "%12.4f", "%5.4f",
                               "%7.4f", "%9.4f", "%4.1f", "%f",     "%.19f"};

int Praezision(const char* muster) {
  const char* punkt = std::strchr(muster, '.');
  return punkt ? std::atoi(punkt + 1) : 6;
}

TEST(Formatiere, GleichDerCBibliothek) {
  const char* alt = std::setlocale(LC_NUMERIC, nullptr);
  const std::string gesichert = alt ? alt : "C";
  ASSERT_TRUE(std::setlocale(LC_NUMERIC, "C"));

  std::mt19937_64 zufall(20261215);
  std::uniform_int_distribution<std::uint64_t> bits;
  std::uniform_real_distribution<double> koordinate(-1e7, 1e7);
  std::uniform_real_distribution<double> klein(-0.01, 0.01);
  std::uniform_int_distribution<long long> ungerade(-(1LL << 40), 1LL << 40);
  for (const char* muster : kMuster) {
    SCOPED_TRACE(muster);
    const int p = Praezision(muster);
    for (int i = 0; i < 20000; ++i) {
      double wert = 0;
      switch (i % 5) {
        case 0:
          wert = koordinate(zufall);
          break;
        case 1:
          wert = klein(zufall);
          break;
        case 2:  // any double, subnormals and huge ones included
          wert = std::bit_cast<double>(bits(zufall));
          if (!std::isfinite(wert)) continue;
          break;
        case 3:  // exact ties: odd multiples of 2^-(p+1)
          wert = std::ldexp(static_cast<double>(ungerade(zufall) | 1), -(p + 1));
          break;
        default:  // next to a tie
          wert = std::ldexp(static_cast<double>(ungerade(zufall) | 1), -(p + 1));
          wert = std::nextafter(wert, i % 2 ? HUGE_VAL : -HUGE_VAL);
          break;
      }
      ASSERT_EQ(text::Fmt(muster, wert), WieC(muster, wert)) << std::hexfloat << wert;
    }
  }

  // Values whose first significant decimal lies just past the nineteenth.
  for (double wert : {5e-20, 5.2e-20, 5.41e-20, 5.42e-20, -5.2e-20, 4.9e-20, 9.5e-20})
    EXPECT_EQ(text::Fmt("%.19f", wert), WieC("%.19f", wert)) << wert;
  EXPECT_EQ(text::Fmt("%.19f", 5.2e-20), "0.0000000000000000001");

  // Extended-precision arguments against printf's %Lf.
  std::uniform_real_distribution<long double> erweitert(-1e7L, 1e7L);
  for (int i = 0; i < 20000; ++i) {
    const long double wert = erweitert(zufall);
    ASSERT_EQ(text::Fmt("%10.4f", wert), WieC("%10.4Lf", wert)) << wert;
  }
  std::setlocale(LC_NUMERIC, gesichert.c_str());
}
}  // namespace
