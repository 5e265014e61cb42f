/*
 * Checks how observation lines are read, commented out, rebuilt and judged, by running tables of
 * input and expected output through the functions under test. The first tests take a line apart
 * into its kind, fields, point number and rest. Later ones build file names and centre lines, and
 * a round trip feeds built lines back into the parser, so both sides must keep to one format. The
 * last ones decide from all lines of a file whether it holds observations at all.
 */
#include "observations/beobachtung.h"
#include "dateien/dateifehler.h"
#include "observations/zeilenmeldung.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using observations::Zeilenart;

std::string Ungueltig(const std::string& wort) {
  return "Fehler: " + wort + " ist kein gültiger Real Wert.";
}

// Holds the complete state expected after one line, including the messages in their order. feld5
// and feld6 are compared as text, so "0.125" must stay as written.
struct ZerlegeFall {
  const char* zeile;
  Zeilenart art;
  double Hz, S, z, iH;
  const char* punktnummer;
  const char* feld5;
  const char* feld6;
  std::vector<std::string> meldungen;
};

// Every case starts from fields filled with leftovers of an earlier line and
// an instrument height of 1.7.
const std::vector<ZerlegeFall> kZerlege = {
    {"-ST1 1.500", Zeilenart::Standpunkt, 0, 0, 0, 1.5, "ST1", "", "", {}},
    {"-ST12 1,563 9 9 9", Zeilenart::Standpunkt, 0, 0, 0, 1.563, "ST12", "", "", {}},
    {"- ST1 1.500", Zeilenart::Standpunkt, 0, 0, 0, 0, "", "", "", {Ungueltig("ST1")}},
    {"-ST1", Zeilenart::Standpunkt, 0, 0, 0, 0, "ST1", "", "", {Ungueltig("")}},
    {"",
     Zeilenart::Beobachtung,
     0,
     0,
     0,
     1.7,
     "",
     "",
     "",
     {Ungueltig(""), Ungueltig(""), Ungueltig("")}},
    {"K7 123.4567 10.123 98.7654 0.125 KUG Bem 2",
     Zeilenart::Beobachtung,
     123.4567,
     10.123,
     98.7654,
     1.7,
     "K7",
     "0.125",
     "KUG",
     {}},
    {"K7 1,5 2,25 3", Zeilenart::Beobachtung, 1.5, 2.25, 3, 1.7, "K7", "", "", {}},
    {"K7 abc 2 3 0.1", Zeilenart::Beobachtung, 0, 2, 3, 1.7, "K7", "0.1", "", {Ungueltig("abc")}},
    // Face II: 200 itself stays, above it Hz turns by 200 and stays in [0, 400).
    {"P 50 10 200.0000", Zeilenart::Beobachtung, 50, 10, 200, 1.7, "P", "", "", {}},
    {"P 150 10 250", Zeilenart::Beobachtung, 350, 10, 150, 1.7, "P", "", "", {}},
    {"P 250 10 300", Zeilenart::Beobachtung, 50, 10, 100, 1.7, "P", "", "", {}},
    {"P 200 10 300", Zeilenart::Beobachtung, 0, 10, 100, 1.7, "P", "", "", {}},
    {"P 399.9999 10 200.0001",
     Zeilenart::Beobachtung,
     199.9999,
     10,
     199.9999,
     1.7,
     "P",
     "",
     "",
     {}},
    {"*K7 1 2 3", Zeilenart::Kommentar, 0, 0, 0, 1.7, "", "", "", {}},
    {"**K7 abc", Zeilenart::Kommentar, 0, 0, 0, 1.7, "", "", "", {}},
    {"*", Zeilenart::Kommentar, 0, 0, 0, 1.7, "", "", "", {}},
};

