#include "text/tokens.h"
#include "tests/support/gebietsschema.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace {

std::string Ungueltig(const std::string& wort) {
  return "Fehler: " + wort + " ist kein gültiger Real Wert.";
}

// One call on the line: 'W' for HoleWort, 'R' for HoleReal.
struct Schritt {
  char art;
  std::string wort;  // HoleWort's result
  double wert;       // HoleReal's result
  std::string rest;  // the line after the call
};

Schritt W(std::string wort, std::string rest) { return {'W', std::move(wort), 0, std::move(rest)}; }
Schritt R(double wert, std::string rest) { return {'R', "", wert, std::move(rest)}; }

struct Fall {
  const char* titel;
  std::string zeile;
  std::vector<Schritt> orbalin;
  std::vector<std::string> orbalinMeldungen;
  std::vector<Schritt> tessavo;  // empty: the same steps as Orbalin's
  std::vector<std::string> tessavoMeldungen;
};

const std::string kTab = "\t";

std::vector<Fall> Faelle() {
  return {
      {"Felder nacheinander",
       "  P12   1,5  2.0  ",
       {W("P12", "1,5  2.0"), R(1.5, "2.0"), R(2.0, ""), R(0, "")},
       {Ungueltig("")},
       {},
       {Ungueltig(""), "-> "}},
      {"Tab trennt nicht (Wort)", "A\tB C", {W("A\tB", "C")}, {}, {}, {}},
      {"Tab trennt nicht (Zahl)",
       "1.5\t2.5",
       {R(0, "")},
       {Ungueltig("1.5\t2.5")},
       {},
       {Ungueltig("1.5\t2.5"), "-> "}},
      {"HoleWort trimmt das Zeilenende", "7 8\t", {W("7", "8")}, {}, {}, {}},
      {"HoleReal laesst das Zeilenende",
       "7 8\t",
       {R(7, "8\t"), R(0, "")},
       {Ungueltig("8\t")},
       {},
       {Ungueltig("8\t"), "-> "}},
      {"HoleWort trimmt Steuerzeichen vorn am Rest", "A \t\r B\r\n", {W("A", "B")}, {}, {}, {}},
      {"Nur Blanks", "     ", {W("", "")}, {}, {}, {}},
      {"Wort ohne Blank behaelt Steuerzeichen", "\tA\t", {W("\tA\t", "")}, {}, {}, {}},
      {"Erstes Komma wird Punkt, gemeldet in dieser Form",
       "1.234,5 x",
       {R(0, "x")},
       {Ungueltig("1.234.5")},
       {},
       {Ungueltig("1.234.5"), "-> x"}},
      {"Nur das erste Komma",
       "1,2,3  K  Bem",
       {R(0, "K  Bem")},
       {Ungueltig("1.2,3")},
       {},
       {Ungueltig("1.2,3"), "-> K  Bem"}},
      {"Gueltige Schreibweisen",
       "-.5 5. 1e3 +2E-2 1,5E3 1E0012 0E4999 -0,125",
       {R(-0.5, "5. 1e3 +2E-2 1,5E3 1E0012 0E4999 -0,125"),
        R(5, "1e3 +2E-2 1,5E3 1E0012 0E4999 -0,125"), R(1000, "+2E-2 1,5E3 1E0012 0E4999 -0,125"),
        R(0.02, "1,5E3 1E0012 0E4999 -0,125"), R(1500, "1E0012 0E4999 -0,125"),
        R(1e12, "0E4999 -0,125"), R(0, "-0,125"), R(-0.125, "")},
       {},
       {},
       {}},
      {"Exakt gerundet",
       "802192.5047 0.1 1.7976931348623157E308 4.9406564584124654E-324",
       {R(802192.5047, "0.1 1.7976931348623157E308 4.9406564584124654E-324"),
        R(0.1, "1.7976931348623157E308 4.9406564584124654E-324"),
        R(1.7976931348623157E308, "4.9406564584124654E-324"), R(4.9406564584124654E-324, "")},
       {},
       {},
       {}},
      {"Zu klein fuer double liest 0 ohne Meldung",
       "1E-400 -1e-999",
       {R(0, "-1e-999"), R(0, "")},
       {},
       {},
       {}},
      {"Ueberlauf wie ungueltig",
       "1E400 1.8e308 -1E4999",
       {R(0, "1.8e308 -1E4999"), R(0, "-1E4999"), R(0, "")},
       {Ungueltig("1E400"), Ungueltig("1.8e308"), Ungueltig("-1E4999")},
       {},
       {Ungueltig("1E400"), "-> 1.8e308 -1E4999", Ungueltig("1.8e308"), "-> -1E4999",
        Ungueltig("-1E4999"), "-> "}},
      // 0E4999 and 1E-4999 read as 0; a fifth digit is left over.
      {"Exponent ab 500 laesst eine Ziffer uebrig",
       "1E5000 0E5000 1E-5000",
       {R(0, "0E5000 1E-5000"), R(0, "1E-5000"), R(0, "")},
       {Ungueltig("1E5000"), Ungueltig("0E5000"), Ungueltig("1E-5000")},
       {},
       {Ungueltig("1E5000"), "-> 0E5000 1E-5000", Ungueltig("0E5000"), "-> 1E-5000",
        Ungueltig("1E-5000"), "-> "}},
      {"Punkt allein und Exponent ohne Ziffern",
       "1E . 2e+ -. 3e-",
       {R(0, ". 2e+ -. 3e-"), R(0, "2e+ -. 3e-"), R(0, "-. 3e-"), R(0, "3e-"), R(0, "")},
       {Ungueltig("1E"), Ungueltig("."), Ungueltig("2e+"), Ungueltig("-."), Ungueltig("3e-")},
       {R(1, ". 2e+ -. 3e-"), R(0, "2e+ -. 3e-"), R(2, "-. 3e-"), R(0, "3e-"), R(3, "")},
       {}},
      {"Keine Zahl in beiden Kopien",
       "+ E5 inf nan 0x10 1e3.5 --1 1.2.3 1e5e1 1E+-2",
       {R(0, "E5 inf nan 0x10 1e3.5 --1 1.2.3 1e5e1 1E+-2"),
        R(0, "inf nan 0x10 1e3.5 --1 1.2.3 1e5e1 1E+-2"),
        R(0, "nan 0x10 1e3.5 --1 1.2.3 1e5e1 1E+-2"), R(0, "0x10 1e3.5 --1 1.2.3 1e5e1 1E+-2"),
        R(0, "1e3.5 --1 1.2.3 1e5e1 1E+-2"), R(0, "--1 1.2.3 1e5e1 1E+-2"),
        R(0, "1.2.3 1e5e1 1E+-2"), R(0, "1e5e1 1E+-2"), R(0, "1E+-2"), R(0, "")},
       {Ungueltig("+"), Ungueltig("E5"), Ungueltig("inf"), Ungueltig("nan"), Ungueltig("0x10"),
        Ungueltig("1e3.5"), Ungueltig("--1"), Ungueltig("1.2.3"), Ungueltig("1e5e1"),
        Ungueltig("1E+-2")},
       {},
       {Ungueltig("+"),     "-> E5 inf nan 0x10 1e3.5 --1 1.2.3 1e5e1 1E+-2",
        Ungueltig("E5"),    "-> inf nan 0x10 1e3.5 --1 1.2.3 1e5e1 1E+-2",
        Ungueltig("inf"),   "-> nan 0x10 1e3.5 --1 1.2.3 1e5e1 1E+-2",
        Ungueltig("nan"),   "-> 0x10 1e3.5 --1 1.2.3 1e5e1 1E+-2",
        Ungueltig("0x10"),  "-> 1e3.5 --1 1.2.3 1e5e1 1E+-2",
        Ungueltig("1e3.5"), "-> --1 1.2.3 1e5e1 1E+-2",
        Ungueltig("--1"),   "-> 1.2.3 1e5e1 1E+-2",
        Ungueltig("1.2.3"), "-> 1e5e1 1E+-2",
        Ungueltig("1e5e1"), "-> 1E+-2",
        Ungueltig("1E+-2"), "-> "}},
      {"Umlaute bleiben ganz", "Höhe  ä  ", {W("Höhe", "ä")}, {}, {}, {}},
  };
}

