// tessavo-batch as a user runs it: output, messages and exit codes.

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "projekt_version.h"
#include "tests/support/dateien.h"
#include "tests/support/programm.h"

namespace fs = std::filesystem;
using tests::support::LiesBytes;

namespace {

class BatchTest : public ::testing::Test {
 protected:
  // Runs the program with `args` (already quoted); stdout and stderr go to files.
  int Starte(const std::string& args, const std::string& umgebung = "") {
#ifdef _WIN32
    if (!umgebung.empty()) throw std::invalid_argument("no shell on Windows");
    const tests::support::Programmlauf lauf =
        tests::support::StarteProgramm(TESSAVO_BATCH, Worte(args), ordner_);
    tests::support::SchreibeBytes(ordner_ / "out", lauf.out);
    tests::support::SchreibeBytes(ordner_ / "err", lauf.err);
    return lauf.status;
#else
    const std::string befehl = umgebung + " '" TESSAVO_BATCH "' " + args + " >'" +
                               (ordner_ / "out").string() + "' 2>'" + (ordner_ / "err").string() +
                               "'";
    const int r = std::system(befehl.c_str());
    return WIFEXITED(r) ? WEXITSTATUS(r) : -1;
#endif
  }
#ifdef _WIN32
  // The words as the shell splits them: at blanks, '…' quoting.
  static std::vector<std::string> Worte(const std::string& args) {
    std::vector<std::string> worte;
    std::string wort;
    bool zitat = false;
    bool da = false;
    for (const char c : args) {
      if (c == '\'') {
        zitat = !zitat;
        da = true;
      } else if (c == ' ' && !zitat) {
        if (da) worte.push_back(wort);
        wort.clear();
        da = false;
      } else {
        wort += c;
        da = true;
      }
    }
    if (da) worte.push_back(wort);
    return worte;
  }
#endif
  std::string Datei(const std::string& name, const std::string& inhalt) {
    tests::support::SchreibeBytes(ordner_ / name, inhalt);
    return std::string("'").append((ordner_ / name).string()).append("'");
  }
  std::string Aus() const { return LiesBytes(ordner_ / "out"); }
  std::string Err() const { return LiesBytes(ordner_ / "err"); }

