// orbalin-batch as a user calls it: exit status, stdout, stderr and files.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <elf.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <chrono>
#include <thread>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "dateien/ersetzen.h"
#include "dateien/lesen.h"
#include "dateien/pfad.h"
#include "projekt_version.h"
#include "tests/support/dateien.h"
#include "tests/support/programm.h"

namespace fs = std::filesystem;
using tests::support::LiesBytes;

namespace {

using tests::support::Shellwort;
using Ergebnis = tests::support::Programmlauf;

class OrbalinBatch : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"Messung.DAT", "Messung.KOR"})
      fs::copy_file(fs::path(ORBALIN_BEISPIELE) / name, ordner / name);
  }

  // Runs the program with stdin from /dev/null (not a terminal).
  // `vorsatz` is a shell command put in front (a resource limit).
  Ergebnis Starte(const std::vector<std::string>& argumente, const std::string& vorsatz = "") {
    return tests::support::StarteProgramm(ORBALIN_BATCH, argumente, ordner, vorsatz);
  }
  std::string Pfad(const std::string& name) const { return arbeit_ / name; }

  const tests::support::Arbeitsordner arbeit_{
      "orbalin_batch_" +
      std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())};
  const fs::path& ordner = arbeit_.pfad();
};

TEST_F(OrbalinBatch, FalscherAufrufGibtStatus2) {
  const std::vector<std::vector<std::string>> faelle = {
      {},
      {Pfad("Messung.DAT")},
      {"--overwrite", "--keep", Pfad("Messung.DAT"), Pfad("A.DAT")},
      {"--schnell", Pfad("Messung.DAT"), Pfad("A.DAT")},
      {Pfad("Messung.DAT"), Pfad("A.DAT"), Pfad("Messung.KOR"), Pfad("zu.viel")},
      {Pfad("Messung.DAT"), Pfad("A.DAT"), "--sigma"},
      {"--sigma", "0", Pfad("Messung.DAT"), Pfad("A.DAT")},
      {"--sigma", "3mm", Pfad("Messung.DAT"), Pfad("A.DAT")},
      {Pfad("Messung.DAT"), Pfad("A.DAT"), "--threads"},
      {"--threads", "0", Pfad("Messung.DAT"), Pfad("A.DAT")},
      {"--threads", "zwei", Pfad("Messung.DAT"), Pfad("A.DAT")},
      {"--threads", "2.5", Pfad("Messung.DAT"), Pfad("A.DAT")},
      {Pfad("Messung.DAT"), Pfad("A.DAT"), "--summary"},
      {"--summary", "", Pfad("Messung.DAT"), Pfad("A.DAT")},
  };
  for (const auto& argumente : faelle) {
    SCOPED_TRACE(::testing::PrintToString(argumente));
    const Ergebnis e = Starte(argumente);
    EXPECT_EQ(e.status, 2);
    EXPECT_NE(e.err.find("Aufruf: orbalin-batch"), std::string::npos) << e.err;
    EXPECT_EQ(e.out, "");
  }
  EXPECT_FALSE(fs::exists(ordner / "A.DAT"));
}

TEST_F(OrbalinBatch, HilfeAufDeutsch) {
  const Ergebnis e = Starte({"--help"});
  EXPECT_EQ(e.status, 0);
  EXPECT_NE(e.out.find("Aufruf: orbalin-batch [--overwrite | --keep]"), std::string::npos);
  EXPECT_NE(e.out.find("--no-backup"), std::string::npos);
  EXPECT_NE(e.out.find("Rückgabewert"), std::string::npos);
  EXPECT_NE(e.out.find("--summary DATEI.csv"), std::string::npos);
  // The bytes as on every platform: "\n" alone.
  EXPECT_EQ(e.out.find('\r'), std::string::npos);
  EXPECT_EQ(e.err, "");
}

// "-h" is the help as "--help" is, unless a wrong argument comes first; an
// option the program does not know is named, cut to a quote's length.
TEST_F(OrbalinBatch, KurzeHilfeUndUnbekannteOption) {
  struct Fall {
    std::vector<std::string> argumente;
    int status;
    std::string out;  // its start
    std::string err;  // its first line
  };
  const std::string lang(200, 'x');
  const Fall faelle[] = {
      {{"-h"}, 0, "Aufruf: orbalin-batch [--overwrite | --keep]", ""},
      {{"--keep", "-h", "--schnell"}, 0, "Aufruf: orbalin-batch [--overwrite | --keep]", ""},
      {{"--schnell", "-h"}, 2, "", "orbalin-batch: unbekannte Option --schnell\n"},
      {{"-x", Pfad("Messung.DAT"), Pfad("A.DAT")}, 2, "", "orbalin-batch: unbekannte Option -x\n"},
      {{"--" + lang, Pfad("Messung.DAT"), Pfad("A.DAT")},
       2,
       "",
       "orbalin-batch: unbekannte Option --" + lang.substr(0, 78) + "…\n"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(::testing::PrintToString(f.argumente));
    const Ergebnis e = Starte(f.argumente);
    EXPECT_EQ(e.status, f.status);
    EXPECT_TRUE(e.out.starts_with(f.out)) << e.out;
    EXPECT_EQ(e.err.substr(0, e.err.find('\n') + 1), f.err);
    if (f.status == 0) {
      EXPECT_EQ(e.out, Starte({"--help"}).out);
    }
  }
  EXPECT_FALSE(fs::exists(ordner / "A.DAT"));
}

// --summary writes one row per sphere group, failed ones included, and
// changes nothing else the run writes.
TEST_F(OrbalinBatch, UebersichtAlsCsv) {
  const fs::path fall = fs::path(ORBALIN_TESTDATEN) / "uebersicht";
  for (const char* name : {"EIN.DAT", "KOORD.KOR"}) {
    fs::copy_file(fall / name, ordner / name);
    fs::copy_file(fall / name, ordner / ("2" + std::string(name)));
  }
  const Ergebnis ohne =
      Starte({"--overwrite", Pfad("2EIN.DAT"), Pfad("2AUS.DAT"), Pfad("2KOORD.KOR")});
  const Ergebnis mit = Starte({"--overwrite", "--summary", Pfad("U.csv"), Pfad("EIN.DAT"),
                               Pfad("AUS.DAT"), Pfad("KOORD.KOR")});
  EXPECT_EQ(mit.status, 0) << mit.err;
  EXPECT_EQ(mit.out, ohne.out);
  EXPECT_EQ(mit.err, ohne.err);
  EXPECT_EQ(LiesBytes(ordner / "AUS.DAT"), LiesBytes(ordner / "2AUS.DAT"));
  EXPECT_EQ(LiesBytes(ordner / "KOORD.KOR"), LiesBytes(ordner / "2KOORD.KOR"));

  const std::string csv = LiesBytes(ordner / "U.csv");
  EXPECT_TRUE(csv.starts_with("\xEF\xBB\xBFPunkt;Standpunkt;n;R [m];m0 [mm];")) << csv;
  std::vector<std::string> zeilen;
  for (std::size_t a = 0, e; (e = csv.find("\r\n", a)) != std::string::npos; a = e + 2)
    zeilen.push_back(csv.substr(a, e - a));
  ASSERT_EQ(zeilen.size(), 5u) << csv;
  EXPECT_TRUE(zeilen[1].starts_with("K1;ST1;6;0.300;")) << zeilen[1];
  EXPECT_TRUE(zeilen[1].ends_with(";ja;;Verdacht auf groben Fehler")) << zeilen[1];
  EXPECT_TRUE(zeilen[2].ends_with(";ja;;ok")) << zeilen[2];
  EXPECT_TRUE(
      zeilen[3].starts_with("K3;ST2;4;0.010;;;;;;;nein;;Fehler: Reflektorhöhe 0.010 zu klein"))
      << zeilen[3];
  EXPECT_TRUE(zeilen[4].starts_with("K4;ST2;3;0.100;;")) << zeilen[4];
  EXPECT_TRUE(zeilen[4].ends_with(";ohne Kontrolle")) << zeilen[4];
}

// A summary name that leads to another file of the run is refused before
// anything is computed; one that cannot be written ends with status 1.
TEST_F(OrbalinBatch, UebersichtNamen) {
  struct Fall {
    std::string uebersicht;
    const char* meldung;
    bool gerechnet;
  };
  const Fall faelle[] = {
      {Pfad("Messung.DAT"), "Die Übersicht", false}, {Pfad("A.DAT"), "Die Übersicht", false},
      {Pfad("A.LST"), "Die Übersicht", false},       {Pfad("Messung.KOR"), "Die Übersicht", false},
      {Pfad("fehlt/U.csv"), "fehlt/U.csv", false},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.uebersicht);
    const std::string kor = LiesBytes(ordner / "Messung.KOR");
    const Ergebnis e = Starte({"--overwrite", "--summary", f.uebersicht, Pfad("Messung.DAT"),
                               Pfad("A.DAT"), Pfad("Messung.KOR")});
    EXPECT_EQ(e.status, 1);
    EXPECT_NE(e.err.find(f.meldung), std::string::npos) << e.err;
    EXPECT_EQ(fs::exists(ordner / "A.DAT"), f.gerechnet);
    if (!f.gerechnet) {
      EXPECT_EQ(LiesBytes(ordner / "Messung.KOR"), kor);
    }
    fs::remove(ordner / "A.DAT");
    fs::remove(ordner / "A.LST");
  }
}

