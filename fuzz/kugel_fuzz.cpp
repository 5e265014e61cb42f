// The sphere computation on any points and radius: it either fails with a
// negative code, no centre and a report that ends with its reason, or gives
// a finite centre and finite residuals, one per point; the report never
// shows inf or nan.

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/bericht.h"
#include "core/kugel.h"
#include "core/polar.h"
#include "fuzz/hilfe.h"

namespace {

// Takes the next eight bytes as a double and moves the caller's pointer past them, so successive
// calls walk through the input.
double Zahl(const std::uint8_t*& p, const std::uint8_t* ende) {
  double x = 0;
  if (ende - p >= static_cast<std::ptrdiff_t>(sizeof x)) {
    std::memcpy(&x, p, sizeof x);
    p += sizeof x;
  } else {
    // A rest shorter than eight bytes is dropped, and later calls give 0 too. With 34 bytes and n
    // = 5, the radius and one point are filled and four points stay zero.
    p = ende;
  }
  // Raw bytes can encode inf or nan; with those set to 0, a non-finite result must come from the
  // code under test.
  return std::isfinite(x) ? x : 0.0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  if (groesse < 2) return 0;
  const std::uint8_t* p = daten + 2;
  const std::uint8_t* ende = daten + groesse;
  // Gives 0 to 23 points, so counts below three occur too.
  const int n = daten[0] % 24;
  const bool polar = (daten[1] & 1) != 0;
  const core::Berichtsart art =
      (daten[1] & 2) ? core::Berichtsart::Tessavo : core::Berichtsart::Orbalin;
  const double R = Zahl(p, ende);
  std::vector<core::TPunkt> punkte(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    auto& q = punkte[static_cast<std::size_t>(i)];
    q.PktNr = std::to_string(i + 1);
    q.X = Zahl(p, ende);
    q.Y = Zahl(p, ende);
    q.Z = Zahl(p, ende);
  }
  if (polar) core::AusPolar(punkte);
  std::string bericht;
  // The check for the reason at the report's end relies on the newline added here.
  const core::Bericht ziel{art, [&](const std::string& z) { bericht += z + "\n"; }};
  const core::Kugelloesung l = core::BerechneKugelmittelpunkt(punkte, R);
  core::BerichteKugel(ziel, "M", punkte, l);
  fuzz::Pruefe(!fuzz::HatInfNan(bericht), "inf/nan im Bericht");
  if (l.code != core::kErfolg) {
    fuzz::Pruefe(l.code < 0, "Fehlercode nicht negativ");
    // Checked in one direction only: with fewer than three points another negative code passes as
    // well.
    fuzz::Pruefe(l.code != core::kZuWenigPunkte || n < 3, "drei Punkte gelten als zu wenig");
    // An empty reason is ruled out first, since any report ending in a newline would then pass.
    fuzz::Pruefe(!l.grund.empty() && bericht.ends_with(l.grund + "\n"),
                 "Bericht endet nicht mit dem Grund");
    fuzz::Pruefe(l.mitte.X == 0 && l.mitte.Y == 0 && l.mitte.Z == 0,
                 "Mittelpunkt nach einem Fehler nicht null");
    return 0;
  }
  const core::Zentrum& m = l.mitte;
  fuzz::Pruefe(std::isfinite(m.X) && std::isfinite(m.Y) && std::isfinite(m.Z),
               "Mittelpunkt nicht endlich");
  fuzz::Pruefe(l.v.size() == punkte.size() && l.nv.size() == punkte.size(),
               "nicht je Punkt eine Verbesserung");
  for (const double v : l.v) fuzz::Pruefe(std::isfinite(v), "Verbesserung nicht endlich");
  return 0;
}
