#include "observations/gruppenscan.h"

#include "observations/beobachtung.h"
#include "text/format.h"

namespace observations {

namespace {

std::string Schluessel(const std::string& zeile, std::size_t zeichen) {
  std::string s = HolePunktnummer(zeile);
  if (s.size() > zeichen) s = text::SchneideZeichen(s, zeichen);
  return s;
}

}  // namespace

void ScanneGruppen(Arbeitsliste& liste, const Gruppenscan& scan) {
  if (liste.Rest() == 0) return;
  do {
    if (scan.pruefe) scan.pruefe(liste);

    std::size_t n = 0;  // lines of the group starting here
    if (liste.Rest() >= 3) {
      const std::string schluessel = Schluessel(liste.Zeile(0), scan.schluesselzeichen);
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