  const tests::support::Arbeitsordner arbeit_{
      std::string("tessavo_batch_") +
      ::testing::UnitTest::GetInstance()->current_test_info()->name()};
  const fs::path& ordner_ = arbeit_.pfad();
};

TEST_F(BatchTest, RechneDateiDrucktProtokollUndTabelle) {
  const std::string f = Datei("d.txt",
                              "1 802192.254 585697.677 71.443 3.642\n"
                              "2 802192.620 585697.595 71.435 3.642\n"
                              "3 802192.646 585697.951 71.484 3.642\n"
                              "4 802192.316 585697.904 71.477 3.642\n");
  ASSERT_EQ(Starte("rechne-datei --format 0 " + f), 0);
  const std::string aus = Aus();
  EXPECT_EQ(aus.rfind("Orbalin Punkt \n", 0), 0u) << aus;
  EXPECT_NE(aus.find("                 XM 802192.5047 YM 585698.276, ZM 67.859\n"),
            std::string::npos);
  EXPECT_NE(aus.find("Punkt\tX\tY\tHöhe\tvdH\n"
                     "\t  802192.505\t  585698.276\t      67.859\t\n"
                     "1\t  802192.254\t  585697.677\t      71.443\t      0.0002\n"),
            std::string::npos)
      << aus;
  EXPECT_EQ(Err(), "");
}

TEST_F(BatchTest, Rueckgabewerte) {
  struct Fall {
    const char* name;
    std::string args;
    int rc;
    std::string fehlertext;  // part of stderr
  };
  const std::string leer = Datei("leer.txt", "");
  const std::string schlecht = Datei("schlecht.txt", "1 2 drei 4 5\n");
  const std::string polar = Datei("p.dat", "A 0 1 100 0\nA 0 1 100 0\nA x 1 100 0\n");
  const Fall faelle[] = {
      {"Kugelmittelpunkt Fehler ist kein Abbruch", "rechne-datei --format 3 " + leer, 0,
       "Kugelmittelnpunkt Fehler\n"},
      {"Zahlfehler", "rechne-datei --format 0 " + schlecht, 1, "\"drei\" ist keine gültige Zahl"},
      {"fehlende Datei", "rechne-datei --format 0 '/nicht/da.txt'", 1, "/nicht/da.txt"},
      {"HoleReal-Meldungen sind kein Abbruch", "polarauswertung " + polar, 0,
       "Fehler: x ist kein gültiger Real Wert. (p.dat, Zeile 3: A x 1 100 0)\n"},
      {"Polarauswertung ohne Datei", "polarauswertung '/nicht/da.dat'", 1, "/nicht/da.dat"},
      {"Konvert mit Zahlfehler", "konvert " + schlecht + " '" + (ordner_ / "k.Kor").string() + "'",
       1, "\"drei\""},
      {"ohne Befehl", "", 2, "Kein Befehl"},
      {"unbekannter Befehl", "rechne", 2, "Unbekannter Befehl"},
      {"Format fehlt", "rechne-datei " + leer, 2, "--format"},
      {"Format 8", "rechne-datei --format 8 " + leer, 2, "0 bis 7"},
      {"Konvert mit einer Datei", "konvert " + leer, 2, "zwei Dateinamen"},
      {"Polarauswertung mit zwei Dateien", "polarauswertung " + leer + " " + leer, 2,
       "genau einen"},
      {"Genauigkeit in mm", "rechne-datei --sigma 1,5 --format 3 " + leer, 0,
       "Kugelmittelnpunkt Fehler\n"},
      {"Genauigkeit ohne Wert", "polarauswertung " + polar + " --sigma", 2, "--sigma verlangt"},
      {"Genauigkeit 0", "polarauswertung --sigma 0 " + polar, 2, "Ungültige Genauigkeit \"0\""},
      {"unbekannte Option", "polarauswertung --schnell " + polar, 2,
       "tessavo-batch: unbekannte Option --schnell\n"},
      {"unbekannte Option vor der Hilfe", "--schnell -h", 2,
       "tessavo-batch: unbekannte Option --schnell\n"},
      {"lange unbekannte Option", "konvert --" + std::string(200, 'x'), 2,
       "tessavo-batch: unbekannte Option --" + std::string(78, 'x') + "…\n"},
      {"Option, die der Befehl nicht nimmt", "konvert --sigma 2", 2,
       "Unerwartetes Argument \"--sigma\"."},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(Starte(f.args), f.rc);
    EXPECT_NE(Err().find(f.fehlertext), std::string::npos) << Err();
  }
}

TEST_F(BatchTest, KonvertMitStandardpfaden) {
  fs::create_directories(ordner_ / "Tessavo");
  tests::support::SchreibeBytes(ordner_ / "Tessavo" / "Konvert.beb",
                                "7 0.0000 100.0000 10.000 0.050\r\n");
#ifdef _WIN32
  // USERPROFILE is Windows' HOME; the child inherits it.
  const std::wstring vorher = _wgetenv(L"USERPROFILE") != nullptr ? _wgetenv(L"USERPROFILE") : L"";
  ASSERT_EQ(_wputenv_s(L"USERPROFILE", ordner_.c_str()), 0);
  const int status = Starte("konvert");
  _wputenv_s(L"USERPROFILE", vorher.c_str());
  ASSERT_EQ(status, 0) << Err();
#else
  ASSERT_EQ(Starte("konvert", "HOME='" + ordner_.string() + "'"), 0) << Err();
#endif
  EXPECT_EQ(LiesBytes(ordner_ / "Tessavo" / "Konvert.Kor"),
            "    7      110.000      100.000      100.000      0.050\r\n");
}

#ifndef _WIN32
// A reader that closed the pipe early: status 1 and a German message, not
// SIGPIPE ending the program without a word.
TEST_F(BatchTest, GeschlossenePipeIstEinSchreibfehler) {
  const std::string f = Datei("d.txt",
                              "1 802192.254 585697.677 71.443 3.642\n"
                              "2 802192.620 585697.595 71.435 3.642\n"
                              "3 802192.646 585697.951 71.484 3.642\n");
  int rohr[2];
  ASSERT_EQ(::pipe(rohr), 0);
  ::close(rohr[0]);
  const std::string befehl = "'" TESSAVO_BATCH "' rechne-datei --format 0 " + f + " >&" +
                             std::to_string(rohr[1]) + " 2>'" + (ordner_ / "err").string() + "'";
  const int r = std::system(befehl.c_str());
  ::close(rohr[1]);
  EXPECT_TRUE(WIFEXITED(r));
  EXPECT_EQ(WEXITSTATUS(r), 1);
  EXPECT_NE(Err().find("Die Standardausgabe kann nicht geschrieben werden"), std::string::npos)
      << Err();
}

// Running out of memory ends with a German message and status 1.
TEST_F(BatchTest, ZuWenigSpeicherGibtDeutscheMeldung) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer needs more address space than the limit allows";
#endif
  Datei("riesig.dat", "");
  fs::resize_file(ordner_ / "riesig.dat", 900000000);
  EXPECT_EQ(
      Starte("polarauswertung '" + (ordner_ / "riesig.dat").string() + "'", "ulimit -v 400000 && "),
      1);
  EXPECT_EQ(Err(),
            "Nicht genug Arbeitsspeicher: der Befehl wurde abgebrochen, es wurde keine weitere "
            "Datei geschrieben.\n");
  EXPECT_FALSE(fs::exists(ordner_ / "riesig.TXT"));
}
#endif