// The version answers before any other option; after "--" it is a file name.
TEST_F(OrbalinBatch, Version) {
  const std::string version = std::string("Orbalin ") + PROJEKT_VERSION + "\n";
  for (const std::vector<std::string>& argumente :
       {std::vector<std::string>{"--version"}, {"--keep", "--version"}, {"--version", "--help"}}) {
    SCOPED_TRACE(::testing::PrintToString(argumente));
    const Ergebnis e = Starte(argumente);
    EXPECT_EQ(e.status, 0);
    EXPECT_EQ(e.out, version);
    EXPECT_EQ(e.err, "");
  }
  const Ergebnis dateiname = Starte({"--", "--version"});
  EXPECT_EQ(dateiname.status, 2);
  EXPECT_EQ(dateiname.out, "");
}

// A new output file needs no answer; the coordinate file exists and is
// replaced only with --overwrite.
TEST_F(OrbalinBatch, UeberschreibenOderBehalten) {
  const std::string kor = LiesBytes(ordner / "Messung.KOR");
  struct Fall {
    const char* option;
    bool ersetzt;
    const char* hinweis;  // on stderr when the file is kept
  };
  for (const Fall f : {Fall{"--overwrite", true, nullptr}, Fall{"--keep", false, "--keep"},
                       Fall{nullptr, false, "keine Eingabe vom Terminal"}}) {
    SCOPED_TRACE(f.option ? f.option : "ohne Option");
    // Removed first: MinGW's copy_file refuses to overwrite.
    fs::remove(ordner / "K.KOR");
    fs::copy_file(ordner / "Messung.KOR", ordner / "K.KOR");
    fs::remove(ordner / "A.DAT");
    std::vector<std::string> argumente = {Pfad("Messung.DAT"), Pfad("A.DAT"), Pfad("K.KOR")};
    if (f.option) argumente.insert(argumente.begin(), f.option);
    const Ergebnis e = Starte(argumente);
    EXPECT_EQ(e.status, 0) << e.err;
    EXPECT_EQ(e.out, "6 Punkte zenrtiert, 2 ohne Kontrolle\n");
    EXPECT_TRUE(fs::exists(ordner / "A.DAT"));
    EXPECT_TRUE(fs::exists(ordner / "A.LST"));
    const std::string neu = LiesBytes(ordner / "K.KOR");
    if (f.ersetzt) {
      EXPECT_NE(neu, kor);
      EXPECT_NE(neu.find("              K5   4500149.882"), std::string::npos);
      EXPECT_EQ(e.err, "");
    } else {
      EXPECT_EQ(neu, kor);
      EXPECT_NE(e.err.find(f.hinweis), std::string::npos) << e.err;
      EXPECT_NE(e.err.find("K.KOR bleibt unverändert"), std::string::npos) << e.err;
      // The question names the file and its folder.
      EXPECT_NE(e.err.find("Koordinatendatei überschreiben (Datei „K.KOR“ im Ordner „" +
                           ordner.string() + "“)?"),
                std::string::npos)
          << e.err;
    }
  }
}

// The input may be its own output: with --overwrite it is replaced.
TEST_F(OrbalinBatch, EingabeAlsAusgabe) {
  const std::string vorher = LiesBytes(ordner / "Messung.DAT");
  const Ergebnis e = Starte({"--overwrite", Pfad("Messung.DAT"), Pfad("Messung.DAT")});
  EXPECT_EQ(e.status, 0) << e.err;
  const std::string nachher = LiesBytes(ordner / "Messung.DAT");
  EXPECT_NE(nachher, vorher);
  EXPECT_NE(nachher.find("\r\n*K1 "), std::string::npos);
  // No coordinate file named, none written.
  EXPECT_EQ(LiesBytes(ordner / "Messung.KOR"),
            LiesBytes(fs::path(ORBALIN_BEISPIELE) / "Messung.KOR"));
}

