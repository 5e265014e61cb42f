// Station orientation and centre coordinates, the protocol lines included.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/numerik.h"
#include "orbalin/stationierung.h"

namespace orbalin::test {
namespace {

using core::rho;
using observations::Zeilenart;

observations::TKoord Punkt(const std::string& nr, double Y, double X, double Z,
                           std::string code = "", std::string bem = "") {
  observations::TKoord k;
  k.NR = nr;
  k.Y = Y;
  k.X = X;
  k.Z = Z;
  k.Code = std::move(code);
  k.Bem = std::move(bem);
  return k;
}

// S1 at (100, 100, 10); T at bearing 10 gon, 50 m away in plan; T0 on S1's
// plumb line.
class OrbalinStation : public ::testing::Test {
 protected:
  void SetUp() override {
    liste.Anhaengen(Punkt("S1", 100, 100, 10, "SP"));
    liste.Anhaengen(Punkt("T", static_cast<double>(100 + 50 * std::sin(10 / rho)),
                          static_cast<double>(100 + 50 * std::cos(10 / rho)), 12, "FP"));
    liste.Anhaengen(Punkt("T0", 100, 100, 14, "FP"));
  }
  std::optional<std::size_t> Koordiniere(const std::string& nr, double Hz, double S, double z,
                                         const std::string& rest = "KUG") {
    return KoordiniereMittelpunkt(st, liste, nr, Hz, S, z, rest,
                                  [this](const std::string& zeile) { protokoll.push_back(zeile); });
  }
  void Zeile(Zeilenart art, const std::string& nr, double Hz = 0, double S = 0, double z = 0,
             double iH = 0) {
    AktualisiereStationierung(st, liste, art, nr, Hz, S, z, iH);
  }

