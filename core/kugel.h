#pragma once
// Sphere centre from points on its surface, at a known radius.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "core/bericht.h"
#include "core/punkt.h"

namespace core {

// A-priori standard deviation of a sphere point where none is given, m.
inline constexpr double kStandardSigma = 0.003;

// What a computation found beside its centre.
struct Kugelbefund {
  // A possible blunder was named, or the observations contradict each other.
  bool grobeFehlerVerdacht = false;
  // Mean errors of the unit weight and of the centre, m; 0 without
  // redundancy (n = 3) and on failure.
  double m0 = 0;
  Zentrum mittel;
  // The point the blunder hint names (1..n); 0 when it names none.
  std::size_t verdaechtig = 0;
  // The centre in rectangular coordinates, also when Polar turned P[0] into
  // polar values; zero on failure.
  Zentrum mitte;
  // Why the computation failed, in German; empty on success.
  std::string grund;
};

// Start centre of the three-point solution; returns 0 or -2..-5. Where the
// circle through the plan positions fails, the start comes from the circle
// of the three points in their own plane.
Kugelergebnis DreiPunktLoesung(const std::vector<TPunkt>& P, int n, double R, double& XM,
                               double& YM, double& ZM);

// The base pair of the three-point start: of the points 1..anzahl the two
// farthest apart in plan, the first pair (by index) of equal distances;
// {0, 0} when all coincide in plan.
std::pair<std::size_t, std::size_t> Basispaar(const std::vector<TPunkt>& P, std::size_t anzahl);
// The same pair found by comparing every pair, at quadratic cost: for
// benchmarks and checks.
std::pair<std::size_t, std::size_t> BasispaarUeberAllePaare(const std::vector<TPunkt>& P,
                                                            std::size_t anzahl);

// Of the points 1..anzahl other than i2, the first of those farthest in plan
// from the line through points i1 and i2; 0 when none lies off it. The
// three-point start stands on i1, i2 and this point.
std::size_t DritterPunkt(const std::vector<TPunkt>& P, std::size_t anzahl, std::size_t i1,
                         std::size_t i2);

// Exact sphere through points 1..4 (radius included). Sets all four outputs
// to 0 first; they stay 0 when n < 4 or the system is singular.
void VierPunktLoesung(const std::vector<TPunkt>& P, int n, double& XM, double& YM, double& ZM,
                      double& R4);

// P[0] is the result slot (its PktNr names the sphere), P[1..n] the surface
// points; n = P.size() - 1. With Polar, X enters as horizontal distance and
// Y as direction (gon), and every element comes back as (distance,
// direction in gon, vertical angle in gon).
//
// The adjustment repeats its step until the correction stays within 1e-9 m
// (at most 10 passes; beyond that the sphere fails). It runs from the
// three-point start, the four-point start and the start below the circle of
// the three points in their own plane; of the centres reached, the clearly
// best fit wins, and the lowest one where fits agree within the noise.
// sigma is the a-priori standard deviation of a point (m): it bounds that
// noise and drives the blunder hint. The report's three-point line and its
// dx, dy, dZ belong to the start that led to the centre.
// On success P[0] holds the centre and P[i].v the residuals; on failure
// P[0] is zeroed, the residuals stay as they were, and the report ends with
// the reason.
Kugelergebnis BerechneKugelmittelpunkt(std::vector<TPunkt>& P, int n, bool Polar, double R,
                                       const Bericht& bericht, double sigma = kStandardSigma,
                                       Kugelbefund* befund = nullptr);

}  // namespace core