// The protocol never replaces the input: an input named *.LST is refused,
// and a name without a three-letter extension keeps its whole name.
TEST_F(BatchTest, PolarauswertungNamen) {
  const std::string kugel = "K 0 1 100 0.5\nK 100 1 100 0.5\nK 200 1 100 0.5\n";
  EXPECT_EQ(Starte("polarauswertung " + Datei("m.LST", kugel)), 1);
  EXPECT_NE(Err().find("würde die Eingabedatei"), std::string::npos) << Err();
  EXPECT_EQ(LiesBytes(ordner_ / "m.LST"), kugel);
  EXPECT_FALSE(fs::exists(ordner_ / "m.TXT"));

  EXPECT_EQ(Starte("polarauswertung " + Datei("RESULT", kugel)), 0);
  EXPECT_TRUE(fs::exists(ordner_ / "RESULT.TXT"));
  EXPECT_TRUE(fs::exists(ordner_ / "RESULT.LST"));
  EXPECT_FALSE(fs::exists(ordner_ / "RESLST"));
}

// A second evaluation and a second conversion keep the old outputs as
// .bak, each named once; --no-backup keeps none.
TEST_F(BatchTest, SicherungskopieUndNoBackup) {
  const std::string kugel = "K 0 1 100 0.5\nK 100 1 100 0.5\nK 200 1 100 0.5\nK 300 1 100 0.5\n";
  const std::string polar = Datei("m.dat", kugel);
  const std::string beb = Datei("k.beb", "7 0.0000 100.0000 10.000 0.050\r\n");
  const std::string kor = "'" + (ordner_ / "k.Kor").string() + "'";
  ASSERT_EQ(Starte("polarauswertung " + polar), 0) << Err();
  ASSERT_EQ(Starte("konvert " + beb + " " + kor), 0) << Err();
  EXPECT_EQ(Aus(), "");  // nothing to keep yet
  EXPECT_FALSE(fs::exists(ordner_ / "m.TXT.bak"));
  EXPECT_FALSE(fs::exists(ordner_ / "k.Kor.bak"));
  const std::string txt = LiesBytes(ordner_ / "m.TXT");
  const std::string koordinaten = LiesBytes(ordner_ / "k.Kor");

  tests::support::SchreibeBytes(ordner_ / "k.Kor", "von Hand\r\n");
  ASSERT_EQ(Starte("konvert " + beb + " " + kor), 0) << Err();
  EXPECT_EQ(Aus(), "Sicherung der alten Datei: k.Kor.bak\n");
  EXPECT_EQ(LiesBytes(ordner_ / "k.Kor.bak"), "von Hand\r\n");
  // The same evaluation again changes nothing: the TXT is not rewritten and
  // gets no backup that would only copy it.
  ASSERT_EQ(Starte("polarauswertung " + polar), 0) << Err();
  EXPECT_FALSE(fs::exists(ordner_ / "m.TXT.bak"));
  EXPECT_EQ(LiesBytes(ordner_ / "m.TXT"), txt);
  tests::support::SchreibeBytes(ordner_ / "m.TXT", "von Hand\r\n");
  ASSERT_EQ(Starte("polarauswertung " + polar), 0) << Err();
  EXPECT_EQ(Aus(), "");
  EXPECT_EQ(LiesBytes(ordner_ / "m.TXT.bak"), "von Hand\r\n");
  EXPECT_EQ(LiesBytes(ordner_ / "m.TXT"), txt);
  EXPECT_TRUE(LiesBytes(ordner_ / "m.LST").ends_with("Sicherung der alten Datei: m.TXT.bak\r\n"));

  for (const char* n : {"m.TXT.bak", "k.Kor.bak"}) fs::remove(ordner_ / n);
  ASSERT_EQ(Starte("polarauswertung --no-backup " + polar), 0) << Err();
  ASSERT_EQ(Starte("konvert --no-backup " + beb + " " + kor), 0) << Err();
  EXPECT_EQ(Aus(), "");
  EXPECT_FALSE(fs::exists(ordner_ / "m.TXT.bak"));
  EXPECT_FALSE(fs::exists(ordner_ / "k.Kor.bak"));
  EXPECT_EQ(LiesBytes(ordner_ / "k.Kor"), koordinaten);
  EXPECT_EQ(LiesBytes(ordner_ / "m.LST").find("Sicherung"), std::string::npos);
}

