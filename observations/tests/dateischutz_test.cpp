/*
 * Checks the two guards around output files: the comparison that keeps a protocol from overwriting
 * another file of the run, and the lock that lets one run at a time write a coordinate file.
 * Dateisperre takes the lock in its constructor, waiting up to the given time and calling the
 * callback meanwhile, and releases it on destruction. The lock tests therefore steer everything
 * through object lifetimes.
 */
#include "observations/dateischutz.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "observations/textdatei.h"
#include "tests/support/dateien.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using observations::Dateisperre;
using tests::support::SchreibeBytes;

namespace {

// ordner_ is bound from arbeit_.pfad(), so arbeit_ must stay declared first: members are
// initialised in declaration order.
class DateischutzTest : public ::testing::Test {
 protected:
  const tests::support::Arbeitsordner arbeit_{"dateischutz_test"};
  const fs::path& ordner_ = arbeit_.pfad();
};

TEST_F(DateischutzTest, GleicheDatei) {
  SchreibeBytes(ordner_ / "a.dat", "x");
  fs::create_directory(ordner_ / "sub");
  // The relative target is resolved from the link's own folder, not from the working directory.
  fs::create_symlink("a.dat", ordner_ / "link.dat");
  fs::create_hard_link(ordner_ / "a.dat", ordner_ / "hart.dat");
  const std::string o = ordner_.string();
  struct Fall {
    std::string a, b;
    bool gleich;
  };
  const Fall faelle[] = {
      {o + "/a.dat", o + "/a.dat", true},
      {o + "/a.dat", o + "/sub/../a.dat", true},
      {o + "/a.dat", o + "/./a.dat", true},
      {o + "/a.dat", o + "/link.dat", true},
      {o + "/a.dat", o + "/hart.dat", true},
      {o + "/neu.lst", o + "/sub/../neu.lst", true},  // neither exists yet
      {o + "/a.dat", o + "/a.DAT", false},
      {o + "/a.dat", o + "/b.dat", false},
      {o + "/a.dat", "", false},
      {"", "", false},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.a + " | " + f.b);
    EXPECT_EQ(observations::GleicheDatei(f.a, f.b), f.gleich);
  }
}

// An empty result means no conflict. Neither file exists here, so the names alone must be enough,
// and the match stands second in the list, so every entry has to be looked at.
TEST_F(DateischutzTest, NamenskonfliktNenntDieDatei) {
  const std::string aus = (ordner_ / "Erg.LST").string();
  const std::string ein = (ordner_ / "M.DAT").string();
  EXPECT_EQ(observations::Namenskonflikt(aus, {{"die Eingabedatei", ein}}), "");
  EXPECT_EQ(
      observations::Namenskonflikt(aus, {{"die Eingabedatei", ein}, {"die Ausgabedatei", aus}}),
      "Das Protokoll „" + aus + "“ würde die Ausgabedatei „" + aus +
          "“ überschreiben. Es wurde nichts gerechnet und nichts geschrieben; bitte einen "
          "anderen Dateinamen wählen.");
}

// A second holder waits, reporting while it does, and gets the lock once the
// first lets go; the lock file is gone afterwards.
TEST_F(DateischutzTest, ZweiterWartetBisDerErsteFreigibt) {
  const std::string kor = (ordner_ / "k.kor").string();
  int gewartet = 0;
  auto erster = std::make_unique<Dateisperre>(kor, 1s, nullptr);
  std::thread freigabe([&] {
    std::this_thread::sleep_for(300ms);
    erster.reset();
  });
  const auto start = std::chrono::steady_clock::now();
  {
    Dateisperre zweiter(kor, 10s, [&] { ++gewartet; });
    // The bound is 250 ms, not 300, because the thread may have begun its sleep before start was
    // taken.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 250ms);
    EXPECT_GT(gewartet, 0);
  }
  // Join before looking at the folder, so that the first holder's release has finished. The empty
  // folder also shows that locking does not create the coordinate file.
  freigabe.join();
  EXPECT_FALSE(fs::exists(Dateisperre::Sperrdatei(kor)));
  EXPECT_TRUE(fs::is_empty(ordner_));
}

// Two names of one file share one lock.
TEST_F(DateischutzTest, VerknuepfungTeiltDieSperre) {
  fs::create_directory(ordner_ / "echt");
  SchreibeBytes(ordner_ / "echt" / "k.kor", "");
  fs::create_symlink("echt/k.kor", ordner_ / "link.kor");
  const Dateisperre erster((ordner_ / "echt" / "k.kor").string(), 1s, nullptr);
  EXPECT_THROW(Dateisperre((ordner_ / "link.kor").string(), 100ms, nullptr),
               observations::Dateifehler);
  EXPECT_THROW(Dateisperre((ordner_ / "echt" / ".." / "echt" / "k.kor").string(), 100ms, nullptr),
               observations::Dateifehler);
}

TEST_F(DateischutzTest, NachDerFristEineMeldung) {
  const std::string kor = (ordner_ / "k.kor").string();
  const Dateisperre erster(kor, 1s, nullptr);
  try {
    const Dateisperre zweiter(kor, 200ms, nullptr);
    ADD_FAILURE() << "keine Ausnahme";
  } catch (const observations::Dateifehler& e) {
    // A wait of 200 ms is reported as 1 s, not as 0.
    EXPECT_EQ(std::string(e.what()),
              "Die Koordinatendatei „" + kor +
                  "“ wird seit 1 s von einem anderen Lauf geschrieben. Der Lauf wurde beendet, es "
                  "wurde keine Datei geschrieben.");
  }
}

// The waiting callback may give up early by throwing.
TEST_F(DateischutzTest, WartenLaesstSichAbbrechen) {
  const std::string kor = (ordner_ / "k.kor").string();
  const Dateisperre erster(kor, 1s, nullptr);
  // Abbruch has no base class, so the test passes only if the callback's own exception comes out
  // of the constructor unchanged, not as a Dateifehler.
  struct Abbruch {};
  EXPECT_THROW(Dateisperre(kor, 10s, [] { throw Abbruch{}; }), Abbruch);
}

}  // namespace
