// Tessavo's commands on an in-memory host.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "tessavo/programm.h"
#include "tessavo/zahlen.h"
#include "tests/support/dateien.h"
#include "text/format.h"
#include "text/tokens.h"

namespace fs = std::filesystem;
using tessavo::Beschriftung;
using tessavo::Gittereingabe;
using tessavo::Programm;
using tessavo::SpeicherHost;
using tessavo::Status;
using tests::support::LiesBytes;
using tests::support::SchreibeBytes;

namespace {

class TessavoTest : public ::testing::Test {
 protected:
  std::string Datei(const std::string& name, const std::string& inhalt) {
    const fs::path p = ordner_ / name;
    SchreibeBytes(p, inhalt);
    return p.string();
  }
  std::string Pfad(const std::string& name) const { return (ordner_ / name).string(); }

  const tests::support::Arbeitsordner arbeit_{
      std::string("tessavo_test_") +
      ::testing::UnitTest::GetInstance()->current_test_info()->name()};
  const fs::path& ordner_ = arbeit_.pfad();
  SpeicherHost host;
  Programm programm{host};
};

TEST(Zahlen, ZellenUndWoerter) {
  struct Fall {
    const char* text;
    bool gueltig;
    double wert;
  };
  const Fall faelle[] = {
      {"  802192.254", true, 802192.254},
      {"  802192.254  ", true, 802192.254},
      {"-.5", true, -0.5},
      {"5.", true, 5.0},
      {"+2E-2", true, 0.02},
      {"1e3", true, 1000.0},
      {"1,5", false, 0},
      {"", false, 0},
      {".", false, 0},
      {"1E", false, 0},
      {"1E400", false, 0},
      {"-1E400", false, 0},
      {"1.2.3", false, 0},
      {"inf", false, 0},
      {"nan", false, 0},
      {"1 2", false, 0},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.text);
    double x = -99;
    ASSERT_EQ(tessavo::LiesZelle(f.text, x), f.gueltig);
    if (f.gueltig) {
      EXPECT_DOUBLE_EQ(x, f.wert);
    }
  }
}

// One line per layout: which slot each value lands in, the conversion of Z
// (layouts 6 and 7 reduce their slope distance to the horizontal), the
// polar flag, and the headers "Rechne Datei" puts over the grid.
TEST_F(TessavoTest, AchtFormate) {
  struct Fall {
    int format;
    const char* zeile;
    double X, Y, Z;
    bool polar;
    const char* kopf[3];
  };
  const Fall faelle[] = {
      {0, "7 1.5 2.5 3.5 0.1", 1.5, 2.5, 3.5, false, {"X", "Y", "Höhe"}},
      {1, "7 200.0 100.0 5.0 0.1", 100.0, 200.0, 5.0, false, {"Y", "X", "Höhe"}},
      {2, "0012 100.0000 5.000 1.234 0.050", 5.0, 100.0, 1.234, true, {"S", "Ri", "dH"}},
      {3, "7 100 10 50 0.1", 10.0, 100.0, 10.0, true, {"S", "Ri", "Zd"}},
      {3, "7 100 10 100 0.1", 10.0, 100.0, 0.0, true, {"S", "Ri", "Zd"}},
      {4, "7 100 50 10 0.1", 10.0, 100.0, 10.0, true, {"S", "Ri", "Zd"}},
      {5, "7 100 10 1.5 0.1", 10.0, 100.0, 1.5, true, {"D", "Ri", "dH"}},
      {6,
       "7 100 10 50 0.1",
       7.0710678118654755,
       100.0,
       7.0710678118654755,
       true,
       {"D", "Ri", "Zd"}},
      {6, "7 100 10 100 0.1", 10.0, 100.0, 0.0, true, {"D", "Ri", "Zd"}},
      {6,
       "7 100 10 150 0.1",
       7.0710678118654755,
       100.0,
       -7.0710678118654755,
       true,
       {"D", "Ri", "Zd"}},
      {7,
       "7 100 50 10 0.1",
       7.0710678118654755,
       100.0,
       7.0710678118654755,
       true,
       {"D", "Ri", "Zd"}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::to_string(f.format) + ": " + f.zeile);
    const std::string pfad = Datei("format.txt", std::string(f.zeile) + "\r\n");
    double R = -1;
    bool polar = !f.polar;
    ASSERT_EQ(programm.LiesFormatDatei(pfad, f.format, R, polar), Status::Ok);
    EXPECT_EQ(polar, f.polar);
    ASSERT_EQ(programm.Punkte.size(), 2u);
    const core::TPunkt& p = programm.Punkte[1];
    EXPECT_EQ(p.PktNr, f.format == 2 ? "12" : "7");
    EXPECT_NEAR(p.X, f.X, 1e-12);
    EXPECT_NEAR(p.Y, f.Y, 1e-12);
    EXPECT_NEAR(p.Z, f.Z, 1e-12);
    EXPECT_DOUBLE_EQ(R, f.format == 2 ? 0.05 : 0.1);

    // One point cannot give a centre; the grid still gets the layout's headers.
    host.meldungen.clear();
    ASSERT_EQ(programm.RechneDatei(pfad, f.format), Status::Ok);
    EXPECT_EQ(host.meldungen, std::vector<std::string>{"Kugelmittelnpunkt Fehler (Zeile 1)"});
    EXPECT_EQ(host.Zelle(0, 0), "Punkt");
    for (int k = 0; k < 3; ++k) EXPECT_EQ(host.Zelle(k + 1, 0), f.kopf[k]);
    EXPECT_EQ(host.Zelle(4, 0), "vdH");
    EXPECT_EQ(host.Radius(), f.format == 2 ? "0.05" : "0.1");
  }
}

// A steep sphere, centre X 3, Y 4, Z -4 (slope distance 6.403, direction
// 59.033 gon, zenith distance 142.955 gon), radius 0.3, five points written
// in each layout. Every layout gives the same centre, and the grid shows the
// centre and the points in the quantities its headers name: a row reads
// like a line of the file.
struct Steilpunkt {
  const char* nr;
  double X, Y, Z, Ri, D, S, Zd;
};
const Steilpunkt kSteil[] = {
    {"101", 3.192836, 4.000000, -3.770187, 57.114239, 5.118027, 6.356769, 140.419065},
    {"102", 3.075940, 4.233718, -3.827927, 60.000360, 5.233142, 6.483733, 140.205158},
    {"103", 2.860790, 4.101142, -3.754254, 61.224375, 5.000348, 6.252832, 140.999076},
    {"104", 2.814077, 3.864919, -3.807164, 59.934835, 4.780861, 6.111557, 142.812794},
    {"105", 3.046353, 3.857342, -3.740192, 57.444365, 4.915216, 6.176438, 141.410019},
};

std::string Steildatei(const char* felder) {
  std::string inhalt;
  for (const Steilpunkt& p : kSteil) {
    inhalt += p.nr;
    for (const char* f = felder; *f != 0; ++f) {
      const double wert = *f == 'X'   ? p.X
                          : *f == 'Y' ? p.Y
                          : *f == 'H' ? p.Z
                          : *f == 'R' ? p.Ri
                          : *f == 'D' ? p.D
                          : *f == 'S' ? p.S
                                      : p.Zd;
      char feld[32];
      std::snprintf(feld, sizeof feld, " %.6f", wert);
      inhalt += feld;
    }
    inhalt += " 0.3\r\n";
  }
  return inhalt;
}

