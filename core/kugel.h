#pragma once
// Sphere centre from points on its surface, at a known radius.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "core/punkt.h"

namespace core {

// A-priori standard deviation of a sphere point where none is given, m.
inline constexpr double kStandardSigma = 0.003;

// Where the adjustment that gave the centre started.
enum class Startart {
  kDreiPunkte,  // the three-point start (plan circle, or the points' own circle where that fails)
  kVierPunkte,  // the free-radius sphere through points 1..4
  kRaumkreis    // below the circle of the three points in their own plane
};

// Everything one computation found; the report is written from it alone.
// Lengths in m. Per-point figures are in the order of the points given.
struct Kugelloesung {
  Kugelergebnis code = kZuWenigPunkte;
  double R = 0;  // the known radius it was computed with
  // Why it failed (code != kErfolg): the figures, and the German sentence.
  Fehlschlag fehlschlag;
  std::string grund;
  // The starts stood (the three-point start was found): the report shows
  // them, also when the adjustment failed afterwards.
  bool startGefunden = false;
  // The three-point start that led to the centre: the own-plane circle's
  // where that one won, else the plan circle's.
  Zentrum dreiPunkte;
  // The free-radius sphere through points 1..4 (n > 3); zero where that
  // system is singular.
  bool vierPunkteGesucht = false;
  Zentrum vierPunkte;
  double vierPunkteRadius = 0;
  // On success: the winning start, the centre and start - centre.
  Startart startart = Startart::kDreiPunkte;
  Zentrum start;
  Zentrum mitte;
  Zentrum korrektur;
  // Mean errors of the unit weight and of the centre; 0 without redundancy
  // (n = 3).
  double m0 = 0;
  Zentrum mittel;
  std::vector<double> v;   // residuals, distance - R
  std::vector<double> nv;  // normalised residuals (0 where m0 is 0)
  // Blunder hint: the point (1..n) with the largest test value w beyond the
  // bound, 0 for none; or, with four points, observations that contradict
  // each other.
  std::size_t verdaechtig = 0;
  double w = 0;
  bool widerspruch = false;

  bool GrobeFehlerVerdacht() const { return verdaechtig > 0 || widerspruch; }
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

// The centre of the sphere of radius R through `punkte` (rectangular; polar
// observations are converted first, core::AusPolar).
//
// The adjustment repeats its step until the correction stays within 1e-9 m
// (at most 10 passes; beyond that the sphere fails). It runs from the
// three-point start, the four-point start and the start below the circle of
// the three points in their own plane; of the centres reached, the clearly
// best fit wins, and the lowest one where fits agree within the noise.
// sigma is the a-priori standard deviation of a point (m): it bounds that
// noise and drives the blunder hint.
Kugelloesung BerechneKugelmittelpunkt(const std::vector<TPunkt>& punkte, double R,
                                      double sigma = kStandardSigma);

// A result written into a point list whose element 0 is the centre's row
// and 1..n the points it was computed from (Tessavo's grid): the centre into
// row 0, the residuals beside the points. A failure zeroes row 0 and leaves
// the residuals as they were; too few points leave the list alone.
void TrageEin(const Kugelloesung& l, std::vector<TPunkt>& P);

}  // namespace core
