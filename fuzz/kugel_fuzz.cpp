// The sphere computation on any points and radius: it either fails with a
// negative code and element 0 zeroed (untouched for fewer than three
// points), or gives a finite centre, finite residuals and a report without
// inf or nan.

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/kugel.h"
#include "fuzz/hilfe.h"

namespace {

double Zahl(const std::uint8_t*& p, const std::uint8_t* ende) {
  double x = 0;
  if (ende - p >= static_cast<std::ptrdiff_t>(sizeof x)) {
    std::memcpy(&x, p, sizeof x);
    p += sizeof x;
  } else {
    p = ende;
  }
  return std::isfinite(x) ? x : 0.0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  if (groesse < 2) return 0;
  const std::uint8_t* p = daten + 2;
  const std::uint8_t* ende = daten + groesse;
  const int n = daten[0] % 24;
  const bool polar = (daten[1] & 1) != 0;
  const core::Berichtsart art =
      (daten[1] & 2) ? core::Berichtsart::Tessavo : core::Berichtsart::Orbalin;
  const double R = Zahl(p, ende);
  std::vector<core::TPunkt> punkte(static_cast<std::size_t>(n) + 1);
  punkte[0].PktNr = "M";
  punkte[0].X = 7;  // must not survive a failure
  punkte[0].Y = 7;
  punkte[0].Z = 7;
  for (int i = 1; i <= n; ++i) {
    auto& q = punkte[static_cast<std::size_t>(i)];
    q.PktNr = std::to_string(i);
    q.X = Zahl(p, ende);
    q.Y = Zahl(p, ende);
    q.Z = Zahl(p, ende);
  }
  std::string bericht;
  const core::Bericht ziel{art, [&](const std::string& z) { bericht += z + "\n"; }};
  const int ergebnis = core::BerechneKugelmittelpunkt(punkte, n, polar, R, ziel);
  if (ergebnis != core::kErfolg) {
    fuzz::Pruefe(ergebnis < 0, "Fehlercode nicht negativ");
    // Fewer than three points are refused before element 0 is touched.
    const double erwartet = ergebnis == core::kZuWenigPunkte ? 7 : 0;
    fuzz::Pruefe(ergebnis != core::kZuWenigPunkte || n < 3, "drei Punkte gelten als zu wenig");
    fuzz::Pruefe(punkte[0].X == erwartet && punkte[0].Y == erwartet && punkte[0].Z == erwartet,
                 "Element 0 nach einem Fehler nicht genullt");
    return 0;
  }
  const auto& m = punkte[0];
  fuzz::Pruefe(std::isfinite(m.X) && std::isfinite(m.Y) && std::isfinite(m.Z),
               "Mittelpunkt nicht endlich");
  for (int i = 1; i <= n; ++i)
    fuzz::Pruefe(std::isfinite(punkte[static_cast<std::size_t>(i)].v),
                 "Verbesserung nicht endlich");
  fuzz::Pruefe(!fuzz::HatInfNan(bericht), "inf/nan im Bericht");
  return 0;
}