TEST(ZerlegeBeobachtung, Zeilenarten) {
  for (const ZerlegeFall& f : kZerlege) {
    SCOPED_TRACE(f.zeile);
    observations::Beobachtungsfelder felder;
    // The values 9 and "alt" match no expectation, so a field that the parser leaves untouched is
    // noticed, even on a comment line. Only iH carries over; a station line sets it, to 0 when its
    // number does not read.
    felder.Hz = felder.S = felder.z = 9;
    felder.iH = 1.7;
    felder.punktnummer = felder.feld5 = felder.feld6 = "alt";
    std::vector<std::string> gemeldet;
    text::Meldungsziel melde = [&](const std::string& m) { gemeldet.push_back(m); };

    EXPECT_EQ(observations::ZerlegeBeobachtung(f.zeile, felder, melde), f.art);
    // For z above 200 the expected z is 400 - z. "P 250 10 300" gives Hz 250 + 200 - 400 = 50 and
    // z 400 - 300 = 100. Differences such as 400 - 200.0001 carry rounding, so the comparison
    // allows a few units in the last binary place.
    EXPECT_DOUBLE_EQ(felder.Hz, f.Hz);
    EXPECT_DOUBLE_EQ(felder.S, f.S);
    EXPECT_DOUBLE_EQ(felder.z, f.z);
    EXPECT_DOUBLE_EQ(felder.iH, f.iH);
    EXPECT_EQ(felder.punktnummer, f.punktnummer);
    EXPECT_EQ(felder.feld5, f.feld5);
    EXPECT_EQ(felder.feld6, f.feld6);
    EXPECT_EQ(gemeldet, f.meldungen);
  }
}

// The key ends at the first blank and nowhere else: a tab stays inside it, a leading blank makes
// it empty, and "K7" without any blank gives no key at all.
TEST(HolePunktnummer, BisZumErstenBlank) {
  const struct {
    const char* zeile;
    const char* schluessel;
  } faelle[] = {
      {"K7 1 2 3", "K7"},   {"*K7 1 2 3", "*K7"}, {"K7", ""},           {"", ""},
      {"K7\t1 2", "K7\t1"}, {" K7 1", ""},        {"-ST1 1.5", "-ST1"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.zeile);
    EXPECT_EQ(observations::HolePunktnummer(f.zeile), f.schluessel);
  }
  const std::vector<std::string> zeilen = {"K7 1 2 3", "K8"};
  EXPECT_EQ(observations::HolePunktnummer(zeilen, 0), "K7");
  EXPECT_EQ(observations::HolePunktnummer(zeilen, 1), "");
  EXPECT_THROW(observations::HolePunktnummer(zeilen, 2), std::out_of_range);
}

// Blanks, tabs and the carriage return around the line go first, then one star is put in front. A
// line that already has a star gets a second one, so calling it twice is not the same as once.
TEST(Auskommentiert, SternVorDieGetrimmteZeile) {
  EXPECT_EQ(observations::Auskommentiert("K7 123.4567 10.123 98.7654 0.125 KUG"),
            "*K7 123.4567 10.123 98.7654 0.125 KUG");
  EXPECT_EQ(observations::Auskommentiert(" \tK7 1 2\r"), "*K7 1 2");
  EXPECT_EQ(observations::Auskommentiert("*K7 1"), "**K7 1");
}

// The rest starts at the sixth word and stays one piece: the two blanks inside "KUG  Bem 1"
// survive, only the end is trimmed. Five fields or fewer give an empty string.
TEST(Zeilenrest, AbFeldSechs) {
  EXPECT_EQ(observations::Zeilenrest("*K7 123.4567 10.123 98.7654 0.125 KUG  Bem 1 "),
            "KUG  Bem 1");
  EXPECT_EQ(observations::Zeilenrest("*K7 123.4567 10.123 98.7654 0.125"), "");
  EXPECT_EQ(observations::Zeilenrest("*K7 1 2"), "");
}

// Only a dot and three characters are replaced; any other name keeps its
// folder and its whole name.
TEST(Ausgabebasis, EndungOderPunktAngehaengt) {
  // The dot must be the fourth character from the end, counted in code points: "M.däü" loses its
  // ending although that takes five bytes, while "a.€x" has only two characters behind the dot. In
  // "x.d/e" the dot stands in the right place, but the slash behind it makes it part of the
  // folder.
  const struct {
    const char* name;
    const char* basis;
  } faelle[] = {
      {"OUT.DAT", "OUT."}, {"RESULT", "RESULT."}, {"/d/S1.dat", "/d/S1."},
      {"abc", "abc."},     {"ab", "ab."},         {"", "."},
      {"M.däü", "M."},     {"Mä.txt", "Mä."},     {"äöüß", "äöüß."},
      {"a.€x", "a.€x."},   {"Kö😀yz", "Kö😀yz."},   {"sub/A", "sub/A."},
      {"Erg.LST", "Erg."}, {".DAT", "."},         {"a.b/cd", "a.b/cd."},
      {"x.d/e", "x.d/e."}, {"A.DA", "A.DA."},     {"K.😀😀😀", "K."},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(observations::Ausgabebasis(f.name), f.basis);
  }
}

