#include "observations/gruppenscan.h"

#include <algorithm>
#include "observations/beobachtung.h"

#include "text/format.h"

namespace observations {

namespace {

std::string_view Schluessel(std::string_view zeile, std::size_t zeichen) {
  const std::string_view s = Punktnummer(zeile);
  return s.size() > zeichen ? text::ErsteZeichen(s, zeichen) : s;
}

}  // namespace

void Arbeitsliste::Ersetze(std::size_t i, std::string zeile) {
  if (ersatz_.size() <= i) {
    ersatz_.resize(i + 1);
    ersetzt_.resize(i + 1, 0);
  }
  ersatz_[i] = std::move(zeile);
  ersetzt_[i] = 1;
}

void Arbeitsliste::Weiter(std::size_t anzahl) {
  for (std::size_t i = 0; i < anzahl; ++i) ausgabe_(Zeile(i));
  pos_ += anzahl;
  position_ += anzahl;
  // The replacements move along with the scan position; their strings are
  // swapped, not freed, so their room serves the next group.
  const std::size_t n = std::min(anzahl, ersatz_.size());
  for (std::size_t i = n; i < ersatz_.size(); ++i) {
    std::swap(ersatz_[i - n], ersatz_[i]);
    ersetzt_[i - n] = ersetzt_[i];
  }
  for (std::size_t i = ersatz_.size() - n; i < ersatz_.size(); ++i) ersetzt_[i] = 0;
}

void ScanneGruppen(Arbeitsliste& liste, const Gruppenscan& scan) {
  if (liste.Rest() == 0) return;
  do {
    if (scan.pruefe) scan.pruefe(liste);

    std::size_t n = 0;  // lines of the group starting here
    if (liste.Rest() >= 3) {
      const std::string_view schluessel = Schluessel(liste.Zeile(0), scan.schluesselzeichen);
      if (Schluessel(liste.Zeile(1), scan.schluesselzeichen) == schluessel &&
          Schluessel(liste.Zeile(2), scan.schluesselzeichen) == schluessel) {
        n = 3;
        while (n < liste.Rest() && Schluessel(liste.Zeile(n), scan.schluesselzeichen) == schluessel)
          ++n;
      }
    }

    if (n == 0) {
      liste.Weiter(1);
    } else if (scan.zentriere(liste, n)) {
      // The centre line now stands in front of the commented group.
      liste.Weiter(n - 1);
    } else {
      liste.Weiter(n);
    }
  } while (liste.Rest() > 3);
}

}  // namespace observations