TEST_F(TessavoTest, SteileKugelInJedemFormat) {
  struct Fall {
    int format;
    const char* felder;                     // X, Y, H(eight), R(i), D horizontal, S slope, Z(d)
    std::vector<std::string> mitte, punkt;  // grid columns 1..3 of rows 1 and 2
  };
  const Fall faelle[] = {
      {0, "XYH", {"3.000", "4.000", "-4.000"}, {"3.193", "4.000", "-3.770"}},
      {1, "YXH", {"4.000", "3.000", "-4.000"}, {"4.000", "3.193", "-3.770"}},
      {2, "RDH", {"5.000", "59.033", "-4.000"}, {"5.118", "57.114", "-3.770"}},
      {3, "RDZ", {"5.000", "59.033", "142.955"}, {"5.118", "57.114", "140.419"}},
      {4, "RZD", {"5.000", "59.033", "142.955"}, {"5.118", "57.114", "140.419"}},
      {5, "RDH", {"5.000", "59.033", "-4.000"}, {"5.118", "57.114", "-3.770"}},
      {6, "RSZ", {"6.403", "59.033", "142.955"}, {"6.357", "57.114", "140.419"}},
      {7, "RZS", {"6.403", "59.033", "142.955"}, {"6.357", "57.114", "140.419"}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.format);
    host.meldungen.clear();
    ASSERT_EQ(programm.RechneDatei(Datei("steil.txt", Steildatei(f.felder)), f.format), Status::Ok);
    EXPECT_TRUE(host.meldungen.empty());
    ASSERT_TRUE(host.bild.zentriert);
    EXPECT_NEAR(host.bild.mitte.X, 3.0, 1e-4);
    EXPECT_NEAR(host.bild.mitte.Y, 4.0, 1e-4);
    EXPECT_NEAR(host.bild.mitte.Z, -4.0, 1e-4);
    const std::vector<std::string> memo = host.MemoZeilen();
    EXPECT_NE(std::find(memo.begin(), memo.end(), "                 XM 3.0000 YM 4.000, ZM -4.000"),
              memo.end());
    ASSERT_EQ(host.Zeilenzahl(), 7);
    EXPECT_EQ(host.Zelle(0, 2), "101");
    for (int k = 0; k < 3; ++k) {
      const std::size_t i = static_cast<std::size_t>(k);
      EXPECT_EQ(text::Trimme(host.Zelle(k + 1, 1)), f.mitte[i]) << host.Zelle(k + 1, 0);
      EXPECT_EQ(text::Trimme(host.Zelle(k + 1, 2)), f.punkt[i]) << host.Zelle(k + 1, 0);
    }
  }
}

// After "Rechne Datei" the grid shows the layout's quantities; "Rechne"
// reads them as such. Its centre is the centre of a file holding the grid's
// rows in that layout, cell for cell, also after a cell was corrected.
TEST_F(TessavoTest, RechneLiestDasGitterImFormatDerDatei) {
  struct Fall {
    int format;
    const char* felder;
    int spalte[3];  // the grid column (1..3) of each field of a file line
  };
  const Fall faelle[] = {
      {0, "XYH", {1, 2, 3}}, {1, "YXH", {1, 2, 3}}, {2, "RDH", {2, 1, 3}}, {3, "RDZ", {2, 1, 3}},
      {4, "RZD", {2, 3, 1}}, {5, "RDH", {2, 1, 3}}, {6, "RSZ", {2, 1, 3}}, {7, "RZS", {2, 3, 1}},
  };
  for (const bool korrigiert : {false, true}) {
    for (const Fall& f : faelle) {
      SCOPED_TRACE(std::to_string(f.format) + (korrigiert ? " korrigiert" : ""));
      host.meldungen.clear();
      ASSERT_EQ(programm.RechneDatei(Datei("steil.txt", Steildatei(f.felder)), f.format),
                Status::Ok);
      // A typo corrected in the grid: the third point's second column.
      if (korrigiert) {
        double wert = 0;
        ASSERT_TRUE(text::tessavo::LiesReal(text::Trimme(host.Zelle(2, 4)), wert));
        host.SetzeZelle(2, 4, text::Fmt("%12.3f", wert + 0.004));
      }
      std::string datei;
      for (int r = 2; r < host.Zeilenzahl(); ++r) {
        datei += text::Trimme(host.Zelle(0, r));
        for (const int spalte : f.spalte) datei += " " + text::Trimme(host.Zelle(spalte, r));
        datei += " 0.3\r\n";
      }
      ASSERT_EQ(programm.Rechne(host.Eingabe()), Status::Ok);
      ASSERT_TRUE(host.bild.zentriert);
      const core::Zentrum ausGitter = host.bild.mitte;
      std::vector<std::string> zeile1;
      for (int k = 0; k < 4; ++k) zeile1.push_back(host.Zelle(k, 1));
      if (!korrigiert) {
        EXPECT_NEAR(ausGitter.X, 3.0, 2e-3);
        EXPECT_NEAR(ausGitter.Y, 4.0, 2e-3);
        EXPECT_NEAR(ausGitter.Z, -4.0, 2e-3);
      }
      // The grid keeps its layout: a second "Rechne" gives the same again.
      ASSERT_EQ(programm.Rechne(host.Eingabe()), Status::Ok);
      EXPECT_EQ(host.bild.mitte.X, ausGitter.X);
      ASSERT_EQ(programm.RechneDatei(Datei("gitter.txt", datei), f.format), Status::Ok);
      EXPECT_TRUE(host.meldungen.empty());
      EXPECT_EQ(host.bild.mitte.X, ausGitter.X);
      EXPECT_EQ(host.bild.mitte.Y, ausGitter.Y);
      EXPECT_EQ(host.bild.mitte.Z, ausGitter.Z);
      for (int k = 0; k < 4; ++k) EXPECT_EQ(host.Zelle(k, 1), zeile1[static_cast<std::size_t>(k)]);
    }
  }
  // The example grid (X, Y, Z) is read as X, Y, Z again.
  programm.Startbeispiel();
  ASSERT_EQ(programm.Rechne(host.Eingabe()), Status::Ok);
  EXPECT_NEAR(host.bild.mitte.X, 802192.505, 1e-3);
}

TEST_F(TessavoTest, ZahlenUeberZeilenHinweg) {
  struct Fall {
    const char* name;
    const char* inhalt;
    std::vector<std::string> namen;  // PktNr of elements 1..n
    double R;
  };
  const Fall faelle[] = {
      // A short line borrows the rest of its record from the next line, whose
      // remaining numbers are then skipped.
      {"kurze Zeile", "5 1.0 2.0\n3.0 0.5 99 99\n6 4 5 6 0.25\n", {"5", "6"}, 0.25},
      {"Tabulatoren", "5\t1.0\t2.0\t3.0\t0.5\n", {"5"}, 0.5},
      {"leere Datei", "", {}, 0.0},
      {"Zeilenende am Schluss",
       "1 1 2 3 0.05\n2 1 2 3 0.05\n3 1 2 3 0.06\n",
       {"1", "2", "3"},
       0.06},
      {"ohne Zeilenende", "1 1 2 3 0.05\n2 1 2 3 0.06", {"1", "2"}, 0.06},
      {"Leerzeile dazwischen", "1 1 2 3 0.05\n\n2 1 2 3 0.06\n", {"1", "2"}, 0.06},
      {"Leerzeile am Schluss", "1 1 2 3 0.05\n\n", {"1", "0"}, 0.0},
      {"Blanks am Schluss", "1 1 2 3 0.05\n   ", {"1", "0"}, 0.0},
      {"Dateiende mitten im Satz", "1 1 2", {"1"}, 0.0},
      {"CR als Zeilenende", "1 1 2 3 0.05 9\r2 1 2 3 0.07\r", {"1", "2"}, 0.07},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    programm.Punkte.assign(1, core::TPunkt{"Z", 1, 2, 3, 0});
    double R = -1;
    bool polar = true;
    ASSERT_EQ(programm.LiesFormatDatei(Datei("f.txt", f.inhalt), 0, R, polar), Status::Ok);
    EXPECT_FALSE(polar);
    EXPECT_DOUBLE_EQ(R, f.R);
    ASSERT_EQ(programm.Punkte.size(), f.namen.size() + 1);
    EXPECT_EQ(programm.Punkte[0].PktNr, "Z");  // the centre slot is never read
    EXPECT_EQ(programm.Punkte[0].X, 1);
    for (std::size_t i = 0; i < f.namen.size(); ++i)
      EXPECT_EQ(programm.Punkte[i + 1].PktNr, f.namen[i]);
  }
  // The borrowing record takes its values from two lines.
  double R = 0;
  bool polar = false;
  ASSERT_EQ(programm.LiesFormatDatei(Datei("f.txt", faelle[0].inhalt), 0, R, polar), Status::Ok);
  EXPECT_EQ(programm.Punkte[1].Z, 3.0);
  EXPECT_EQ(programm.Punkte[2].X, 4.0);
}

