// The whole run against small surveys: output files byte for byte, the
// host's requests in order, and what is left when a file fails.

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dateien/dateischutz.h"
#include "dateien/ersetzen.h"
#include "dateien/lesen.h"
#include "orbalin/lauf.h"
#include "orbalin/tests/testhost.h"
#include "tests/support/dateien.h"
#include "text/tokens.h"

namespace fs = std::filesystem;
using tests::support::LiesBytes;
using tests::support::SchreibeBytes;

namespace orbalin::test {
namespace {

const fs::path kGolden = fs::path(ORBALIN_TESTDATEN) / "golden";

std::set<std::string> Dateien(const fs::path& ordner) {
  std::set<std::string> namen;
  for (const auto& e : fs::directory_iterator(ordner)) namen.insert(e.path().filename().string());
  return namen;
}

std::string Verbinde(const std::vector<std::string>& zeilen) {
  std::string s;
  for (const auto& z : zeilen) s += z + "\n";
  return s;
}

std::string Testname() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  return "orbalin_" + std::string(info->test_suite_name()) + "_" + info->name();
}

// A scratch folder per test, removed afterwards.
class Arbeitsordner : public tests::support::Arbeitsordner {
 public:
  Arbeitsordner() : tests::support::Arbeitsordner(Testname()) {}

