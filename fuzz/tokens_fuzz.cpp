// The tokenizer: every call takes something off the line or leaves it empty,
// numbers are finite, and a message quotes at most 80 characters of a word.

#include <cmath>
#include <string>

#include "fuzz/hilfe.h"
#include "text/format.h"
#include "text/tokens.h"

namespace {

void PruefeMeldung(const std::string& m) {
  // "Fehler: " + word + " ist kein gültiger Real Wert." with the word cut to
  // 80 characters plus "…"; Tessavo's second message is capped at 254.
  fuzz::Pruefe(text::ZaehleZeichen(m) <= 300, "Meldung zu lang: " + m.substr(0, 200));
}

template <class Wort, class Zahl>
void Zerlege(std::string zeile, Wort holeWort, Zahl holeReal) {
  const text::Meldungsziel melde = [](const std::string& m) { PruefeMeldung(m); };
  for (int runde = 0; runde < 64 && !zeile.empty(); ++runde) {
    const std::size_t vorher = zeile.size();
    const double x = holeReal(zeile, melde);
    fuzz::Pruefe(std::isfinite(x), "HoleReal gibt keinen endlichen Wert");
    const std::string w = holeWort(zeile);
    fuzz::Pruefe(w.find(' ') == std::string::npos, "Wort mit Leerzeichen");
    fuzz::Pruefe(zeile.size() < vorher || zeile.empty(), "Zeile wird nicht kürzer");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  const std::string zeile(reinterpret_cast<const char*>(daten), groesse);
  Zerlege(zeile, text::orbalin::HoleWort, text::orbalin::HoleReal);
  Zerlege(zeile, text::tessavo::HoleWort, text::tessavo::HoleReal);
  const std::string t = text::Trimme(zeile);
  fuzz::Pruefe(t.empty() || (static_cast<unsigned char>(t.front()) > ' ' &&
                             static_cast<unsigned char>(t.back()) > ' '),
               "Trimme lässt Leerraum stehen");
  const std::string z = text::Zitat(zeile);
  fuzz::Pruefe(text::ZaehleZeichen(z) <= text::kZitatlaenge + 1, "Zitat zu lang");
  return 0;
}
