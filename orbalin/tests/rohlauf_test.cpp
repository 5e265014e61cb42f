// The run on a raw file as the window and orbalin-batch start it: what is
// asked, what is computed from, and what is written when.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <deque>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "dateien/ersetzen.h"
#include "orbalin/rohimport.h"
#include "orbalin/tests/testhost.h"
#include "tests/support/dateien.h"

namespace fs = std::filesystem;
using tests::support::LiesBytes;
using tests::support::SchreibeBytes;

namespace orbalin::test {
namespace {

const fs::path kRohdaten = fs::path(ORBALIN_TESTDATEN) / "rohdaten";

class RohdatenLauf : public ::testing::Test {
 protected:
  void SetUp() override { fs::copy_file(kRohdaten / "kugel.gsi", ordner / "kugel.gsi"); }

  std::string Pfad(const std::string& name) const { return (ordner / name).string(); }

  // The result of a run on the converted file as a plain observation file.
  std::string ErgebnisDerBeobachtungsdatei() const {
    const fs::path direkt = ordner / "direkt";
    fs::create_directory(direkt);
    fs::copy_file(kRohdaten / "erwartet" / "kugel.DAT", direkt / "kugel.DAT");
    Testhost host({true});
    EXPECT_EQ(
        ScanneUndRechne((direkt / "kugel.DAT").string(), (direkt / "kugel.DAT").string(), "", host),
        Laufende::kFertig);
    return LiesBytes(direkt / "kugel.DAT");
  }

