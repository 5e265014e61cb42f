#include "text/format.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdio>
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
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 fehlt";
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
// The integer fast path must give exactly what the library's exact
// conversion gives, ties and signless zeros included.
TEST(Formatiere, SchnellerWegGleichBibliothek) {
  auto referenz = [](double wert, int p) {
    char puffer[512];
    auto ende =
        std::to_chars(puffer, puffer + sizeof puffer, wert, std::chars_format::fixed, p).ptr;
    std::string s(puffer, ende);
    if (s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
  };
  std::mt19937_64 zufall(42);
  std::uniform_int_distribution<std::uint64_t> bits;
  std::uniform_real_distribution<double> gross(-1e7, 1e7);
  std::uniform_int_distribution<int> praezision(0, 19);
  for (int i = 0; i < 200000; ++i) {
    double wert;
    switch (i % 4) {
      case 0:
        wert = gross(zufall);
        break;
      case 1:
        wert = std::bit_cast<double>(bits(zufall));
        break;
      case 2:
        wert = std::round(gross(zufall) * 1000) / 1000 + 0.0005;
        break;  // near ties
      default:
        wert = static_cast<double>(static_cast<int>(gross(zufall))) / 8;
        break;  // exact ties
    }
    if (!std::isfinite(wert)) continue;
    int p = praezision(zufall);
    ASSERT_EQ(text::FormatiereFixedFuerTest(wert, p), referenz(wert, p)) << wert << " p=" << p;
  }
  for (double wert : {0.0, -0.0, 0.5, 1.5, 2.5, -2.5, 9.5, 0.05, 1e-320, -1e-320, 9.2e18, 1e300})
    for (int p = 0; p <= 19; ++p)
      ASSERT_EQ(text::FormatiereFixedFuerTest(wert, p), referenz(wert, p)) << wert << " p=" << p;
}
}  // namespace