TEST_F(TessavoTest, ZahlfehlerInFormatdatei) {
  struct Fall {
    const char* name;
    int format;
    const char* inhalt;
    const char* meldungsteil;
    std::size_t elemente;  // list length when the command stopped
  };
  const Fall faelle[] = {
      {"Buchstaben", 0, "1 1 2 3 0.05\n2 1 x 3 0.05\n", "Zeile 2: \"x\" ist keine gültige Zahl", 3},
      {"Komma", 0, "1 1,5 2 3 0.05\n", "\"1,5\" ist keine gültige Zahl", 2},
      {"Nummer mit Dezimalen", 0, "1.5 1 2 3 0.05\n", "\"1.5\" ist keine gültige Punktnummer", 2},
      {"negative Nummer", 0, "-1 1 2 3 0.05\n", "\"-1\" ist keine gültige Punktnummer", 2},
      {"Nummer zu groß", 0, "4294967296 1 2 3 0.05\n", "\"4294967296\"", 2},
      {"jenseits double", 0, "1 1E400 2 3 0.05\n", "\"1E400\" ist keine gültige Zahl", 2},
      {"Zenitdistanz 0", 3, "1 100 10 0 0.05\n", "Zeile 1: Die Zenitdistanz 0 gon", 2},
      {"Zenitdistanz 200", 4, "1 100 200 10 0.05\n", "Die Zenitdistanz 200 gon", 2},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    host.meldungen.clear();
    host.LeereMemo();
    host.MemoZeile("alt");
    const std::string pfad = Datei("fehler.txt", f.inhalt);
    EXPECT_EQ(programm.RechneDatei(pfad, f.format), Status::Zahlfehler);
    ASSERT_EQ(host.meldungen.size(), 1u);
    EXPECT_NE(host.meldungen[0].find(pfad), std::string::npos) << host.meldungen[0];
    EXPECT_NE(host.meldungen[0].find(f.meldungsteil), std::string::npos) << host.meldungen[0];
    EXPECT_EQ(programm.Punkte.size(), f.elemente);
    EXPECT_TRUE(host.MemoZeilen().empty());  // cleared once the file was open; nothing computed
    EXPECT_EQ(host.Radius(), "2.00");
  }
}

TEST_F(TessavoTest, RechneDateiOhneDatei) {
  host.MemoZeile("alt");
  EXPECT_EQ(programm.RechneDatei(Pfad("fehlt.txt"), 0), Status::Dateifehler);
  ASSERT_EQ(host.meldungen.size(), 1u);
  EXPECT_NE(host.meldungen[0].find("fehlt.txt"), std::string::npos);
  EXPECT_EQ(host.MemoZeilen(), std::vector<std::string>{"alt"});
}

TEST_F(TessavoTest, RechneDateiBeispiel) {
  host.MemoZeile("alt");
  const std::string pfad = Datei("bsp.txt",
                                 "1 802192.254 585697.677 71.443 3.642\r\n"
                                 "2 802192.620 585697.595 71.435 3.642\r\n"
                                 "3 802192.646 585697.951 71.484 3.642\r\n"
                                 "4 802192.316 585697.904 71.477 3.642\r\n");
  ASSERT_EQ(programm.RechneDatei(pfad, 0), Status::Ok);
  EXPECT_TRUE(host.meldungen.empty());
  EXPECT_EQ(host.Radius(), "3.642");
  const std::vector<std::string> memo = host.MemoZeilen();
  ASSERT_FALSE(memo.empty());
  EXPECT_EQ(memo.front(), "Orbalin Punkt ");
  EXPECT_NE(std::find(memo.begin(), memo.end(),
                      "                 XM 802192.5047 YM 585698.276, ZM 67.859"),
            memo.end());
  ASSERT_EQ(host.Zeilenzahl(), 6);
  const std::vector<std::string> zeile1 = {"", "  802192.505", "  585698.276", "      67.859"};
  for (int s = 0; s < 4; ++s) EXPECT_EQ(host.Zelle(s, 1), zeile1[static_cast<std::size_t>(s)]);
  EXPECT_EQ(host.Zelle(4, 1), "");  // the centre row has no residual
  EXPECT_EQ(host.Zelle(0, 2), "1");
  EXPECT_EQ(host.Zelle(1, 2), "  802192.254");
  EXPECT_EQ(host.Zelle(4, 2), "      0.0002");
  EXPECT_EQ(host.Zelle(4, 5), "     -0.0002");
}

// "Polarauswertung" leaves its last sphere's name in the list; the next file
// or grid is another sphere and starts with an unnamed centre.
TEST_F(TessavoTest, NeueKugelOhneAltenNamen) {
  const fs::path daten = TESSAVO_DATEN;
  fs::copy_file(daten / "polar.dat", ordner_ / "polar.dat");
  const std::string bsp = Datei("bsp.txt",
                                "1 802192.254 585697.677 71.443 3.642\r\n"
                                "2 802192.620 585697.595 71.435 3.642\r\n"
                                "3 802192.646 585697.951 71.484 3.642\r\n"
                                "4 802192.316 585697.904 71.477 3.642\r\n");
  struct Fall {
    const char* name;
    std::function<Status()> befehl;
  };
  const Fall faelle[] = {
      {"Rechne Datei", [&] { return programm.RechneDatei(bsp, 0); }},
      {"Rechne",
       [&] {
         programm.Startbeispiel();
         host.LeereMemo();
         return programm.Rechne(host.Eingabe());
       }},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    ASSERT_EQ(programm.Polarauswertung(Pfad("polar.dat")), Status::Ok);
    ASSERT_EQ(programm.Punkte[0].PktNr, "K3");
    ASSERT_EQ(f.befehl(), Status::Ok);
    ASSERT_FALSE(host.MemoZeilen().empty());
    EXPECT_EQ(host.MemoZeilen().front(), "Orbalin Punkt ");
    EXPECT_EQ(programm.Punkte[0].PktNr, "");
    EXPECT_NE(host.Zelle(0, 1), "K3");
  }
}

TEST_F(TessavoTest, RechneDateiLeereDatei) {
  ASSERT_EQ(programm.RechneDatei(Datei("leer.txt", ""), 0), Status::Ok);
  EXPECT_EQ(host.Radius(), "0");
  EXPECT_EQ(host.meldungen, std::vector<std::string>{"Kugelmittelnpunkt Fehler"});
  EXPECT_EQ(host.Zeilenzahl(), 2);
}

