#pragma once
// The point record shared by the computation and its report.

#include <string>

namespace core {

struct TPunkt {
  std::string PktNr;  // point number or name (UTF-8)
  double X = 0;       // m
  double Y = 0;       // m
  double Z = 0;       // m
  double v = 0;       // residual, m
};

// A sphere centre, or a triple of per-axis figures belonging to one.
struct Zentrum {
  double X = 0;
  double Y = 0;
  double Z = 0;
};

}  // namespace core