TEST_F(OrbalinBatch, DateifehlerGibtStatus1) {
  struct Fall {
    const char* name;
    std::vector<std::string> argumente;
    const char* imFehler;
  };
  const std::vector<Fall> faelle = {
      {"Eingabe fehlt", {Pfad("Fehlt.DAT"), Pfad("A.DAT")}, "Fehlt.DAT"},
      {"leerer Ausgabename", {Pfad("Messung.DAT"), ""}, "Keine Ausgabedatei"},
      {"Ausgabeordner fehlt", {Pfad("Messung.DAT"), Pfad("nicht/da/A.DAT")}, "A.DAT"},
      {"Binärdatei", {Pfad("BINAER.DAT"), Pfad("A.DAT")}, "ist keine Beobachtungsdatei: "},
  };
  fs::copy_file(fs::path(ORBALIN_TESTDATEN) / "fremd" / "BINAER.DAT", ordner / "BINAER.DAT");
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const Ergebnis e = Starte(f.argumente);
    EXPECT_EQ(e.status, 1);
    EXPECT_NE(e.err.find(f.imFehler), std::string::npos) << e.err;
    EXPECT_FALSE(fs::exists(ordner / "A.DAT"));
    EXPECT_FALSE(fs::exists(ordner / "A.LST"));
  }
}

#ifndef _WIN32
// Inputs that are no regular files end the run at once with one German
// message: nothing hangs, nothing is read without end, nothing is written.
TEST_F(OrbalinBatch, SonderbareEingabenHaengenNicht) {
  ASSERT_EQ(::mkfifo(Pfad("rohr.DAT").c_str(), 0600), 0);
  fs::create_directory(ordner / "ordner.DAT");
  struct Fall {
    std::vector<std::string> argumente;
    std::string imFehler;
  };
  const Fall faelle[] = {
      {{Pfad("rohr.DAT"), Pfad("A.DAT")}, "Keine gewöhnliche Datei"},
      {{"/dev/zero", Pfad("A.DAT")}, "Keine gewöhnliche Datei"},
      {{"/dev/urandom", Pfad("A.DAT")}, "Keine gewöhnliche Datei"},
      {{Pfad("ordner.DAT"), Pfad("A.DAT")}, "Ist ein Verzeichnis"},
      {{Pfad("Messung.DAT"), Pfad("A.DAT"), Pfad("rohr.DAT")}, "Keine gewöhnliche Datei"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.argumente.front());
    const Ergebnis e = Starte(f.argumente);
    EXPECT_EQ(e.status, 1);
    EXPECT_NE(e.err.find(f.imFehler), std::string::npos) << e.err;
    EXPECT_FALSE(fs::exists(ordner / "A.DAT"));
    EXPECT_FALSE(fs::exists(ordner / "A.LST"));
  }
}

// Running out of memory ends with a German message and status 1, not with
// "terminate called …". A sparse input of 900 MB under a 400 MB address
// space limit runs out while it is read.
TEST_F(OrbalinBatch, ZuWenigSpeicherGibtDeutscheMeldung) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer needs more address space than the limit allows";
#endif
  tests::support::SchreibeBytes(ordner / "riesig.DAT", "");
  fs::resize_file(ordner / "riesig.DAT", 900000000);
  const Ergebnis e = Starte({Pfad("riesig.DAT"), Pfad("A.DAT")}, "ulimit -v 400000 && ");
  EXPECT_EQ(e.status, 1);
  EXPECT_EQ(e.err,
            "Nicht genug Arbeitsspeicher: der Befehl wurde abgebrochen, es wurde keine weitere "
            "Datei geschrieben.\n");
  EXPECT_FALSE(fs::exists(ordner / "A.DAT"));
}
#endif

std::set<std::string> Namen(const fs::path& ordner) {
  std::set<std::string> namen;
  for (const auto& e : fs::directory_iterator(ordner)) namen.insert(e.path().filename().string());
  return namen;
}

#ifndef _WIN32
// A full file system (the file size limit with its signal ignored: writes
// fail as on a full disk) and the same limit with its signal in force,
// which the program handles as the same write error: the old files stay
// whole, no temporary or lock file is left, and the next run goes through.
TEST_F(OrbalinBatch, VollePlatteUndAbbruchBeimSchreiben) {
  const std::string alt = "alte Ausgabe\r\n";
  tests::support::SchreibeBytes(ordner / "A.DAT", alt);
  const std::string altKor = LiesBytes(ordner / "Messung.KOR");
  const std::vector<std::string> argumente = {"--overwrite", Pfad("Messung.DAT"), Pfad("A.DAT"),
                                              Pfad("Messung.KOR")};
  const std::set<std::string> vorher = Namen(ordner);

  for (const std::string vorsatz : {"trap '' XFSZ; ulimit -f 2 && ", "ulimit -f 2 && "}) {
    SCOPED_TRACE(vorsatz);
    const Ergebnis voll = Starte(argumente, vorsatz);
    EXPECT_EQ(voll.status, 1);
    EXPECT_NE(voll.err.find("Die Datei ist zu groß"), std::string::npos) << voll.err;
    EXPECT_EQ(LiesBytes(ordner / "A.DAT"), alt);
    EXPECT_EQ(LiesBytes(ordner / "Messung.KOR"), altKor);
    EXPECT_EQ(Namen(ordner), vorher);
  }

  const Ergebnis danach = Starte(argumente);
  EXPECT_EQ(danach.status, 0) << danach.err;
  std::set<std::string> erwartet = vorher;
  // The failed runs made no backup; this one does, of the old files.
  erwartet.insert({"A.LST", "A.DAT.bak", "Messung.KOR.bak"});
  EXPECT_EQ(Namen(ordner), erwartet);
  EXPECT_EQ(LiesBytes(ordner / "A.DAT.bak"), alt);
  EXPECT_EQ(LiesBytes(ordner / "Messung.KOR.bak"), altKor);
}
#endif

// Replacing the field data keeps the old file as .bak and says so in the
// protocol, not on the console; --no-backup keeps nothing.
TEST_F(OrbalinBatch, SicherungskopieUndNoBackup) {
  const std::string roh = LiesBytes(ordner / "Messung.DAT");
  const std::string altKor = LiesBytes(ordner / "Messung.KOR");
  const Ergebnis mit =
      Starte({"--overwrite", Pfad("Messung.DAT"), Pfad("Messung.DAT"), Pfad("Messung.KOR")});
  EXPECT_EQ(mit.status, 0) << mit.err;
  EXPECT_EQ(mit.err, "");
  EXPECT_EQ(mit.out.find("Sicherung"), std::string::npos) << mit.out;
  EXPECT_EQ(LiesBytes(ordner / "Messung.DAT.bak"), roh);
  EXPECT_EQ(LiesBytes(ordner / "Messung.KOR.bak"), altKor);
  const std::string lst = LiesBytes(ordner / "Messung.LST");
  EXPECT_TRUE(
      lst.ends_with("Sicherung der alten Datei: Messung.DAT.bak\r\n"
                    "Sicherung der alten Datei: Messung.KOR.bak\r\n"))
      << lst;

  const std::string ersterLauf = LiesBytes(ordner / "Messung.DAT");
  const std::string ersteKor = LiesBytes(ordner / "Messung.KOR");
  const std::string ersteLst = LiesBytes(ordner / "Messung.LST");
  const Ergebnis ohne = Starte({"--no-backup", "--overwrite", Pfad("Messung.DAT"),
                                Pfad("Messung.DAT"), Pfad("Messung.KOR")});
  EXPECT_EQ(ohne.status, 0) << ohne.err;
  // The backup of the first run stays as it was.
  EXPECT_EQ(LiesBytes(ordner / "Messung.DAT.bak"), roh);
  // A second run on its own output changes nothing: the commented groups
  // are no groups, no centre is placed twice, and the first protocol stays.
  EXPECT_EQ(LiesBytes(ordner / "Messung.DAT"), ersterLauf);
  EXPECT_EQ(LiesBytes(ordner / "Messung.KOR"), ersteKor);
  EXPECT_EQ(LiesBytes(ordner / "Messung.LST"), ersteLst);
  EXPECT_EQ(ohne.out,
            "Keine Kugelgruppe gefunden; unverändert: Beobachtungsdatei, Koordinatendatei, "
            "Protokoll\n");
}

