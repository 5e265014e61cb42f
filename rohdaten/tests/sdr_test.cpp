// Sokkia SDR33 records (and SDR2x columns) with values checked by hand.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rohdaten/rohdaten.h"

namespace {

using rohdaten::Format;
using rohdaten::Konvertiere;

// Fields of `breite` characters, left-aligned as the recorder writes values.
std::string Satz(const std::string& art, const std::vector<std::string>& felder,
                 std::size_t breite = 16) {
  std::string s = art;
  for (const auto& f : felder) s += f + std::string(breite > f.size() ? breite - f.size() : 0, ' ');
  return s;
}

// Header: angle unit (1 degrees, 2 gon, 4 mil), distance unit (1 m, 2 ft),
// coordinate order (1 NEZ, 2 ENZ).
std::string Kopf(char winkel = '2', char strecke = '1', char ordnung = '1',
                 const std::string& version = "SDR33 V04-04.02") {
  std::string s = Satz("00NM", {version}) + "0000" + Satz("", {"15-DEC-26 16:00"});
  s += winkel;
  s += strecke;
  s += "11";
  s += ordnung;
  s += '1';
  return s;
}

TEST(Sdr, StationZielhoeheMessungenUndKoordinaten) {
  const std::string datei =
      Kopf() + "\r\n" + Satz("01KI", {":SET5F V01-00"}) + "\r\n" +
      Satz("02TP", {"ST1", "5600000.000", "4500000.000", "312.000", "1.563", "STAND"}) + "\r\n" +
      Satz("03NM", {"0.125"}) + "\r\n" +
      Satz("09F1", {"ST1", "K7", "3.898", "85.1021", "137.3130", "KUG 1"}) + "\r\n" +
      Satz("09F2", {"ST1", "K7", "3.898", "314.8979", "337.3130", ""}) + "\r\n" +
      Satz("08KI", {"P100", "5600123.456", "4500123.456", "312.345", "GRZ"}) + "\r\n" +
      Satz("09F1", {"ST1", "K8", "", "85.1021", "137.3130"}) + "\r\n" + Satz("13NM", {"Notiz"}) +
      "\r\n";
  const auto k = Konvertiere("t.sdr", datei);
  // The records' own values (gon and metres, so nothing is converted); the
  // reflector height from 03NM, coordinates in the header's order, north
  // first.
  EXPECT_EQ(k.format, Format::Sdr33);
  ASSERT_EQ(k.zeilen.size(), 7u);
  EXPECT_EQ(k.zeilen[0], "-ST1 1.5630");
  EXPECT_EQ(k.zeilen[1].rfind("*4 Reflektorhöhe: 03NM0.125", 0), 0u) << k.zeilen[1];
  EXPECT_EQ(k.zeilen[2], "K7 137.3130 3.8980 85.1021 0.1250 KUG");
  EXPECT_EQ(k.zeilen[3], "K7 337.3130 3.8980 314.8979 0.1250");
  EXPECT_EQ(k.zeilen[4].rfind("*7 Koordinaten: 08KIP100", 0), 0u) << k.zeilen[4];
  EXPECT_EQ(k.zeilen[5].rfind("*8 Messung ohne Strecke: ", 0), 0u) << k.zeilen[5];
  EXPECT_EQ(k.zeilen[6].rfind("*9 nicht umgesetzt: ", 0), 0u) << k.zeilen[6];
  EXPECT_EQ(k.uebersprungen, 2u);  // header and instrument record
  ASSERT_EQ(k.koordinaten.size(), 2u);
  EXPECT_EQ(k.koordinaten[0].NR, "ST1");
  EXPECT_DOUBLE_EQ(k.koordinaten[0].Y, 4500000.0);  // easting
  EXPECT_DOUBLE_EQ(k.koordinaten[0].X, 5600000.0);  // northing
  EXPECT_EQ(k.koordinaten[1].NR, "P100");
  EXPECT_EQ(k.koordinaten[1].Code, "GRZ");
  EXPECT_DOUBLE_EQ(k.koordinaten[1].Y, 4500123.456);
  EXPECT_DOUBLE_EQ(k.koordinaten[1].Z, 312.345);
  EXPECT_TRUE(k.meldungen.empty());
}

// Instrument record; column 51 says where vertical angles count from
// (1 zenith, 2 horizon).
std::string Instrument(char null) {
  std::string s = "01KI1:SET5F V01-00";
  s.resize(50, ' ');
  return s + null;
}

struct Fall {
  const char* name;
  std::string datei;
  const char* erwartet;  // the last output line
};

// Records laid out by Satz() and Kopf() in the columns of Sokkia's SDR33
// description (09F1: from, to, slope distance, zenith angle, horizontal
// angle); the lines are computed by hand: 10 ft = 3.0480 m, 1600 and 800
// mil = 100 and 50 gon, 14.8979 gon above the horizon = 85.1021 gon from
// the zenith, 90° and 45° = 100 and 50 gon. The decimal degrees are line
// 24 of orbalin/tests/rohdaten/20151125.sdr: 212.36416667° = 235.96018519
// gon, 122.85694444° = 136.50771604 gon, digits as the record has them.
const Fall kFaelle[] = {
    {"fuss", Kopf('2', '2') + "\n" + Satz("09F1", {"ST1", "K7", "10.000", "100.0000", "50.0000"}),
     "K7 50.0000 3.0480 100.0000 0.0000"},
    {"mil", Kopf('4') + "\n" + Satz("09F1", {"ST1", "K7", "10.000", "1600.0000", "800.0000"}),
     "K7 50.00000 10.0000 100.00000 0.0000"},
    {"zenit_vom_horizont",
     Kopf() + "\n" + Instrument('2') + "\n" +
         Satz("09F1", {"ST1", "K7", "10.000", "14.8979", "50.0000"}),
     "K7 50.0000 10.0000 85.1021 0.0000"},
    {"ost_zuerst_und_grad",
     Kopf('1', '1', '2') + "\n" + Satz("09F1", {"ST1", "K7", "10.000", "90.0000", "45.0000"}),
     "K7 50.0000 10.0000 100.0000 0.0000"},
    // Decimal degrees as a recorder writes them; 122.85694444 can be no DMS value.
    {"grad_dezimal_acht_stellen",
     Kopf('1') + "\n" +
         Satz("09F1", {"STLEV", "0004", "79.32300000", "122.85694444", "212.36416667"}),
     "0004 235.96018519 79.32300000 136.50771604 0.0000"},
    {"sdr2x_spalten",
     Kopf('2', '1', '1', "SDR20V03-05") + "\n" + Satz("09F1", {"ST1", "K7"}, 4) +
         Satz("", {"3.898", "85.1021", "137.3130"}, 10) + "KUG",
     "K7 137.3130 3.8980 85.1021 0.0000 KUG"},
};

class SdrWerte : public testing::TestWithParam<Fall> {};

TEST_P(SdrWerte, GebenDieLetzteZeile) {
  const auto k = Konvertiere("t.sdr", GetParam().datei);
  ASSERT_FALSE(k.zeilen.empty());
  EXPECT_EQ(k.zeilen.back().rfind(GetParam().erwartet, 0), 0u) << k.zeilen.back();
  EXPECT_TRUE(k.meldungen.empty()) << k.meldungen[0].text;
}

INSTANTIATE_TEST_SUITE_P(Einheiten, SdrWerte, testing::ValuesIn(kFaelle),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Sdr, FehlerhafteSaetzeWerdenGemeldetUndKommentiert) {
  const std::string datei =
      Kopf() + "\n" + Satz("09F1", {"ST1", "K7", "3.8x8", "85.1021", "137.3130"}) + "\n" +
      "xx kein Satz\n" + Satz("02TP", {"", "1.0", "2.0", "3.0", "1.500"}) + "\n" +
      Satz("09F1", {"ST1", "K7", "3.898", "85.1021", "137.3130"}) + "\n";
  const auto k = Konvertiere("s.sdr", datei);
  ASSERT_EQ(k.meldungen.size(), 2u);
  EXPECT_EQ(k.meldungen[0].text, "s.sdr, Zeile 2: Schrägstrecke ist nicht lesbar: 3.8x8");
  EXPECT_EQ(k.meldungen[1].text, "s.sdr, Zeile 3: kein SDR-Satz.");
  ASSERT_EQ(k.zeilen.size(), 4u);
  EXPECT_EQ(k.zeilen[2].rfind("*4 Aufstellung ohne Standpunktnummer: ", 0), 0u) << k.zeilen[2];
  EXPECT_EQ(k.zeilen[3], "K7 137.3130 3.8980 85.1021 0.0000");
}

}  // namespace