TEST_F(BatchTest, HilfeAufDeutsch) {
  ASSERT_EQ(Starte("--help"), 0);
  EXPECT_NE(Aus().find("Aufruf:"), std::string::npos);
#ifdef _WIN32
  EXPECT_NE(Aus().find("%USERPROFILE%\\Tessavo\\Konvert.beb"), std::string::npos);
#else
  EXPECT_NE(Aus().find("~/Tessavo/Konvert.beb"), std::string::npos);
#endif
  EXPECT_NE(Aus().find("--no-backup"), std::string::npos);
}

// "-h" is the help as "--help" is, wherever it stands after the command.
TEST_F(BatchTest, KurzeHilfe) {
  ASSERT_EQ(Starte("--help"), 0);
  const std::string hilfe = Aus();
  for (const char* args : {"-h", "polarauswertung -h", "rechne -h"}) {
    SCOPED_TRACE(args);
    ASSERT_EQ(Starte(args), 0);
    EXPECT_EQ(Aus(), hilfe);
    EXPECT_EQ(Err(), "");
  }
}

TEST_F(BatchTest, Version) {
  for (const char* args : {"--version", "polarauswertung --version", "--version --help"}) {
    SCOPED_TRACE(args);
    ASSERT_EQ(Starte(args), 0);
    EXPECT_EQ(Aus(), std::string("Tessavo ") + PROJEKT_VERSION + "\n");
    EXPECT_EQ(Err(), "");
  }
}

}  // namespace
