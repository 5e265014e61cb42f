/*
 * Tests what keeps a run from overwriting the wrong file. GleicheDatei decides whether two names
 * lead to one file, Dateikonflikt returns a message when outputs collide with each other or with
 * the input, and Dateisperre holds a lock from its constructor to its destructor. The lock tests
 * keep a first holder alive while a second one tries, with short time limits where the second is
 * meant to fail. German messages are compared as text, so a change of wording has to be made here
 * too.
 */
#include "dateien/dateischutz.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "dateien/ersetzen.h"
#include "tests/support/dateien.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using dateien::Dateisperre;
using tests::support::SchreibeBytes;

namespace {

class DateischutzTest : public ::testing::Test {
 protected:
  const tests::support::Arbeitsordner arbeit_{"dateischutz_test"};
  // Bound to arbeit_, which therefore has to be declared first: members are initialised in the
  // order of their declaration.
  const fs::path& ordner_ = arbeit_.pfad();
};

#ifndef _WIN32
TEST_F(DateischutzTest, GleicheDatei) {
  SchreibeBytes(ordner_ / "a.dat", "x");
  fs::create_directory(ordner_ / "sub");
  fs::create_symlink("a.dat", ordner_ / "link.dat");
  fs::create_hard_link(ordner_ / "a.dat", ordner_ / "hart.dat");
  // Links to files a run is about to create: writing through them creates
  // the file they name.
  fs::create_symlink("Erg.DAT", ordner_ / "S.csv");
  // A relative target counts from the folder that holds the link, so from sub this leads to
  // Erg.DAT in ordner_.
  fs::create_symlink("../Erg.DAT", ordner_ / "sub" / "x.pdf");
  // A chain of two links: kette.csv leads to S.csv and that to Erg.DAT, which is never created.
  fs::create_symlink("S.csv", ordner_ / "kette.csv");
  fs::create_symlink(ordner_ / "neu.KOR", ordner_ / "Erg.LST");
  const std::string o = ordner_.string();
  struct Fall {
    std::string a, b;
    bool gleich;
  };
  // Erg.DAT and neu.KOR do not exist, so the rows that reach them through links can only be
  // settled by following the names, while hart.dat has no link to follow and is recognised only by
  // the file itself. The a.DAT row expects a file system that tells upper from lower case. An
  // empty name equals nothing, not even another empty one.
  const Fall faelle[] = {
      {o + "/a.dat", o + "/a.dat", true},
      {o + "/a.dat", o + "/sub/../a.dat", true},
      {o + "/a.dat", o + "/./a.dat", true},
      {o + "/a.dat", o + "/link.dat", true},
      {o + "/a.dat", o + "/hart.dat", true},
      {o + "/neu.lst", o + "/sub/../neu.lst", true},  // neither exists yet
      {o + "/S.csv", o + "/Erg.DAT", true},
      {o + "/Erg.DAT", o + "/sub/x.pdf", true},
      {o + "/kette.csv", o + "/Erg.DAT", true},
      {o + "/Erg.LST", o + "/neu.KOR", true},
      {o + "/S.csv", o + "/sub/x.pdf", true},
      {o + "/S.csv", o + "/neu.KOR", false},
      {o + "/a.dat", o + "/a.DAT", false},
      {o + "/a.dat", o + "/b.dat", false},
      {o + "/a.dat", "", false},
      {"", "", false},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.a + " | " + f.b);
    EXPECT_EQ(dateien::GleicheDatei(f.a, f.b), f.gleich);
  }
}
#endif

TEST_F(DateischutzTest, DateikonfliktNenntDieDateien) {
  const std::string aus = (ordner_ / "Erg.LST").string();
  const std::string ein = (ordner_ / "M.DAT").string();
  EXPECT_EQ(dateien::Dateikonflikt(ein, {{"das Protokoll", aus}}), "");
  // The later entry is named as the one that would overwrite, the earlier one as its victim, and
  // the label gets a capital at the start of the sentence. Neither file exists, so the equal names
  // alone make the conflict.
  EXPECT_EQ(dateien::Dateikonflikt(ein, {{"die Ausgabedatei", aus}, {"das Protokoll", aus}}),
            "Das Protokoll „" + aus + "“ würde die Ausgabedatei „" + aus +
                "“ überschreiben. Es wurde nichts gerechnet und nichts geschrieben; bitte einen "
                "anderen Dateinamen wählen.");
}

