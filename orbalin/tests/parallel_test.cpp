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
#include "orbalin/tests/testhost.h"
#include "orbalin/uebersicht.h"
#include "tests/support/dateien.h"
#include "text/format.h"

namespace fs = std::filesystem;
using tests::support::LiesBytes;
using tests::support::SchreibeBytes;

namespace orbalin::test {
namespace {

constexpr double kRho = 200 / std::numbers::pi;

std::string Beobachtung(const std::string& nr, double x, double y, double z, double r,
                        const std::string& rest) {
  double hz = std::atan2(y, x) * kRho;
  if (hz < 0) hz += 400;
  const double d = std::hypot(x, y);
  return text::Fmt("%s %.4f %.4f %.4f %.3f %s", nr, hz, std::hypot(d, z), std::atan2(d, z) * kRho,
                   r, rest);
}

// Several hundred sphere groups over three stations (the third not in the
// coordinate list), more than the run computes ahead at once, with groups
// that fail (radius 0), groups with a blunder, numbers that cannot be read
// inside a group and in its first line (which the scan also examines),
// commented lines of an earlier run right behind a group the run comments
// out, and three lines at the end that the scan never takes as a group.
struct Messung {
  std::string dat;
  std::string kor = "*Punktnummer Rechts Hoch Höhe Code Bemerkung\r\n";
};

Messung ErzeugeMessung() {
  Messung m;
  std::mt19937 zufall(11);
  const auto gleich = [&zufall](double a, double b) {
    return std::uniform_real_distribution<double>(a, b)(zufall);
  };
  const auto zeile = [&m](const std::string& z) { m.dat += z + "\r\n"; };
  int kugel = 0;
  for (int st = 1; st <= 3; ++st) {
    if (st < 3) {
      m.kor += text::Fmt("ST%d %.3f %.3f 300.000 SP\r\n", st, 1000.0 + 100 * st, 2000.0);
      m.kor += text::Fmt("FP%d %.3f %.3f 301.000 FP\r\n", st, 1000.0 + 100 * st, 2050.0);
    }
    zeile(text::Fmt("-ST%d 1.500", st));
    zeile(Beobachtung(text::Fmt("FP%d", st), 50, 0, -0.5, 0, "FP"));
    for (int g = 0; g < 120; ++g) {
      ++kugel;
      const std::string nr = text::Fmt("K%d", kugel);
      const double r = 0.08;
      const double hz = gleich(0, 2 * std::numbers::pi), d = gleich(5, 40);
      const double cx = d * std::cos(hz), cy = d * std::sin(hz), cz = gleich(-2, 2);
      const int n = 3 + kugel % 4;
      zeile(text::Fmt("* Anker %d", kugel));
      for (int i = 0; i < n; ++i) {
        const double e = gleich(0.4, 1.1), a = gleich(0, 2 * std::numbers::pi);
        // A point 5 cm off in every eleventh group of five and more.
        const double fehler = kugel % 11 == 0 && n >= 5 && i == 2 ? 0.05 : 0;
        std::string z = Beobachtung(nr, cx + (r + fehler) * std::cos(e) * std::cos(a),
                                    cy + (r + fehler) * std::cos(e) * std::sin(a),
                                    cz + r * std::sin(e), r, "KUG Anker");
        if (kugel % 7 == 0 && i == n - 1) z = Beobachtung(nr, cx, cy, cz + r, 0, "KUG");
        if (kugel % 13 == 0 && i == 1) z = nr + " 12.5x 1 100 0.08 KUG";
        if (kugel % 17 == 0 && i == 0) z = nr + " 1x 2 100 0.08y KUG";
        zeile(z);
      }
      // Commented lines of an earlier run with the same key as the
      // commented group: comments, they join no group and form none.
      if (kugel == 50) {
        for (int i = 0; i < 3; ++i) {
          const double e = 0.5 + 0.2 * i, a = 2.0 * i;
          zeile("*" + Beobachtung(nr, cx + r * std::cos(e) * std::cos(a),
                                  cy + r * std::cos(e) * std::sin(a), cz + r * std::sin(e), r,
                                  "KUG"));
        }
      }
    }
  }
  for (int i = 0; i < 3; ++i) zeile(Beobachtung("KEND", 10 + 0.05 * i, 3, 0.01 * i, 0.08, "KUG"));
  return m;
}

// Records the overview rows too, every cell and where each sphere stands.
class Zeilenhost : public Testhost {
 public:
  explicit Zeilenhost(std::deque<bool> antworten) : Testhost(std::move(antworten)) {}
  void KugelErfasst(const Kugelzeile& z) override {
    std::string zeile = text::Fmt("%d %d", z.protokollzeile, z.messdatenzeile);
    for (int s = 0; s < kSpalten; ++s) zeile += "|" + Zelltext(z, static_cast<Spalte>(s));
    kugeln.push_back(zeile);
  }
  std::vector<std::string> kugeln;
};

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
  bool datDa = false;
};

Lauf Rechne(const Messung& m, unsigned threads, const std::deque<Antwort>& antworten) {
  tests::support::Arbeitsordner ordner(text::Fmt("orbalin_parallel_%d", threads));
  SchreibeBytes(ordner.pfad() / "EIN.DAT", m.dat);
  SchreibeBytes(ordner.pfad() / "KOORD.KOR", m.kor);
  Zeilenhost host({true});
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
  l.kor = LiesBytes(ordner.pfad() / "KOORD.KOR");
  return l;
}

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
    ASSERT_EQ(einer.ende, fall.ende);
    if (fall.antworten.empty()) {
      // The survey holds what it is meant to hold.
      EXPECT_GT(Zaehle(einer.log, "Messdaten einfügen 42495/1"), 5u);  // orange: blunder
      EXPECT_GT(Zaehle(einer.log, "Meldung: Kugelmittelnpunkt Fehler"), 10u);
      EXPECT_GT(Zaehle(einer.log, "Meldung: "), 20u);
      EXPECT_GT(Zaehle(einer.log, "Koordinaten markieren"), 100u);
      EXPECT_EQ(einer.dat.find("\r\n**"), std::string::npos);
      EXPECT_NE(einer.dat.find("\r\n*K50 "), std::string::npos);
      EXPECT_EQ(einer.kugeln.size(), 361u);  // KEND, the last three lines, too
    }
    if (fall.ende == Laufende::kAbgebrochen) {
      EXPECT_FALSE(einer.datDa);
    }
    for (const unsigned threads : {2u, 3u, 8u}) {
      SCOPED_TRACE(text::Fmt("%d Threads", threads));
      const Lauf viele = Rechne(m, threads, fall.antworten);
      EXPECT_EQ(viele.ende, einer.ende);
      EXPECT_EQ(viele.log, einer.log);
      EXPECT_EQ(viele.protokoll, einer.protokoll);
      EXPECT_EQ(viele.messdaten, einer.messdaten);
      EXPECT_EQ(viele.koordinaten, einer.koordinaten);
      EXPECT_EQ(viele.kugeln, einer.kugeln);
      EXPECT_EQ(viele.datDa, einer.datDa);
      EXPECT_TRUE(viele.dat == einer.dat);
      EXPECT_TRUE(viele.lst == einer.lst);
      EXPECT_TRUE(viele.kor == einer.kor);
    }
  }
}

}  // namespace
}  // namespace orbalin::test