// A folder ends at '\\' too on Windows: the protocol's name never reaches
// into it, and a message names the file alone. On Linux '\\' is a
// character of the name.
TEST(Ausgabebasis, OrdnertrennerDerPlattform) {
#ifdef _WIN32
  constexpr bool kWindows = true;
#else
  constexpr bool kWindows = false;
#endif
  EXPECT_EQ(observations::Ausgabebasis("x.d\\e"), kWindows ? "x.d\\e." : "x.");
  EXPECT_EQ(observations::Ausgabebasis("C:\\Mess\\A.DAT"), "C:\\Mess\\A.");
  EXPECT_EQ(observations::Dateiname("C:\\Mess\\A.DAT"), kWindows ? "A.DAT" : "C:\\Mess\\A.DAT");
  EXPECT_EQ(observations::Dateiname("/d/Mess/A.DAT"), "A.DAT");
}

// The point number is padded to 16 columns and each value takes 11 in the file. Hz and z get four
// decimals, S three, so 10.1234 appears as 10.123. In the display form a label precedes each
// value, which then takes 10 columns.
TEST(Mittelpunktzeile, BeispielByteGenau) {
  const std::string datei =
      observations::MittelpunktzeileDatei("K7", 123.4567, 10.1234, 98.7654, "KUG 1");
  EXPECT_EQ(datei, "K7" + std::string(14, ' ') + "   123.4567     10.123    98.7654 0.00 KUG 1");
  const std::string anzeige =
      observations::MittelpunktzeileAnzeige("K7", 123.4567, 10.1234, 98.7654, "KUG 1");
  EXPECT_EQ(anzeige,
            "K7" + std::string(14, ' ') + " RI  123.4567 DI    10.123 ZD   98.7654 RF 0.00 KUG 1");
}

TEST(Mittelpunktzeile, LeererRestUndLangeNummer) {
  EXPECT_EQ(observations::MittelpunktzeileDatei("K7", 0.00004, 1.5, 100, ""),
            "K7" + std::string(14, ' ') + "     0.0000      1.500   100.0000 0.00 ");
  EXPECT_EQ(observations::MittelpunktzeileAnzeige("K7", 0.00004, 1.5, 100, ""),
            "K7" + std::string(14, ' ') + " RI    0.0000 DI     1.500 ZD  100.0000 RF 0.00 ");
  // A number of 17 characters is not cut; it pushes the columns one place to the right.
  EXPECT_EQ(observations::MittelpunktzeileDatei("Kugelpunkt-123456", 1, 2, 3, "C"),
            "Kugelpunkt-123456     1.0000      2.000     3.0000 0.00 C");
  // The padding counts characters, not bytes: "*Höhe" has five and gets 11 blanks.
  EXPECT_EQ(observations::MittelpunktzeileDatei("*Höhe", 1, 2, 3, "C"),
            "*Höhe" + std::string(11, ' ') + "     1.0000      2.000     3.0000 0.00 C");
}