// Without a centre from the file the centre row shows none: not an earlier
// centre under the headers of another layout. The points read stay shown.
TEST_F(TessavoTest, RechneDateiOhneMittelpunkt) {
  struct Fall {
    const char* name;
    const char* inhalt;
    int zeilen;
  };
  const Fall faelle[] = {
      {"leere Datei", "", 2},
      {"zwei Punkte", "12 100.0 5.0 80.0 0.05\n13 200.0 5.0 80.0 0.05\n", 4},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    programm.Startbeispiel();
    ASSERT_EQ(host.Zelle(1, 1), "  802192.505");
    ASSERT_EQ(programm.RechneDatei(Datei("d.txt", f.inhalt), 6), Status::Ok);
    ASSERT_EQ(host.Zeilenzahl(), f.zeilen);
    const std::vector<std::string> kopf = {"Punkt", "D", "Ri", "Zd", "vdH"};
    for (int s = 0; s < 5; ++s) EXPECT_EQ(host.Zelle(s, 0), kopf[static_cast<std::size_t>(s)]);
    for (int s = 1; s <= 3; ++s) EXPECT_EQ(host.Zelle(s, 1), "") << s;
    if (f.zeilen > 2) {
      EXPECT_EQ(host.Zelle(0, 2), "12");
      EXPECT_EQ(host.Zelle(1, 2), "       5.000");
    }
  }
}

TEST_F(TessavoTest, StartbeispielUndRechne) {
  programm.Startbeispiel();
  EXPECT_EQ(host.Radius(), "3.642");
  ASSERT_EQ(host.Zeilenzahl(), 6);
  const std::vector<std::string> kopf = {"Punkt", "X", "Y", "Höhe", "vdH"};
  const std::vector<std::string> zeile2 = {"P 1", "  802192.254", "  585697.677", "      71.443",
                                           "      0.0002"};
  for (int s = 0; s < 5; ++s) {
    EXPECT_EQ(host.Zelle(s, 0), kopf[static_cast<std::size_t>(s)]);
    EXPECT_EQ(host.Zelle(s, 2), zeile2[static_cast<std::size_t>(s)]);
  }
  EXPECT_EQ(host.Zelle(0, 1), "P 0");
  EXPECT_EQ(host.Zelle(1, 1), "  802192.505");

  // "Rechne" reads the grid back as written and adds a second report.
  const std::size_t memo = host.MemoZeilen().size();
  ASSERT_EQ(programm.Rechne(host.Eingabe()), Status::Ok);
  EXPECT_EQ(host.MemoZeilen().size(), 2 * memo);
  EXPECT_EQ(host.Zelle(1, 1), "  802192.505");

  // A bad cell stops the command before anything is computed.
  host.SetzeZelle(2, 3, "58x");
  EXPECT_EQ(programm.Rechne(host.Eingabe()), Status::Zahlfehler);
  EXPECT_EQ(host.meldungen, std::vector<std::string>{"\"58x\" ist kein gültiger Gleitkommawert "
                                                     "(Zeile P 2, Spalte Y)."});
  EXPECT_EQ(host.MemoZeilen().size(), 2 * memo);
  EXPECT_EQ(programm.Punkte[1].X, 802192.254);  // read before the bad cell

  host.SetzeZelle(2, 3, "  585697.595");
  host.SetzeRadius("3,6x");
  EXPECT_EQ(programm.Rechne(host.Eingabe()), Status::Zahlfehler);
  EXPECT_EQ(host.MemoZeilen().size(), 2 * memo);
}

// "Rechne" reads only the input it is handed, not the grid it wrote: the
// window takes the input from its widgets before the command starts.
TEST_F(TessavoTest, RechneLiestNurDieEingabe) {
  programm.Startbeispiel();
  Gittereingabe gitter = host.Eingabe();
  host.SetzeZelle(1, 2, "kaputt");
  host.SetzeRadius("kaputt");
  host.meldungen.clear();
  ASSERT_EQ(programm.Rechne(gitter), Status::Ok);
  EXPECT_TRUE(host.meldungen.empty());
  EXPECT_EQ(host.Zelle(1, 2), "  802192.254");

  gitter.zeilen[3][3] = "71,4x";
  EXPECT_EQ(programm.Rechne(gitter), Status::Zahlfehler);
  EXPECT_EQ(host.meldungen, std::vector<std::string>{"\"71,4x\" ist kein gültiger "
                                                     "Gleitkommawert (Zeile P 3, Spalte Z)."});
}

// The radius field reads a number as the observation files do: a decimal
// point or comma, blanks around it.
TEST_F(TessavoTest, RadiusfeldMitKomma) {
  programm.Startbeispiel();
  const std::string mitPunkt = host.Zelle(1, 1);
  struct Fall {
    const char* text;
    bool gueltig;
  };
  const Fall faelle[] = {
      {"3,642", true},  {" 3.642 ", true}, {"3.642", true},     {"3,6,4", false},
      {"3 642", false}, {"", false},       {"3,642abc", false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.text);
    host.meldungen.clear();
    host.SetzeRadius(f.text);
    host.SetzeZelle(1, 1, "");
    EXPECT_EQ(programm.Rechne(host.Eingabe()), f.gueltig ? Status::Ok : Status::Zahlfehler);
    EXPECT_EQ(host.meldungen.empty(), f.gueltig);
    if (f.gueltig) {
      EXPECT_EQ(host.Zelle(1, 1), mitPunkt);
    }
  }
}

TEST_F(TessavoTest, RechneMitZuWenigPunkten) {
  programm.Startbeispiel();
  host.SetzeZeilenzahl(4);
  const std::size_t memo = host.MemoZeilen().size();
  ASSERT_EQ(programm.Rechne(host.Eingabe()), Status::Ok);
  EXPECT_EQ(host.meldungen, std::vector<std::string>{"Kugelmittelnpunkt Fehler"});
  // A failed sphere has its heading too.
  ASSERT_EQ(host.MemoZeilen().size(), memo + 2);
  EXPECT_EQ(host.MemoZeilen()[memo], "Orbalin Punkt ");
  EXPECT_EQ(host.MemoZeilen().back(), "Zu wenige Punkte (2), mindestens 3 nötig");
  ASSERT_EQ(programm.Punkte.size(), 3u);
  const char* const marken[] = {"P 0", "P 1", "P 2"};
  for (int r = 1; r <= 3; ++r) EXPECT_EQ(host.Zelle(0, r), marken[r - 1]);
  EXPECT_EQ(host.Zelle(1, 2), "  802192.254");
  EXPECT_EQ(host.Zelle(4, 2), "      0.0000");
  EXPECT_EQ(host.Zelle(4, 3), "      0.0000");
}

TEST_F(TessavoTest, Zeilenmarken) {
  programm.Punkte.resize(101);
  programm.Punkte[0].PktNr = "Kugel";
  host.SetzeZeilenzahl(102);
  host.SetzeZelle(4, 1, "bleibt");
  programm.PunkteInsGitter(Beschriftung::Index);
  EXPECT_EQ(host.Zelle(0, 1), "P 0");
  EXPECT_EQ(host.Zelle(0, 10), "P 9");
  EXPECT_EQ(host.Zelle(0, 11), "P10");
  EXPECT_EQ(host.Zelle(0, 101), "P100");
  EXPECT_EQ(host.Zelle(4, 1), "bleibt");
  programm.PunkteInsGitter(Beschriftung::Name);
  EXPECT_EQ(host.Zelle(0, 1), "Kugel");
  EXPECT_EQ(host.Zelle(0, 2), "");
}