template <class HoleWortF, class HoleRealF>
void Pruefe(const Fall& f, const std::vector<Schritt>& schritte,
            const std::vector<std::string>& meldungen, HoleWortF holeWort, HoleRealF holeReal) {
  std::vector<std::string> gemeldet;
  text::Meldungsziel melde = [&](const std::string& m) { gemeldet.push_back(m); };
  std::string zeile = f.zeile;
  for (std::size_t i = 0; i < schritte.size(); ++i) {
    const Schritt& s = schritte[i];
    SCOPED_TRACE("Schritt " + std::to_string(i + 1));
    if (s.art == 'W') {
      EXPECT_EQ(holeWort(zeile), s.wort);
    } else {
      EXPECT_EQ(holeReal(zeile, melde), s.wert);
    }
    EXPECT_EQ(zeile, s.rest);
  }
  EXPECT_EQ(gemeldet, meldungen);
}

TEST(Tokens, BeideKopien) {
  for (const Fall& f : Faelle()) {
    SCOPED_TRACE(f.titel);
    {
      SCOPED_TRACE("Orbalin");
      Pruefe(f, f.orbalin, f.orbalinMeldungen, text::orbalin::HoleWort, text::orbalin::HoleReal);
    }
    {
      SCOPED_TRACE("Tessavo");
      Pruefe(f, f.tessavo.empty() ? f.orbalin : f.tessavo, f.tessavoMeldungen,
             text::tessavo::HoleWort, text::tessavo::HoleReal);
    }
  }
}