  // Copies the input files of a golden case (not its expected outputs).
  void Kopiere(const std::string& fall) const {
    for (const auto& e : fs::directory_iterator(kGolden / fall))
      if (e.is_regular_file() && e.path().filename() != "README.md")
        fs::copy_file(e.path(), pfad() / e.path().filename());
  }
};

struct Goldfall {
  std::string name;
  std::string ausgabe;      // output observation file in the case's folder
  std::string koordinaten;  // coordinate file name, "" for none
  std::deque<bool> antworten;
};

void PrintTo(const Goldfall& fall, std::ostream* os) { *os << fall.name; }

class OrbalinGolden : public ::testing::TestWithParam<Goldfall> {};

TEST_P(OrbalinGolden, DateienUndAnfragenWieErwartet) {
  const Goldfall& fall = GetParam();
  Arbeitsordner ordner;
  ordner.Kopiere(fall.name);
  const std::set<std::string> vorher = Dateien(ordner.pfad());

  Testhost host(fall.antworten);
  const bool ok = Laufende::kFertig ==
                  ScanneUndRechne(ordner / "EIN.DAT", ordner / fall.ausgabe,
                                  fall.koordinaten.empty() ? "" : ordner / fall.koordinaten, host);
  EXPECT_TRUE(ok);
  EXPECT_EQ(host.OffeneAntworten(), 0u);

  const fs::path erwartet = kGolden / fall.name / "erwartet";
  // ORBALIN_GOLDEN_SCHREIBEN=1 writes what the run produced, for a new case
  // that is then checked by hand, line by line. Such a run compares the
  // output with itself, so it fails: only a run without it passes a case.
  if (std::getenv("ORBALIN_GOLDEN_SCHREIBEN") != nullptr) {
    fs::create_directories(erwartet);
    for (const auto& name : Dateien(ordner.pfad()))
      if (!vorher.contains(name) || name == fall.ausgabe || name == fall.koordinaten)
        fs::copy_file(ordner.pfad() / name, erwartet / name, fs::copy_options::overwrite_existing);
    SchreibeBytes(erwartet / "host.txt", Verbinde(host.log));
    FAIL() << "erwartete Dateien geschrieben nach " << erwartet.string()
           << ": von Hand prüfen, dann ohne ORBALIN_GOLDEN_SCHREIBEN laufen lassen";
  }

  std::set<std::string> nachher = vorher;
  for (const auto& e : fs::directory_iterator(erwartet)) {
    const std::string name = e.path().filename().string();
    if (name == "host.txt") continue;
    SCOPED_TRACE(name);
    nachher.insert(name);
    EXPECT_EQ(LiesBytes(ordner.pfad() / name), LiesBytes(e.path()));
  }
  // No temporary file or other stray file is left behind.
  EXPECT_EQ(Dateien(ordner.pfad()), nachher);
  EXPECT_EQ(Verbinde(host.log), LiesBytes(erwartet / "host.txt"));

  // The protocol view holds the lines of the protocol file.
  const std::string lst = fall.ausgabe.substr(0, fall.ausgabe.size() - 3) + "LST";
  EXPECT_EQ(dateien::LiesTextdatei(ordner / lst).zeilen, host.protokoll);
  // The observation view runs parallel to the output file, line for line.
  const auto ausgabe = dateien::LiesTextdatei(ordner / fall.ausgabe).zeilen;
  ASSERT_EQ(host.messdaten.size(), ausgabe.size());
}

INSTANTIATE_TEST_SUITE_P(Faelle, OrbalinGolden,
                         ::testing::Values(Goldfall{"grenzen", "AUS.DAT", "KOORD.KOR", {true}},
                                           Goldfall{"wiederholung", "EIN.DAT", "", {}},
                                           Goldfall{"lage2_komma", "AUS.DAT", "KOORD.KOR", {}},
                                           Goldfall{"grob", "AUS.DAT", "", {}}),
                         [](const auto& fall) { return fall.param.name; });

// The output observation file and the coordinate file keep the encoding they
// were read in, byte-order mark included; the protocol is always
// Windows-1252.
TEST(OrbalinLauf, KodierungBleibtErhalten) {
  const fs::path fall = kGolden / "grenzen";
  for (const dateien::Kodierung k :
       {dateien::Kodierung::Utf8, dateien::Kodierung::Utf16LE, dateien::Kodierung::Utf16BE}) {
    SCOPED_TRACE(static_cast<int>(k));
    Arbeitsordner ordner;
    dateien::SchreibeTextdatei(ordner / "EIN.DAT",
                               dateien::LiesTextdatei((fall / "EIN.DAT").string()).zeilen, k);
    dateien::SchreibeTextdatei(ordner / "KOORD.KOR",
                               dateien::LiesTextdatei((fall / "KOORD.KOR").string()).zeilen, k);
    Testhost host({true});
    EXPECT_EQ(Laufende::kFertig,
              ScanneUndRechne(ordner / "EIN.DAT", ordner / "AUS.DAT", ordner / "KOORD.KOR", host));
    for (const char* name : {"AUS.DAT", "KOORD.KOR"}) {
      SCOPED_TRACE(name);
      const dateien::Textinhalt gelesen = dateien::LiesTextdatei(ordner / name);
      EXPECT_EQ(gelesen.kodierung, k);
      EXPECT_EQ(gelesen.zeilen, dateien::LiesTextdatei((fall / "erwartet" / name).string()).zeilen);
    }
    EXPECT_EQ(LiesBytes(ordner.pfad() / "AUS.LST"), LiesBytes(fall / "erwartet" / "AUS.LST"));
  }
}

// The golden protocol of grenzen without its last line, which names the
// coordinate file's backup.
std::string GrenzenProtokollOhneSicherung() {
  const std::string lst = LiesBytes(kGolden / "grenzen" / "erwartet" / "AUS.LST");
  const std::string letzte = "Sicherung der alten Datei: KOORD.KOR.bak\r\n";
  EXPECT_TRUE(lst.ends_with(letzte));
  return lst.substr(0, lst.size() - letzte.size());
}

// The answers decide which of the two asked-for files is replaced; the
// protocol is replaced without asking. Each question names its file. A
// replaced file is kept as .bak unless the host switched that off, and the
// protocol names each backup.
TEST(OrbalinLauf, AntwortenEntscheidenWasErsetztWird) {
  const std::string altDat = "alte Ausgabe\r\n";
  const std::string altKor = LiesBytes(kGolden / "grenzen" / "KOORD.KOR");
  const std::string neuDat = LiesBytes(kGolden / "grenzen" / "erwartet" / "AUS.DAT");
  const std::string neuKor = LiesBytes(kGolden / "grenzen" / "erwartet" / "KOORD.KOR");
  const std::string protokoll = GrenzenProtokollOhneSicherung();
  struct Fall {
    bool dat, kor, sichern;
  };
  for (const Fall f : {Fall{true, true, true}, Fall{false, true, true}, Fall{true, false, true},
                       Fall{false, false, true}, Fall{true, true, false}}) {
    SCOPED_TRACE(std::string("Beobachtungsdatei ") + (f.dat ? "Ja" : "Nein") +
                 ", Koordinatendatei " + (f.kor ? "Ja" : "Nein") +
                 (f.sichern ? ", mit Sicherung" : ", ohne Sicherung"));
    Arbeitsordner ordner;
    ordner.Kopiere("grenzen");
    SchreibeBytes(ordner.pfad() / "AUS.DAT", altDat);
    SchreibeBytes(ordner.pfad() / "AUS.LST", "altes Protokoll\r\n");
    Testhost host({f.dat, f.kor});
    host.sicherung = f.sichern;
    EXPECT_EQ(Laufende::kFertig,
              ScanneUndRechne(ordner / "EIN.DAT", ordner / "AUS.DAT", ordner / "KOORD.KOR", host));
    EXPECT_EQ(host.gefragteDateien,
              (std::vector<std::string>{ordner / "AUS.DAT", ordner / "KOORD.KOR"}));
    EXPECT_EQ(LiesBytes(ordner.pfad() / "AUS.DAT"), f.dat ? neuDat : altDat);
    EXPECT_EQ(LiesBytes(ordner.pfad() / "KOORD.KOR"), f.kor ? neuKor : altKor);
    const bool datGesichert = f.dat && f.sichern;
    const bool korGesichert = f.kor && f.sichern;
    EXPECT_EQ(fs::exists(ordner.pfad() / "AUS.DAT.bak"), datGesichert);
    EXPECT_EQ(fs::exists(ordner.pfad() / "KOORD.KOR.bak"), korGesichert);
    if (datGesichert) {
      EXPECT_EQ(LiesBytes(ordner.pfad() / "AUS.DAT.bak"), altDat);
    }
    if (korGesichert) {
      EXPECT_EQ(LiesBytes(ordner.pfad() / "KOORD.KOR.bak"), altKor);
    }
    // The protocol is never backed up.
    EXPECT_FALSE(fs::exists(ordner.pfad() / "AUS.LST.bak"));
    EXPECT_EQ(LiesBytes(ordner.pfad() / "AUS.LST"),
              protokoll + (datGesichert ? "Sicherung der alten Datei: AUS.DAT.bak\r\n" : "") +
                  (korGesichert ? "Sicherung der alten Datei: KOORD.KOR.bak\r\n" : ""));
    EXPECT_EQ(Verbinde(host.protokoll),
              Verbinde(dateien::LiesTextdatei(ordner / "AUS.LST").zeilen));
  }
}

// One generation: a second run keeps what the first one wrote, and only
// that.
// A survey rewritten in place and run again, any number of times: the
// second run finds no sphere group, rewrites nothing, asks nothing, and the
// backups still hold the field files; the first run's protocol stays.
TEST(OrbalinLauf, WiederholteLaeufeBehaltenDieSicherung) {
  Arbeitsordner ordner;
  ordner.Kopiere("grenzen");
  const std::string feld = LiesBytes(ordner.pfad() / "EIN.DAT");
  const std::string koordinaten = LiesBytes(ordner.pfad() / "KOORD.KOR");
  std::string protokoll;
  for (int lauf = 1; lauf <= 3; ++lauf) {
    SCOPED_TRACE(lauf);
    Testhost host(lauf == 1 ? std::deque<bool>{true, true} : std::deque<bool>{});
    EXPECT_EQ(Laufende::kFertig,
              ScanneUndRechne(ordner / "EIN.DAT", ordner / "EIN.DAT", ordner / "KOORD.KOR", host));
    EXPECT_EQ(host.OffeneAntworten(), 0u);
    if (lauf == 1) {
      protokoll = LiesBytes(ordner.pfad() / "EIN.LST");
    } else {
      EXPECT_EQ(host.log.back(),
                "Status: Keine Kugelgruppe gefunden, 1 keine Kugel; unverändert: "
                "Beobachtungsdatei, "
                "Koordinatendatei, Protokoll");
    }
    EXPECT_EQ(LiesBytes(ordner.pfad() / "EIN.DAT.bak"), feld);
    EXPECT_EQ(LiesBytes(ordner.pfad() / "KOORD.KOR.bak"), koordinaten);
    EXPECT_EQ(LiesBytes(ordner.pfad() / "EIN.LST"), protokoll);
  }
  EXPECT_EQ(LiesBytes(ordner.pfad() / "EIN.DAT"),
            LiesBytes(kGolden / "grenzen" / "erwartet" / "AUS.DAT"));
  EXPECT_EQ(Dateien(ordner.pfad()), (std::set<std::string>{"EIN.DAT", "EIN.DAT.bak", "EIN.LST",
                                                           "KOORD.KOR", "KOORD.KOR.bak"}));
}

#ifndef _WIN32
// A linked coordinate file: the file it leads to is backed up beside
// itself, the link stays, and the protocol names the backup's whole path.
TEST(OrbalinLauf, VerknuepfteKoordinatendateiWirdBeimZielGesichert) {
  Arbeitsordner ordner;
  ordner.Kopiere("grenzen");
  fs::create_directory(ordner.pfad() / "echt");
  fs::rename(ordner.pfad() / "KOORD.KOR", ordner.pfad() / "echt" / "K.KOR");
  fs::create_symlink("echt/K.KOR", ordner.pfad() / "KOORD.KOR");
  Testhost host({true});
  EXPECT_EQ(Laufende::kFertig,
            ScanneUndRechne(ordner / "EIN.DAT", ordner / "AUS.DAT", ordner / "KOORD.KOR", host));
  EXPECT_TRUE(fs::is_symlink(ordner.pfad() / "KOORD.KOR"));
  EXPECT_EQ(LiesBytes(ordner.pfad() / "echt" / "K.KOR"),
            LiesBytes(kGolden / "grenzen" / "erwartet" / "KOORD.KOR"));
  EXPECT_EQ(LiesBytes(ordner.pfad() / "echt" / "K.KOR.bak"),
            LiesBytes(kGolden / "grenzen" / "KOORD.KOR"));
  EXPECT_FALSE(fs::exists(ordner.pfad() / "KOORD.KOR.bak"));
  const fs::path echt = fs::canonical(ordner.pfad() / "echt" / "K.KOR.bak");
  ASSERT_FALSE(host.protokoll.empty());
  EXPECT_EQ(host.protokoll.back(), "Sicherung der alten Datei: " + echt.string());
}

// A backup that cannot be made (a folder in its place) is found before
// anything is computed: the run ends with the reason and writes nothing,
// neither the files before it in the order nor their backups.
TEST(OrbalinLauf, SicherungScheitertDateiBleibt) {
  Arbeitsordner ordner;
  ordner.Kopiere("grenzen");
  SchreibeBytes(ordner.pfad() / "AUS.DAT", "alt\r\n");
  fs::create_directory(ordner.pfad() / "KOORD.KOR.bak");
  Testhost host({true, true});
  EXPECT_EQ(Laufende::kDateifehler,
            ScanneUndRechne(ordner / "EIN.DAT", ordner / "AUS.DAT", ordner / "KOORD.KOR", host));
  EXPECT_EQ(LiesBytes(ordner.pfad() / "KOORD.KOR"), LiesBytes(kGolden / "grenzen" / "KOORD.KOR"));
  EXPECT_TRUE(fs::is_directory(ordner.pfad() / "KOORD.KOR.bak"));
  EXPECT_EQ(LiesBytes(ordner.pfad() / "AUS.DAT"), "alt\r\n");
  ASSERT_FALSE(host.log.empty());
  EXPECT_EQ(host.log.back(), "Fehler: Die Datei „" + (ordner / "KOORD.KOR.bak") +
                                 "“ kann nicht geschrieben werden: Ist ein Verzeichnis");
  EXPECT_TRUE(host.protokoll.empty());
  EXPECT_EQ(Dateien(ordner.pfad()),
            (std::set<std::string>{"AUS.DAT", "EIN.DAT", "KOORD.KOR", "KOORD.KOR.bak"}));
}
#endif

bool Beschreibbar(const fs::path& ordner) {
  const fs::path probe = ordner / "probe";
  const bool ok = std::ofstream(probe).is_open();
  std::error_code ec;
  fs::remove(probe, ec);
  return ok;
}

// Takes the right to write from a folder while it lives: by its mode bits,
// and where they do not bind (root) by the immutable attribute.
class Schreibschutz {
 public:
  explicit Schreibschutz(fs::path ordner) : ordner_(std::move(ordner)) {
    fs::permissions(ordner_,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    if (Beschreibbar(ordner_)) {
      attribut_ = true;
      [[maybe_unused]] const int r =
          std::system(("chattr +i '" + ordner_.string() + "' 2>/dev/null").c_str());
    }
    wirksam_ = !Beschreibbar(ordner_);
  }
  ~Schreibschutz() {
    if (attribut_) {
      [[maybe_unused]] const int r =
          std::system(("chattr -i '" + ordner_.string() + "' 2>/dev/null").c_str());
    }
    fs::permissions(ordner_, fs::perms::owner_all, fs::perm_options::add);
  }
  bool wirksam() const { return wirksam_; }

 private:
  fs::path ordner_;
  bool attribut_ = false;
  bool wirksam_ = false;
};

#ifndef _WIN32
// A read-only output folder: the run learns it before computing anything,
// the old output file stays whole, nothing is written and no temporary file
// is left.
TEST(OrbalinLauf, SchreibgeschuetzterOrdnerVerliertNichts) {
  const std::string altDat = "alte Ausgabe\r\n";
  const std::string altKor = LiesBytes(kGolden / "grenzen" / "KOORD.KOR");
  Arbeitsordner ordner;
  ordner.Kopiere("grenzen");
  SchreibeBytes(ordner.pfad() / "AUS.DAT", altDat);
  Testhost host({true});
  {
    Schreibschutz schutz(ordner.pfad());
    if (!schutz.wirksam()) GTEST_SKIP() << "Der Ordner lässt sich hier nicht schreibschützen";
    EXPECT_EQ(Laufende::kDateifehler,
              ScanneUndRechne(ordner / "EIN.DAT", ordner / "AUS.DAT", ordner / "KOORD.KOR", host));
  }
  EXPECT_EQ(LiesBytes(ordner.pfad() / "AUS.DAT"), altDat);
  EXPECT_EQ(LiesBytes(ordner.pfad() / "KOORD.KOR"), altKor);
  EXPECT_EQ(Dateien(ordner.pfad()), (std::set<std::string>{"AUS.DAT", "EIN.DAT", "KOORD.KOR"}));
  ASSERT_FALSE(host.log.empty());
  for (const std::string& eintrag : host.log) EXPECT_FALSE(eintrag.starts_with("Frage")) << eintrag;
  EXPECT_TRUE(host.log.back().starts_with("Fehler: ")) << host.log.back();
  EXPECT_NE(host.log.back().find("AUS.DAT"), std::string::npos) << host.log.back();
}
#endif

// A file that cannot be written ends the run before anything is computed:
// the files are replaced as one set, so none of them is written and no old
// file is damaged. Here a folder stands in the protocol's way.
TEST(OrbalinLauf, SchreibfehlerBeendetDenLauf) {
  Arbeitsordner ordner;
  ordner.Kopiere("grenzen");
  fs::create_directory(ordner.pfad() / "AUS.LST");
  Testhost host;
  EXPECT_EQ(Laufende::kDateifehler,
            ScanneUndRechne(ordner / "EIN.DAT", ordner / "AUS.DAT", ordner / "KOORD.KOR", host));
  EXPECT_FALSE(fs::exists(ordner.pfad() / "AUS.DAT"));
  EXPECT_TRUE(fs::is_directory(ordner.pfad() / "AUS.LST"));
  EXPECT_EQ(LiesBytes(ordner.pfad() / "KOORD.KOR"), LiesBytes(kGolden / "grenzen" / "KOORD.KOR"));
  EXPECT_EQ(Dateien(ordner.pfad()), (std::set<std::string>{"AUS.LST", "EIN.DAT", "KOORD.KOR"}));
  ASSERT_FALSE(host.log.empty());
  EXPECT_TRUE(host.log.back().starts_with("Fehler: ")) << host.log.back();
  EXPECT_NE(host.log.back().find("AUS.LST"), std::string::npos) << host.log.back();
  // The coordinate view is not reached.
  EXPECT_TRUE(host.koordinaten.empty());
}

// Files that cannot be read end the run before anything is written.
TEST(OrbalinLauf, LesefehlerSchreibenNichts) {
  struct Fall {
    const char* name;
    const char* eingabe;
    const char* koordinaten;
    const char* imFehler;
  };
  for (const Fall f :
       {Fall{"Eingabe fehlt", "FEHLT.DAT", "KOORD.KOR", "FEHLT.DAT"},
        Fall{"Koordinatendatei ist ein Ordner", "EIN.DAT", "ORDNER.KOR", "ORDNER.KOR"}}) {
    SCOPED_TRACE(f.name);
    Arbeitsordner ordner;
    ordner.Kopiere("grenzen");
    fs::create_directory(ordner.pfad() / "ORDNER.KOR");
    const std::set<std::string> vorher = Dateien(ordner.pfad());
    Testhost host;
    EXPECT_EQ(Laufende::kDateifehler, ScanneUndRechne(ordner / f.eingabe, ordner / "AUS.DAT",
                                                      ordner / f.koordinaten, host));
    EXPECT_EQ(Dateien(ordner.pfad()), vorher);
    EXPECT_EQ(LiesBytes(ordner.pfad() / "KOORD.KOR"), LiesBytes(kGolden / "grenzen" / "KOORD.KOR"));
    ASSERT_EQ(host.log.size(), 2u) << Verbinde(host.log);
    EXPECT_EQ(host.log[0], "Protokoll leeren");
    EXPECT_TRUE(host.log[1].starts_with("Fehler: ")) << host.log[1];
    EXPECT_NE(host.log[1].find(f.imFehler), std::string::npos) << host.log[1];
  }
}

// A binary file chosen as input gives one message and writes nothing.
TEST(OrbalinLauf, BinaerdateiWirdAbgewiesen) {
  Arbeitsordner ordner;
  ordner.Kopiere("grenzen");
  fs::copy_file(fs::path(ORBALIN_TESTDATEN) / "fremd" / "BINAER.DAT", ordner.pfad() / "BINAER.DAT");
  const std::set<std::string> vorher = Dateien(ordner.pfad());
  Testhost host;
  EXPECT_EQ(Laufende::kDateifehler,
            ScanneUndRechne(ordner / "BINAER.DAT", ordner / "AUS.DAT", ordner / "KOORD.KOR", host));
  EXPECT_EQ(Dateien(ordner.pfad()), vorher);
  ASSERT_EQ(host.log.size(), 2u) << Verbinde(host.log);
  EXPECT_EQ(host.log[1], "Fehler: " + (ordner / "BINAER.DAT") +
                             " ist keine Beobachtungsdatei: sie enthält Nullzeichen (Binärdatei)");
}

// Without an output name there is no protocol name either: the run stops at
// its first output step and writes nothing at all.
TEST(OrbalinLauf, LeererAusgabenameSchreibtNichts) {
  Arbeitsordner ordner;
  ordner.Kopiere("grenzen");
  const std::set<std::string> vorher = Dateien(ordner.pfad());
  const fs::path vorherCwd = fs::current_path();
  fs::current_path(ordner.pfad());
  Testhost host;
  const bool ok = Laufende::kFertig == ScanneUndRechne("EIN.DAT", "", "KOORD.KOR", host);
  fs::current_path(vorherCwd);
  EXPECT_FALSE(ok);
  EXPECT_EQ(Dateien(ordner.pfad()), vorher);
  EXPECT_EQ(LiesBytes(ordner.pfad() / "KOORD.KOR"), LiesBytes(kGolden / "grenzen" / "KOORD.KOR"));
  ASSERT_FALSE(host.log.empty());
  EXPECT_TRUE(host.log.back().starts_with("Fehler: Keine Ausgabedatei")) << host.log.back();
  // The scan itself ran: the spheres were centred before the outputs.
  EXPECT_NE(std::find(host.log.begin(), host.log.end(),
                      "Status: 4 Punkte zenrtiert, 3 ohne Kontrolle, 1 keine Kugel, "
                      "1 ohne Orientierung"),
            host.log.end());
}

// Fewer than four lines: line 0 is examined, nothing is read past the end,
// and the outputs are written. Three lines that form a group are centred.
TEST(OrbalinLauf, KurzeDateien) {
  const std::string k = "K1 29.4288 22.4274 101.3058 0.080 KUG\r\n";
  const std::string k2 = "K1 29.6629 22.3620 101.2491 0.080 KUG\r\n";
  const std::string k3 = "K1 29.4204 22.3141 101.2799 0.080 KUG\r\n";
  const std::string kKeine = "Status: Keine Kugelgruppe gefunden";
  const std::string kEine = "Status: 1 Punkte zenrtiert, 1 ohne Kontrolle";
  struct Fall {
    const char* name;
    std::string eingabe;
    std::vector<std::string> meldungen;
    std::size_t ausgabezeilen;
  };
  const std::vector<Fall> faelle = {
      {"leer", "", {kKeine}, 0},
      {"eine Leerzeile",
       "\r\n",
       {"Meldung: Fehler:  ist kein gültiger Real Wert. Fehler:  ist kein gültiger Real Wert. "
        "Fehler:  ist kein gültiger Real Wert. (EIN.DAT, Zeile 1: )",
        kKeine},
       1},
      {"eine Zeile", k, {kKeine}, 1},
      {"zwei gleiche Zeilen", k + k2, {kKeine}, 2},
      {"drei Zeilen einer Kugel", k + k2 + k3, {kEine, kEine}, 4},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Arbeitsordner ordner;
    SchreibeBytes(ordner.pfad() / "EIN.DAT", f.eingabe);
    Testhost host;
    EXPECT_EQ(Laufende::kFertig, ScanneUndRechne(ordner / "EIN.DAT", ordner / "AUS.DAT", "", host));
    std::vector<std::string> meldungen;
    for (const auto& z : host.log)
      if (z.starts_with("Meldung: ") || z.starts_with("Status: ")) meldungen.push_back(z);
    EXPECT_EQ(meldungen, f.meldungen);
    EXPECT_EQ(dateien::LiesTextdatei(ordner / "AUS.DAT").zeilen.size(), f.ausgabezeilen);
    EXPECT_TRUE(fs::exists(ordner.pfad() / "AUS.LST"));
  }
}

// Numbers that cannot be read give one message per line, with the file,
// the line number and the line, on one thread as on several. A group's
// first line, which the scan examines before it reads the group, is
// reported once, with every bad field.
TEST(OrbalinLauf, ZahlfehlerEinmalJeZeileMitOrt) {
  const std::string eingabe =
      "-ST1 x1\r\n"
      "A 1a 2b 3\r\n"
      "K1 29.4288x 22.4274 101.3058 0.080y KUG\r\n"
      "K1 29.6629 22.3620 101.2491 0.080 KUG\r\n"
      "  K1 29.4204 22.3141z 101.2799 0.080 KUG\r\n"
      "* K2 Hz?\r\n"
      "Z 1 1 1x\r\n"
      "Y 1 1 1\r\nX 1 1 1\r\nW 1 1 1\r\n";
  const std::vector<std::string> erwartet = {
      "Meldung: Fehler: x1 ist kein gültiger Real Wert. (EIN.DAT, Zeile 1: -ST1 x1)",
      "Meldung: Fehler: 1a ist kein gültiger Real Wert. Fehler: 2b ist kein gültiger Real Wert. "
      "(EIN.DAT, Zeile 2: A 1a 2b 3)",
      "Meldung: Fehler: 29.4288x ist kein gültiger Real Wert. Fehler: 0.080y ist kein gültiger "
      "Real Wert. (EIN.DAT, Zeile 3: K1 29.4288x 22.4274 101.3058 0.080y KUG)",
      "Meldung: Fehler: 22.3141z ist kein gültiger Real Wert. (EIN.DAT, Zeile 5: K1 29.4204 "
      "22.3141z 101.2799 0.080 KUG)",
      "Meldung: Fehler: 1x ist kein gültiger Real Wert. (EIN.DAT, Zeile 7: Z 1 1 1x)",
  };
  for (const unsigned threads : {1u, 4u}) {
    SCOPED_TRACE(threads);
    Arbeitsordner ordner;
    SchreibeBytes(ordner.pfad() / "EIN.DAT", eingabe);
    Testhost host;
    EXPECT_EQ(Laufende::kFertig, ScanneUndRechneMit(ordner / "EIN.DAT", ordner / "AUS.DAT", "",
                                                    host, Laufoptionen{threads}));
    std::vector<std::string> meldungen;
    for (const auto& z : host.log)
      if (z.starts_with("Meldung: Fehler")) meldungen.push_back(z);
    EXPECT_EQ(meldungen, erwartet);
  }
}

// The answers to a message box: "Keine weiteren Meldungen" sends the rest of
// the run's messages to the protocol and counts them; "Lauf abbrechen" and a
// cancel request end the run with every file as it was.
TEST(OrbalinLauf, AntwortenAufMeldungenUndAbbruch) {
  // Four bad numbers: four messages.
  const std::string eingabe =
      "-ST1 x1\r\nA x2 1 1\r\nB x3 1 1\r\nC x4 1 1\r\n"
      "K1 29.4288 22.4274 101.3058 0.080 KUG\r\nK1 29.6629 22.3620 101.2491 0.080 KUG\r\n"
      "K1 29.4204 22.3141 101.2799 0.080 KUG\r\nZ 1 1 1\r\n";
  struct Fall {
    const char* name;
    std::deque<Antwort> antworten;
    bool abbruchVerlangt;
    Laufende ende;
    int boxen;        // messages shown as boxes
    int imProtokoll;  // messages found in the protocol
  };
  const std::vector<Fall> faelle = {
      {"alle OK", {}, false, Laufende::kFertig, 4, 0},
      {"keine weiteren nach der zweiten",
       {Antwort::kOk, Antwort::kKeineWeiteren},
       false,
       Laufende::kFertig,
       2,
       2},
      {"abbrechen bei der zweiten",
       {Antwort::kOk, Antwort::kLaufAbbrechen},
       false,
       Laufende::kAbgebrochen,
       2,
       0},
      {"Abbruch verlangt", {}, true, Laufende::kAbgebrochen, 4, 0},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    Arbeitsordner ordner;
    SchreibeBytes(ordner.pfad() / "EIN.DAT", eingabe);
    SchreibeBytes(ordner.pfad() / "AUS.DAT", "alt\r\n");
    const std::set<std::string> vorher = Dateien(ordner.pfad());

    class Host : public Testhost {
     public:
      explicit Host(bool abbruch) : Testhost({true}), abbruch_(abbruch) {}
      bool AbbruchVerlangt() override { return abbruch_; }

     private:
      bool abbruch_;
    } host(f.abbruchVerlangt);
    host.meldungsantworten = f.antworten;
    EXPECT_EQ(ScanneUndRechne(ordner / "EIN.DAT", ordner / "AUS.DAT", "", host), f.ende);

    int boxen = 0;
    for (const auto& z : host.log) boxen += z.starts_with("Meldung: ") ? 1 : 0;
    EXPECT_EQ(boxen, f.boxen);
    int imProtokoll = 0;
    for (const auto& z : host.protokoll)
      imProtokoll += z.find("ist kein gültiger Real Wert") != std::string::npos ? 1 : 0;
    EXPECT_EQ(imProtokoll, f.imProtokoll);
    if (f.ende == Laufende::kAbgebrochen) {
      EXPECT_EQ(Dateien(ordner.pfad()), vorher);
      EXPECT_EQ(LiesBytes(ordner.pfad() / "AUS.DAT"), "alt\r\n");
    } else {
      const bool x4 = LiesBytes(ordner.pfad() / "AUS.LST").find("x4 ist") != std::string::npos;
      EXPECT_EQ(x4, f.imProtokoll > 0);
    }
    if (f.imProtokoll > 0) {
      ASSERT_FALSE(host.log.empty());
      EXPECT_NE(std::find(host.log.begin(), host.log.end(),
                          "Status: 1 Punkte zenrtiert, 1 ohne Kontrolle, 2 weitere Meldungen "
                          "nur im Protokoll"),
                host.log.end())
          << Verbinde(host.log);
    }
  }
}

// Two spheres of six positions each, the first with one position 3 cm off:
// its centre is inserted all the same, counted in the status text and
// marked orange; the hint's bound follows the host's sigma.
TEST(OrbalinLauf, VerdachtAufGrobenFehler) {
  const auto beobachtungen = [](const char* name, double cx, double cy, double grob) {
    const double R = 0.3, rho = 200 / std::numbers::pi, grad = std::numbers::pi / 180;
    const double neigung[] = {15, 25, 35, 20, 30, 10};
    std::string zeilen;
    for (int i = 0; i < 6; ++i) {
      const double r = R + (i == 3 ? grob : 0), t = neigung[i] * grad, a = i * 60 * grad;
      const double x = cx + r * std::sin(t) * std::cos(a), y = cy + r * std::sin(t) * std::sin(a),
                   z = -0.5 + r * std::cos(t);
      const double s = std::sqrt(x * x + y * y + z * z);
      double hz = std::atan2(y, x) * rho;
      if (hz < 0) hz += 400;
      zeilen += text::Fmt("%s %.5f %.5f %.5f 0.300 KUG\r\n", name, hz, s, std::acos(z / s) * rho);
    }
    return zeilen;
  };
  const std::string eingabe = beobachtungen("K1", 20, 10, 0.03) + "P9 1 1 100 0\r\n" +
                              beobachtungen("K2", -15, 12, 0) + "P9 1 1 100 0\r\n";
  struct Fall {
    double sigma;
    const char* status;
    Farbe k1;
  };
  const Fall faelle[] = {
      {0.003, "Status: 2 Punkte zenrtiert, 1 mit Verdacht auf groben Fehler", kOrange},
      {0.02, "Status: 2 Punkte zenrtiert", kRot},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.sigma);
    Arbeitsordner ordner;
    SchreibeBytes(ordner.pfad() / "EIN.DAT", eingabe);
    Testhost host;
    host.sigma = f.sigma;
    ASSERT_EQ(Laufende::kFertig, ScanneUndRechne(ordner / "EIN.DAT", ordner / "AUS.DAT", "", host));
    std::vector<std::string> status, marken;
    for (const auto& z : host.log) {
      if (z.starts_with("Status: ")) status.push_back(z);
      if (z.starts_with("Messdaten einfügen ")) marken.push_back(z.substr(0, z.find(',')));
    }
    ASSERT_EQ(status.size(), 3u);  // each centre, then the end
    EXPECT_EQ(status.back(), f.status);
    EXPECT_EQ(marken,
              (std::vector<std::string>{text::Fmt("Messdaten einfügen %d/%d", f.k1, kFett),
                                        text::Fmt("Messdaten einfügen %d/%d", kRot, kFett)}));
    std::size_t hinweise = 0;
    for (const auto& z : host.protokoll)
      if (z.starts_with("Möglicher grober Fehler: K1 Beobachtung 4 (w ")) ++hinweise;
    EXPECT_EQ(hinweise, f.k1 == kOrange ? 1u : 0u);
  }
}

// A protocol name that leads to the output, the input or the coordinate file
// is refused before anything is computed; a name without a three-letter
// extension gets ".LST" in its own folder.
TEST(OrbalinLauf, ProtokollnameZerstoertKeineDatei) {
  struct Fall {
    const char* name;
    std::string ein, aus, kor;
    std::string konflikt;  // "" when the run goes through
    std::set<std::string> danach;
  };
  const Fall faelle[] = {
      {"Ausgabe Erg.LST",
       "EIN.DAT",
       "Erg.LST",
       "KOORD.KOR",
       "die Ausgabedatei",
       {"EIN.DAT", "KOORD.KOR"}},
      {"Eingabe M.LST", "M.LST", "M.DAT", "", "die Eingabedatei", {"M.LST", "KOORD.KOR"}},
      {"Koordinaten A.LST",
       "EIN.DAT",
       "A.DAT",
       "A.LST",
       "die Koordinatendatei",
       {"EIN.DAT", "KOORD.KOR", "A.LST"}},
      {"ohne Endung", "EIN.DAT", "sub/A", "", "", {"EIN.DAT", "KOORD.KOR", "sub"}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Arbeitsordner ordner;
    ordner.Kopiere("grenzen");
    fs::create_directory(ordner.pfad() / "sub");
    if (f.ein != "EIN.DAT") fs::rename(ordner.pfad() / "EIN.DAT", ordner.pfad() / f.ein);
    if (f.kor == "A.LST") fs::copy_file(ordner.pfad() / "KOORD.KOR", ordner.pfad() / "A.LST");
    const std::string altKor = LiesBytes(ordner.pfad() / "KOORD.KOR");
    if (f.konflikt.empty()) fs::remove(ordner.pfad() / "sub");
    if (f.konflikt.empty()) fs::create_directory(ordner.pfad() / "sub");
    Testhost host({true});
    const Laufende ende =
        ScanneUndRechne(ordner / f.ein, ordner / f.aus, f.kor.empty() ? "" : ordner / f.kor, host);
    if (f.konflikt.empty()) {
      EXPECT_EQ(ende, Laufende::kFertig);
      EXPECT_EQ(Dateien(ordner.pfad() / "sub"), (std::set<std::string>{"A", "A.LST"}));
    } else {
      EXPECT_EQ(ende, Laufende::kDateifehler);
      ASSERT_EQ(host.log.size(), 2u);
      EXPECT_NE(host.log.back().find("Das Protokoll „"), std::string::npos) << host.log.back();
      EXPECT_NE(host.log.back().find(f.konflikt), std::string::npos) << host.log.back();
      EXPECT_TRUE(fs::is_empty(ordner.pfad() / "sub"));
    }
    std::set<std::string> danach = f.danach;
    danach.insert("sub");
    EXPECT_EQ(Dateien(ordner.pfad()), danach);
    EXPECT_EQ(LiesBytes(ordner.pfad() / "KOORD.KOR"), altKor);
  }
}

#ifndef _WIN32
// One byte through a pipe, each way blocking: the handshake between a test
// and the run in its child.
struct Kanal {
  int fd[2] = {-1, -1};
  Kanal() { EXPECT_EQ(::pipe(fd), 0); }
  ~Kanal() {
    for (const int f : fd)
      if (f >= 0) ::close(f);
  }
  Kanal(const Kanal&) = delete;
  Kanal& operator=(const Kanal&) = delete;
  void SchliesseLeseende() { Schliesse(fd[0]); }
  void SchliesseSchreibende() { Schliesse(fd[1]); }
  void Sende() const { EXPECT_EQ(::write(fd[1], "x", 1), 1); }
  // False when the other end closed without a word (its process ended).
  bool Empfange() const {
    char c = 0;
    ssize_t n = 0;
    do n = ::read(fd[0], &c, 1);
    while (n < 0 && errno == EINTR);
    return n == 1;
  }

 private:
  static void Schliesse(int& f) {
    if (f >= 0) ::close(f);
    f = -1;
  }
};

// A host that, once the files are read and the coordinate file is locked,
// says so and holds the run (and the lock) until it is told to go on.
class HaltenderHost : public Testhost {
 public:
  HaltenderHost(const Kanal& gesperrt, const Kanal& weiter)
      : Testhost({true}), gesperrt_(gesperrt), weiter_(weiter) {}
  void MessdatenSetzen(const std::vector<std::string>& zeilen) override {
    Testhost::MessdatenSetzen(zeilen);
    gesperrt_.Sende();
    weiter_.Empfange();
  }

 private:
  const Kanal& gesperrt_;
  const Kanal& weiter_;
};

// A survey against KOORD.KOR in a child process: returns once the child
// holds the coordinate file's lock; the child holds it until `weiter` gets
// a byte (or is closed).
pid_t StarteHaltendenLauf(const Arbeitsordner& ordner, Kanal& weiter) {
  Kanal gesperrt;
  const pid_t kind = ::fork();
  if (kind == 0) {
    gesperrt.SchliesseLeseende();
    weiter.SchliesseSchreibende();
    HaltenderHost host(gesperrt, weiter);
    const Laufende ende =
        ScanneUndRechne(ordner / "EIN.DAT", ordner / "A.DAT", ordner / "KOORD.KOR", host);
    ::_exit(ende == Laufende::kFertig ? 0 : 1);
  }
  gesperrt.SchliesseSchreibende();
  weiter.SchliesseLeseende();
  EXPECT_TRUE(gesperrt.Empfange()) << "der Lauf im Kindprozess endete ohne die Sperre";
  return kind;
}

// The second survey: the same groups under other point numbers.
void SchreibeZweiteMessung(const Arbeitsordner& ordner) {
  std::string b = LiesBytes(ordner.pfad() / "EIN.DAT");
  for (std::size_t i = b.find("K1 "); i != std::string::npos; i = b.find("K1 ", i + 1)) b[i] = 'Q';
  SchreibeBytes(ordner.pfad() / "B.DAT", b);
}

std::vector<std::string> Punktnummern(const fs::path& kor) {
  std::vector<std::string> nummern;
  for (std::string z : dateien::LiesTextdatei(kor.string()).zeilen)
    if (!z.starts_with("*")) nummern.push_back(text::orbalin::HoleWort(z));
  return nummern;
}

// Two runs on one coordinate file at the same time: the second waits for
// the first, so both runs' centres are in the file afterwards.
TEST(OrbalinLauf, GleichzeitigeLaeufeVerlierenKeinenMittelpunkt) {
  Arbeitsordner ordner;
  ordner.Kopiere("grenzen");
  SchreibeZweiteMessung(ordner);
  Kanal weiter;
  const pid_t kind = StarteHaltendenLauf(ordner, weiter);
  // The second run lets the first go on once it waits for the lock.
  class WartenderHost : public Testhost {
   public:
    explicit WartenderHost(const Kanal& weiter) : Testhost({true}), weiter_(weiter) {}
    void SetzeStatustext(const std::string& text) override {
      Testhost::SetzeStatustext(text);
      if (text == "Koordinatendatei wird gerade von einem anderen Lauf geschrieben …")
        weiter_.Sende();
    }

   private:
    const Kanal& weiter_;
  } host(weiter);
  EXPECT_EQ(Laufende::kFertig,
            ScanneUndRechne(ordner / "B.DAT", ordner / "B2.DAT", ordner / "KOORD.KOR", host));
  int status = 0;
  ::waitpid(kind, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_NE(std::find(host.log.begin(), host.log.end(),
                      "Status: Koordinatendatei wird gerade von einem anderen Lauf geschrieben …"),
            host.log.end());
  EXPECT_EQ(Punktnummern(ordner.pfad() / "KOORD.KOR"),
            (std::vector<std::string>{"ST1", "ST2", "K2", "K1", "Q1"}));
  EXPECT_FALSE(fs::exists(ordner.pfad() / ".KOORD.KOR.lock"));
}

// A run that waits longer than its time limit stops with a message and
// writes nothing.
TEST(OrbalinLauf, ZuLangeGesperrtSchreibtNichts) {
  Arbeitsordner ordner;
  ordner.Kopiere("grenzen");
  SchreibeZweiteMessung(ordner);
  Kanal weiter;
  const pid_t kind = StarteHaltendenLauf(ordner, weiter);
  dateien::Dateisperre::SetzeStandardFrist(std::chrono::milliseconds(200));
  Testhost host;
  const Laufende ende =
      ScanneUndRechne(ordner / "B.DAT", ordner / "B2.DAT", ordner / "KOORD.KOR", host);
  dateien::Dateisperre::SetzeStandardFrist(std::chrono::milliseconds(-1));
  weiter.Sende();
  int status = 0;
  ::waitpid(kind, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ende, Laufende::kDateifehler);
  ASSERT_FALSE(host.log.empty());
  EXPECT_EQ(host.log[1],
            "Status: Koordinatendatei wird gerade von einem anderen Lauf geschrieben …");
  EXPECT_TRUE(host.log.back().starts_with("Fehler: Die Koordinatendatei „")) << host.log.back();
  EXPECT_FALSE(fs::exists(ordner.pfad() / "B2.DAT"));
  EXPECT_FALSE(fs::exists(ordner.pfad() / "B2.LST"));
  EXPECT_EQ(Punktnummern(ordner.pfad() / "KOORD.KOR"),
            (std::vector<std::string>{"ST1", "ST2", "K2", "K1"}));
}

#endif
}  // namespace
}  // namespace orbalin::test
