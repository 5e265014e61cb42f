#pragma once
// Sphere centre from points on its surface, at a known radius.

#include <vector>

#include "core/bericht.h"
#include "core/punkt.h"

namespace core {

// Result codes of BerechneKugelmittelpunkt.
enum Kugelergebnis : int {
  kErfolg = 0,
  kZuWenigPunkte = -1,         // n < 3
  kKeinDritterPunkt = -2,      // all points on one line in plan (or coincide in plan)
  kKollinear = -3,             // three chosen points collinear in space, or R = 0
  kKreisSingulaer = -4,        // plan-circle system has a pivot below 1e-32
  kRadiusZuKlein = -5,         // R too small for the plan circle
  kNormalmatrixSingulaer = -6  // normal matrix has a pivot below 1e-32
};

// Start centre of the three-point solution; returns 0 or -2..-5.
Kugelergebnis DreiPunktLoesung(const std::vector<TPunkt>& P, int n, double R, double& XM,
                               double& YM, double& ZM);

// Exact sphere through points 1..4 (radius included). Sets all four outputs
// to 0 first; they stay 0 when n < 4 or the system is singular.
void VierPunktLoesung(const std::vector<TPunkt>& P, int n, double& XM, double& YM, double& ZM,
                      double& R4);

// P[0] is the result slot (its PktNr names the sphere), P[1..n] the surface
// points; n = P.size() - 1. With Polar, X enters as horizontal distance and
// Y as direction (gon), and every element comes back as (distance,
// direction in gon, vertical angle in gon).
//
// The adjustment starts from the three-point centre, or from the four-point
// centre when that fits the known radius at least as well, and repeats its
// linearised step until the correction stays within 1e-9 m (at most 10
// steps). The report's dx, dy, dZ are the total correction from that start.
// On success P[0] holds the centre and P[i].v the residuals; on failure
// P[0] is zeroed and the residuals stay as they were.
Kugelergebnis BerechneKugelmittelpunkt(std::vector<TPunkt>& P, int n, bool Polar, double R,
                                       const Bericht& bericht);

}  // namespace core
