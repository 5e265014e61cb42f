#include "observations/koordinaten.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/dateien.h"

namespace fs = std::filesystem;
using dateien::Kodierung;
using observations::Koordinatenliste;
using observations::TKoord;
using tests::support::LiesBytes;
using tests::support::SchreibeBytes;

namespace {

const char* const kKopf = "*Punktnummer         Rechts         Hoch          Höhe   Code Bemerkung";

Koordinatenliste Liste(const std::vector<TKoord>& eintraege) {
  Koordinatenliste liste;
  for (const auto& k : eintraege) liste.Anhaengen(k);
  return liste;
}

class KoordinatenTest : public ::testing::Test {
 protected:
  std::optional<Kodierung> Lies(const std::string& pfad, Koordinatenliste& liste) {
    return observations::LiesKoordinatendatei(
        pfad, liste, [this](const std::string& m) { meldungen_.push_back(m); });
  }

  const tests::support::Arbeitsordner arbeit_{"koordinaten_test"};
  const fs::path& ordner_ = arbeit_.pfad();
  std::vector<std::string> meldungen_;
};

TEST(FormatiereKoordinaten, KopfUndBeispielzeileAufsZeichen) {
  const auto liste = Liste({{"K1", "KUG", "1", 4500123.4567, 5600123.4567, 312.3456},
                            {"P2", "", "", -12.5, 0.0004, -0.0004}});
  const auto zeilen = observations::FormatiereKoordinaten(liste);
  ASSERT_EQ(zeilen.size(), 3u);
  EXPECT_EQ(zeilen[0], kKopf);
  EXPECT_EQ(zeilen[1], std::string(14, ' ') + "K1" + "  " + " 4500123.457" + "  " + " 5600123.457" +
                           "  " + "   312.346" + " KUG 1");
  // Empty code and remark leave two blanks at the end; tiny values carry no minus.
  EXPECT_EQ(zeilen[2], std::string(14, ' ') + "P2" + "  " + "     -12.500" + "  " + "       0.000" +
                           "  " + "     0.000" + "  ");
}

TEST(FormatiereKoordinaten, LeereListeGibtNurDenKopf) {
  EXPECT_EQ(observations::FormatiereKoordinaten(Koordinatenliste{}),
            std::vector<std::string>{kKopf});
}

TEST(Koordinatenliste, DoppelteNummernBleibenUndDieSucheFindetDieErste) {
  Koordinatenliste liste = Liste({{"A", "", "", 1, 1, 1}, {"B", "", "", 2, 2, 2}});
  EXPECT_EQ(liste.Anhaengen({"A", "", "", 3, 3, 3}), 2u);
  EXPECT_EQ(liste.size(), 3u);
  EXPECT_EQ(liste.Finde("A"), 0u);
  EXPECT_EQ(liste.Finde("B"), 1u);
  EXPECT_EQ(liste.Finde("a"), std::nullopt);  // exact, case-sensitive
  EXPECT_EQ(liste.Finde(""), std::nullopt);

  liste.SetzeKoordinaten(0, 7, 8, 9);
  EXPECT_EQ(liste[0].Y, 7);
  EXPECT_EQ(liste[0].X, 8);
  EXPECT_EQ(liste[0].Z, 9);
  EXPECT_EQ(liste[2].Y, 3);

  // A known number keeps its code and remark and takes the coordinates of
  // its first entry; a new one is appended whole.
  EXPECT_EQ(liste.Uebernehmen({"A", "NEU", "neu", 4, 5, 6}), 0u);
  EXPECT_EQ(liste[0].Code, "");
  EXPECT_EQ(liste[0].Z, 6);
  EXPECT_EQ(liste[2].Z, 3);
  EXPECT_EQ(liste.Uebernehmen({"C", "FP", "Pfeiler", 1, 2, 3}), 3u);
  EXPECT_EQ(liste[3].Bem, "Pfeiler");

  liste.Leeren();
  EXPECT_TRUE(liste.empty());
  EXPECT_EQ(liste.Finde("A"), std::nullopt);
  EXPECT_EQ(liste.Anhaengen({"A", "", "", 0, 0, 0}), 0u);
  EXPECT_EQ(liste.Finde("A"), 0u);
}

// The fixture holds comments, blanks and tabs around lines, decimal commas,
// a remark of several words, an empty line, a duplicate number, a line
// without code and remark, umlauts and no end on its last line. "  *K9" is
// an entry: only a "*" in the first column makes a comment.
TEST_F(KoordinatenTest, LiestDateiUndSchreibtSieInEigenerFormZurueck) {
  Koordinatenliste liste = Liste({{"ALT", "", "", 1, 2, 3}});
  const auto kodierung = Lies("tests/daten/eingabe.kor", liste);
  ASSERT_EQ(kodierung, Kodierung::Windows1252);

  struct Erwartet {
    std::string NR, Code, Bem;
    double Y, X, Z;
  };
  const Erwartet erwartet[] = {
      {"ST1", "FP", "Pfeiler", 4500100.0, 5600100.0, 300.0},
      {"ST2", "FP", "Bolzen Nordwand alt", 4500150.25, 5600080.5, 301.125},
      {"K1", "KUG", "1", 4500123.4567, 5600123.4567, 312.3456},
      {"", "", "", 0, 0, 0},
      {"ST1", "DOPPELT", "zweiter", 1, 2, 3},
      {"*K9", "", "", 1, 2, 3},
      {"T7", "", "", 4500200.0, 5600200.0, 305.0},
      {"Müller", "GRENZ", "Straße", 1, 2, 3},
  };
  ASSERT_EQ(liste.size(), std::size(erwartet));
  for (std::size_t i = 0; i < liste.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(liste[i].NR, erwartet[i].NR);
    EXPECT_EQ(liste[i].Code, erwartet[i].Code);
    EXPECT_EQ(liste[i].Bem, erwartet[i].Bem);
    EXPECT_EQ(liste[i].Y, erwartet[i].Y);
    EXPECT_EQ(liste[i].X, erwartet[i].X);
    EXPECT_EQ(liste[i].Z, erwartet[i].Z);
  }
  EXPECT_EQ(liste.Finde("ST1"), 0u);
  EXPECT_EQ(liste.Finde("ALT"), std::nullopt);
  // The empty line: three numbers that are not there, in one message that
  // names the place.
  EXPECT_EQ(meldungen_, std::vector<std::string>{
                            "Fehler:  ist kein gültiger Real Wert. Fehler:  ist kein gültiger "
                            "Real Wert. Fehler:  ist kein gültiger Real Wert. (eingabe.kor, "
                            "Zeile 6: )"});

  const fs::path aus = ordner_ / "aus.kor";
  ASSERT_TRUE(observations::SchreibeKoordinatendatei(
      aus.string(), observations::FormatiereKoordinaten(liste), *kodierung,
      [](const std::string&) { return false; }));
  EXPECT_EQ(LiesBytes(aus), LiesBytes("tests/daten/erwartet.kor"));

  // What was written reads back to the same entries, rounded to millimetres.
  // Not the entry of the empty line: its point number is written as blanks,
  // so its first coordinate comes back as the number and the height is missing.
  meldungen_.clear();
  Koordinatenliste wieder;
  ASSERT_EQ(Lies(aus.string(), wieder), Kodierung::Windows1252);
  ASSERT_EQ(wieder.size(), liste.size());
  for (std::size_t i = 0; i < liste.size(); ++i) {
    SCOPED_TRACE(i);
    if (liste[i].NR.empty()) {
      EXPECT_EQ(wieder[i].NR, "0.000");
      continue;
    }
    EXPECT_EQ(wieder[i].NR, liste[i].NR);
    EXPECT_EQ(wieder[i].Code, liste[i].Code);
    EXPECT_EQ(wieder[i].Bem, liste[i].Bem);
    EXPECT_NEAR(wieder[i].Y, liste[i].Y, 0.0005);
    EXPECT_NEAR(wieder[i].X, liste[i].X, 0.0005);
    EXPECT_NEAR(wieder[i].Z, liste[i].Z, 0.0005);
  }
  EXPECT_EQ(meldungen_, std::vector<std::string>{
                            "Fehler:  ist kein gültiger Real Wert. (aus.kor, Zeile 5: 0.000     "
                            "    0.000       0.000)"});
}

// A remark of several words is read and written whole; a line that would
// pass 255 characters loses the end of its remark, never its first word.
TEST_F(KoordinatenTest, BemerkungBleibtGanzBisZurZeilengrenze) {
  struct Fall {
    const char* name;
    std::string zeile;
    std::string bem;          // as read
    std::string geschrieben;  // the remark as written back
  };
  const std::string w190(190, 'w');
  const std::string x300(300, 'x');
  // 60 characters stand in front of the remark: room for 195.
  const Fall faelle[] = {
      {"mehrere Wörter", "P100 1 2 3 FP Pfeiler Nord West", "Pfeiler Nord West",
       "Pfeiler Nord West"},
      {"Blanks innen bleiben", "P100 1 2 3 FP Pfeiler  Nord", "Pfeiler  Nord", "Pfeiler  Nord"},
      {"lange Bemerkung gekappt", "P100 1 2 3 FP " + w190 + " Ende Ende", w190 + " Ende Ende",
       w190 + " Ende"},
      {"erstes Wort nie gekappt", "P100 1 2 3 FP " + x300 + " weiter", x300.substr(0, 255),
       x300.substr(0, 255)},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const fs::path p = ordner_ / "b.kor";
    SchreibeBytes(p, f.zeile + "\r\n");
    Koordinatenliste liste;
    ASSERT_TRUE(Lies(p.string(), liste));
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(liste[0].Bem, f.bem);
    const std::vector<std::string> zeilen = observations::FormatiereKoordinaten(liste);
    ASSERT_EQ(zeilen.size(), 2u);
    EXPECT_EQ(zeilen[1].substr(60), f.geschrieben);
  }
}

TEST_F(KoordinatenTest, OhneDateiBleibtDieListeUnveraendert) {
  Koordinatenliste liste = Liste({{"A", "", "", 1, 2, 3}});
  for (const std::string& pfad :
       {std::string(), (ordner_ / "fehlt.kor").string(), (ordner_ / "fehlt" / "x.kor").string()}) {
    SCOPED_TRACE(pfad);
    EXPECT_EQ(Lies(pfad, liste), std::nullopt);
    EXPECT_EQ(liste.size(), 1u);
  }
  EXPECT_TRUE(meldungen_.empty());
}

TEST_F(KoordinatenTest, VorhandeneAberUnlesbareDateiIstEinFehler) {
  fs::create_directory(ordner_ / "ordner.kor");
  Koordinatenliste liste;
  EXPECT_THROW(Lies((ordner_ / "ordner.kor").string(), liste), dateien::Dateifehler);
}

TEST_F(KoordinatenTest, Utf8DateiWirdInUtf8Zurueckgeschrieben) {
  const fs::path p = ordner_ / "u.kor";
  SchreibeBytes(p, "\xEF\xBB\xBFP\xC3\xA4 1 2 3 C \xE6\x97\xA5\n");
  Koordinatenliste liste;
  const auto kodierung = Lies(p.string(), liste);
  ASSERT_EQ(kodierung, Kodierung::Utf8);
  ASSERT_EQ(liste.size(), 1u);
  EXPECT_EQ(liste[0].NR, "Pä");
  EXPECT_EQ(liste[0].Bem, "日");
  observations::SchreibeKoordinatendatei(p.string(), observations::FormatiereKoordinaten(liste),
                                         *kodierung, [](const std::string&) { return true; });
  EXPECT_EQ(LiesBytes(p), "\xEF\xBB\xBF" + std::string(kKopf) + "\r\n" + std::string(14, ' ') +
                              "Pä         1.000         2.000       3.000 C 日\r\n");
}

TEST_F(KoordinatenTest, UeberschreibenNurNachJa) {
  const std::string alt = "* alt\r\n";
  const std::vector<std::string> zeilen = {kKopf, "neu"};
  const std::string neu =
      "*Punktnummer         Rechts         Hoch          H\xF6he   Code "
      "Bemerkung\r\nneu\r\n";
  struct Fall {
    const char* name;
    bool vorhanden;
    bool leerer_name;
    bool antwort;
    bool gefragt;
    bool geschrieben;
  };
  const Fall faelle[] = {
      {"vorhanden, Ja", true, false, true, true, true},
      {"vorhanden, Nein", true, false, false, true, false},
      {"neu", false, false, false, false, true},
      {"leerer Name", false, true, true, false, false},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    const fs::path p = ordner_ / "k.kor";
    fs::remove(p);
    if (f.vorhanden) SchreibeBytes(p, alt);
    std::vector<std::string> fragen;
    const bool ergebnis = observations::SchreibeKoordinatendatei(
        f.leerer_name ? std::string() : p.string(), zeilen, Kodierung::Windows1252,
        [&](const std::string& frage) {
          fragen.push_back(frage);
          return f.antwort;
        });
    EXPECT_EQ(ergebnis, f.geschrieben);
    EXPECT_EQ(fragen, f.gefragt ? std::vector<std::string>{"Koordinatendatei überschreiben"}
                                : std::vector<std::string>{});
    if (f.vorhanden || f.geschrieben)
      EXPECT_EQ(LiesBytes(p), f.geschrieben ? neu : alt);
    else
      EXPECT_FALSE(fs::exists(p));
  }
}

}  // namespace

