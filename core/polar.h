#pragma once
// Polar observations and the instrument's local system, in gon.
//
// The local system has its origin at the instrument: X towards direction 0,
// Y towards direction 100 gon, Z up; lengths in metres. Sines and cosines
// go through SinCosGon, so whole quarter turns give exact 0 and 1.

#include <vector>

#include "core/punkt.h"

namespace core {

// A local point, unrounded: callers store it as double or add to it first.
struct Lokalpunkt {
  long double X = 0;
  long double Y = 0;
  long double Z = 0;
};

// Observation line (direction Hz, slope distance S, zenith distance z) to a
// local point. Face II (z > 200) gives the same point as face I.
Lokalpunkt AusBeobachtung(long double Hz, long double S, long double z);

// Direction Hz (gon) and horizontal distance D to X and Y in plan.
void AusRichtung(long double Hz, long double D, long double& X, long double& Y);

// Polar values of a local point as seen from the origin.
struct Polarwerte {
  double Hz = 0;            // direction, gon, 0 <= Hz < 400
  double D = 0;             // horizontal distance, m
  double S = 0;             // slope distance, m
  double z = 0;             // zenith distance, gon
  double Hoehenwinkel = 0;  // vertical angle, gon (100 - z)
};

// Points read as polar values (X horizontal distance, Y direction in gon)
// turned into rectangular X and Y in place; Z stays.
void AusPolar(std::vector<TPunkt>& punkte);

// The other way: every point as (horizontal distance, direction in gon,
// vertical angle in gon) seen from the origin.
void ZuPolar(std::vector<TPunkt>& punkte);

// atan2 keeps a point straight above or below the origin finite.
Polarwerte ZumPunkt(double X, double Y, double Z);

}  // namespace core
