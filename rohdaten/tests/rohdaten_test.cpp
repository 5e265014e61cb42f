// Recognising the format from the content, forcing one, and files that are
// no raw file at all.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "rohdaten/rohdaten.h"

namespace {

using rohdaten::ErkenneFormat;
using rohdaten::Format;
using rohdaten::Konvertiere;
using rohdaten::UnbekanntesFormat;

const std::string kGsi8 =
    "110001+00000K07 21.102+13731300 22.102+08510210 31..00+00003898 87..10+00000125 \r\n"
    "110002+00000K07 21.102+13731300 22.102+08510210 31..00+00003898 87..10+00000125 \r\n";
const std::string kGsi16 =
    "*110001+000000000000K007 21.102+0000000013731300 22.102+0000000008510210 "
    "31..00+0000000000003898 \r\n";
const std::string kM5 =
    "For M5|Adr 00001|PI1 1001                       |D          12.345 m   |Hz       "
    "123.4567 gon |V1        98.7654 gon | \r\n";
const std::string kSdr =
    "00NMSDR33 V04-04.02     000015-DEC-26 16:00 221111\r\n"
    "09F1ST1             K7              3.898           85.1021         137.3130\r\n";

struct Erkennung {
  const char* name;
  std::string inhalt;
  std::optional<Format> format;
};

// The raw lines are written by hand after each format's description (the
// same blocks and records as in the tests of each format); the observation
// and the coordinate file are this program's own formats and must stay
// unrecognised, as must text that merely begins like a raw file.
const Erkennung kErkennung[] = {
    {"gsi8", kGsi8, Format::Gsi},
    {"gsi16", kGsi16, Format::Gsi},
    {"gsi_mit_leerzeilen_davor", "\r\n\r\n" + kGsi8, Format::Gsi},
    {"m5", kM5, Format::M5},
    {"sdr33", kSdr, Format::Sdr33},
    {"beobachtungsdatei", "-ST1 1.500\r\nK7 137.3130 3.898 85.1021 0.125 KUG\r\n", std::nullopt},
    {"koordinatendatei",
     "*Punktnummer Rechts Hoch\r\n  K1  4500123.457  5600123.457  312.346 KUG 1\r\n", std::nullopt},
    {"leer", "", std::nullopt},
    {"nur_leerzeilen", "\r\n\r\n", std::nullopt},
    {"binaer",
     std::string("\x7f"
                 "ELF\0\0\x01",
                 7),
     std::nullopt},
    // SDR records without the header record are not taken for SDR33
    {"sdr_ohne_kopf",
     "09F1ST1             K7              3.898           85.1021         137.3130\r\n",
     std::nullopt},
    // one GSI-looking line among prose
    {"wenig_gsi", "110001+00000K07 21.102+13731300\nText\nmehr Text\nnoch Text\nEnde\n",
     std::nullopt},
};

class Erkenne : public testing::TestWithParam<Erkennung> {};

TEST_P(Erkenne, FormatAusDemInhalt) {
  EXPECT_EQ(ErkenneFormat(GetParam().inhalt), GetParam().format);
}

INSTANTIATE_TEST_SUITE_P(Inhalte, Erkenne, testing::ValuesIn(kErkennung),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Konvertiere, UnbekanntesFormatNenntDieDatei) {
  try {
    Konvertiere("/ablage/MESSUNG.DAT", "-ST1 1.500\r\nK7 1 2 3 0.125\r\n");
    FAIL() << "keine Ausnahme";
  } catch (const UnbekanntesFormat& e) {
    EXPECT_STREQ(e.what(), "/ablage/MESSUNG.DAT ist keine Rohdatei eines bekannten Formats.");
  }
}

TEST(Konvertiere, ErzwungenesFormatMussPassen) {
  EXPECT_EQ(Konvertiere("a.raw", kGsi8, Format::Gsi).beobachtungen, 2u);
  try {
    Konvertiere("a.raw", kGsi8, Format::M5);
    FAIL() << "keine Ausnahme";
  } catch (const UnbekanntesFormat& e) {
    EXPECT_STREQ(e.what(), "a.raw ist keine Rohdatei im Format Zeiss M5.");
  }
  // A forced format needs only some lines of its own; the rest become comments.
  const std::string gemischt = "Kopf der Datei\nText\n" + kGsi8 + "x\ny\nz\n";
  EXPECT_EQ(ErkenneFormat(gemischt), std::nullopt);
  const auto k = Konvertiere("a.raw", gemischt, Format::Gsi);
  EXPECT_EQ(k.beobachtungen, 2u);
  EXPECT_EQ(k.kommentarzeilen, 5u);
  EXPECT_EQ(k.meldungen.size(), 5u);
}

// CR LF, LF and CR give the same lines and the same line numbers.
TEST(Konvertiere, ZeilenendenSindGleichwertig) {
  const std::string roh = "110001+00000K07 21.102+13731300 22.102+08510210\r\n\r\n" + kGsi8;
  const auto crlf = Konvertiere("a.gsi", roh);
  std::string lf, cr;
  for (const char c : roh) {
    if (c != '\r') lf += c;
    if (c != '\n') cr += c;
  }
  for (const auto& anders : {lf, cr}) {
    const auto k = Konvertiere("a.gsi", anders);
    EXPECT_EQ(k.zeilen, crlf.zeilen);
    EXPECT_EQ(k.uebersprungen, crlf.uebersprungen);
  }
  ASSERT_EQ(crlf.zeilen.size(), 3u);
  EXPECT_EQ(crlf.zeilen[0].rfind("*1 Messung ohne Strecke", 0), 0u);
  EXPECT_EQ(crlf.uebersprungen, 1u);
}

// A line longer than any record of the format is no field data (a file
// without line breaks, say): the file is refused with the line and its
// length, instead of becoming one comment line as long as the file.
TEST(Konvertiere, ZeileLaengerAlsJederSatzWirdAbgelehnt) {
  std::string gsiBlock = "*110001+000000000000K007";
  while (gsiBlock.size() < 4000) gsiBlock += " 71....+0000000000000KUG";
  struct Fall {
    const char* name;
    std::string inhalt;
    bool abgelehnt;
    const char* zeile;
  };
  const Fall faelle[] = {
      {"GSI-Block knapp unter der Grenze", kGsi16 + gsiBlock + "\r\n", false, ""},
      {"GSI-Block über der Grenze", kGsi16 + gsiBlock + std::string(200, ' ') + "x\r\n", true,
       "Zeile 2: 4"},
      {"GSI ohne Zeilenende", std::string(kGsi16, 0, kGsi16.size() - 2) + std::string(100000, '0'),
       true, "Zeile 1: 100"},
      {"M5-Zeile über der Grenze",
       kM5 + kM5.substr(0, kM5.size() - 2) + std::string(600, ' ') + "|\r\n", true, "Zeile 2: "},
      {"SDR-Satz über der Grenze", kSdr + "09F1ST1  K7" + std::string(600, ' ') + "1\r\n", true,
       "Zeile 3: "},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    try {
      const auto k = Konvertiere("a.roh", f.inhalt);
      EXPECT_FALSE(f.abgelehnt) << k.zeilen.size() << " Zeilen";
    } catch (const UnbekanntesFormat& e) {
      EXPECT_TRUE(f.abgelehnt) << e.what();
      const std::string meldung = e.what();
      EXPECT_NE(meldung.find(std::string("a.roh, ") + f.zeile), std::string::npos) << meldung;
      EXPECT_NE(meldung.find("länger als jeder Satz"), std::string::npos) << meldung;
    }
  }
}

// Raw text quoted in a message reaches a terminal and the protocol: its
// control characters are replaced there as in the comment lines.
TEST(Konvertiere, SteuerzeichenErreichenKeineMeldung) {
  const std::string roh = kGsi8 + "110003+00000K08 21.102+1373\x1b[2J\x07 22.102+08510210\r\n";
  const auto k = Konvertiere("a.gsi", roh);
  ASSERT_FALSE(k.meldungen.empty());
  bool ersetzt = false;
  for (const auto& m : k.meldungen) {
    EXPECT_EQ(m.text.find_first_of("\x1b\x07"), std::string::npos) << m.text;
    ersetzt = ersetzt || m.text.find("21.102+1373?[2J?") != std::string::npos;
  }
  EXPECT_TRUE(ersetzt) << k.meldungen[0].text;
  for (const auto& z : k.zeilen) EXPECT_EQ(z.find('\x1b'), std::string::npos) << z;
}

TEST(Format, NamenUndBezeichnungen) {
  const std::vector<std::pair<const char*, Format>> namen = {
      {"gsi", Format::Gsi}, {"m5", Format::M5}, {"sdr33", Format::Sdr33}};
  for (const auto& [name, f] : namen) {
    EXPECT_EQ(rohdaten::FormatAusName(name), f) << name;
    EXPECT_FALSE(rohdaten::FormatBezeichnung(f).empty());
  }
  // Formats without a reader are not offered: their names are as unknown
  // as any other.
  for (const char* name : {"GSI", "", "r4", "r5", "rec500"})
    EXPECT_EQ(rohdaten::FormatAusName(name), std::nullopt) << name;
  EXPECT_EQ(rohdaten::FormatBezeichnung(Format::Sdr33), "Sokkia SDR33");
}

TEST(Format, Rohdatenendungen) {
  const std::pair<const char*, bool> faelle[] = {{"gsi", true}, {"GSI", true},   {"Sdr", true},
                                                 {"m5", true},  {"dat", false},  {"", false},
                                                 {"gs", false}, {"gsix", false}, {"M5", true}};
  for (const auto& [endung, roh] : faelle)
    EXPECT_EQ(rohdaten::IstRohdatenendung(endung), roh) << endung;
}

}  // namespace