  observations::Koordinatenliste liste;
  Stationierung st;
  std::vector<std::string> protokoll;
};

// The orientation is bearing minus observed direction and is not brought
// into a range: 10 gon observed as 350 gon gives -340.
TEST_F(OrbalinStation, OrientiertUndSetztMittelpunktNeuAn) {
  Zeile(Zeilenart::Standpunkt, "S1", 0, 0, 0, 1.5);
  Zeile(Zeilenart::Beobachtung, "T", 350, 50, 100);
  Zeile(Zeilenart::Beobachtung, "X", 1, 1, 1);  // only the first one orients
  // 360 gon observed is 20 gon on the grid.
  const auto index = Koordiniere("K9", 360, 20, 100, "KUG Pfeiler 2");
  ASSERT_EQ(index, 3u);
  const std::vector<std::string> erwartet = {
      "Kugelmittelpunkt polar anhängen",
      "PS S1               Y      100.000 X      100.000 Z     10.000 iH  1.500",
      "PF T                Y      107.822 X      149.384 Z     12.000",
      "r0  350.0000 o -340.0000 S   50.0000 fS    0.0000 dM      0.00 ppm",
      "Koordinaten des Kugelmittelpunktes",
      "K9               Y      106.180 X      119.021 Z     11.500 KUG Pfeiler 2",
  };
  EXPECT_EQ(protokoll, erwartet);
  EXPECT_EQ(liste[3].Code, "KUG");
  EXPECT_EQ(liste[3].Bem, "Pfeiler 2");
  EXPECT_NEAR(liste[3].Y, 100 + 20 * std::sin(20 / rho), 1e-9);
  EXPECT_NEAR(liste[3].X, 100 + 20 * std::cos(20 / rho), 1e-9);
  EXPECT_NEAR(liste[3].Z, 11.5, 1e-9);
}

// The scale is the measured over the computed distance and enters as a
// factor; the S field shows the distance from coordinates.
TEST_F(OrbalinStation, MassstabUndStreckenfehler) {
  Zeile(Zeilenart::Standpunkt, "S1", 0, 0, 0, 0);
  Zeile(Zeilenart::Beobachtung, "T", 10, 50.001, 100);
  Koordiniere("K9", 10, 10, 100);
  ASSERT_EQ(protokoll.size(), 6u);
  EXPECT_EQ(protokoll[3], "r0   10.0000 o    0.0000 S   50.0000 fS   -0.0010 dM     20.00 ppm");
  EXPECT_NEAR(liste[3].X, 100 + 10 * 1.00002 * std::cos(10 / rho), 1e-9);
}

// A new station line forgets the previous orientation entirely; a target
// that is not in the list leaves the station unoriented and says so.
TEST_F(OrbalinStation, ZielNichtInDerListe) {
  Zeile(Zeilenart::Standpunkt, "S1", 0, 0, 0, 1.5);
  Zeile(Zeilenart::Beobachtung, "T", 350, 50.5, 100);
  Zeile(Zeilenart::Standpunkt, "S1", 0, 0, 0, 1.2);
  Zeile(Zeilenart::Kommentar, "");
  Zeile(Zeilenart::Beobachtung, "X7", 20, 30, 100);
  Zeile(Zeilenart::Beobachtung, "T", 350, 50, 100);  // too late: X7 was the target
  Koordiniere("K9", 100, 3, 100);
  const std::vector<std::string> erwartet = {
      "Kugelmittelpunkt polar anhängen",
      "PS S1               Y      100.000 X      100.000 Z     10.000 iH  1.200",
      "Orientierungspunkt X7 nicht in der Koordinatenliste: Standpunkt nicht orientiert",
      "r0    0.0000 o    0.0000 S    0.0000 fS    0.0000 dM      0.00 ppm",
      "Koordinaten des Kugelmittelpunktes",
      "K9               Y      103.000 X      100.000 Z     11.200 KUG",
  };
  EXPECT_EQ(protokoll, erwartet);
}

// An observation without a point number does not use up the search.
TEST_F(OrbalinStation, LeerePunktnummerSuchtWeiter) {
  Zeile(Zeilenart::Standpunkt, "S1", 0, 0, 0, 0);
  Zeile(Zeilenart::Beobachtung, "", 1, 1, 100);
  Zeile(Zeilenart::Beobachtung, "T", 350, 50, 100);
  EXPECT_EQ(st.zielindex, 1u);
  EXPECT_NEAR(st.o * rho, -340, 1e-9);
}

// Before any station line the first entry is the station, and a group
// centred before any observation has no orientation target at all.
TEST_F(OrbalinStation, VorDemErstenStandpunkt) {
  Koordiniere("K9", 100, 3, 100);
  ASSERT_EQ(protokoll.size(), 6u);
  EXPECT_EQ(protokoll[1],
            "PS S1               Y      100.000 X      100.000 Z     10.000 iH  0.000");
  EXPECT_EQ(protokoll[2], "Kein Orientierungspunkt beobachtet: Standpunkt nicht orientiert");
}

// A station not in the list places no centre: one protocol line, the list
// unchanged, no row to highlight.
TEST_F(OrbalinStation, UnbekannterStandpunkt) {
  Zeile(Zeilenart::Standpunkt, "ST9", 0, 0, 0, 1.6);
  Zeile(Zeilenart::Beobachtung, "T", 350, 50, 100);
  EXPECT_FALSE(Koordiniere("K9", 100, 3, 100).has_value());
  EXPECT_EQ(protokoll,
            std::vector<std::string>{
                "Standpunkt ST9 nicht in der Koordinatenliste: keine Koordinaten für K9"});
  EXPECT_EQ(liste.size(), 3u);
}

// A centre already in the list gets new coordinates and keeps its code and
// remark; the first of two equal numbers is the one found.
TEST_F(OrbalinStation, VorhandenerMittelpunktBehaeltCodeUndBemerkung) {
  liste.Anhaengen(Punkt("K9", 1, 2, 3, "ALT", "Wand"));
  liste.Anhaengen(Punkt("K9", 4, 5, 6, "ZWEI"));
  Zeile(Zeilenart::Standpunkt, "S1", 0, 0, 0, 0);
  EXPECT_EQ(Koordiniere("K9", 100, 3, 100, "NEU Rest"), 3u);
  EXPECT_EQ(liste[3].Code, "ALT");
  EXPECT_EQ(liste[3].Bem, "Wand");
  EXPECT_NEAR(liste[3].Y, 103, 1e-9);
  EXPECT_EQ(liste[4].Y, 4);
}

// A centre that moves the station's or the target's entry shows in the
// protocol of the next centre; the orientation itself stays as it was found.
TEST_F(OrbalinStation, NeueKoordinatenVonStandpunktUndZielImNaechstenProtokoll) {
  Zeile(Zeilenart::Standpunkt, "S1", 0, 0, 0, 1.5);
  Zeile(Zeilenart::Beobachtung, "T", 350, 50, 100);
  Koordiniere("K9", 360, 20, 100);
  Koordiniere("T", 350, 40, 100);
  Koordiniere("K8", 360, 20, 100);
  Koordiniere("S1", 150, 30, 100);
  Koordiniere("K7", 360, 20, 100);
  ASSERT_EQ(protokoll.size(), 30u);
  EXPECT_EQ(protokoll[2], "PF T                Y      107.822 X      149.384 Z     12.000");
  EXPECT_EQ(protokoll[8], "PF T                Y      107.822 X      149.384 Z     12.000");
  EXPECT_EQ(protokoll[14], "PF T                Y      106.257 X      139.508 Z     11.500");
  EXPECT_EQ(protokoll[15], protokoll[3]);
  EXPECT_EQ(protokoll[19],
            "PS S1               Y      100.000 X      100.000 Z     10.000 iH  1.500");
  EXPECT_EQ(protokoll[25],
            "PS S1               Y       95.307 X       70.369 Z     11.500 iH  1.500");
}

// Degenerate geometry never stops the run and never gives inf or NaN.
TEST_F(OrbalinStation, EntarteteGeometrie) {
  // A target on the station's plumb line: no bearing, no scale.
  Zeile(Zeilenart::Standpunkt, "S1", 0, 0, 0, 1);
  Zeile(Zeilenart::Beobachtung, "T0", 123, 4, 0);
  EXPECT_EQ(st.zielindex, 2u);
  EXPECT_EQ(st.o, 0);
  EXPECT_EQ(st.q, 1);
  EXPECT_EQ(st.s, 0);

  struct Fall {
    const char* name;
    double Hz, S, z;
    double Y, X, Z;
  };
  for (const Fall f : {Fall{"senkrecht darüber", 0, 2, 0, 100, 100, 13},
                       Fall{"senkrecht darunter", 0, 2, 200, 100, 100, 9},
                       Fall{"in Instrumentenhöhe", 100, 3, 100, 103, 100, 11}}) {
    SCOPED_TRACE(f.name);
    protokoll.clear();
    const auto index = Koordiniere("K9", f.Hz, f.S, f.z);
    ASSERT_TRUE(index.has_value());
    const observations::TKoord& k = liste[*index];
    EXPECT_NEAR(k.Y, f.Y, 1e-9);
    EXPECT_NEAR(k.X, f.X, 1e-9);
    EXPECT_NEAR(k.Z, f.Z, 1e-9);
    ASSERT_EQ(protokoll.size(), 6u);
    EXPECT_EQ(protokoll[2], "PF T0               Y      100.000 X      100.000 Z     14.000");
    EXPECT_EQ(protokoll[3], "r0    0.0000 o    0.0000 S    0.0000 fS    0.0000 dM      0.00 ppm");
  }
}

// Numbers that are valid but near the end of the double range must not put
// inf into the protocol or the coordinate list.
TEST_F(OrbalinStation, WerteAmRandDesZahlenbereichs) {
  liste.Anhaengen(Punkt("T1", 100.5, 100, 12));
  Zeile(Zeilenart::Standpunkt, "S1", 0, 0, 0, 1);
  Zeile(Zeilenart::Beobachtung, "T1", 10, 1e306, 100);  // 2e306 in ppm overflows
  EXPECT_EQ(st.q, 1);
  EXPECT_EQ(st.o, 0);

  liste.Anhaengen(Punkt("S2", 1.7e308, 1.7e308, 1.7e308));
  Zeile(Zeilenart::Standpunkt, "S2", 0, 0, 0, 1.7e308);
  const std::size_t vorher = liste.size();
  EXPECT_FALSE(Koordiniere("K7", 50, 1e307, 50).has_value());
  EXPECT_EQ(liste.size(), vorher);
  ASSERT_FALSE(protokoll.empty());
  EXPECT_EQ(protokoll.back(), "Koordinaten von K7 außerhalb des Zahlenbereichs: keine Koordinaten");
  for (const std::string& zeile : protokoll) {
    EXPECT_EQ(zeile.find("inf"), std::string::npos) << zeile;
    EXPECT_EQ(zeile.find("nan"), std::string::npos) << zeile;
  }
}

}  // namespace
}  // namespace orbalin::test