// A second holder waits, reporting while it does, and gets the lock once the
// first lets go; the lock file is gone afterwards.
TEST_F(DateischutzTest, ZweiterWartetBisDerErsteFreigibt) {
  const std::string kor = (ordner_ / "k.kor").string();
  int gewartet = 0;
  // Held by pointer so that the thread can release the lock at a chosen moment with reset().
  auto erster = std::make_unique<Dateisperre>(kor, 1s, nullptr);
  std::thread freigabe([&] {
    std::this_thread::sleep_for(300ms);
    erster.reset();
  });
  const auto start = std::chrono::steady_clock::now();
  {
    // The limit is far above the 300 ms until the release, so the wait ends because the lock is
    // free and not because time ran out.
    Dateisperre zweiter(kor, 10s, [&] { ++gewartet; });
    // The clock starts after the thread does, so part of its 300 ms may already be gone; 250 ms
    // leaves room for that.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 250ms);
    EXPECT_GT(gewartet, 0);
  }
  freigabe.join();
  EXPECT_FALSE(fs::exists(Dateisperre::Sperrdatei(kor)));
  // The lock must not create k.kor itself either.
  EXPECT_TRUE(fs::is_empty(ordner_));
}

#ifndef _WIN32
// Two names of one file share one lock.
TEST_F(DateischutzTest, VerknuepfungTeiltDieSperre) {
  fs::create_directory(ordner_ / "echt");
  SchreibeBytes(ordner_ / "echt" / "k.kor", "");
  fs::create_symlink("echt/k.kor", ordner_ / "link.kor");
  const Dateisperre erster((ordner_ / "echt" / "k.kor").string(), 1s, nullptr);
  // The first lock lives to the end of the test, so both attempts have to run into their 100 ms
  // limit. Success would mean that the lock follows the spelling of the name and not the file it
  // leads to.
  EXPECT_THROW(Dateisperre((ordner_ / "link.kor").string(), 100ms, nullptr), dateien::Dateifehler);
  EXPECT_THROW(Dateisperre((ordner_ / "echt" / ".." / "echt" / "k.kor").string(), 100ms, nullptr),
               dateien::Dateifehler);
}
#endif