  const tests::support::Arbeitsordner arbeit_{
      "orbalin_rohlauf_" +
      std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
  const fs::path& ordner = arbeit_.pfad();
};

// What the window takes for a raw file: the content decides, as in the
// run; a name with nothing readable behind it goes by its extension. A
// pipe in the folder is not read (it would hold the window).
TEST_F(RohdatenLauf, RohdateiAmInhaltErkannt) {
  ASSERT_TRUE(SchreibeBytes(ordner / "Tag1.DAT", LiesBytes(kRohdaten / "kugel.gsi")));
  ASSERT_TRUE(
      SchreibeBytes(ordner / "Messung.gsi", LiesBytes(kRohdaten / "erwartet" / "kugel.DAT")));
#ifndef _WIN32
  ASSERT_EQ(::mkfifo(Pfad("Rohr.DAT").c_str(), 0600), 0);
#endif
  struct Fall {
    std::string name;
    bool roh;
  };
  const Fall faelle[] = {
      {"kugel.gsi", true}, {"Tag1.DAT", true},   {"Messung.gsi", false}, {"fehlt.GSI", true},
      {"fehlt.Sdr", true}, {"fehlt.DAT", false}, {"fehlt", false},       {"Rohr.DAT", false},
  };
  for (const Fall& f : faelle) EXPECT_EQ(IstRohdatei(Pfad(f.name)), f.roh) << f.name;
  EXPECT_FALSE(IstRohdatei(""));
}

// Converting and computing are one step: the observation file made from
// the raw file is asked about once, and only where a file of that name held
// other lines before; a No leaves it and computes nothing.
TEST_F(RohdatenLauf, EineFrageNurFuerEineAndereVorhandeneDatei) {
  const std::string ergebnis = ErgebnisDerBeobachtungsdatei();
  const std::string umgewandelt = LiesBytes(kRohdaten / "erwartet" / "kugel.DAT");
  struct Fall {
    const char* name;
    const char* vorher;  // the file of that name before the run; nullptr: none
    std::deque<bool> antworten;
    Laufende ende;
    bool geschrieben;
  };
  const Fall faelle[] = {
      {"keine Datei", nullptr, {}, Laufende::kFertig, true},
      {"dieselben Zeilen", "umgewandelt", {}, Laufende::kFertig, true},
      {"andere Datei, Ja", "anders\r\n", {true}, Laufende::kFertig, true},
      {"andere Datei, Nein", "anders\r\n", {false}, Laufende::kAbgebrochen, false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    fs::remove(ordner / "kugel.DAT");
    fs::remove(ordner / "kugel.DAT.bak");
    fs::remove(ordner / "kugel.LST");
    const std::string vorher =
        f.vorher == nullptr ? ""
                            : (std::string(f.vorher) == "umgewandelt" ? umgewandelt : f.vorher);
    if (f.vorher != nullptr) {
      ASSERT_TRUE(SchreibeBytes(ordner / "kugel.DAT", vorher));
    }
    Testhost host(f.antworten);
    EXPECT_EQ(KonvertiereUndRechne(Pfad("kugel.gsi"), Pfad("kugel.DAT"), "", host), f.ende);
    EXPECT_EQ(host.OffeneAntworten(), 0u);
    EXPECT_EQ(host.gefragteDateien.size(), f.antworten.size());
    EXPECT_EQ(LiesBytes(ordner / "kugel.DAT"), f.geschrieben ? ergebnis : vorher);
    EXPECT_EQ(fs::exists(ordner / "kugel.DAT.bak"), f.vorher != nullptr && f.geschrieben);
  }
}

// A file of the converted file's name that another user swaps in before the
// run reads its input changes nothing: the run computes from the lines it
// converted, never from a file it wrote or found.
TEST_F(RohdatenLauf, RechnetMitDenUmgewandeltenZeilen) {
  const std::string ergebnis = ErgebnisDerBeobachtungsdatei();
  fs::copy_file(kRohdaten / "erwartet" / "kugel.DAT", ordner / "kugel.DAT");
  class Tauscher : public Testhost {
   public:
    explicit Tauscher(fs::path datei) : datei_(std::move(datei)) {}
    void ProtokollLeeren() override {
      Testhost::ProtokollLeeren();
      SchreibeBytes(datei_, "-S1 1.5000\r\nK9 1 2 3 0\r\nK9 2 2 3 0\r\nK9 3 2 3 0\r\n");
    }

   private:
    fs::path datei_;
  };
  Tauscher host(ordner / "kugel.DAT");
  EXPECT_EQ(KonvertiereUndRechne(Pfad("kugel.gsi"), Pfad("E.DAT"), "", host), Laufende::kFertig);
  EXPECT_EQ(LiesBytes(ordner / "E.DAT"), ergebnis);
}

// Every target is checked before anything is written: a run refused for
// any of its files leaves the converted file unwritten too, also where it
// would replace the coordinate file.
TEST_F(RohdatenLauf, NichtsGeschriebenVorDenPruefungen) {
  const std::string kor = "   P1   1.000   2.000   3.000\r\n";
  struct Fall {
    const char* name;
    std::string ausgabe, koordinaten;
    const char* meldung;
  };
  const Fall faelle[] = {
      {"Koordinatendatei an Stelle der umgewandelten Datei", Pfad("E.DAT"), Pfad("kugel.DAT"),
       "würde die Koordinatendatei"},
      {"Ausgabe in einem fehlenden Ordner", Pfad("fehlt/E.DAT"), "", "Der Ordner existiert nicht"},
      {"Ausgabe an Stelle der Rohdatei", Pfad("kugel.gsi"), "", "würde die Rohdatei"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    ASSERT_TRUE(SchreibeBytes(ordner / "kugel.DAT", kor));
    Testhost host({true, true});
    host.sicherung = false;
    EXPECT_EQ(KonvertiereUndRechne(Pfad("kugel.gsi"), f.ausgabe, f.koordinaten, host),
              Laufende::kDateifehler);
    ASSERT_FALSE(host.log.empty());
    EXPECT_NE(host.log.back().find(f.meldung), std::string::npos) << host.log.back();
    EXPECT_EQ(LiesBytes(ordner / "kugel.DAT"), kor);
    EXPECT_EQ(LiesBytes(ordner / "kugel.gsi"), LiesBytes(kRohdaten / "kugel.gsi"));
    EXPECT_FALSE(fs::exists(ordner / "E.DAT"));
    EXPECT_FALSE(fs::exists(ordner / "E.LST"));
  }
}

// Asked for, the raw file's known points go into the run's coordinate file
// before the scan, and the protocol says so.
TEST_F(RohdatenLauf, KoordinatenDerRohdatenInDieKoordinatendatei) {
  class MitKoordinaten : public Testhost {
   public:
    bool RohkoordinatenUebernehmen() const override { return true; }
  };
  MitKoordinaten host;
  EXPECT_EQ(KonvertiereUndRechne(Pfad("kugel.gsi"), Pfad("kugel.DAT"), Pfad("P.KOR"), host),
            Laufende::kFertig);
  const std::string kor = LiesBytes(ordner / "P.KOR");
  EXPECT_NE(kor.find("FP2   4500123.457   5600123.457     300.123"), std::string::npos) << kor;
  bool genannt = false;
  for (const std::string& z : host.protokoll)
    genannt = genannt || z.starts_with("Koordinaten der Rohdaten übernommen: ");
  EXPECT_TRUE(genannt);
}

// Each question of an import names the file it is about, whatever its
// sentence: the observation file, then the coordinate file, both there with
// other lines.
TEST_F(RohdatenLauf, ImportFragtMitIhrerDatei) {
  ASSERT_TRUE(SchreibeBytes(ordner / "A.DAT", "-ALT 1.5\r\n"));
  ASSERT_TRUE(SchreibeBytes(ordner / "P.KOR",
                            "             FP2         1.000         2.000      3.000\r\n"));
  Rohimport auftrag;
  auftrag.rohdatei = Pfad("kugel.gsi");
  auftrag.datdatei = Pfad("A.DAT");
  auftrag.kordatei = Pfad("P.KOR");
  std::vector<std::pair<std::string, std::string>> fragen;
  const Importergebnis e = ImportiereRohdatei(
      auftrag, "Koordinatendatei der Beobachtungen überschreiben",
      [&fragen](const std::string& satz, const std::string& datei) {
        fragen.emplace_back(satz, datei);
        return true;
      },
      [](const std::string&) {});
  EXPECT_TRUE(e.datGeschrieben);
  EXPECT_TRUE(e.korGeschrieben);
  const std::vector<std::pair<std::string, std::string>> erwartet = {
      {"Koordinatendatei der Beobachtungen überschreiben", Pfad("A.DAT")},
      {"Koordinatendatei überschreiben", Pfad("P.KOR")}};
  EXPECT_EQ(fragen, erwartet);
}

}  // namespace
}  // namespace orbalin::test