TEST_F(TessavoTest, Konvert) {
  const std::string ein = Datei("K.beb",
                                "7 0.0000 100.0000 10.000 0.050\r\n"
                                "12 100.0 50.0 2.0 0.05\r\n"
                                "\r\n");
  const std::string aus = Pfad("K.Kor");
  ASSERT_EQ(programm.Konvert(ein, aus), Status::Ok);
  EXPECT_TRUE(host.meldungen.empty());
  EXPECT_EQ(LiesBytes(aus),
            "    7      110.000      100.000      100.000      0.050\r\n"
            "   12      100.000      101.414      101.414      0.050\r\n"
            "    0      100.000      100.000      100.000      0.000\r\n");
}

TEST_F(TessavoTest, KonvertFehler) {
  struct Fall {
    const char* name;
    const char* inhalt;
    const char* ausgabe;
    const char* meldungsteil;
  };
  const Fall faelle[] = {
      {"Buchstaben in Zeile 2", "7 0 100 10 0.05\n8 0 1OO 10 0.05\n9 0 100 10 0.05\n",
       "    7      110.000      100.000      100.000      0.050\r\n",
       "Zeile 2: \"1OO\" ist keine gültige Zahl"},
      {"jenseits double", "7 0 100 1E400 0.05\n", "", "\"1E400\""},
      {"Nummer außerhalb 32 Bit", "2147483648 0 100 10 0.05\n", "", "\"2147483648\""},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    host.meldungen.clear();
    const std::string aus = Pfad("K.Kor");
    SchreibeBytes(aus, "alt\r\n");
    EXPECT_EQ(programm.Konvert(Datei("K.beb", f.inhalt), aus), Status::Zahlfehler);
    EXPECT_EQ(LiesBytes(aus), f.ausgabe);
    ASSERT_EQ(host.meldungen.size(), 1u);
    EXPECT_NE(host.meldungen[0].find(f.meldungsteil), std::string::npos) << host.meldungen[0];
  }
  // A missing input leaves the output alone.
  host.meldungen.clear();
  SchreibeBytes(Pfad("K.Kor"), "alt\r\n");
  EXPECT_EQ(programm.Konvert(Pfad("fehlt.beb"), Pfad("K.Kor")), Status::Dateifehler);
  EXPECT_EQ(LiesBytes(Pfad("K.Kor")), "alt\r\n");
  EXPECT_EQ(host.meldungen.size(), 1u);
}

#ifndef _WIN32
// HOME and the working directory as they were before the test.
class Umgebungsschutz {
 public:
  Umgebungsschutz() : ort_(fs::current_path()) {
    if (const char* h = std::getenv("HOME")) heim_ = h;
  }
  ~Umgebungsschutz() {
    if (heim_)
      ::setenv("HOME", heim_->c_str(), 1);
    else
      ::unsetenv("HOME");
    fs::current_path(ort_);
  }
  Umgebungsschutz(const Umgebungsschutz&) = delete;
  Umgebungsschutz& operator=(const Umgebungsschutz&) = delete;

 private:
  fs::path ort_;
  std::optional<std::string> heim_;
};

// "Konvert" without names reads and writes Tessavo/ in the home folder:
// HOME's, or where it is unset or empty the one the user database names,
// never a Tessavo/ below the working directory.
TEST_F(TessavoTest, KonvertInDenStandardordnern) {
  const Umgebungsschutz schutz;
  const fs::path heim = ordner_ / "heim";
  const fs::path arbeit = ordner_ / "arbeit";
  for (const fs::path& o : {heim, arbeit}) {
    fs::create_directories(o / "Tessavo");
    SchreibeBytes(o / "Tessavo" / "Konvert.beb", "7 0.0000 100.0000 10.000 0.050\r\n");
  }
  fs::current_path(arbeit);
  ::setenv("HOME", heim.c_str(), 1);
  ASSERT_EQ(programm.Konvert(), Status::Ok);
  EXPECT_EQ(LiesBytes(heim / "Tessavo" / "Konvert.Kor"),
            "    7      110.000      100.000      100.000      0.050\r\n");

  const struct passwd* eintrag = ::getpwuid(::getuid());
  ASSERT_NE(eintrag, nullptr);
  const std::string benutzerordner = std::string(eintrag->pw_dir) + "/Tessavo/";
  for (const std::optional<std::string>& home :
       {std::optional<std::string>{}, std::optional<std::string>{""}}) {
    SCOPED_TRACE(home ? "HOME leer" : "HOME fehlt");
    if (home)
      ::setenv("HOME", home->c_str(), 1);
    else
      ::unsetenv("HOME");
    const tessavo::Konvertpfade p = tessavo::StandardKonvertpfade();
    EXPECT_EQ(p.eingabe, benutzerordner + "Konvert.beb");
    EXPECT_EQ(p.ausgabe, benutzerordner + "Konvert.Kor");
  }
  EXPECT_FALSE(fs::exists(arbeit / "Tessavo" / "Konvert.Kor"));
}
#else
// "Konvert" without names: Tessavo\ in USERPROFILE, or in the profile
// folder the system names; a drive or a server share, never a folder
// relative to where the program was started.
TEST_F(TessavoTest, KonvertInDenStandardordnern) {
  const std::wstring vorher = _wgetenv(L"USERPROFILE") != nullptr ? _wgetenv(L"USERPROFILE") : L"";
  struct Fall {
    const wchar_t* profil;
    std::string ordner;  // "" for none
  };
  const Fall faelle[] = {
      {L"C:\\Users\\J\u00f6rg", "C:\\Users\\J\xC3\xB6rg\\Tessavo\\"},
      {L"C:\\Users\\Jan\\", "C:\\Users\\Jan\\Tessavo\\"},
      {L"D:/heim", "D:/heim\\Tessavo\\"},
      {L"\\\\server\\heime\\jan", "\\\\server\\heime\\jan\\Tessavo\\"},
      {L"heim", ""},
      {L"C:heim", ""},
      {L"\\heim", ""},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.ordner);
    ASSERT_EQ(_wputenv_s(L"USERPROFILE", f.profil), 0);
    const tessavo::Konvertpfade p = tessavo::StandardKonvertpfade();
    EXPECT_EQ(p.eingabe, f.ordner.empty() ? "" : f.ordner + "Konvert.beb");
    EXPECT_EQ(p.ausgabe, f.ordner.empty() ? "" : f.ordner + "Konvert.Kor");
  }
  // Without USERPROFILE the profile folder the system names.
  ASSERT_EQ(_wputenv_s(L"USERPROFILE", L""), 0);
  const tessavo::Konvertpfade p = tessavo::StandardKonvertpfade();
  EXPECT_TRUE(p.eingabe.ends_with("\\Tessavo\\Konvert.beb")) << p.eingabe;
  _wputenv_s(L"USERPROFILE", vorher.c_str());
}
#endif

TEST_F(TessavoTest, PolarauswertungGolden) {
  const fs::path daten = TESSAVO_DATEN;
  fs::copy_file(daten / "polar.dat", ordner_ / "polar.dat");
  host.MemoZeile("alt");
  ASSERT_EQ(programm.Polarauswertung(Pfad("polar.dat")), Status::Ok);
  // K2 has no radius: no sphere, no box, one line in the report.
  EXPECT_EQ(host.meldungen, std::vector<std::string>{});
  EXPECT_EQ(LiesBytes(ordner_ / "polar.TXT"), LiesBytes(daten / "erwartet_lauf1.TXT"));
  EXPECT_EQ(LiesBytes(ordner_ / "polar.LST"), LiesBytes(daten / "erwartet_lauf1.LST"));
  EXPECT_EQ(LiesBytes(ordner_ / "polar.dat"), LiesBytes(daten / "polar.dat"));
  EXPECT_FALSE(fs::exists(ordner_ / "polar.TXT.bak"));  // there was no old file
  // The last run's points stay in the list, named after the run.
  EXPECT_EQ(programm.Punkte.size(), 5u);
  EXPECT_EQ(programm.Punkte[0].PktNr, "K3");

  // On its own output: the starred runs are comments and stay as they are;
  // K2 is no sphere again. The TXT would not change: it is not rewritten,
  // and no backup turns into a copy of it.
  host.meldungen.clear();
  ASSERT_EQ(programm.Polarauswertung(Pfad("polar.TXT")), Status::Ok);
  EXPECT_EQ(host.meldungen, std::vector<std::string>{});
  EXPECT_EQ(LiesBytes(ordner_ / "polar.TXT"), LiesBytes(daten / "erwartet_lauf1.TXT"));
  EXPECT_EQ(LiesBytes(ordner_ / "polar.LST"), LiesBytes(daten / "erwartet_lauf2.LST"));
  EXPECT_FALSE(fs::exists(ordner_ / "polar.TXT.bak"));
  EXPECT_FALSE(fs::exists(ordner_ / "polar.LST.bak"));
}