// A protocol name equal to the output is refused before anything is done.
TEST_F(OrbalinBatch, ProtokollGleichAusgabeWirdAbgelehnt) {
  const Ergebnis e = Starte({"--overwrite", Pfad("Messung.DAT"), Pfad("Erg.LST")});
  EXPECT_EQ(e.status, 1);
  EXPECT_NE(e.err.find("würde die Ausgabedatei"), std::string::npos) << e.err;
  EXPECT_FALSE(fs::exists(ordner / "Erg.LST"));
}

// Messages go to stderr one per line, in the order the run shows them, up
// to the file's last line.
TEST_F(OrbalinBatch, MeldungenZeilenweise) {
  tests::support::SchreibeBytes(ordner / "E.DAT", "P1 1 2 3\r\nP1 1x 2 3\r\nP2 4 5,5 y\r\n");
  const Ergebnis e = Starte({Pfad("E.DAT"), Pfad("A.DAT")});
  EXPECT_EQ(e.status, 0);
  EXPECT_EQ(e.err,
            "Fehler: 1x ist kein gültiger Real Wert. (E.DAT, Zeile 2: P1 1x 2 3)\n"
            "Fehler: y ist kein gültiger Real Wert. (E.DAT, Zeile 3: P2 4 5,5 y)\n");
  EXPECT_EQ(e.out, "Keine Kugelgruppe gefunden\n");
}

// Umlauts and blanks in names pass through the command line and every file
// call unchanged: the results are those of plain names.
TEST_F(OrbalinBatch, UmlauteUndLeerzeichenImNamen) {
  const std::string u = Pfad("Ordner mit Leer") + "/Müller Straße";
  fs::create_directory(dateien::Pfad(Pfad("Ordner mit Leer")));
  fs::copy_file(ordner / "Messung.DAT", dateien::Pfad(u + ".DAT"));
  fs::copy_file(ordner / "Messung.KOR", dateien::Pfad(u + ".KOR"));
  const Ergebnis schlicht =
      Starte({"--overwrite", Pfad("Messung.DAT"), Pfad("A.DAT"), Pfad("Messung.KOR")});
  ASSERT_EQ(schlicht.status, 0) << schlicht.err;
  const Ergebnis e = Starte({"--overwrite", u + ".DAT", u + " Erg.DAT", u + ".KOR"});
  EXPECT_EQ(e.status, 0) << e.err;
  EXPECT_EQ(e.out, schlicht.out);
  EXPECT_EQ(LiesBytes(u + " Erg.DAT"), LiesBytes(ordner / "A.DAT"));
  EXPECT_EQ(LiesBytes(u + ".KOR"), LiesBytes(ordner / "Messung.KOR"));
  EXPECT_NE(LiesBytes(u + " Erg.LST"), "");
}

#ifdef _WIN32
// No PDF helper on Windows: --pdf is a wrong call, refused before anything
// is computed or written.
TEST_F(OrbalinBatch, PdfUnterWindowsVomFenster) {
  const Ergebnis e = Starte({"--pdf", Pfad("P.pdf"), Pfad("Messung.DAT"), Pfad("A.DAT")});
  EXPECT_EQ(e.status, 2);
  EXPECT_TRUE(
      e.err.starts_with("orbalin-batch: --pdf: unter Windows schreibt das Fenster Orbalin "
                        "das PDF"))
      << e.err;
  EXPECT_EQ(e.out, "");
  for (const char* name : {"A.DAT", "A.LST", "P.pdf"}) EXPECT_FALSE(fs::exists(ordner / name));
}
#endif

}  // namespace

#ifdef ORBALIN_PDF
namespace {

// A PDF's text as pdftotext -layout gives it (poppler-utils), runs of
// blanks made one: the tool spaces columns by their position on the page.
std::string PdfText(const fs::path& pdf) {
  const std::string befehl = "pdftotext -layout -enc UTF-8 " + Shellwort(pdf.string()) + " -";
  std::FILE* rohr = ::popen(befehl.c_str(), "r");
  if (!rohr) return {};
  std::string text;
  char puffer[4096];
  std::size_t n = 0;
  while ((n = std::fread(puffer, 1, sizeof puffer, rohr)) > 0) text.append(puffer, n);
  EXPECT_EQ(::pclose(rohr), 0) << "pdftotext (poppler-utils) fehlt oder scheiterte";
  return text;
}

std::string EinLeerzeichen(const std::string& s) {
  std::string r;
  for (char c : s) {
    if (c == ' ' && !r.empty() && r.back() == ' ') continue;
    r += c;
  }
  return r;
}

}  // namespace
#endif

// The protocol as PDF, without any display: the same stdout, stderr and
// files as without --pdf, and a PDF with header, page numbers and every
// line of the protocol.
TEST_F(OrbalinBatch, ProtokollAlsPdf) {
#ifndef ORBALIN_PDF
  GTEST_SKIP() << "built without Qt";
#else
  const std::string ohneAnzeige = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ";
  const Ergebnis ohne = Starte({Pfad("Messung.DAT"), Pfad("B.DAT")});
  const Ergebnis mit =
      Starte({"--pdf", Pfad("P.pdf"), Pfad("Messung.DAT"), Pfad("A.DAT")}, ohneAnzeige);
  EXPECT_EQ(mit.status, 0) << mit.err;
  EXPECT_EQ(mit.out, ohne.out);
  EXPECT_EQ(mit.err, ohne.err);
  EXPECT_EQ(LiesBytes(ordner / "A.LST"), LiesBytes(ordner / "B.LST"));

  const std::string text = PdfText(ordner / "P.pdf");
  std::vector<std::string> seiten;
  for (std::size_t a = 0, e = 0; (e = text.find('\f', a)) != std::string::npos; a = e + 1)
    seiten.push_back(EinLeerzeichen(text.substr(a, e - a)));
  ASSERT_GE(seiten.size(), 2u);
  for (std::size_t s = 0; s < seiten.size(); ++s) {
    SCOPED_TRACE(s + 1);
    EXPECT_NE(seiten[s].find(std::string("Orbalin ") + PROJEKT_VERSION), std::string::npos);
    // A long path is shortened in its middle; the name stays.
    EXPECT_NE(seiten[s].find("/A.LST"), std::string::npos) << seiten[s].substr(0, 300);
    EXPECT_NE(
        seiten[s].find("Seite " + std::to_string(s + 1) + " von " + std::to_string(seiten.size())),
        std::string::npos);
  }
  std::string alles;
  for (const std::string& s : seiten) alles += s;
  const dateien::Textinhalt protokoll = dateien::LiesTextdatei(Pfad("A.LST"));
  ASSERT_GT(protokoll.zeilen.size(), 20u);
  std::size_t ab = 0;
  for (const std::string& zeile : protokoll.zeilen) {
    std::string z = EinLeerzeichen(zeile);
    while (!z.empty() && z.back() == ' ') z.pop_back();
    while (!z.empty() && z.front() == ' ') z.erase(0, 1);
    if (z.empty()) continue;
    // In order, each after the one before.
    const std::size_t da = alles.find(z, ab);
    ASSERT_NE(da, std::string::npos) << z;
    ab = da + z.size();
  }
#endif
}