// Every entry the program writes reads back as the same entry, also point
// numbers that begin with "*" (the centre of a commented group, "*K3") and
// long ones that fill the whole column.
TEST_F(KoordinatenTest, SternnummernLesenSichAlsEintragZurueck) {
  const Koordinatenliste liste = Liste({{"*K3", "KUG", "1", 1, 2, 3},
                                        {"**K7", "", "", 4, 5, 6},
                                        {"*ABCDEFGHIJKLMNOP", "C", "", 7, 8, 9},
                                        {"*ABCDEFGHIJKLMNOPQRSTUVWXYZ", "", "", 1, 1, 1}});
  const fs::path p = ordner_ / "stern.kor";
  ASSERT_TRUE(observations::SchreibeKoordinatendatei(
      p.string(), observations::FormatiereKoordinaten(liste), Kodierung::Windows1252,
      [](const std::string&) { return true; }));
  Koordinatenliste wieder;
  ASSERT_EQ(Lies(p.string(), wieder), Kodierung::Windows1252);
  ASSERT_EQ(wieder.size(), liste.size());
  for (std::size_t i = 0; i < liste.size(); ++i) {
    EXPECT_EQ(wieder[i].NR, liste[i].NR);
    EXPECT_EQ(wieder[i].Y, liste[i].Y);
    EXPECT_EQ(wieder[i].Code, liste[i].Code);
  }
  EXPECT_TRUE(meldungen_.empty());
}