TEST_F(TessavoTest, PolarauswertungKleineDateien) {
  // Four fields of a line without them: one message for the line.
  std::string kLeer4;
  for (int i = 0; i < 4; ++i)
    kLeer4 += std::string(i ? " " : "") + "Fehler:  ist kein gültiger Real Wert.";
  struct Fall {
    const char* name;
    const char* inhalt;
    const char* txt;
    std::vector<std::string> meldungen;
  };
  const Fall faelle[] = {
      {"leer", "", "", {}},
      {"eine Zeile", "A 1 2 3 4\n", "A 1 2 3 4\r\n", {}},
      {"zwei gleiche Zeilen", "A 1 2 3 4\nA 1 2 3 4\n", "A 1 2 3 4\r\nA 1 2 3 4\r\n", {}},
      // Three lines without a blank share the empty key: a run whose fields
      // are not numbers; the computation then fails and the lines stay.
      {"leerer Schluessel",
       "x\ny\nz\n",
       "x\r\ny\r\nz\r\n",
       {kLeer4 + " (k.dat, Zeile 1: x)", kLeer4 + " (k.dat, Zeile 2: y)",
        kLeer4 + " (k.dat, Zeile 3: z)", "Kugelmittelnpunkt Fehler (x, Zeilen 1–3)"}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    host.meldungen.clear();
    fs::remove(ordner_ / "k.TXT");
    fs::remove(ordner_ / "k.LST");
    ASSERT_EQ(programm.Polarauswertung(Datei("k.dat", f.inhalt)), Status::Ok);
    EXPECT_EQ(LiesBytes(ordner_ / "k.TXT"), f.txt);
    EXPECT_TRUE(fs::exists(ordner_ / "k.LST"));
    EXPECT_EQ(host.meldungen, f.meldungen);
  }
}

// A run of three at the start or at the very end is centred.
// What the window's host adds: answers to the messages, a cancel request
// after some questions, and the progress it is told.
class LaufHost : public SpeicherHost {
 public:
  tessavo::Antwort Laufmeldung(const std::string& text) override {
    laufmeldungen.push_back(text);
    return antwort;
  }
  bool AbbruchVerlangt() override { return ++gefragt > abbruchNach; }
  void MeldeFortschritt(std::size_t zeile, std::size_t zeilen) override {
    fortschritt.emplace_back(zeile, zeilen);
  }
  void SetzeStatustext(const std::string& text) override { status = text; }

  tessavo::Antwort antwort = tessavo::Antwort::kOk;
  int abbruchNach = 1 << 30;
  int gefragt = 0;
  std::vector<std::string> laufmeldungen;
  std::vector<std::pair<std::size_t, std::size_t>> fortschritt;
  std::string status;
};

// Three lines without a blank give four messages, one per line and the
// failed computation; "Keine weiteren Meldungen"
// sends all but the first to the memo and counts them in the status text,
// "Lauf abbrechen" leaves the old outputs as they were.
TEST_F(TessavoTest, PolarauswertungMeldungen) {
  struct Fall {
    const char* name;
    tessavo::Antwort antwort;
    std::size_t boxen;
    Status status;
    const char* statustext;
    const char* inhalt = "x\ny\nz\n";
    std::size_t imProtokoll = 0;  // messages that went only to the protocol
  };
  const Fall faelle[] = {
      {"OK", tessavo::Antwort::kOk, 4, Status::Ok, "0 Punkte zenrtiert"},
      {"keine weiteren", tessavo::Antwort::kKeineWeiteren, 1, Status::Ok,
       "0 Punkte zenrtiert, 3 weitere Meldungen nur im Protokoll", "x\ny\nz\n", 3},
      // One bad field, then the centre of the two readable points fails.
      {"eine weitere", tessavo::Antwort::kKeineWeiteren, 1, Status::Ok,
       "0 Punkte zenrtiert, 1 weitere Meldung nur im Protokoll",
       "x 1 2 3 4\nx 1 2 3 4\nx 1 2 3 q\n", 1},
      {"abbrechen", tessavo::Antwort::kLaufAbbrechen, 1, Status::Abgebrochen, ""},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    LaufHost lauf;
    lauf.antwort = f.antwort;
    Programm p(lauf);
    SchreibeBytes(ordner_ / "m.TXT", "alt\r\n");
    SchreibeBytes(ordner_ / "m.LST", "alt\r\n");
    EXPECT_EQ(p.Polarauswertung(Datei("m.dat", f.inhalt)), f.status);
    EXPECT_EQ(lauf.laufmeldungen.size(), f.boxen);
    EXPECT_TRUE(lauf.meldungen.empty());
    EXPECT_EQ(lauf.status, f.statustext);
    const std::string lst = LiesBytes(ordner_ / "m.LST");
    if (f.status == Status::Abgebrochen) {
      EXPECT_EQ(LiesBytes(ordner_ / "m.TXT"), "alt\r\n");
      EXPECT_EQ(lst, "alt\r\n");
    } else {
      std::string txt;
      for (const char c : std::string_view(f.inhalt)) txt += c == '\n' ? "\r\n" : std::string(1, c);
      EXPECT_EQ(LiesBytes(ordner_ / "m.TXT"), txt);
      const std::size_t imProtokoll = f.imProtokoll;
      std::size_t gefunden = 0;
      for (std::size_t p0 = lst.find("(m.dat, Zeile "); p0 != std::string::npos;
           p0 = lst.find("(m.dat, Zeile ", p0 + 1))
        ++gefunden;
      EXPECT_EQ(gefunden, imProtokoll == 0 ? 0 : imProtokoll - 1);
      EXPECT_EQ(lst.find("Kugelmittelnpunkt Fehler") != std::string::npos, imProtokoll > 0);
    }
  }
}

// A long file reports its progress and asks for a cancel between lines; a
// cancel writes nothing, also when it comes at the very end.
TEST_F(TessavoTest, PolarauswertungFortschrittUndAbbruch) {
  std::string inhalt;
  for (int i = 0; i < 5000; ++i) inhalt += "P" + std::to_string(i) + " 10 10 100 0.05\n";
  const std::string pfad = Datei("lang.dat", inhalt);
  int fragen = 0;  // of a whole run
  {
    LaufHost lauf;
    Programm p(lauf);
    ASSERT_EQ(p.Polarauswertung(pfad), Status::Ok);
    ASSERT_GE(lauf.fortschritt.size(), 3u);
    for (std::size_t k = 1; k < lauf.fortschritt.size(); ++k) {
      EXPECT_LT(lauf.fortschritt[k - 1].first, lauf.fortschritt[k].first);
      EXPECT_EQ(lauf.fortschritt[k].second, 5000u);
    }
    EXPECT_EQ(lauf.fortschritt.back().first, 5000u);
    ASSERT_TRUE(fs::exists(ordner_ / "lang.TXT"));
    fragen = lauf.gefragt;
    ASSERT_GE(fragen, 2);
    fs::remove(ordner_ / "lang.TXT");
    fs::remove(ordner_ / "lang.LST");
  }
  for (const int nach : {1, fragen}) {
    SCOPED_TRACE(nach);
    LaufHost lauf;
    lauf.abbruchNach = nach - 1;
    Programm p(lauf);
    EXPECT_EQ(p.Polarauswertung(pfad), Status::Abgebrochen);
    EXPECT_FALSE(fs::exists(ordner_ / "lang.TXT"));
    EXPECT_FALSE(fs::exists(ordner_ / "lang.LST"));
  }
}

// The old TXT file is kept as .bak unless switched off; a cancelled command
// keeps no backup and leaves the old file.
TEST_F(TessavoTest, PolarauswertungSichertDieAlteTxtDatei) {
  const std::string kugel = "K 0 1 100 0.5\nK 100 1 100 0.5\nK 200 1 100 0.5\nK 300 1 100 0.5\n";
  const std::string zeile = "Sicherung der alten Datei: k.TXT.bak";
  struct Fall {
    const char* name;
    bool alteDatei;
    bool sicherung;
    int abbruchNach;  // cancel requests answered No before a Yes
    Status status;
    bool gesichert;
  };
  const Fall faelle[] = {
      {"mit alter Datei", true, true, 1 << 30, Status::Ok, true},
      {"abgeschaltet", true, false, 1 << 30, Status::Ok, false},
      {"ohne alte Datei", false, true, 1 << 30, Status::Ok, false},
      {"abgebrochen", true, true, 0, Status::Abgebrochen, false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    for (const char* n : {"k.TXT", "k.TXT.bak", "k.LST"}) fs::remove(ordner_ / n);
    if (f.alteDatei) Datei("k.TXT", "alt\r\n");
    LaufHost lauf;
    lauf.abbruchNach = f.abbruchNach;
    Programm p(lauf);
    p.vorgaben.sicherung = f.sicherung;
    ASSERT_EQ(p.Polarauswertung(Datei("k.dat", kugel)), f.status);
    EXPECT_EQ(fs::exists(ordner_ / "k.TXT.bak"), f.gesichert);
    if (f.gesichert) {
      EXPECT_EQ(LiesBytes(ordner_ / "k.TXT.bak"), "alt\r\n");
      EXPECT_TRUE(LiesBytes(ordner_ / "k.LST").ends_with(zeile + "\r\n"));
      EXPECT_EQ(lauf.MemoZeilen().back(), zeile);
    } else if (f.status == Status::Ok) {
      EXPECT_EQ(LiesBytes(ordner_ / "k.LST").find("Sicherung"), std::string::npos);
    } else {
      EXPECT_EQ(LiesBytes(ordner_ / "k.TXT"), "alt\r\n");
    }
  }
}

// "Konvert" keeps its old output as .bak and names it in the memo and the
// status bar.
TEST_F(TessavoTest, KonvertSichertDieAlteAusgabe) {
  const std::string ein = Datei("K.beb", "7 0.0000 100.0000 10.000 0.050\r\n");
  for (const bool sicherung : {true, false}) {
    SCOPED_TRACE(sicherung);
    fs::remove(ordner_ / "K.Kor.bak");
    Datei("K.Kor", "alt\r\n");
    LaufHost lauf;
    Programm p(lauf);
    p.vorgaben.sicherung = sicherung;
    ASSERT_EQ(p.Konvert(ein, Pfad("K.Kor")), Status::Ok);
    EXPECT_EQ(LiesBytes(ordner_ / "K.Kor"),
              "    7      110.000      100.000      100.000      0.050\r\n");
    EXPECT_EQ(fs::exists(ordner_ / "K.Kor.bak"), sicherung);
    if (sicherung) {
      EXPECT_EQ(LiesBytes(ordner_ / "K.Kor.bak"), "alt\r\n");
      EXPECT_EQ(lauf.MemoZeilen(),
                std::vector<std::string>{"Sicherung der alten Datei: K.Kor.bak"});
      EXPECT_EQ(lauf.status, "Sicherung der alten Datei: K.Kor.bak");
    } else {
      EXPECT_TRUE(lauf.MemoZeilen().empty());
    }
  }
}

TEST_F(TessavoTest, PolarauswertungSuchbereich) {
  const std::string kugel =
      "K1   29.4269  11.2798   93.0138 0.050\n"
      "K1   29.7224  11.2658   93.0390 0.050\n"
      "K1   29.5917  11.2228   92.9491 0.050\n";
  // A run on the file's last three lines is centred like any other.
  ASSERT_EQ(programm.Polarauswertung(Datei("s.dat", "X 1 2 3 4\n" + kugel)), Status::Ok);
  EXPECT_TRUE(host.meldungen.empty());
  ASSERT_FALSE(host.MemoZeilen().empty());
  EXPECT_EQ(host.MemoZeilen().front(), "Orbalin Punkt K1");
  EXPECT_EQ(LiesBytes(ordner_ / "s.TXT").rfind("X 1 2 3 4\r\nK1     29.", 0), 0u);

  ASSERT_EQ(programm.Polarauswertung(Datei("s.dat", kugel)), Status::Ok);
  EXPECT_TRUE(host.meldungen.empty());
  ASSERT_FALSE(host.MemoZeilen().empty());
  EXPECT_EQ(host.MemoZeilen().front(), "Orbalin Punkt K1");
  EXPECT_EQ(LiesBytes(ordner_ / "s.TXT").rfind("K1     29.", 0), 0u);
}

// The scan goes on at a run's last line, now starred; the starred lines
// that follow (an earlier run's) are comments and start no second run.
TEST_F(TessavoTest, PolarauswertungWeiterAmLetztenLaufpunkt) {
  const std::string a = "K1   29.4269  11.2798   93.0138 0.050";
  const std::string b = "K1   29.7224  11.2658   93.0390 0.050";
  const std::string c = "K1   29.5917  11.2228   92.9491 0.050";
  const std::string inhalt =
      a + "\n" + b + "\n" + c + "\n*" + a + "\n*" + b + "\n*" + c + "\nX 1 2\n";
  ASSERT_EQ(programm.Polarauswertung(Datei("w.dat", inhalt)), Status::Ok);
  EXPECT_TRUE(host.meldungen.empty());
  const std::string txt = LiesBytes(ordner_ / "w.TXT");
  std::vector<std::string> zeilen;
  for (std::size_t p = 0, q; (q = txt.find("\r\n", p)) != std::string::npos; p = q + 2)
    zeilen.push_back(txt.substr(p, q - p));
  ASSERT_EQ(zeilen.size(), 8u);
  EXPECT_EQ(zeilen[0].rfind("K1     29.51", 0), 0u) << zeilen[0];
  EXPECT_EQ(zeilen[1], "*" + a);
  EXPECT_EQ(zeilen[2], "*" + b);
  EXPECT_EQ(zeilen[3], "*" + c);
  EXPECT_EQ(zeilen[4], "*" + a);
  EXPECT_EQ(zeilen[5], "*" + b);
  EXPECT_EQ(zeilen[6], "*" + c);
  EXPECT_EQ(zeilen[7], "X 1 2");
}

// The TXT keeps the input's encoding, the LST is Windows-1252.
TEST_F(TessavoTest, PolarauswertungKodierung) {
  const fs::path daten = TESSAVO_DATEN;
  std::string inhalt = LiesBytes(daten / "polar.dat");
  const std::string alt = "Kugel A";
  inhalt.replace(inhalt.find(alt), alt.size(),
                 "Kugel S\xC3\xBC"
                 "d");
  ASSERT_EQ(programm.Polarauswertung(Datei("u.dat", "\xEF\xBB\xBF" + inhalt)), Status::Ok);
  const std::string txt = LiesBytes(ordner_ / "u.TXT");
  EXPECT_EQ(txt.rfind("\xEF\xBB\xBF* Kugelmessung", 0), 0u);
  EXPECT_NE(txt.find("     0.00 Kugel S\xC3\xBC"
                     "d\r\n"),
            std::string::npos);
  const std::string lst = LiesBytes(ordner_ / "u.LST");
  EXPECT_NE(lst.find("     0.00 Kugel S\xFC"
                     "d\r\n"),
            std::string::npos);
  EXPECT_NE(lst.find("L\xF6sung"), std::string::npos);
}

TEST_F(TessavoTest, PolarauswertungSchreibfehler) {
  fs::create_directories(ordner_ / "w.LST");  // a folder where the LST should go
  host.MemoZeile("alt");
  EXPECT_EQ(programm.Polarauswertung(Datei("w.dat", "A 1 2 3 4\n")), Status::Dateifehler);
  // TXT and LST are replaced as one set: where one cannot be, neither is.
  EXPECT_FALSE(fs::exists(ordner_ / "w.TXT"));
  ASSERT_EQ(host.meldungen.size(), 1u);
  EXPECT_NE(host.meldungen[0].find("w.LST"), std::string::npos) << host.meldungen[0];

  host.meldungen.clear();
  EXPECT_EQ(programm.Polarauswertung(Pfad("fehlt.dat")), Status::Dateifehler);
  EXPECT_TRUE(host.MemoZeilen().empty());
  EXPECT_FALSE(fs::exists(ordner_ / "fehlt.TXT"));
  EXPECT_EQ(host.meldungen.size(), 1u);
}

TEST_F(TessavoTest, MittelpunktzeileLang) {
  // Name and remark of 200 characters each: the inserted line stops at 255.
  const std::string name(200, 'N');
  std::string zeilen;
  for (int k = 0; k < 4; ++k)
    zeilen += name + " " + std::to_string(k * 100) + " 10 50 7.0711 " + std::string(40, 'R') + "\n";
  ASSERT_EQ(programm.Polarauswertung(Datei("lang.dat", zeilen)), Status::Ok);
  const std::string txt = LiesBytes(ordner_ / "lang.TXT");
  const std::string erste = txt.substr(0, txt.find("\r\n"));
  EXPECT_EQ(erste.size(), 255u);
  EXPECT_EQ(erste.rfind(name + "  ", 0), 0u);
}

// A line of layouts 0 to 7 at full precision, radius 2 m.
std::string Zeile(int nr, double a, double b, double c) {
  char puffer[128];
  std::snprintf(puffer, sizeof puffer, "%d %.9f %.9f %.9f 2.000\n", nr, a, b, c);
  return puffer;
}

// Six points of a 2 m sphere about (1000, 2000, 100), the fourth 25 mm off.
const double kSechsPunkte[6][3] = {
    {1000.4095, 2000.0722, 101.9563}, {1000.1468, 2000.8326, 101.8130},
    {999.4649, 2000.3090, 101.9018},  {999.1230, 1999.4937, 101.7539},
    {1000.1771, 1999.5134, 101.9326}, {1000.7041, 1999.7437, 101.8547},
};

// The picture gets rectangular coordinates whatever the layout: the same
// sphere given as X Y Z and as direction, distance and height difference.
TEST_F(TessavoTest, BildDerKugelInJedemFormat) {
  std::string rechtwinklig, polar;
  for (int i = 0; i < 6; ++i) {
    const double* p = kSechsPunkte[i];
    const double ri = std::atan2(p[1], p[0]) * 200 / std::numbers::pi;
    rechtwinklig += Zeile(101 + i, p[0], p[1], p[2]);
    polar += Zeile(101 + i, ri, std::hypot(p[0], p[1]), p[2]);
  }
  std::vector<tessavo::Bilddaten> bilder;
  for (const auto& [format, inhalt] : {std::pair{0, rechtwinklig}, std::pair{5, polar}}) {
    SCOPED_TRACE(format);
    ASSERT_EQ(programm.RechneDatei(Datei("sechs.dat", inhalt), format), Status::Ok);
    const tessavo::Bilddaten& b = host.bild;
    ASSERT_TRUE(b.zentriert);
    EXPECT_DOUBLE_EQ(b.R, 2);
    EXPECT_NEAR(b.mitte.X, 1000, 0.05);
    EXPECT_NEAR(b.mitte.Y, 2000, 0.05);
    EXPECT_NEAR(b.mitte.Z, 100, 0.05);
    ASSERT_EQ(b.punkte.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
      EXPECT_EQ(b.punkte[i].PktNr, std::to_string(101 + i));
      EXPECT_NEAR(b.punkte[i].X, kSechsPunkte[i][0], 1e-5);
      EXPECT_NEAR(b.punkte[i].Y, kSechsPunkte[i][1], 1e-5);
      EXPECT_NEAR(b.punkte[i].Z, kSechsPunkte[i][2], 1e-5);
      // The grid's residual column, rounded to 0.1 mm.
      EXPECT_NEAR(b.punkte[i].v, std::stod(host.Zelle(4, static_cast<int>(i) + 2)), 0.00005);
    }
    ASSERT_TRUE(b.verdaechtig);
    EXPECT_EQ(b.punkte[*b.verdaechtig].PktNr, "104");
    bilder.push_back(b);
  }
  EXPECT_NEAR(bilder[0].mitte.X, bilder[1].mitte.X, 1e-5);
  EXPECT_NEAR(bilder[0].mitte.Y, bilder[1].mitte.Y, 1e-5);
  EXPECT_NEAR(bilder[0].mitte.Z, bilder[1].mitte.Z, 1e-5);
}

// Whenever the report shows no single sphere, neither does the picture; it
// says why.
TEST_F(TessavoTest, BildFolgtDemBericht) {
  programm.Startbeispiel();
  ASSERT_TRUE(host.bild.zentriert);
  ASSERT_EQ(host.bild.punkte.size(), 4u);
  EXPECT_EQ(host.bild.punkte[0].PktNr, "P1");
  EXPECT_FALSE(host.bild.verdaechtig);

  host.SetzeZeilenzahl(4);
  ASSERT_EQ(programm.Rechne(host.Eingabe()), Status::Ok);
  EXPECT_FALSE(host.bild.zentriert);
  EXPECT_TRUE(host.bild.punkte.empty());
  EXPECT_EQ(host.bild.hinweis, "Kein Kugelmittelpunkt: Zu wenige Punkte (2), mindestens 3 nötig");

  programm.Startbeispiel();
  ASSERT_TRUE(host.bild.zentriert);
  ASSERT_EQ(programm.Polarauswertung(Datei("p.dat", "K1 29.4269 11.2798 93.0138 0.050\n")),
            Status::Ok);
  EXPECT_FALSE(host.bild.zentriert);
  EXPECT_NE(host.bild.hinweis.find("Polarauswertung"), std::string::npos);

  // A file that does not parse leaves no picture of an earlier sphere.
  ASSERT_EQ(programm.Rechne(host.Eingabe()), Status::Ok);
  ASSERT_TRUE(host.bild.zentriert);
  EXPECT_EQ(programm.RechneDatei(Datei("x.dat", "1 2 x 4 5\n"), 0), Status::Zahlfehler);
  EXPECT_FALSE(host.bild.zentriert);
}

}  // namespace
