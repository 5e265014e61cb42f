// The sphere picture's geometry: where things land for a known scale.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "tessavo/kugelbild_geometrie.h"

using tessavo::Bilddaten;
using tessavo::Entwirf;
using tessavo::Punkt2;
using tessavo::Zeichnung;

namespace {

core::TPunkt Pkt(const char* nr, double X, double Y, double Z, double v = 0) {
  core::TPunkt p;
  p.PktNr = nr;
  p.X = X;
  p.Y = Y;
  p.Z = Z;
  p.v = v;
  return p;
}

// A unit sphere about the origin, its points spread along Y. At a line
// height of 10 px the area 510 x 320 gives exactly 100 px/m: the panels
// together are 4 m wide (plan 2 m, section 2 m) in 400 px, and both are
// 280 px high with their margins.
Bilddaten Einheitskugel() {
  Bilddaten d;
  d.zentriert = true;
  d.R = 1;
  d.punkte = {Pkt("A", 0, -1, 0, 0.002), Pkt("B", 0, 1, 0), Pkt("C", 0, 0, 1)};
  d.verdaechtig = 0;
  return d;
}

void ErwartePunkt(const Punkt2& ist, double x, double y, const std::string& was) {
  EXPECT_NEAR(ist.x, x, 1e-9) << was;
  EXPECT_NEAR(ist.y, y, 1e-9) << was;
}

TEST(Kugelbild, PunkteLandenBeiBekanntemMassstab) {
  const std::optional<Zeichnung> z = Entwirf(Einheitskugel(), {0, 0, 510, 320}, 10);
  ASSERT_TRUE(z);
  EXPECT_DOUBLE_EQ(z->massstab, 100);
  EXPECT_NEAR(z->richtung, 100, 1e-9);

  struct Fall {
    const char* was;
    Punkt2 ist;
    double x, y;
  };
  const Fall faelle[] = {
      // Plan: 250 px wide from x = 0, its middle at (125, 155); Y right, X up.
      {"Mitte im Grundriss", z->grundriss.mitte, 125, 155},
      {"A im Grundriss", z->grundriss.punkte[0].ort, 25, 155},
      {"B im Grundriss", z->grundriss.punkte[1].ort, 225, 155},
      {"C im Grundriss", z->grundriss.punkte[2].ort, 125, 155},
      // A lies 2 mm outside; a hundredfold, its line runs 0.2 m inwards.
      {"Verbesserung von A", z->grundriss.punkte[0].ende, 45, 155},
      {"B ohne Verbesserung", z->grundriss.punkte[1].ende, 225, 155},
      // Section: from x = 260 after the 10 px gap; Z from 0 to 1 around 155.
      {"Mitte im Schnitt", z->schnitt.mitte, 385, 205},
      {"A im Schnitt", z->schnitt.punkte[0].ort, 285, 205},
      {"C im Schnitt", z->schnitt.punkte[2].ort, 385, 105},
      {"Verbesserung von A im Schnitt", z->schnitt.punkte[0].ende, 305, 205},
      // The trace runs along +Y: to the right in plan.
      {"Spur", z->spur, 1, 0},
      {"Maßstabsbalken", z->balken, 25, 302.5},
  };
  for (const Fall& f : faelle) ErwartePunkt(f.ist, f.x, f.y, f.was);

  // The plan circle at the points' mean height 1/3; the full outline in the section.
  EXPECT_NEAR(z->grundriss.kreisradius, 100 * std::sqrt(1 - 1.0 / 9), 1e-9);
  EXPECT_DOUBLE_EQ(z->schnitt.kreisradius, 100);
  EXPECT_DOUBLE_EQ(z->ueberhoehung, 100);
  EXPECT_EQ(z->ueberhoehungstext, "Verbesserungen 100-fach");
  EXPECT_DOUBLE_EQ(z->balkenMeter, 1);
  EXPECT_DOUBLE_EQ(z->balkenPixel, 100);
  EXPECT_EQ(z->balkentext, "1 m");
  EXPECT_EQ(z->grundriss.punkte[0].nr, "A");
  for (const tessavo::Ansicht* a : {&z->grundriss, &z->schnitt}) {
    EXPECT_TRUE(a->punkte[0].verdaechtig);
    EXPECT_FALSE(a->punkte[1].verdaechtig);
    EXPECT_FALSE(a->punkte[2].verdaechtig);
  }
}

TEST(Kugelbild, MassstabFolgtDerFlaeche) {
  // Twice the room, twice the scale; the panels stay within the area.
  const Bilddaten d = Einheitskugel();
  const std::optional<Zeichnung> klein = Entwirf(d, {0, 0, 510, 320}, 10);
  const std::optional<Zeichnung> gross = Entwirf(d, {0, 0, 910, 555}, 10);
  ASSERT_TRUE(klein && gross);
  EXPECT_DOUBLE_EQ(gross->massstab, 2 * klein->massstab);
  // A wider area than the panels need widens the section.
  const std::optional<Zeichnung> breit = Entwirf(d, {50, 20, 1000, 320}, 10);
  ASSERT_TRUE(breit);
  // Now the height limits: 230 px for the plan's 2 * sqrt(8/9) m.
  EXPECT_NEAR(breit->massstab, 230 / (2 * std::sqrt(8.0 / 9)), 1e-9);
  EXPECT_DOUBLE_EQ(breit->grundriss.rahmen.breite, 2 * breit->massstab + 50);
  EXPECT_DOUBLE_EQ(breit->schnitt.rahmen.x + breit->schnitt.rahmen.breite, 1050);
  EXPECT_DOUBLE_EQ(breit->grundriss.rahmen.x, 50);
}

TEST(Kugelbild, OhneMittelpunktOderPlatzKeinBild) {
  Bilddaten ohne = Einheitskugel();
  ohne.zentriert = false;
  EXPECT_FALSE(Entwirf(ohne, {0, 0, 510, 320}, 10));
  EXPECT_FALSE(Entwirf(Bilddaten{}, {0, 0, 510, 320}, 10));
  EXPECT_FALSE(Entwirf(Einheitskugel(), {0, 0, 25, 300}, 10));
  // Narrow, the margins give way to the drawing.
  const std::optional<Zeichnung> schmal = Entwirf(Einheitskugel(), {0, 0, 200, 300}, 10);
  ASSERT_TRUE(schmal);
  EXPECT_DOUBLE_EQ(schmal->grundriss.rahmen.breite, 2 * schmal->massstab + 2 * 200.0 / 12);
  EXPECT_FALSE(Entwirf(Einheitskugel(), {0, 0, 470, 50}, 10));
}

TEST(Kugelbild, SchnittLaengsDerStreuung) {
  struct Fall {
    const char* was;
    std::vector<core::TPunkt> punkte;
    double richtung;  // gon
  };
  const Fall faelle[] = {
      {"längs X", {Pkt("1", 0, 0.1, 0), Pkt("2", 3, -0.2, 0), Pkt("3", 6, 0.1, 0)}, 0},
      {"längs Y", {Pkt("1", 5, 10, 0), Pkt("2", 5, 12, 0), Pkt("3", 5, 11, 0)}, 100},
      {"Diagonale X = Y", {Pkt("1", 1, 1, 0), Pkt("2", 2, 2, 0), Pkt("3", -4, -4, 0)}, 50},
      {"Diagonale X = -Y", {Pkt("1", 1, -1, 0), Pkt("2", -2, 2, 0), Pkt("3", 0, 0, 0)}, 150},
      // Far from the origin, as real coordinates are.
      {"Landeskoordinaten",
       {Pkt("1", 802192.0, 585697.0, 0), Pkt("2", 802193.0, 585697.0 + 1.7320508, 0),
        Pkt("3", 802194.0, 585697.0 + 3.4641016, 0)},
       200.0 / 3},
      {"ein Ort", {Pkt("1", 7, 7, 0), Pkt("2", 7, 7, 1)}, 0},
  };
  for (const Fall& f : faelle)
    EXPECT_NEAR(tessavo::Schnittrichtung(f.punkte), f.richtung, 1e-6) << f.was;
}

TEST(Kugelbild, SchnittachseLaeuftNachRechts) {
  // Points spread from north-west to south-east: the section's axis points
  // south-east (Y grows), and the point there lands right of the centre.
  Bilddaten d;
  d.zentriert = true;
  d.R = 1;
  const double s = std::sqrt(0.5);
  d.punkte = {Pkt("NW", s, -s, 0), Pkt("SO", -s, s, 0), Pkt("Z", 0, 0, 1)};
  const std::optional<Zeichnung> z = Entwirf(d, {0, 0, 510, 320}, 10);
  ASSERT_TRUE(z);
  EXPECT_NEAR(z->richtung, 150, 1e-9);
  EXPECT_GT(z->schnitt.punkte[1].ort.x, z->schnitt.mitte.x);
  EXPECT_LT(z->schnitt.punkte[0].ort.x, z->schnitt.mitte.x);
  EXPECT_GT(z->spur.x, 0);
}

TEST(Kugelbild, RundeLaengen) {
  struct Fall {
    double hoechstens, laenge;
    const char* text;
  };
  const Fall faelle[] = {
      {1, 1, "1 m"},
      {0.99, 0.5, "50 cm"},
      {1.5, 1, "1 m"},
      {2, 2, "2 m"},
      {4.99, 2, "2 m"},
      {5, 5, "5 m"},
      {9.99, 5, "5 m"},
      {10, 10, "10 m"},
      {1000, 1000, "1000 m"},
      {0.03, 0.02, "2 cm"},
      {0.012, 0.01, "1 cm"},
      {0.007, 0.005, "5 mm"},
      {0.0007, 0.0005, "0,5 mm"},
  };
  for (const Fall& f : faelle) {
    const double l = tessavo::RundeLaenge(f.hoechstens);
    EXPECT_NEAR(l, f.laenge, f.laenge * 1e-12) << f.hoechstens;
    EXPECT_EQ(tessavo::Laengentext(l), f.text) << f.hoechstens;
  }
}

TEST(Kugelbild, UeberhoehungMachtMillimeterSichtbar) {
  // The longest residual line takes about a tenth of the panel's height,
  // a millimetre counting at least; never less than true size.
  struct Fall {
    double groessteV;  // m
    double faktor;
  };
  const Fall faelle[] = {
      {0, 200},       // as for 1 mm: 28 px / (1 mm * 100 px/m) = 280 -> 200
      {0.0004, 200},  // below a millimetre
      {0.002, 100},   // 140 -> 100
      {0.05, 5},      // 5.6 -> 5
      {2, 1},         // larger than the sphere: true size
  };
  for (const Fall& f : faelle) {
    Bilddaten d = Einheitskugel();
    d.punkte[0].v = f.groessteV;
    const std::optional<Zeichnung> z = Entwirf(d, {0, 0, 510, 320}, 10);
    ASSERT_TRUE(z);
    EXPECT_DOUBLE_EQ(z->ueberhoehung, f.faktor) << f.groessteV;
  }
}

}  // namespace