TEST_F(OrbalinBatch, PdfFehler) {
#ifndef ORBALIN_PDF
  GTEST_SKIP() << "built without Qt";
#else
  const std::string dat = LiesBytes(ordner / "Messung.DAT");
  struct Fall {
    const char* name;
    std::vector<std::string> argumente;
    int status;
    const char* imFehler;
  };
  const std::vector<Fall> faelle = {
      {"ohne Namen", {Pfad("Messung.DAT"), Pfad("A.DAT"), "--pdf"}, 2, "--pdf verlangt"},
      {"auf die Eingabe",
       {"--pdf", Pfad("Messung.DAT"), Pfad("Messung.DAT"), Pfad("A.DAT")},
       1,
       "würde die Eingabedatei"},
      {"auf das Protokoll",
       {"--pdf", Pfad("A.LST"), Pfad("Messung.DAT"), Pfad("A.DAT")},
       1,
       "würde das Protokoll"},
      {"Ordner fehlt",
       {"--pdf", Pfad("fehlt/P.pdf"), Pfad("Messung.DAT"), Pfad("A.DAT")},
       1,
       "fehlt/P.pdf"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const Ergebnis e = Starte(f.argumente);
    EXPECT_EQ(e.status, f.status);
    EXPECT_NE(e.err.find(f.imFehler), std::string::npos) << e.err;
    EXPECT_EQ(LiesBytes(ordner / "Messung.DAT"), dat);
    // A refused call or name writes nothing at all.
    if (f.status == 2 || std::string(f.imFehler).starts_with("würde")) {
      EXPECT_FALSE(fs::exists(ordner / "A.LST"));
    }
  }
#endif
}

#ifndef _WIN32
namespace {

// Temporary and lock files a run may leave behind.
int Uebrige(const fs::path& ordner) {
  int n = 0;
  for (const auto& name : Namen(ordner)) n += name.ends_with(".tmp") || name.ends_with(".lock");
  return n;
}

// Runs `befehl` through the shell; its exit status.
int Shell(const std::string& befehl) {
  const int roh = std::system(befehl.c_str());
  return WIFEXITED(roh) ? WEXITSTATUS(roh) : -1;
}

// The shared libraries an ELF program names itself (its DT_NEEDED entries).
std::vector<std::string> BenoetigteBibliotheken(const std::string& elf) {
  std::vector<std::string> namen;
  Elf64_Ehdr kopf{};
  if (elf.size() < sizeof kopf) return namen;
  std::memcpy(&kopf, elf.data(), sizeof kopf);
  const auto abschnitt = [&](std::size_t i) {
    Elf64_Shdr s{};
    if (kopf.e_shoff + (i + 1) * sizeof s <= elf.size())
      std::memcpy(&s, elf.data() + kopf.e_shoff + i * sizeof s, sizeof s);
    return s;
  };
  for (std::size_t i = 0; i < kopf.e_shnum; ++i) {
    const Elf64_Shdr dyn = abschnitt(i);
    if (dyn.sh_type != SHT_DYNAMIC) continue;
    const Elf64_Shdr texte = abschnitt(dyn.sh_link);
    for (std::size_t k = 0; (k + 1) * sizeof(Elf64_Dyn) <= dyn.sh_size; ++k) {
      Elf64_Dyn eintrag{};
      std::memcpy(&eintrag, elf.data() + dyn.sh_offset + k * sizeof eintrag, sizeof eintrag);
      if (eintrag.d_tag == DT_NEEDED)
        namen.emplace_back(elf.c_str() + texte.sh_offset + eintrag.d_un.d_val);
    }
  }
  return namen;
}

}  // namespace
#endif

#ifndef _WIN32
// Another user's links in a sticky folder everyone may write in (a shared
// /tmp): neither the run's outputs nor the names it derives (the protocol)
// nor --summary are written through them; the run stops before computing,
// names the link and its owner, and writes nothing.
TEST_F(OrbalinBatch, FremdeVerknuepfungenImGeteiltenOrdner) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a link to another user";
  const fs::path geteilt = ordner / "geteilt";
  fs::create_directory(geteilt);
  ASSERT_EQ(::chmod(geteilt.c_str(), 01777), 0);
  for (const char* name : {"Messung.DAT", "Messung.KOR"})
    fs::copy_file(ordner / name, geteilt / name);
  const std::string geheim = "geheim\r\n";
  const std::string kor = LiesBytes(geteilt / "Messung.KOR");
  struct Fall {
    const char* link;
    bool insLeere;
  };
  for (const Fall& f : {Fall{"Erg.LST", false}, Fall{"Erg.LST", true}, Fall{"Erg.DAT", false},
                        Fall{"U.csv", false}, Fall{"U.csv", true}}) {
    SCOPED_TRACE(std::string(f.link) + (f.insLeere ? " ins Leere" : ""));
    tests::support::SchreibeBytes(ordner / "geheim.txt", geheim);
    fs::remove(ordner / "fehlt.txt");
    const fs::path link = geteilt / f.link;
    fs::create_symlink(ordner / (f.insLeere ? "fehlt.txt" : "geheim.txt"), link);
    ASSERT_EQ(
        ::lchown(link.c_str(), tests::support::kAndererBenutzer, tests::support::kAndererBenutzer),
        0);
    const std::set<std::string> vorher = Namen(geteilt);
    const Ergebnis e = Starte({"--overwrite", "--summary", (geteilt / "U.csv").string(),
                               (geteilt / "Messung.DAT").string(), (geteilt / "Erg.DAT").string(),
                               (geteilt / "Messung.KOR").string()});
    EXPECT_EQ(e.status, 1);
    EXPECT_NE(e.err.find("„" + link.string() + "“ ist eine Verknüpfung des Benutzers „nobody“"),
              std::string::npos)
        << e.err;
    EXPECT_EQ(e.out, "");
    EXPECT_EQ(LiesBytes(ordner / "geheim.txt"), geheim);
    EXPECT_FALSE(fs::exists(ordner / "fehlt.txt"));
    EXPECT_EQ(Namen(geteilt), vorher);
    EXPECT_EQ(LiesBytes(geteilt / "Messung.KOR"), kor);
    fs::remove(link);
  }
}

