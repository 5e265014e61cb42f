#pragma once
// Simulated spheres of a surveying pole: the pole stands on the sought
// centre, its reflector at the known radius above, and the pole is turned
// round at a roughly fixed tilt, so the observed points lie near one circle.

#include <random>
#include <vector>

#include "core/kugel.h"

namespace core::simulation {

struct Polkugelart {
  int nMin = 3, nMax = 8;                    // positions of the pole
  double neigungMin = 5, neigungMax = 40;    // tilt from the vertical, degrees
  double neigungStreuung = 1.5;              // degrees between positions
  bool neigungJePosition = false;            // each position its own tilt in the range
  double rauschen = 0.0015;                  // m, per coordinate
  double radiusMin = 0.05, radiusMax = 2.0;  // m
};

struct Polkugel {
  Zentrum wahr;
  double R = 0;
  std::vector<TPunkt> P;  // P[0] the centre slot "K", P[1..n] the positions
};

Polkugel SimulierePolkugel(std::mt19937_64& zufall, const Polkugelart& art = {});

// Mean height of the observed points.
double MittlereHoehe(const std::vector<TPunkt>& P);

}  // namespace core::simulation
