#pragma once
// Whether a run of observations can carry a sphere at all. A target
// observed several times in a row (both faces, two sets, a second distance)
// hits one spot within the noise; a centre computed from it would lie
// wherever rounding puts it, a reflector height below that spot. Such a run,
// and one without a radius, is left as it stands.

#include <string>
#include <vector>

#include "core/punkt.h"

namespace core {

struct Kugelform {
  enum class Art {
    kKugel,       // spread enough to carry a sphere
    kOhneRadius,  // radius 0 (or not a positive number)
    kEinZiel      // the points hit one spot within their noise
  };
  Art art = Art::kKugel;
  // Root mean square distance of the points from their mean, over n - 1
  // (m), and the bound a single target stays within (m).
  double streuung = 0;
  double grenze = 0;
};

// The spread of the points (at least 2) tested against sigma, the a-priori
// standard deviation of a point per axis (m): for one target observed n
// times, (n - 1) streuung^2 / sigma^2 is chi-square with 3 (n - 1) degrees of
// freedom; the bound is its one-sided 0.1 % quantile. A real sphere lies far
// above it: a pole tilted 6 degrees spreads its points by a tenth of its
// length, a 5 cm target sphere seen on its upper half by centimetres.
Kugelform PruefeKugelform(const std::vector<TPunkt>& P, double R, double sigma);

// The protocol's one line for a run left alone: which point, how many
// observations, their spread and the radius, and why.
std::string KeineKugelText(const Kugelform& form, const std::string& punkt, int n, double R);

}  // namespace core