// Outputs that are no regular files are written into, never replaced:
// --summary /dev/stdout appends to the log the shell opened with ">>", and
// /dev/null as the output makes no /dev/null.LST.
TEST_F(OrbalinBatch, SonderbareAusgabenWerdenBeschrieben) {
  const fs::path log = ordner / "log.txt";
  tests::support::SchreibeBytes(log, "alter Eintrag\n");
  const int status =
      Shell(Shellwort(ORBALIN_BATCH) + " --overwrite --summary /dev/stdout " +
            Shellwort(Pfad("Messung.DAT")) + " " + Shellwort(Pfad("A.DAT")) + " </dev/null >>" +
            Shellwort(log.string()) + " 2>" + Shellwort(Pfad("err")));
  EXPECT_EQ(status, 0) << LiesBytes(ordner / "err");
  const std::string inhalt = LiesBytes(log);
  EXPECT_TRUE(inhalt.starts_with("alter Eintrag\n\xEF\xBB\xBF")) << inhalt.substr(0, 40);
  EXPECT_TRUE(inhalt.ends_with("6 Punkte zenrtiert, 2 ohne Kontrolle\n")) << inhalt;
  EXPECT_FALSE(fs::exists(ordner / "log.txt.bak"));

  const bool hatteListe = fs::exists("/dev/null.LST");
  const Ergebnis e = Starte({"--overwrite", Pfad("Messung.DAT"), "/dev/null", Pfad("Messung.KOR")});
  EXPECT_EQ(e.status, 0) << e.err;
  EXPECT_EQ(e.out, "6 Punkte zenrtiert, 2 ohne Kontrolle\n");
  if (!hatteListe) {
    EXPECT_FALSE(fs::exists("/dev/null.LST"));
    fs::remove("/dev/null.LST");
  }
  EXPECT_FALSE(fs::exists("/dev/null.bak"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}
#endif

// Every file a run writes must differ from every other and from its input,
// its backups included, whichever way it is named (a hard link, ".."): such
// a run is refused before anything is computed, and nothing is written.
TEST_F(OrbalinBatch, DateienTreffenEinanderNicht) {
  fs::create_directory(ordner / "sub");
  fs::copy_file(ordner / "Messung.KOR", ordner / "K.KOR");
  fs::create_hard_link(ordner / "K.KOR", ordner / "hart.DAT");
  struct Fall {
    const char* name;
    std::vector<std::string> argumente;
    std::string meldung;
  };
  std::vector<Fall> faelle = {
      {"Übersicht ist die Sicherungskopie",
       {"--summary", Pfad("Messung.DAT.bak"), Pfad("Messung.DAT"), Pfad("Messung.DAT"),
        Pfad("Messung.KOR")},
       "Die Sicherungskopie der Ausgabedatei „" + Pfad("Messung.DAT.bak") +
           "“ würde die Übersicht"},
      {"Übersicht ist die Sicherung der Koordinatendatei",
       {"--summary", Pfad("Messung.KOR.bak"), Pfad("Messung.DAT"), Pfad("A.DAT"),
        Pfad("Messung.KOR")},
       "Die Sicherungskopie der Koordinatendatei „" + Pfad("Messung.KOR.bak") +
           "“ würde die Übersicht"},
      {"Ausgabe ist die Koordinatendatei",
       {"--no-backup", Pfad("Messung.DAT"), Pfad("K.KOR"), Pfad("K.KOR")},
       "Die Koordinatendatei „" + Pfad("K.KOR") + "“ würde die Ausgabedatei"},
      {"harte Verknüpfung",
       {Pfad("Messung.DAT"), Pfad("hart.DAT"), Pfad("K.KOR")},
       "würde die Ausgabedatei „" + Pfad("hart.DAT")},
      {"über ..",
       {Pfad("Messung.DAT"), Pfad("sub/../K.KOR"), Pfad("K.KOR")},
       "würde die Ausgabedatei"},
      {"Koordinatendatei ist die Eingabe",
       {Pfad("K.KOR"), Pfad("A.DAT"), Pfad("K.KOR")},
       "Die Koordinatendatei „" + Pfad("K.KOR") + "“ würde die Eingabedatei"},
  };
#ifdef ORBALIN_PDF
  faelle.push_back(
      {"PDF ist die Übersicht",
       {"--summary", Pfad("X"), "--pdf", Pfad("X"), Pfad("Messung.DAT"), Pfad("A.DAT")},
       "Die PDF-Datei „" + Pfad("X") + "“ würde die Übersicht"});
#endif
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const std::set<std::string> vorher = Namen(ordner);
    const std::string dat = LiesBytes(ordner / "Messung.DAT");
    const std::string kor = LiesBytes(ordner / "K.KOR");
    std::vector<std::string> argumente = {"--overwrite"};
    argumente.insert(argumente.end(), f.argumente.begin(), f.argumente.end());
    const Ergebnis e = Starte(argumente);
    EXPECT_EQ(e.status, 1);
    EXPECT_NE(e.err.find(f.meldung), std::string::npos) << e.err;
    EXPECT_NE(e.err.find("Es wurde nichts gerechnet und nichts geschrieben"), std::string::npos);
    EXPECT_EQ(Namen(ordner), vorher);
    EXPECT_EQ(LiesBytes(ordner / "Messung.DAT"), dat);
    EXPECT_EQ(LiesBytes(ordner / "K.KOR"), kor);
  }
}

// The outputs are replaced as one set: a coordinate file whose backup
// cannot be made, a protocol name that is a folder or too long, a summary
// in a missing folder, or a full disk while the protocol is written leave
// every old file as it was and add none.
TEST_F(OrbalinBatch, AusgabenAlsEinSatz) {
  const std::string lang(252, 'x');
  struct Fall {
    const char* name;
    std::function<void()> vorher;
    std::vector<std::string> argumente;
    std::string vorsatz;
    std::string meldung;
  };
  const std::vector<std::string> normal = {Pfad("Messung.DAT"), Pfad("A.DAT"), Pfad("Messung.KOR")};
  const Fall faelle[] = {
      {"Sicherung der Koordinatendatei ist ein Ordner",
       [&] { fs::create_directory(ordner / "Messung.KOR.bak"); }, normal, "", "Messung.KOR.bak"},
      {"Protokoll ist ein Ordner", [&] { fs::create_directory(ordner / "A.LST"); }, normal, "",
       "Ist ein Verzeichnis"},
      {"Protokollname zu lang",
       [] {},
       {Pfad("Messung.DAT"), Pfad(lang), Pfad("Messung.KOR")},
       "",
       "Der Dateiname ist zu lang"},
      {"Übersicht im fehlenden Ordner",
       [] {},
       {"--summary", Pfad("fehlt/U.csv"), Pfad("Messung.DAT"), Pfad("A.DAT"), Pfad("Messung.KOR")},
       "",
       "Der Ordner existiert nicht"},
#ifndef _WIN32
      // The protocol is the largest file: the limit lets the others through.
      {"volle Platte beim Protokoll", [] {}, normal, "ulimit -f 8 && ", "A.LST"},
#endif
  };
  tests::support::SchreibeBytes(ordner / "A.DAT", "alte Ausgabe\r\n");
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    f.vorher();
    const std::set<std::string> vorher = Namen(ordner);
    const std::string kor = LiesBytes(ordner / "Messung.KOR");
    std::vector<std::string> argumente = {"--overwrite"};
    argumente.insert(argumente.end(), f.argumente.begin(), f.argumente.end());
    const Ergebnis e = Starte(argumente, f.vorsatz);
    EXPECT_EQ(e.status, 1);
    EXPECT_NE(e.err.find(f.meldung), std::string::npos) << e.err;
    EXPECT_EQ(Namen(ordner), vorher);
    EXPECT_EQ(LiesBytes(ordner / "A.DAT"), "alte Ausgabe\r\n");
    EXPECT_EQ(LiesBytes(ordner / "Messung.KOR"), kor);
    fs::remove_all(ordner / "Messung.KOR.bak");
    fs::remove_all(ordner / "A.LST");
  }
}

