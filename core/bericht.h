#pragma once
// The report lines of the sphere-centre computation, in Orbalin's and in
// Tessavo's wording. The computation hands over figures; the wording and
// layout live here only.

#include <functional>
#include <string>
#include <vector>

#include "core/punkt.h"

namespace core {

// Each program writes its own wording of the report.
enum class Berichtsart { Orbalin, Tessavo };

// Where the report lines go: the caller's memo, protocol or a line list.
// Without a line target nothing is written.
struct Bericht {
  Berichtsart art = Berichtsart::Orbalin;
  std::function<void(const std::string&)> zeile;
};

// Opening lines of a sphere and its three-point line.
void BerichteKopf(const Bericht& bericht, const std::string& name0, const Zentrum& m3, double R);

// The four-point line (zeros when that solution does not exist).
void BerichteVierPunkte(const Bericht& bericht, const Zentrum& m4, double R4);

struct Ausgleichsbericht {
  Zentrum start;
  Zentrum korrektur;  // start - adjusted centre
  Zentrum mittel;     // mean errors of the centre
  double m0 = 0;
  std::vector<double> nv;  // 1..n
  // Blunder hint: the point with the largest test value beyond the bound
  // (0: none), or observations that contradict each other (n = 4).
  std::size_t verdaechtig = 0;
  double w = 0;
  bool widerspruch = false;
};

// The adjustment block: P[0] holds the adjusted centre, P[1..n] the points
// with their residuals.
void BerichteAusgleichung(const Bericht& bericht, const std::vector<TPunkt>& P, int n,
                          const Ausgleichsbericht& a);

// The German sentence that says why a computation failed.
std::string Fehlertext(const Fehlschlag& f);

// The failure's line at the end of the sphere's report, after the sphere's
// opening lines where the failure came before them.
void BerichteFehlschlag(const Bericht& bericht, const std::string& name0, bool kopfGeschrieben,
                        const Fehlschlag& f);

}  // namespace core
