#include "observations/gruppenscan.h"

#include <algorithm>
#include <optional>

#include "observations/beobachtung.h"
#include "text/format.h"

namespace observations {

namespace {

std::string_view Schluessel(std::string_view zeile, std::size_t zeichen) {
  const std::string_view s = Punktnummer(zeile);
  return s.size() > zeichen ? text::ErsteZeichen(s, zeichen) : s;
}

// The key of a line that may stand in a group; none for a comment line, so
// that commented groups of an earlier run are never centred again, and none
// for a blank line, which observes nothing.
std::optional<std::string_view> Gruppenschluessel(std::string_view zeile, std::size_t zeichen) {
  const std::string_view getrimmt = text::Getrimmt(zeile);
  if (getrimmt.empty() || IstKommentar(getrimmt)) return std::nullopt;
  return Schluessel(getrimmt, zeichen);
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

void Arbeitsliste::Ersetze(std::size_t i, std::string_view zeile) {
  if (ersatz_.size() <= i) {
    ersatz_.resize(i + 1);
    ersetzt_.resize(i + 1, 0);
  }
  ersatz_[i].assign(zeile);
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
    const auto schluessel = [&](std::size_t i) {
      return Gruppenschluessel(liste.Zeile(i), scan.schluesselzeichen);
    };
    if (liste.Rest() >= 3) {
      const std::optional<std::string_view> erster = schluessel(0);
      if (erster && schluessel(1) == erster && schluessel(2) == erster) {
        n = 3;
        while (n < liste.Rest() && schluessel(n) == erster) ++n;
      }
    }

    // A centre line now stands in front of a centred group; the scan goes
    // on behind the group either way (its lines are comments, or left out
    // for an unreadable number and reported already).
    if (n > 0) scan.zentriere(liste, n);
    liste.Weiter(n == 0 ? 1 : n);
  } while (liste.Rest() > 0);
}

Gruppenort NaechsteGruppe(const dateien::Textpuffer& eingabe, bool trimmen, std::size_t ab,
                          std::size_t schluesselzeichen) {
  const auto schluessel = [&](std::size_t i) {
    const std::string_view z = eingabe.Zeile(i);
    return Gruppenschluessel(trimmen ? text::Getrimmt(z) : z, schluesselzeichen);
  };
  const std::size_t ende = eingabe.size();
  if (ende < 3) return {};
  // Keys of the lines i, i + 1 and i + 2, moved along one line at a time.
  std::size_t i = ab;
  if (i + 2 >= ende) return {};
  std::optional<std::string_view> a = schluessel(i), b = schluessel(i + 1), c = schluessel(i + 2);
  for (;;) {
    if (a && a == b && b == c) {
      std::size_t n = 3;
      while (i + n < ende && schluessel(i + n) == a) ++n;
      return {i, n};
    }
    if (i + 3 >= ende) return {};
    ++i;
    a = b;
    b = c;
    c = schluessel(i + 2);
  }
}

}  // namespace observations
