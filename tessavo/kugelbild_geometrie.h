#pragma once
// Where the sphere picture's plan and section land in a rectangle, without a
// drawing library: the window and the printout paint what this computes.
//
// Pixel coordinates run right and down, as on a screen or a page. The plan
// shows Y to the right and X up (X is north, directions turn clockwise); the
// section is a vertical plane through the centre along the axis of the
// points' spread in plan.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/punkt.h"

namespace tessavo {

// One computed sphere, in rectangular coordinates (m).
struct Bilddaten {
  std::vector<core::TPunkt> punkte;  // the surface points, residuals in v
  bool zentriert = false;
  core::Zentrum mitte;
  double R = 0;
  std::optional<std::size_t> verdaechtig;  // index into punkte
  // Said instead of a picture when there is no centre; empty: nothing computed yet.
  std::string hinweis;
};

struct Punkt2 {
  double x = 0;
  double y = 0;
};

struct Rechteck {
  double x = 0;
  double y = 0;
  double breite = 0;
  double hoehe = 0;
};

struct Bildpunkt {
  std::string nr;
  Punkt2 ort;
  // The far end of the residual's line: from the point towards the fitted
  // surface, exaggerated.
  Punkt2 ende;
  // Unit vector away from the centre, where the number goes.
  Punkt2 aussen;
  bool verdaechtig = false;
};

// One panel: its title sits in the row above `rahmen`.
struct Ansicht {
  Rechteck rahmen;
  Punkt2 mitte;
  // The plan circle at the points' mean height, or the sphere's outline in
  // the section; 0 when the points lie beyond the sphere's height.
  double kreisradius = 0;
  std::vector<Bildpunkt> punkte;
};

struct Zeichnung {
  Ansicht grundriss;
  Ansicht schnitt;
  // The section's trace in plan: unit vector from the centre, pixels.
  Punkt2 spur;
  double richtung = 0;  // the section's direction, gon, 0 <= richtung < 200
  double massstab = 0;  // pixels per metre, both panels
  // The scale bar in the first of two rows below the panels, starting at
  // `balken` (its middle).
  Punkt2 balken;
  double balkenMeter = 0;
  double balkenPixel = 0;
  std::string balkentext;
  double ueberhoehung = 1;  // the residuals' exaggeration
  std::string ueberhoehungstext;
};

// The largest of 1, 2, 5 times a power of ten that does not exceed `hoechstens`
// (> 0).
double RundeLaenge(double hoechstens);

// A scale bar's length as it is written: "2 m", "0,5 m" is "50 cm", "5 mm".
std::string Laengentext(double meter);

// Direction (gon, 0 <= r < 200) of the principal axis of the points' spread
// in plan; 0 (along X) when they do not spread.
double Schnittrichtung(const std::vector<core::TPunkt>& punkte);

// The drawing of `daten` in `flaeche`, with rows of `zeilenhoehe` pixels
// kept for the titles above and the scale bar below. None without a centre
// or when the area is too small to hold it.
std::optional<Zeichnung> Entwirf(const Bilddaten& daten, const Rechteck& flaeche,
                                 double zeilenhoehe);

}  // namespace tessavo
