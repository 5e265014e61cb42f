// GSI-8 and GSI-16 blocks with values checked by hand.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rohdaten/rohdaten.h"

namespace {

using rohdaten::Format;
using rohdaten::Konvertiere;

struct Fall {
  const char* name;
  const char* block;
  const char* zeile;  // the observation line expected
};

// Hz, S, z and reflector height in every unit the unit digit can name.
// The blocks are written by hand after Leica's description of GSI-8 and
// GSI-16 (word index, four information characters ending in the unit
// digit, sign, data); the lines are computed by hand from them: 45°30'15"
// = 50.56019 gon, 1600 and 3200 mil = 100 and 200 gon (6400 mil to the
// circle), 1 ft = 0.3048 m, S = HD / sin z (3.198 m at 85.10210 gon:
// 3.2876 m), S = sqrt(HD² + dH²) and z = 100 gon - arctan(dH / HD)
// (3.198 m, -1.119 m: 3.3881 m, 121.42806 gon); a point number of zeros
// keeps one.
const Fall kFaelle[] = {
    {"gon_meter", "110001+00000K07 21.102+13731300 22.102+08510210 31..00+00003898 87..10+00000125",
     "K07 137.31300 3.8980 85.10210 0.1250"},
    {"grad_dezimal", "110002+00000K07 21.103+09000000 22.103+04500000 31..00+00010000",
     "K07 100.00000 10.0000 50.00000 0.0000"},
    {"grad_minuten_sekunden", "110003+00000K07 21.104+04530150 22.104+09000000 31..00+00010000",
     "K07 50.56019 10.0000 100.00000 0.0000"},
    {"mil", "110004+00000K07 21.105+16000000 22.105+32000000 31..00+00010000",
     "K07 100.00000 10.0000 200.00000 0.0000"},
    {"fuss", "110005+00000K07 21.102+10000000 22.102+10000000 31..01+00010000",
     "K07 100.00000 3.0480 100.00000 0.0000"},
    {"fuss_zehntausendstel", "110006+00000K07 21.102+10000000 22.102+10000000 31..07+00100000",
     "K07 100.00000 3.04800 100.00000 0.0000"},
    {"meter_zehntelmillimeter", "110007+00000K07 21.102+10000000 22.102+10000000 31..06+00123456",
     "K07 100.00000 12.3456 100.00000 0.0000"},
    {"meter_hundertstelmillimeter",
     "110008+00000K07 21.102+10000000 22.102+10000000 31..08+01234567",
     "K07 100.00000 12.34567 100.00000 0.0000"},
    {"lage_zwei_bleibt", "110009+00000K07 21.102+33731300 22.102+31489790 31..00+00003898",
     "K07 337.31300 3.8980 314.89790 0.0000"},
    {"horizontalstrecke_und_zenit",
     "110010+00000K07 21.102+10000000 22.102+08510210 32..00+00003198",
     "K07 100.00000 3.2876 85.10210 0.0000"},
    {"horizontalstrecke_und_hoehe_negativ",
     "110011+00000K07 21.102+10000000 32..00+00003198 33..00-00001119",
     "K07 100.00000 3.3881 121.42806 0.0000"},
    {"bemerkung_als_code",
     "110012+00000K07 21.102+10000000 22.102+10000000 31..00+00001000 71....+000KUGEL",
     "K07 100.00000 1.0000 100.00000 0.0000 KUGEL"},
    {"gsi16",
     "*110013+000000000000K007 21.102+0000000013731300 22.102+0000000008510210 "
     "31..00+0000000000003898 87..10+0000000000000125 ",
     "K007 137.31300 3.8980 85.10210 0.1250"},
    {"punktnummer_nur_nullen", "110014+00000000 21.102+10000000 22.102+10000000 31..00+00001000",
     "0 100.00000 1.0000 100.00000 0.0000"},
};

class GsiWerte : public testing::TestWithParam<Fall> {};

TEST_P(GsiWerte, GebenDieBeobachtungszeile) {
  const auto k = Konvertiere("t.gsi", GetParam().block);
  EXPECT_EQ(k.format, Format::Gsi);
  ASSERT_EQ(k.zeilen.size(), 1u) << (k.zeilen.empty() ? "" : k.zeilen[0]);
  EXPECT_EQ(k.zeilen[0], GetParam().zeile);
  EXPECT_EQ(k.beobachtungen, 1u);
  EXPECT_TRUE(k.meldungen.empty()) << k.meldungen[0].text;
}

INSTANTIATE_TEST_SUITE_P(Einheiten, GsiWerte, testing::ValuesIn(kFaelle),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Gsi, StationenAusAufstellungUndCodeblock) {
  const std::string datei =
      "110001+0000ST01 84..10+00001000 85..10+00002000 86..10+00000300 88..10+00001563\r\n"
      "110002+00000K07 21.102+13731300 22.102+08510210 31..00+00003898 87..10+00000125\r\n"
      "410003+00000STN 42....+00000ST02 43....+001.600\r\n"
      "110004+00000K07 21.102+13731300 22.102+08510210 31..00+00003898\r\n";
  const auto k = Konvertiere("t.gsi", datei);
  // The blocks' own values: iH from word 88 or information 2 of the code
  // block, the station's coordinates from words 84 to 86.
  const std::vector<std::string> erwartet = {
      "-ST01 1.5630", "K07 137.31300 3.8980 85.10210 0.1250", "-ST02 1.6000",
      // the reflector height holds until a block sets another
      "K07 137.31300 3.8980 85.10210 0.1250"};
  EXPECT_EQ(k.zeilen, erwartet);
  EXPECT_EQ(k.stationen, 2u);
  ASSERT_EQ(k.koordinaten.size(), 1u);
  EXPECT_EQ(k.koordinaten[0].NR, "ST01");
  EXPECT_DOUBLE_EQ(k.koordinaten[0].Y, 1.0);
  EXPECT_DOUBLE_EQ(k.koordinaten[0].X, 2.0);
  EXPECT_DOUBLE_EQ(k.koordinaten[0].Z, 0.3);
  EXPECT_EQ(k.koordinatensaetze, 1u);
}

// Records that cannot become observations are kept as comment lines with
// their line number; blank lines are skipped and counted.
TEST(Gsi, KommentareFuerWasNichtUmgesetztWird) {
  const std::string datei =
      "110001+00000K07 21.102+13731300 22.102+08510210\n"
      "\n"
      "410003+0000KANTE 42....+00000001\n"
      "410004+00000STN 43....+001.600\n"
      "110005+0000P100 81..00+01000000 82..00+02000000 83..00+00300000\n"
      "120006+00640054\n"
      "110007+00000K07 22.102+08510210 31..00+00003898\n";
  const auto k = Konvertiere("t.gsi", datei);
  const std::vector<std::string> erwartet = {
      "*1 Messung ohne Strecke: 110001+00000K07 21.102+13731300 22.102+08510210",
      "*3 Codeblock: 410003+0000KANTE 42....+00000001",
      "*4 Aufstellung ohne Standpunktnummer: 410004+00000STN 43....+001.600",
      "*5 Koordinaten: 110005+0000P100 81..00+01000000 82..00+02000000 83..00+00300000",
      "*6 nicht umgesetzt: 120006+00640054",
      "*7 Messung ohne Horizontalrichtung: 110007+00000K07 22.102+08510210 31..00+00003898"};
  EXPECT_EQ(k.zeilen, erwartet);
  EXPECT_EQ(k.kommentarzeilen, 6u);
  EXPECT_EQ(k.uebersprungen, 1u);
  EXPECT_EQ(k.beobachtungen, 0u);
  ASSERT_EQ(k.koordinaten.size(), 1u);
  EXPECT_EQ(k.koordinaten[0].NR, "P100");
  EXPECT_DOUBLE_EQ(k.koordinaten[0].Y, 1000.0);
  EXPECT_DOUBLE_EQ(k.koordinaten[0].Z, 300.0);
}

TEST(Gsi, PpmUndPrismenkonstanteAlsHinweisWoSieSichAendern) {
  const std::string datei =
      "110001+00000K07 21.102+13731300 22.102+08510210 31..00+00003898 51....+0015+000\n"
      "110002+00000K07 21.102+13731300 22.102+08510210 31..00+00003898 51....+0015+000\n";
  const auto k = Konvertiere("t.gsi", datei);
  ASSERT_EQ(k.zeilen.size(), 3u);
  EXPECT_EQ(k.zeilen[0], "*1 Zusatzinformation: ppm +15, Prismenkonstante +0 mm");
  EXPECT_EQ(k.beobachtungen, 2u);
}

struct Fehlerfall {
  const char* name;
  const char* block;
  const char* meldung;
};

// Blocks of the table above with one fault each; the messages are the
// reader's own wording.
const Fehlerfall kFehler[] = {
    {"ziffer_falsch", "110001+00000K07 21.102+1373A300 22.102+08510210 31..00+00003898",
     "messung.gsi, Zeile 2: Wort 21 hat keinen gültigen Wert in der Einheit 2: "},
    {"winkel_in_metern", "110001+00000K07 21.100+13731300 22.102+08510210 31..00+00003898",
     "messung.gsi, Zeile 2: Wort 21 hat keinen gültigen Wert in der Einheit 0: "},
    {"strecke_in_gon", "110001+00000K07 21.102+13731300 22.102+08510210 31..02+00003898",
     "messung.gsi, Zeile 2: Wort 31 hat keinen gültigen Wert in der Einheit 2: "},
    {"minuten_ueber_60", "110001+00000K07 21.104+04575000 22.102+08510210 31..00+00003898",
     "messung.gsi, Zeile 2: Wort 21 hat keinen gültigen Wert in der Einheit 4: "},
    {"kaputtes_wort", "110001+00000K07 21x102+13731300", "messung.gsi, Zeile 2: kein GSI-Wort: "},
    {"punktnummer_mit_stern", "110001+0000*K07 21.102+13731300 22.102+08510210 31..00+00003898",
     "messung.gsi, Zeile 2: Punktnummer "},
};

class GsiFehler : public testing::TestWithParam<Fehlerfall> {};

// A malformed block: one message with file and line, a comment line, and
// the blocks around it are still converted.
TEST_P(GsiFehler, MeldenUndWeitermachen) {
  const std::string datei =
      std::string("110001+00000K01 21.102+10000000 22.102+10000000 31..00+00001000\n") +
      GetParam().block + "\n110003+00000K03 21.102+10000000 22.102+10000000 31..00+00001000\n";
  const auto k = Konvertiere("messung.gsi", datei);
  ASSERT_EQ(k.meldungen.size(), 1u);
  EXPECT_EQ(k.meldungen[0].zeile, 2u);
  EXPECT_EQ(k.meldungen[0].text.rfind(GetParam().meldung, 0), 0u) << k.meldungen[0].text;
  ASSERT_EQ(k.zeilen.size(), 3u);
  EXPECT_EQ(k.zeilen[1].rfind("*2 ", 0), 0u) << k.zeilen[1];
  EXPECT_EQ(k.beobachtungen, 2u);
}

INSTANTIATE_TEST_SUITE_P(Bloecke, GsiFehler, testing::ValuesIn(kFehler),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
