// Zeiss M5 lines with values checked by hand.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "rohdaten/rohdaten.h"

namespace {

using rohdaten::Format;
using rohdaten::Konvertiere;

struct Block {
  const char* typ = "";
  const char* wert = "";
  const char* einheit = "";
};

// The 27 characters of a point identification from "point [code]": the
// code from character 11 and the point number right-aligned in 16 to 27.
std::string Kennung(const std::string& punktUndCode) {
  const std::size_t blank = punktUndCode.find(' ');
  const std::string punkt = punktUndCode.substr(0, blank);
  const std::string code = blank == std::string::npos ? "" : punktUndCode.substr(blank + 1);
  char k[64];
  std::snprintf(k, sizeof k, "%10s%-5s%12s", "", code.c_str(), punkt.c_str());
  return k;
}

// One data line in the published column layout (121 characters with CR LF);
// `info` of a PI line is "point [code]".
std::string M5(int adr, const char* t2, const char* info, Block a = {}, Block b = {}, Block c = {},
               const char* fehler = " ") {
  const std::string i = std::string(t2).starts_with("PI") ? Kennung(info) : info;
  char zeile[256];
  std::snprintf(zeile, sizeof zeile,
                "For M5|Adr %05d|%-3s %-27s|%-2s %14s %-4s|%-2s %14s %-4s|%-2s %14s %-4s|%s", adr,
                t2, i.c_str(), a.typ, a.wert, a.einheit, b.typ, b.wert, b.einheit, c.typ, c.wert,
                c.einheit, fehler);
  return zeile;
}

struct Fall {
  const char* name;
  std::string zeile;
  const char* erwartet;
};

// The lines are laid out by M5() in the columns of Zeiss's M5 description;
// the observation lines are computed by hand from them: 12.5° = 13.88889
// gon, 123°45'12" = 137.5037 gon (as many decimals as the value has),
// 1600 and 3200 mil = 100 and 200 gon, 10 ft = 3.0480 m, the horizontal
// distance E 3.198 m at 85.1021 gon gives S = E / sin z = 3.2876 m.
const Fall kFaelle[] = {
    {"gon_meter",
     M5(1, "PI1", "1001 KUG", {"D", "12.345", "m"}, {"Hz", "123.4567", "gon"},
        {"V1", "98.7654", "gon"}),
     "1001 123.4567 12.3450 98.7654 0.0000 KUG"},
    {"grad_dezimal",
     M5(2, "PI1", "1001", {"D", "12.345", "m"}, {"Hz", "12.50000", "deg"},
        {"V1", "90.00000", "deg"}),
     "1001 13.88889 12.3450 100.00000 0.0000"},
    {"grad_minuten_sekunden",
     M5(3, "PI1", "1001", {"D", "12.345", "m"}, {"Hz", "123.4512", "dms"},
        {"V1", "90.0000", "dms"}),
     "1001 137.5037 12.3450 100.0000 0.0000"},
    {"mil",
     M5(4, "PI1", "1001", {"D", "12.345", "m"}, {"Hz", "1600.0000", "mil"},
        {"V1", "3200.0000", "mil"}),
     "1001 100.00000 12.3450 200.00000 0.0000"},
    {"fuss",
     M5(5, "PI1", "1001", {"D", "10.000", "ft"}, {"Hz", "100.0000", "gon"},
        {"V1", "100.0000", "gon"}),
     "1001 100.0000 3.0480 100.0000 0.0000"},
    {"horizontalstrecke",
     M5(6, "PI1", "1001", {"E", "3.198", "m"}, {"Hz", "100.0000", "gon"}, {"V1", "85.1021", "gon"}),
     "1001 100.0000 3.2876 85.1021 0.0000"},
    {"lage_zwei_bleibt",
     M5(7, "PI1", "1001", {"D", "12.345", "m"}, {"Hz", "323.4567", "gon"},
        {"V1", "301.2346", "gon"}),
     "1001 323.4567 12.3450 301.2346 0.0000"},
};

// Lines as an instrument writes them: the code block before the point number.
// Line 9 of orbalin/tests/rohdaten/180416-1.m5 (a Trimble instrument's
// file), its angles in gon instead of DMS so that they pass unchanged; the
// first carries the code "A" in the column where line 2 of that file has it.
const Fall kKennungen[] = {
    {"code_vor_punktnummer",
     "For M5|Adr 00009|PI1           A               2|SD          6.552 m   |Hz       "
     "110.0849 gon |V1        91.1619 gon | ",
     "2 110.0849 6.5520 91.1619 0.0000 A"},
    {"punktnummer_ohne_code",
     "For M5|Adr 00009|PI1                          12|SD          6.552 m   |Hz       "
     "110.0849 gon |V1        91.1619 gon | ",
     "12 110.0849 6.5520 91.1619 0.0000"},
};

class M5Werte : public testing::TestWithParam<Fall> {};

TEST_P(M5Werte, GebenDieBeobachtungszeile) {
  const auto k = Konvertiere("t.m5", GetParam().zeile + "\r\n");
  EXPECT_EQ(k.format, Format::M5);
  ASSERT_EQ(k.zeilen.size(), 1u);
  EXPECT_EQ(k.zeilen[0], GetParam().erwartet);
  EXPECT_TRUE(k.meldungen.empty()) << k.meldungen[0].text;
}

INSTANTIATE_TEST_SUITE_P(Einheiten, M5Werte, testing::ValuesIn(kFaelle),
                         [](const auto& p) { return std::string(p.param.name); });
INSTANTIATE_TEST_SUITE_P(Punktkennung, M5Werte, testing::ValuesIn(kKennungen),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(M5, KopfVerschiebtCodeUndPunktnummer) {
  const std::string datei =
      M5(1, "TI", "", {"20", "21", ""}, {"21", "1", ""}, {"22", "6", ""}) + "\r\n" +
      "For M5|Adr 00002|PI1 KUG       P17             |SD          6.552 m   |Hz       "
      "110.0849 gon |V1        91.1619 gon | \r\n";
  const auto k = Konvertiere("t.m5", datei);
  ASSERT_EQ(k.zeilen.size(), 2u);
  EXPECT_EQ(k.zeilen[1], "P17 110.0849 6.5520 91.1619 0.0000 KUG");
}

TEST(M5, StationZielhoeheKoordinatenUndKommentare) {
  const std::string datei =
      M5(1, "TI", "START") + "\r\n" + M5(2, "PI1", "ST1", {"ih", "1.563", "m"}) + "\r\n" +
      M5(3, "TI", "", {"th", "0.125", "m"}) + "\r\n" +
      M5(4, "PI1", "K7", {"D", "3.898", "m"}, {"Hz", "137.3130", "gon"}, {"V1", "85.1021", "gon"}) +
      "\r\n" + M5(5, "PI1", "K7", {}, {"Hz", "137.3130", "gon"}, {"V1", "85.1021", "gon"}) +
      "\r\n" + M5(6, "TI", "", {"ih", "1.600", "m"}) + "\r\n" +
      M5(7, "PI1", "P100 GRZ", {"Y", "4500123.456", "m"}, {"X", "5600123.456", "m"},
         {"Z", "312.345", "m"}) +
      "\r\n" + M5(8, "TI", "", {"T_", "20", "C"}) + "\r\n" + "\r\n";
  const auto k = Konvertiere("t.m5", datei);
  // The lines' own values (gon and metres, so nothing is converted); the
  // reflector height from the th block before.
  ASSERT_EQ(k.zeilen.size(), 7u);
  EXPECT_EQ(k.zeilen[0], "-ST1 1.5630");
  EXPECT_EQ(k.zeilen[1].rfind("*3 Reflektorhöhe: For M5|Adr 00003|", 0), 0u) << k.zeilen[1];
  EXPECT_EQ(k.zeilen[2], "K7 137.3130 3.8980 85.1021 0.1250");
  EXPECT_EQ(k.zeilen[3].rfind("*5 Messung ohne Strecke: ", 0), 0u) << k.zeilen[3];
  EXPECT_EQ(k.zeilen[4].rfind("*6 Aufstellung ohne Standpunktnummer: ", 0), 0u) << k.zeilen[4];
  EXPECT_EQ(k.zeilen[5].rfind("*7 Koordinaten: ", 0), 0u) << k.zeilen[5];
  EXPECT_EQ(k.zeilen[6].rfind("*8 nicht umgesetzt: ", 0), 0u) << k.zeilen[6];
  EXPECT_EQ(k.stationen, 1u);
  EXPECT_EQ(k.beobachtungen, 1u);
  EXPECT_EQ(k.kommentarzeilen, 5u);
  EXPECT_EQ(k.uebersprungen, 2u);  // text only, and the blank line
  ASSERT_EQ(k.koordinaten.size(), 1u);
  EXPECT_EQ(k.koordinaten[0].NR, "P100");
  EXPECT_EQ(k.koordinaten[0].Code, "GRZ");
  EXPECT_DOUBLE_EQ(k.koordinaten[0].Y, 4500123.456);
  EXPECT_DOUBLE_EQ(k.koordinaten[0].X, 5600123.456);
  EXPECT_DOUBLE_EQ(k.koordinaten[0].Z, 312.345);
  EXPECT_TRUE(k.meldungen.empty());
}

struct Fehlerfall {
  const char* name;
  std::string zeile;
  const char* meldung;
};

// Lines of the table above with one fault each; the messages are the
// reader's own wording.
const Fehlerfall kFehler[] = {
    {"zahl_kaputt",
     M5(2, "PI1", "K7", {"D", "3.8x8", "m"}, {"Hz", "1.0000", "gon"}, {"V1", "1.0000", "gon"}),
     "m.m5, Zeile 2: Wert D ist nicht lesbar: D           3.8x8 m"},
    {"einheit_unbekannt",
     M5(2, "PI1", "K7", {"D", "3.898", "m"}, {"Hz", "1.0000", "grd"}, {"V1", "1.0000", "gon"}),
     "m.m5, Zeile 2: Einheit grd bei Wert Hz ist unbekannt."},
    {"fehlerkennung",
     M5(2, "PI1", "K7", {"D", "3.898", "m"}, {"Hz", "1.0000", "gon"}, {"V1", "1.0000", "gon"}, "e"),
     "m.m5, Zeile 2: Die Zeile ist als fehlerhaft gekennzeichnet."},
    {"zu_wenig_bloecke", "For M5|Adr 00002|PI1 K7", "m.m5, Zeile 2: keine M5-Zeile."},
};

class M5Fehler : public testing::TestWithParam<Fehlerfall> {};

TEST_P(M5Fehler, MeldenUndWeitermachen) {
  const std::string gut =
      M5(1, "PI1", "K1", {"D", "1.000", "m"}, {"Hz", "1.0000", "gon"}, {"V1", "1.0000", "gon"});
  const auto k = Konvertiere("m.m5", gut + "\n" + GetParam().zeile + "\n" + gut + "\n");
  ASSERT_EQ(k.meldungen.size(), 1u);
  EXPECT_EQ(k.meldungen[0].zeile, 2u);
  EXPECT_EQ(k.meldungen[0].text.rfind(GetParam().meldung, 0), 0u) << k.meldungen[0].text;
  ASSERT_EQ(k.zeilen.size(), 3u);
  EXPECT_EQ(k.zeilen[1].rfind("*2 ", 0), 0u);
  EXPECT_EQ(k.beobachtungen, 2u);
}

INSTANTIATE_TEST_SUITE_P(Zeilen, M5Fehler, testing::ValuesIn(kFehler),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
