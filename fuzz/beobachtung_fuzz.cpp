// Observation lines: any line parses without harm, and both forms of a
// centre line give back the point number and the values they were made of.

#include <cmath>
#include <cstring>
#include <string>

#include "fuzz/hilfe.h"
#include "observations/beobachtung.h"
#include "text/format.h"
#include "text/tokens.h"

namespace {

// Spreads four bytes evenly over 0 to grenze, both ends included: the divisor is the largest
// 32-bit value, so four FF bytes give grenze itself. The caller must make sure that four bytes can
// be read at p.
double Wert(const std::uint8_t* p, double grenze) {
  std::uint32_t bits;
  std::memcpy(&bits, p, sizeof bits);
  return static_cast<double>(bits) / 4294967295.0 * grenze;
}

// The display form with its labels taken out reads like the file form.
std::string OhneMarken(std::string anzeige, std::size_t ab) {
  // The labels must appear in this order, as each search starts where the last label stood. Three
  // characters become one blank, so the numbers on both sides stay separate words.
  for (const char* marke : {" RI", " DI", " ZD", " RF"}) {
    const std::size_t p = anzeige.find(marke, ab);
    if (p == std::string::npos) fuzz::Befund("Marke fehlt in der Anzeigeform");
    anzeige.replace(p, 3, " ");
    ab = p;
  }
  return anzeige;
}

void PruefeZurueck(std::string zeile, const std::string& nr, double Hz, double S, double z,
                   const std::string& wie) {
  // HoleWort and HoleReal take their word off the front of the line, so these checks must keep the
  // order of the fields, and HolePunktnummer has to run before them. The tolerances are half of
  // the last decimal written, 0.00005 for four places and 0.0005 for three, plus a share for
  // floating-point error that grows with the value.
  const text::Meldungsziel melde = [&](const std::string& m) {
    fuzz::Befund(wie + ": Zahl liest sich nicht: " + m);
  };
  fuzz::Pruefe(observations::HolePunktnummer(zeile) == nr, wie + ": Schlüssel");
  fuzz::Pruefe(text::orbalin::HoleWort(zeile) == nr, wie + ": Punktnummer");
  fuzz::Pruefe(std::fabs(text::orbalin::HoleReal(zeile, melde) - Hz) <= 0.00005 + 1e-12 * Hz,
               wie + ": Hz");
  fuzz::Pruefe(std::fabs(text::orbalin::HoleReal(zeile, melde) - S) <= 0.0005 + 1e-12 * S,
               wie + ": S");
  fuzz::Pruefe(std::fabs(text::orbalin::HoleReal(zeile, melde) - z) <= 0.00005, wie + ": z");
  fuzz::Pruefe(text::orbalin::HoleReal(zeile, melde) == 0.0, wie + ": 0.00");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  const std::string roh(reinterpret_cast<const char*>(daten), groesse);
  const std::string zeile = text::Trimme(roh);
  observations::Beobachtungsfelder felder;
  const observations::Zeilenart art = observations::ZerlegeBeobachtung(zeile, felder, nullptr);
  if (art == observations::Zeilenart::Beobachtung)
    fuzz::Pruefe(felder.z <= 200 && std::isfinite(felder.Hz) && std::isfinite(felder.z),
                 "Lage II nicht reduziert");
  // The result does not matter, the call just has to survive any line.
  observations::Auskommentiert(zeile);
  const std::string rest = observations::Zeilenrest(zeile);

  // A centre line from the values the run can produce.
  if (groesse < 12) return 0;
  std::string nr = zeile;
  const std::size_t blank = nr.find(' ');
  if (blank != std::string::npos) nr.resize(blank);
  if (nr.empty()) return 0;
  // The limit stays below 399.99995, so with four decimals the largest value is written as
  // 399.9999 and not as a full circle of 400.0000.
  const double Hz = Wert(daten, 399.99994);
  const double S = Wert(daten + 4, 1e6);
  const double z = Wert(daten + 8, 200);
  const std::string datei = observations::MittelpunktzeileDatei(nr, Hz, S, z, rest);
  PruefeZurueck(datei, nr, Hz, S, z, "Dateiform");
  fuzz::Pruefe(observations::Zeilenrest(datei) == rest, "Dateiform: Rest");
  const std::string anzeige = observations::MittelpunktzeileAnzeige(nr, Hz, S, z, rest);
  PruefeZurueck(OhneMarken(anzeige, nr.size()), nr, Hz, S, z, "Anzeigeform");
  return 0;
}
