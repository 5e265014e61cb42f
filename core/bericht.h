#pragma once
// The report lines of the sphere-centre computation, in Orbalin's and in
// Tessavo's wording. The computation hands over figures; the wording and
// layout live here only.

#include <functional>
#include <string>
#include <vector>

#include "core/kugel.h"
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

// The report of one computation: the sphere's opening lines, the
// three-point and four-point lines, then the adjustment block or the
// failure's line. `punkte` are the points the computation was given (their
// names head the residual lines).
void BerichteKugel(const Bericht& bericht, const std::string& name,
                   const std::vector<TPunkt>& punkte, const Kugelloesung& l);

// The German sentence that says why a computation failed.
std::string Fehlertext(const Fehlschlag& f);

}  // namespace core