TEST(Tokens, OrbalinOhneLaengengrenze) {
  const std::string lang(1000, 'x');
  std::string zeile = "A " + lang + " " + lang;
  EXPECT_EQ(text::orbalin::HoleWort(zeile), "A");
  EXPECT_EQ(text::orbalin::HoleWort(zeile), lang);
  EXPECT_EQ(zeile, lang);
}

TEST(Tokens, TessavoKapazitaetInZeichen) {
  // 300 umlauts are 600 bytes; the line holds 255 characters of them.
  std::string umlaute;
  for (int i = 0; i < 300; ++i) umlaute += "ä";
  std::string zeile = umlaute;
  std::string wort = text::tessavo::HoleWort(zeile);
  EXPECT_EQ(wort.size(), 2u * 255u);
  EXPECT_EQ(zeile, "");

  zeile = "A " + umlaute;
  EXPECT_EQ(text::tessavo::HoleWort(zeile), "A");
  EXPECT_EQ(zeile.size(), 2u * 253u);
}

TEST(Tokens, TessavoZweiteMeldungGekappt) {
  std::vector<std::string> gemeldet;
  text::Meldungsziel melde = [&](const std::string& m) { gemeldet.push_back(m); };
  std::string zeile = "x " + std::string(400, 'r');
  EXPECT_EQ(text::tessavo::HoleReal(zeile, melde), 0.0);
  ASSERT_EQ(gemeldet.size(), 2u);
  EXPECT_EQ(gemeldet[0], Ungueltig("x"));
  // The line held 255 characters, the rest 253; the message keeps 254.
  EXPECT_EQ(gemeldet[1], "-> " + std::string(251, 'r'));
  EXPECT_EQ(zeile, std::string(253, 'r'));
}

// A message quotes at most 80 characters of the word, counted in
// characters, and marks the cut with "…".
TEST(Tokens, MeldungZitiertHoechstens80Zeichen) {
  struct Zitatfall {
    std::string wort;
    std::string zitat;
  };
  const Zitatfall faelle[] = {
      {std::string(80, 'a'), std::string(80, 'a')},
      {std::string(81, 'a'), std::string(80, 'a') + "…"},
      {std::string(10000000, 'b'), std::string(80, 'b') + "…"},
      {[] {
         std::string s;
         for (int i = 0; i < 100; ++i) s += "ä";
         return s;
       }(),
       [] {
         std::string s;
         for (int i = 0; i < 80; ++i) s += "ä";
         return s + "…";
       }()},
  };
  for (const auto& f : faelle) {
    std::vector<std::string> gemeldet;
    std::string zeile = f.wort + " 1";
    text::orbalin::HoleReal(zeile, [&](const std::string& m) { gemeldet.push_back(m); });
    ASSERT_EQ(gemeldet.size(), 1u);
    EXPECT_EQ(gemeldet[0], Ungueltig(f.zitat));
  }
}

TEST(Tokens, OhneMeldungszielKeinAbsturz) {
  std::string zeile = "abc 1";
  EXPECT_EQ(text::orbalin::HoleReal(zeile, nullptr), 0.0);
  EXPECT_EQ(text::tessavo::HoleReal(zeile, nullptr), 1.0);
}

TEST(Tokens, Trimme) {
  EXPECT_EQ(text::Trimme("\t a  b \r\n"), "a  b");
  EXPECT_EQ(text::Trimme(" \x01\x1f "), "");
  EXPECT_EQ(text::Trimme(""), "");
  EXPECT_EQ(text::Trimme("\xc2\xa0x\xc2\xa0"), "\xc2\xa0x\xc2\xa0");  // NBSP is above U+0020
}

TEST(Tokens, UnabhaengigVomLocale) {
  const std::string gesichert = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, tests::support::kDeutschesGebietsschema))
    GTEST_SKIP() << tests::support::kDeutschesGebietsschema << " fehlt";
  std::vector<std::string> gemeldet;
  text::Meldungsziel melde = [&](const std::string& m) { gemeldet.push_back(m); };
  std::string zeile = "1.5 2,25 1.234,5 -3e2";
  double a = text::orbalin::HoleReal(zeile, melde);
  double b = text::orbalin::HoleReal(zeile, melde);
  double c = text::tessavo::HoleReal(zeile, melde);
  double d = text::tessavo::HoleReal(zeile, melde);
  std::setlocale(LC_ALL, gesichert.c_str());
  EXPECT_EQ(a, 1.5);
  EXPECT_EQ(b, 2.25);
  EXPECT_EQ(c, 0.0);
  EXPECT_EQ(d, -300.0);
  EXPECT_EQ(gemeldet, (std::vector<std::string>{Ungueltig("1.234.5"), "-> -3e2"}));
}

}  // namespace
