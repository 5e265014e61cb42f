// Running out of memory on a thread that computes groups ahead: the run
// goes on without it and, short of memory itself, ends as it does on its
// own thread, with the German message and no file touched. The allocation
// failures are injected through the program's own operator new, so the
// tests do not depend on how much memory the machine has.

#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <new>
#include <string>

#include "orbalin/lauf.h"
#include "orbalin/tests/messung.h"
#include "orbalin/tests/testhost.h"
#include "tests/support/dateien.h"
#include "text/texte.h"

namespace {

// Armed: every allocation on another thread than the test's fails, and the
// test's own thread fails once its countdown runs out.
std::atomic<bool> gScharf{false};
std::atomic<long> gHauptRest{-1};  // -1: the test's thread never fails
std::atomic<long> gHauptZaehler{0};
pthread_t gHaupt;

void* Hole(std::size_t groesse) {
  if (gScharf.load(std::memory_order_relaxed)) {
    if (!pthread_equal(pthread_self(), gHaupt)) throw std::bad_alloc();
    gHauptZaehler.fetch_add(1, std::memory_order_relaxed);
    if (gHauptRest.load(std::memory_order_relaxed) >= 0 &&
        gHauptRest.fetch_sub(1, std::memory_order_relaxed) == 0)
      throw std::bad_alloc();
  }
  if (void* p = std::malloc(groesse == 0 ? 1 : groesse)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t groesse) { return Hole(groesse); }
void* operator new[](std::size_t groesse) { return Hole(groesse); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace orbalin::test {
namespace {

namespace fs = std::filesystem;
using tests::support::LiesBytes;
using tests::support::SchreibeBytes;

std::map<std::string, std::string> Inhalt(const fs::path& ordner) {
  std::map<std::string, std::string> dateien;
  for (const auto& e : fs::directory_iterator(ordner))
    dateien[e.path().filename().string()] = LiesBytes(e.path());
  return dateien;
}

struct Ergebnis {
  Laufende ende = Laufende::kFertig;
  std::vector<std::string> log;
  std::map<std::string, std::string> dateien;
  long hauptAllokationen = 0;
};

// `hauptRest`: allocations the test's thread may still make, -1 for all.
Ergebnis Rechne(const Messung& m, unsigned threads, bool scharf, long hauptRest) {
  tests::support::Arbeitsordner ordner("orbalin_speicher");
  SchreibeBytes(ordner.pfad() / "EIN.DAT", m.dat);
  SchreibeBytes(ordner.pfad() / "KOORD.KOR", m.kor);
  Testhost host({true});
  host.log.reserve(100000);
  Ergebnis e;
  gHaupt = pthread_self();
  gHauptRest = hauptRest;
  gHauptZaehler = 0;
  gScharf = scharf;
  e.ende = ScanneUndRechneMit(ordner / "EIN.DAT", ordner / "AUS.DAT", ordner / "KOORD.KOR", host,
                              Laufoptionen{threads, {}});
  gScharf = false;
  e.hauptAllokationen = gHauptZaehler;
  e.log = host.log;
  e.dateien = Inhalt(ordner.pfad());
  return e;
}

TEST(OrbalinSpeicher, ThreadOhneSpeicherGibtDenLaufAn) {
  const Messung m = ErzeugeMessung();
  const Ergebnis einer = Rechne(m, 1, false, -1);
  ASSERT_EQ(einer.ende, Laufende::kFertig);
  for (const unsigned threads : {2u, 4u}) {
    SCOPED_TRACE(threads);
    const Ergebnis viele = Rechne(m, threads, true, -1);
    EXPECT_EQ(viele.ende, Laufende::kFertig);
    EXPECT_EQ(viele.log, einer.log);
    EXPECT_TRUE(viele.dateien == einer.dateien);
  }
}

TEST(OrbalinSpeicher, KeinSpeicherAufAllenThreadsLaesstDieDateienWieSieWaren) {
  const Messung m = ErzeugeMessung();
  // The threads fail at once, so the run's own thread does all the work
  // and makes the same allocations every time.
  const Ergebnis ganz = Rechne(m, 3, true, -1);
  ASSERT_EQ(ganz.ende, Laufende::kFertig);
  ASSERT_GT(ganz.hauptAllokationen, 1000);
  tests::support::Arbeitsordner leer("orbalin_speicher_vorher");
  SchreibeBytes(leer.pfad() / "EIN.DAT", m.dat);
  SchreibeBytes(leer.pfad() / "KOORD.KOR", m.kor);
  const auto vorher = Inhalt(leer.pfad());
  // Out of memory early in the scan, in its middle and while writing.
  for (const long rest :
       {ganz.hauptAllokationen / 10, ganz.hauptAllokationen / 2, ganz.hauptAllokationen - 50}) {
    SCOPED_TRACE(rest);
    const Ergebnis e = Rechne(m, 3, true, rest);
    EXPECT_EQ(e.ende, Laufende::kDateifehler);
    ASSERT_FALSE(e.log.empty());
    EXPECT_EQ(e.log.back(), std::string("Fehler: ") + text::kKeinSpeicher);
    // No lock, no temporary file, the inputs unchanged, no output.
    EXPECT_TRUE(e.dateien == vorher);
  }
}

}  // namespace
}  // namespace orbalin::test