#ifndef _WIN32
// A reader that closes the pipe early: the write fails like any other, with
// a German message and status 1, instead of SIGPIPE ending the program
// without a word; the coordinate file stays and no temporary or lock file
// is left.
TEST_F(OrbalinBatch, GeschlossenePipeIstEinSchreibfehler) {
  int rohr[2];
  ASSERT_EQ(::pipe(rohr), 0);
  ::close(rohr[0]);
  const std::string kor = LiesBytes(ordner / "Messung.KOR");
  struct Fall {
    const char* name;
    std::string ausgabe;
    std::string meldung;
  };
  for (const Fall& f :
       {Fall{"Ausgabe in die Pipe", "/dev/stdout", "Niemand liest mehr aus der Pipe"},
        Fall{"nur der Statustext", Pfad("A.DAT"), "Die Standardausgabe kann nicht geschrieben"}}) {
    SCOPED_TRACE(f.name);
    const int status =
        Shell(Shellwort(ORBALIN_BATCH) + " --overwrite " + Shellwort(Pfad("Messung.DAT")) + " " +
              Shellwort(f.ausgabe) + " " + Shellwort(Pfad("Messung.KOR")) + " </dev/null >&" +
              std::to_string(rohr[1]) + " 2>" + Shellwort(Pfad("err")));
    const std::string err = LiesBytes(ordner / "err");
    fs::remove(ordner / "err");
    EXPECT_EQ(status, 1) << err;
    EXPECT_NE(err.find(f.meldung), std::string::npos) << err;
    EXPECT_EQ(Uebrige(ordner), 0);
    if (f.ausgabe == "/dev/stdout") {
      EXPECT_EQ(LiesBytes(ordner / "Messung.KOR"), kor);
    }
  }
  ::close(rohr[1]);
}

// A run killed at the last moment, while it waits to hand its output to a
// named pipe: the old files stay whole; the next run removes what the
// killed one left.
TEST_F(OrbalinBatch, AbgeschossenerLaufHinterlaesstNichtsDauerhaftes) {
  ASSERT_EQ(::mkfifo(Pfad("rohr").c_str(), 0600), 0);
  const std::string kor = LiesBytes(ordner / "Messung.KOR");
  const std::set<std::string> vorher = Namen(ordner);
  const pid_t kind = ::fork();
  ASSERT_GE(kind, 0);
  if (kind == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    ::dup2(null, 0);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execl(ORBALIN_BATCH, ORBALIN_BATCH, "--overwrite", Pfad("Messung.DAT").c_str(),
            Pfad("rohr").c_str(), Pfad("Messung.KOR").c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // The run makes its temporary files at once, computes the small survey
  // in a moment and then waits up to 10 s for a reader of the pipe.
  bool bereit = false;
  for (int i = 0; i < 400 && !bereit; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    bereit = Uebrige(ordner) >= 2;
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));
  ::kill(kind, SIGKILL);
  int status = 0;
  ::waitpid(kind, &status, 0);
  ASSERT_TRUE(bereit);
  EXPECT_EQ(LiesBytes(ordner / "Messung.KOR"), kor);
  EXPECT_GE(Uebrige(ordner), 1);

  const Ergebnis danach =
      Starte({"--overwrite", Pfad("Messung.DAT"), Pfad("A.DAT"), Pfad("Messung.KOR")});
  EXPECT_EQ(danach.status, 0) << danach.err;
  std::set<std::string> erwartet = vorher;
  erwartet.insert({"A.DAT", "A.LST", "Messung.KOR.bak"});
  EXPECT_EQ(Namen(ordner), erwartet);
}

// Another user's backup in a sticky shared folder: this user's run learns
// before computing that it cannot replace it, stops with the reason and
// writes nothing, and no temporary link of the coordinate file is left.
TEST_F(OrbalinBatch, FremdeSicherungImGeteiltenOrdner) {
  if (const std::string warum = tests::support::OhneAnderenBenutzer(); !warum.empty())
    GTEST_SKIP() << warum;
  const fs::path geteilt = ordner / "geteilt";
  fs::create_directory(geteilt);
  ASSERT_EQ(::chmod(ordner.c_str(), 0755), 0);
  ASSERT_EQ(::chmod(geteilt.c_str(), 01777), 0);
  const auto anderer = static_cast<uid_t>(tests::support::kAndererBenutzer);
  for (const char* name : {"Messung.DAT", "Messung.KOR"}) {
    fs::copy_file(ordner / name, geteilt / name);
    ASSERT_EQ(::chown((geteilt / name).c_str(), anderer, anderer), 0);
  }
  tests::support::SchreibeBytes(geteilt / "Messung.KOR.bak", "fremd\r\n");
  ASSERT_EQ(::chmod((geteilt / "Messung.KOR.bak").c_str(), 0666), 0);
  const std::string kor = LiesBytes(geteilt / "Messung.KOR");
  const std::set<std::string> vorher = Namen(geteilt);
  const Ergebnis e = Starte({"--overwrite", (geteilt / "Messung.DAT").string(),
                             (geteilt / "E.DAT").string(), (geteilt / "Messung.KOR").string()},
                            tests::support::AlsAndererBenutzerBefehl());
  EXPECT_EQ(e.status, 1);
  EXPECT_NE(e.err.find("Messung.KOR.bak"), std::string::npos) << e.err;
  EXPECT_NE(e.err.find("Keine Berechtigung"), std::string::npos) << e.err;
  EXPECT_EQ(Namen(geteilt), vorher);
  EXPECT_EQ(LiesBytes(geteilt / "Messung.KOR"), kor);
  EXPECT_EQ(LiesBytes(geteilt / "Messung.KOR.bak"), "fremd\r\n");
}

// The user's own links to files the run is about to create meet them in
// the check of all names: a summary, a PDF or a protocol that would become
// the output or the new coordinate file is refused, and nothing is written.
TEST_F(OrbalinBatch, EigeneVerknuepfungenAufNeueDateien) {
  fs::create_directory(ordner / "sub");
  fs::create_symlink("Erg.DAT", ordner / "S.csv");
  fs::create_symlink("../Erg.DAT", ordner / "sub" / "x.pdf");
  fs::create_symlink("neu.KOR", ordner / "Erg.LST");
  struct Fall {
    const char* name;
    std::vector<std::string> argumente;
  };
  std::vector<Fall> faelle = {
      {"Übersicht", {"--summary", Pfad("S.csv"), Pfad("Messung.DAT"), Pfad("Erg.DAT")}},
      {"Protokoll", {Pfad("Messung.DAT"), Pfad("Erg.DAT"), Pfad("neu.KOR")}},
  };
#ifdef ORBALIN_PDF
  faelle.push_back({"PDF", {"--pdf", Pfad("sub/x.pdf"), Pfad("Messung.DAT"), Pfad("Erg.DAT")}});
#endif
  const std::set<std::string> vorher = Namen(ordner);
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const Ergebnis e = Starte(f.argumente);
    EXPECT_EQ(e.status, 1);
    EXPECT_NE(e.err.find("überschreiben. Es wurde nichts gerechnet"), std::string::npos) << e.err;
    EXPECT_EQ(e.out, "");
    EXPECT_EQ(Namen(ordner), vorher);
    EXPECT_FALSE(fs::exists(ordner / "Erg.DAT"));
    EXPECT_FALSE(fs::exists(ordner / "neu.KOR"));
  }
}

