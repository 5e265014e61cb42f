// The run on several threads against the run on one: the same files, the
// same protocol and the same requests of the host in the same order, also
// when a message ends the run or silences the boxes part way.

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <filesystem>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "orbalin/lauf.h"
#include "orbalin/tests/messung.h"
#include "orbalin/tests/testhost.h"
#include "orbalin/uebersicht.h"
#include "tests/support/dateien.h"
#include "text/format.h"

namespace fs = std::filesystem;
using tests::support::LiesBytes;
using tests::support::SchreibeBytes;

namespace orbalin::test {
namespace {

// Records the overview rows too, every cell and where each sphere stands.
class Zeilenhost : public Testhost {
 public:
  explicit Zeilenhost(std::deque<bool> antworten) : Testhost(std::move(antworten)) {}
  void KugelErfasst(const Kugelzeile& z) override {
    // Builds one string per row, the two line numbers followed by "|" and the text of each column,
    // so a difference in a single cell or position makes the whole entry unequal.
    std::string zeile = text::Fmt("%d %d", z.protokollzeile, z.messdatenzeile);
    for (int s = 0; s < kSpalten; ++s) zeile += "|" + Zelltext(z, static_cast<Spalte>(s));
    kugeln.push_back(zeile);
  }
  std::vector<std::string> kugeln;
};

// Everything one run leaves behind, held by value because the folder and the host it came from are
// gone once Rechne returns.
struct Lauf {
  Laufende ende = Laufende::kFertig;
  std::vector<std::string> log;
  std::vector<std::string> protokoll;
  std::vector<std::string> messdaten;
  std::vector<std::string> koordinaten;
  std::vector<std::string> kugeln;
  std::string dat;
  std::string lst;
  std::string kor;
  // Kept apart from dat, so that a missing output file and an empty one count as different
  // results.
  bool datDa = false;
};

// Each call writes both input files anew and uses a host of its own, so no run sees what an
// earlier one left. The folder name carries the thread count.
Lauf Rechne(const Messung& m, unsigned threads, const std::deque<Antwort>& antworten) {
  tests::support::Arbeitsordner ordner(text::Fmt("orbalin_parallel_%d", threads));
  SchreibeBytes(ordner.pfad() / "EIN.DAT", m.dat);
  SchreibeBytes(ordner.pfad() / "KOORD.KOR", m.kor);
  Zeilenhost host({true});
  // The answers come in as const and are copied here, so every run of a case starts with the full
  // list.
  host.meldungsantworten = antworten;
  Lauf l;
  l.ende = ScanneUndRechneMit(ordner / "EIN.DAT", ordner / "AUS.DAT", ordner / "KOORD.KOR", host,
                              Laufoptionen{threads, {}});
  l.log = host.log;
  l.protokoll = host.protokoll;
  l.messdaten = host.messdaten;
  l.koordinaten = host.koordinaten;
  l.kugeln = host.kugeln;
  l.datDa = fs::exists(ordner.pfad() / "AUS.DAT");
  l.dat = LiesBytes(ordner.pfad() / "AUS.DAT");
  l.lst = LiesBytes(ordner.pfad() / "AUS.LST");
  // Read back after the run, not taken from m.kor, so a change the run makes to the coordinate
  // file enters the comparison.
  l.kor = LiesBytes(ordner.pfad() / "KOORD.KOR");
  return l;
}

// Counts by prefix: "Meldung: " therefore also counts the entries that begin with "Meldung:
// Kugelmittelnpunkt Fehler".
std::size_t Zaehle(const std::vector<std::string>& log, const std::string& anfang) {
  std::size_t n = 0;
  for (const std::string& z : log) n += z.starts_with(anfang) ? 1 : 0;
  return n;
}

struct Antwortfall {
  const char* name;
  std::deque<Antwort> antworten;
  Laufende ende;
};

TEST(OrbalinParallel, GleicheBytesUndAnfragenWieAufEinemThread) {
  // Built once and shared by all runs; the fixed seed in ErzeugeMessung repeats the same survey
  // within a given standard library.
  const Messung m = ErzeugeMessung();
  const std::vector<Antwortfall> faelle = {
      {"alle Meldungen bestätigt", {}, Laufende::kFertig},
      {"Abbruch bei der ersten Meldung", {Antwort::kLaufAbbrechen}, Laufende::kAbgebrochen},
      {"Abbruch mitten im Lauf",
       {Antwort::kOk, Antwort::kOk, Antwort::kOk, Antwort::kOk, Antwort::kOk, Antwort::kOk,
        Antwort::kLaufAbbrechen},
       Laufende::kAbgebrochen},
      {"keine weiteren Meldungen", {Antwort::kOk, Antwort::kKeineWeiteren}, Laufende::kFertig},
  };
  for (const Antwortfall& fall : faelle) {
    SCOPED_TRACE(fall.name);
    const Lauf einer = Rechne(m, 1, fall.antworten);
    // A wrong ending here leaves the whole test, since without a sound reference the comparisons
    // below would mean nothing.
    ASSERT_EQ(einer.ende, fall.ende);
    // Only the case without prepared answers is checked for content. The bounds are loose: for
    // example, 16 of the 360 generated groups get the 5 cm offset, and more than 5 entries are
    // asked for.
    if (fall.antworten.empty()) {
      // The survey holds what it is meant to hold.
      EXPECT_GT(Zaehle(einer.log, "Messdaten einfügen 42495/1"), 5u);  // orange: blunder
      EXPECT_GT(Zaehle(einer.log, "Meldung: Kugelmittelnpunkt Fehler"), 10u);
      // More than 20 messages also means that the abort at the seventh one falls inside the run.
      EXPECT_GT(Zaehle(einer.log, "Meldung: "), 20u);
      EXPECT_GT(Zaehle(einer.log, "Koordinaten markieren"), 100u);
      // Lines that already carry a star must not get a second one.
      EXPECT_EQ(einer.dat.find("\r\n**"), std::string::npos);
      EXPECT_NE(einer.dat.find("\r\n*K50 "), std::string::npos);
      // 3 stations with 120 groups each make 360, and KEND is number 361.
      EXPECT_EQ(einer.kugeln.size(), 361u);  // KEND, the last three lines, too
    }
    if (fall.ende == Laufende::kAbgebrochen) {
      EXPECT_FALSE(einer.datDa);
    }
    for (const unsigned threads : {2u, 3u, 8u}) {
      SCOPED_TRACE(text::Fmt("%d Threads", threads));
      const Lauf viele = Rechne(m, threads, fall.antworten);
      EXPECT_EQ(viele.ende, einer.ende);
      // Vector equality covers order and length, so a request that comes too early or once too
      // often fails as well.
      EXPECT_EQ(viele.log, einer.log);
      EXPECT_EQ(viele.protokoll, einer.protokoll);
      EXPECT_EQ(viele.messdaten, einer.messdaten);
      EXPECT_EQ(viele.koordinaten, einer.koordinaten);
      EXPECT_EQ(viele.kugeln, einer.kugeln);
      EXPECT_EQ(viele.datDa, einer.datDa);
      // Compared as a plain bool, so a mismatch does not print whole files into the test output.
      EXPECT_TRUE(viele.dat == einer.dat);
      EXPECT_TRUE(viele.lst == einer.lst);
      EXPECT_TRUE(viele.kor == einer.kor);
    }
  }
}

}  // namespace
}  // namespace orbalin::test
