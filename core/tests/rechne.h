#pragma once
// The tests keep their points as Tessavo's grid does: element 0 the centre's
// row (its PktNr names the sphere), 1..n the points.

#include <vector>

#include "core/bericht.h"
#include "core/kugel.h"

namespace core {

// Computes points 1..n, writes the report and the result into P.
inline Kugelloesung RechneListe(std::vector<TPunkt>& P, double R, const Bericht& bericht = {},
                                double sigma = kStandardSigma) {
  const std::vector<TPunkt> punkte(P.begin() + (P.empty() ? 0 : 1), P.end());
  Kugelloesung l = BerechneKugelmittelpunkt(punkte, R, sigma);
  BerichteKugel(bericht, P.empty() ? std::string() : P[0].PktNr, punkte, l);
  TrageEin(l, P);
  return l;
}

}  // namespace core