// The summary is replaced with the run's files as one set: where it cannot
// be written (a full disk), no file of the run is replaced, and stdout
// names no centred points for a run that wrote nothing.
TEST_F(OrbalinBatch, UebersichtGehoertZumSatz) {
  const std::string kor = LiesBytes(ordner / "Messung.KOR");
  const Ergebnis e = Starte({"--overwrite", "--summary", "/dev/full", Pfad("Messung.DAT"),
                             Pfad("A.DAT"), Pfad("Messung.KOR")});
  EXPECT_EQ(e.status, 1);
  EXPECT_NE(e.err.find("/dev/full"), std::string::npos) << e.err;
  EXPECT_EQ(e.out, "");
  EXPECT_FALSE(fs::exists(ordner / "A.DAT"));
  EXPECT_FALSE(fs::exists(ordner / "A.LST"));
  EXPECT_EQ(LiesBytes(ordner / "Messung.KOR"), kor);
}
#endif

// A PDF helper that ends without a PDF is no PDF: a helper that exits 0
// without writing gives a message and status 1, one killed after creating
// its temporary file leaves none behind.
TEST_F(OrbalinBatch, PdfHelferOhneDatei) {
#ifndef ORBALIN_PDF
  GTEST_SKIP() << "built without Qt";
#else
  const fs::path allein = ordner / "allein";
  fs::create_directories(allein);
  fs::copy_file(ORBALIN_BATCH, allein / "orbalin-batch");
  struct Fall {
    const char* name;
    std::string helfer;
    const char* meldung;
  };
  const Fall faelle[] = {
      {"endet ohne Datei", "#!/bin/sh\ncat >/dev/null\nexit 0\n", "endete ohne Datei"},
      {"stirbt nach der temporären Datei",
       "#!/bin/sh\ncat >/dev/null\nname=$(uname -n | cut -c1-32 | tr -c 'A-Za-z0-9\\n-' '-')\n"
       ": >\"$(dirname \"$1\")/.$(basename \"$1\").$name.$$.7.tmp\"\nkill -9 $$\n",
       "endete unerwartet"},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    tests::support::SchreibeBytes(allein / "orbalin-pdf", f.helfer);
    fs::permissions(allein / "orbalin-pdf", fs::perms::owner_all);
    fs::remove(ordner / "A.DAT");
    fs::remove(ordner / "A.LST");
    const std::set<std::string> vorher = Namen(ordner);
    const Ergebnis e = tests::support::StarteProgramm(
        (allein / "orbalin-batch").string(),
        {"--pdf", Pfad("P.pdf"), Pfad("Messung.DAT"), Pfad("A.DAT")}, ordner);
    EXPECT_EQ(e.status, 1);
    EXPECT_NE(e.err.find(f.meldung), std::string::npos) << e.err;
    EXPECT_FALSE(fs::exists(ordner / "P.pdf"));
    std::set<std::string> erwartet = vorher;
    erwartet.insert({"A.DAT", "A.LST"});
    EXPECT_EQ(Namen(ordner), erwartet);
  }
#endif
}

#ifndef _WIN32
// Only --pdf needs Qt, and a helper program of its own loads it: the batch
// program starts without it, small.
TEST_F(OrbalinBatch, StartetOhneQt) {
  const std::vector<std::string> namen = BenoetigteBibliotheken(LiesBytes(ORBALIN_BATCH));
  ASSERT_FALSE(namen.empty()) << "keine dynamischen Abhängigkeiten gelesen";
  for (const std::string& name : namen) EXPECT_EQ(name.find("Qt"), std::string::npos) << name;
}
#endif

// Without its helper the batch program refuses --pdf before it computes
// anything, and runs as always without --pdf.
TEST_F(OrbalinBatch, PdfOhneHilfsprogramm) {
#ifndef ORBALIN_PDF
  GTEST_SKIP() << "built without Qt";
#else
  const fs::path allein = ordner / "allein" / "orbalin-batch";
  fs::create_directories(allein.parent_path());
  fs::copy_file(ORBALIN_BATCH, allein);
  const std::string aufruf =
      Shellwort(allein.string()) + " " + Shellwort(Pfad("Messung.DAT")) + " ";
  const std::string umleitung = " </dev/null >/dev/null 2>" + Shellwort(Pfad("stderr"));
  int roh = std::system(
      (aufruf + Shellwort(Pfad("A.DAT")) + " --pdf " + Shellwort(Pfad("P.pdf")) + umleitung)
          .c_str());
  EXPECT_TRUE(WIFEXITED(roh) && WEXITSTATUS(roh) == 1) << roh;
  EXPECT_NE(LiesBytes(ordner / "stderr").find("Hilfsprogramm"), std::string::npos)
      << LiesBytes(ordner / "stderr");
  EXPECT_FALSE(fs::exists(ordner / "A.DAT"));
  EXPECT_FALSE(fs::exists(ordner / "A.LST"));
  EXPECT_FALSE(fs::exists(ordner / "P.pdf"));
  roh = std::system((aufruf + Shellwort(Pfad("B.DAT")) + umleitung).c_str());
  EXPECT_TRUE(WIFEXITED(roh) && WEXITSTATUS(roh) == 0) << LiesBytes(ordner / "stderr");
  EXPECT_TRUE(fs::exists(ordner / "B.LST"));
#endif
}