TEST(Mittelpunktzeile, ParstWiederAlsBeobachtung) {
  const struct {
    const char* punktnummer;
    double Hz, S, z;
    const char* rest;
    const char* feld6;
  } faelle[] = {
      {"K7", 123.4567, 10.1234, 98.7654, "KUG 1", "KUG"},
      {"K9", 399.99994, 0.0004, 199.99994, "", ""},
      {"K1", 0, 250.5, 0, "C Bem", "C"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.punktnummer);
    const std::string zeile =
        observations::MittelpunktzeileDatei(f.punktnummer, f.Hz, f.S, f.z, f.rest);
    std::vector<std::string> gemeldet;
    observations::Beobachtungsfelder felder;
    EXPECT_EQ(
        observations::ZerlegeBeobachtung(text::Trimme(zeile), felder,
                                         [&](const std::string& m) { gemeldet.push_back(m); }),
        Zeilenart::Beobachtung);
    EXPECT_TRUE(gemeldet.empty());
    EXPECT_EQ(felder.punktnummer, f.punktnummer);
    // The tolerances are half a unit of the last written decimal, the most that rounding can add.
    EXPECT_NEAR(felder.Hz, f.Hz, 0.00005);
    EXPECT_NEAR(felder.S, f.S, 0.0005);
    EXPECT_NEAR(felder.z, f.z, 0.00005);
    // Rounding must not lift z over the limit: 199.99994 is written as 199.9999. Above 200 the
    // parser would turn Hz and z as face II.
    EXPECT_LT(felder.z, 200);
    EXPECT_EQ(felder.feld5, "0.00");
    EXPECT_EQ(felder.feld6, f.feld6);
    EXPECT_EQ(observations::Zeilenrest(zeile), f.rest);
  }
}

// A file is refused for a NUL anywhere, when most of its observation lines
// (at least ten of them) do not read, or when not one of three or more
// does; comments and blank lines do not count either way.
TEST(Beobachtungsdatei, KeineBeobachtungen) {
  const std::vector<std::string> gut(30, "K1 100.0 5.000 100.0 0.080 KUG");
  const std::vector<std::string> schlecht(11, "\x89PNG IHDR x\x01 y");
  auto gemischt = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  struct Fall {
    const char* name;
    std::vector<std::string> zeilen;
    std::optional<std::string> grund;
  };
  // 11 bad lines with one good and one station line give 11 of 13, so station lines count too. 11
  // of 22 is exactly half and passes. Two bad of three pass as well, being fewer than ten with one
  // line that reads. The length 9 keeps the NUL, which the plain literal would lose.
  const std::vector<Fall> faelle = {
      {"leer", {}, std::nullopt},
      {"Messung", gemischt({"-ST1 1.5", "* Kommentar", ""}, gut), std::nullopt},
      {"NUL am Ende", gemischt(gut, {std::string("K1 1 2 3\0", 9)}),
       "sie enthält Nullzeichen (Binärdatei)"},
      {"meist unlesbar", gemischt(schlecht, {"K1 1 2 3", "-ST1 1.5"}),
       "11 von 13 Beobachtungszeilen sind nicht lesbar"},
      {"halb unlesbar", gemischt(schlecht, std::vector<std::string>(11, "K1 1 2 3")), std::nullopt},
      {"wenige Fehler", {"P1 1x 2 3", "P2 4 5,5 y", "P3 1 2 3"}, std::nullopt},
      // A short letter: not one line reads.
      {"Brief",
       {"Sehr geehrte Damen und Herren,", "anbei die Messung vom Dienstag.", "",
        "Mit freundlichen Gruessen"},
       "3 von 3 Beobachtungszeilen sind nicht lesbar"},
      {"zwei unlesbare", {"Hallo Welt", "bis bald"}, std::nullopt},
      {"Kommentare zaehlen nicht", gemischt(schlecht, std::vector<std::string>(50, "* 1x 2y")),
       "11 von 11 Beobachtungszeilen sind nicht lesbar"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(observations::KeineBeobachtungen(f.zeilen), f.grund);
  }
}

TEST(Beobachtungsdatei, PruefungNenntDieDatei) {
  // Caught by hand because the text matters: the path as given, then the same reason
  // KeineBeobachtungen returns. FAIL() ends the test if nothing is thrown.
  try {
    observations::PruefeBeobachtungsdatei("/d/BILD.DAT", {std::string("a\0b", 3)});
    FAIL() << "nicht abgewiesen";
  } catch (const dateien::Dateifehler& e) {
    EXPECT_STREQ(e.what(),
                 "/d/BILD.DAT ist keine Beobachtungsdatei: sie enthält Nullzeichen (Binärdatei)");
  }
  EXPECT_NO_THROW(observations::PruefeBeobachtungsdatei("/d/M.DAT", {"K1 1 2 3"}));
}

}  // namespace