TEST_F(DateischutzTest, NachDerFristEineMeldung) {
  const std::string kor = (ordner_ / "k.kor").string();
  const Dateisperre erster(kor, 1s, nullptr);
  try {
    const Dateisperre zweiter(kor, 200ms, nullptr);
    ADD_FAILURE() << "keine Ausnahme";
  } catch (const dateien::Dateifehler& e) {
    // The text is expected to say 1 s although the second holder gave up after 200 ms.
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
  struct Abbruch {};
  // Abbruch is unrelated to Dateifehler, so this passes only when the callback's exception comes
  // through as it was thrown; running into the 10 s limit would not count.
  EXPECT_THROW(Dateisperre(kor, 10s, [] { throw Abbruch{}; }), Abbruch);
}

// Every file a run writes must differ from every other and from its input,
// whichever way it is named; only the first output may be the input.
TEST_F(DateischutzTest, DateikonfliktZwischenAllenAusgaben) {
  // Has to exist for the name sub/../A.DAT to lead anywhere on POSIX.
  fs::create_directory(ordner_ / "sub");
  SchreibeBytes(ordner_ / "M.DAT", "x");
  SchreibeBytes(ordner_ / "K.KOR", "x");
  fs::create_hard_link(ordner_ / "K.KOR", ordner_ / "hart.dat");
  const std::string ein = (ordner_ / "M.DAT").string();
  const std::string kor = (ordner_ / "K.KOR").string();
  auto p = [&](const std::string& name) { return (ordner_ / name).string(); };
#ifdef _WIN32
  const std::string geraet = "NUL";
#else
  const std::string geraet = "/dev/null";
#endif
  struct Fall {
    const char* name;
    std::vector<dateien::Ausgabe> ausgaben;
    std::string meldung;  // its beginning; "" for none
  };
  // The input may stand in the first place only: as "die Ausgabedatei" it gives no message, as the
  // second entry it does. In the backup row the first entry is the input and passes, then entries
  // two and three share M.DAT.bak, and the third is reported against the second. The null device
  // may appear twice, since nothing there can be overwritten.
  const Fall faelle[] = {
      {"alle verschieden",
       {{"die Ausgabedatei", p("A.DAT")}, {"das Protokoll", p("A.LST")}, {"x", geraet}},
       ""},
      {"Ausgabe ist die Eingabe", {{"die Ausgabedatei", ein}}, ""},
      {"Protokoll ist die Eingabe",
       {{"die Ausgabedatei", p("A.DAT")}, {"das Protokoll", ein}},
       "Das Protokoll „" + ein + "“ würde die Eingabedatei „" + ein},
      {"Ausgabe ist die Koordinatendatei",
       {{"die Ausgabedatei", kor}, {"die Koordinatendatei", kor}},
       "Die Koordinatendatei „" + kor + "“ würde die Ausgabedatei „" + kor},
      {"harte Verknüpfung",
       {{"die Ausgabedatei", p("hart.dat")}, {"die Koordinatendatei", kor}},
       "Die Koordinatendatei „" + kor + "“ würde die Ausgabedatei „" + p("hart.dat")},
      {"über ..",
       {{"die Ausgabedatei", p("A.DAT")}, {"die Übersicht", p("sub/../A.DAT")}},
       "Die Übersicht „" + p("sub/../A.DAT") + "“ würde die Ausgabedatei"},
      {"Übersicht ist die Sicherungskopie",
       {{"die Ausgabedatei", ein},
        {"die Übersicht", p("M.DAT.bak")},
        {"die Sicherungskopie der Ausgabedatei", p("M.DAT.bak")}},
       "Die Sicherungskopie der Ausgabedatei „" + p("M.DAT.bak") + "“ würde die Übersicht"},
      {"Geräte treffen nichts", {{"die Ausgabedatei", geraet}, {"die Übersicht", geraet}}, ""},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    const std::string meldung = dateien::Dateikonflikt(ein, f.ausgaben);
    // Needs a comparison of its own, because starts_with("") is true for every message.
    if (f.meldung.empty()) {
      EXPECT_EQ(meldung, "");
    } else {
      EXPECT_TRUE(meldung.starts_with(f.meldung)) << meldung;
      EXPECT_TRUE(
          meldung.ends_with("Es wurde nichts gerechnet und nichts geschrieben; bitte "
                            "einen anderen Dateinamen wählen."))
          << meldung;
    }
  }
}

#ifndef _WIN32
// A lock file planted in the lock's place (a link, a folder, a pipe) stops
// the run with a German message instead of a system text or no lock.
TEST_F(DateischutzTest, UntergeschobeneSperrdatei) {
  const std::string kor = (ordner_ / "k.kor").string();
  const std::string sperre = Dateisperre::Sperrdatei(kor);
  SchreibeBytes(ordner_ / "ziel", "");
  // Stored as functions because all of them use the same path; each is run only after the previous
  // obstacle has been removed.
  const std::vector<std::pair<const char*, std::function<void()>>> faelle = {
      {"Verknüpfung", [&] { fs::create_symlink(ordner_ / "ziel", sperre); }},
      {"Verknüpfung ins Leere", [&] { fs::create_symlink(ordner_ / "fehlt", sperre); }},
      {"Ordner", [&] { fs::create_directory(sperre); }},
      {"Pipe", [&] { ASSERT_EQ(::mkfifo(sperre.c_str(), 0666), 0); }},
  };
  for (const auto& [name, pflanze] : faelle) {
    SCOPED_TRACE(name);
    // Removes a link itself and not its target, so ziel survives; in the first round there is
    // nothing to remove, which is no error.
    fs::remove(sperre);
    pflanze();
    try {
      const Dateisperre s(kor, 100ms, nullptr);
      ADD_FAILURE() << "locked through a planted lock file";
    } catch (const dateien::Dateifehler& e) {
      const std::string meldung = e.what();
      EXPECT_TRUE(meldung.starts_with("Die Koordinatendatei „" + kor +
                                      "“ kann nicht gesperrt werden (Sperrdatei „" + sperre))
          << meldung;
      EXPECT_NE(meldung.find("keine gewöhnliche Datei"), std::string::npos) << meldung;
    }
    // Opening the lock file for creation through the dangling link would have made this file.
    EXPECT_FALSE(fs::exists(ordner_ / "fehlt"));
  }
  fs::remove(sperre);
}
#endif

#ifndef _WIN32
// The lock holds between users: a lock file made under one user's umask
// (0644 for 022, 0600 for 077) still lets another user who may write the
// file wait for it, instead of going on without it.
TEST_F(DateischutzTest, SperreGiltZwischenBenutzern) {
  if (const std::string warum = tests::support::OhneAnderenBenutzer(); !warum.empty())
    GTEST_SKIP() << warum;
  // Everyone may create files here, but because of the sticky bit a user cannot delete those of
  // others.
  ASSERT_EQ(::chmod(ordner_.c_str(), 01777), 0);
  const std::string kor = (ordner_ / "k.kor").string();
  SchreibeBytes(kor, "");
  // Set afterwards, since the umask may have cut the mode at creation; the other user has to be
  // allowed to write the file for the case to count.
  ASSERT_EQ(::chmod(kor.c_str(), 0666), 0);
  for (const mode_t maske : {mode_t{022}, mode_t{077}}) {
    // Shown in decimal: 022 appears as 18 and 077 as 63.
    SCOPED_TRACE(maske);
    const mode_t vorher = ::umask(maske);
    {
      const Dateisperre erster(kor, 1s, nullptr);
      // The result tells the outcomes apart: 0 when the other user was refused with the expected
      // message, 1 when it got the lock beside the first, 2 for a different error.
      const int ergebnis = tests::support::AlsAndererBenutzer([&] {
        try {
          const Dateisperre zweiter(kor, 300ms, nullptr);
        } catch (const dateien::Dateifehler& e) {
          return std::string(e.what()).find("von einem anderen Lauf") != std::string::npos ? 0 : 2;
        }
        return 1;  // went on beside the first
      });
      EXPECT_EQ(ergebnis, 0);
    }
    ::umask(vorher);
    // Once the first has let go, the other user gets it.
    EXPECT_EQ(tests::support::AlsAndererBenutzer([&] {
                const Dateisperre zweiter(kor, 300ms, nullptr);
                return 0;
              }),
              0);
  }
}
#endif

}  // namespace
