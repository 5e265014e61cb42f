/*
 * Runs a reader, passed in as a callable, over raw bytes and holds its result against itself. The
 * reader fills a conversion result through an output object; the check then sorts the lines by
 * their first character, parses stations and observations again, and compares its own tallies with
 * the counters in the result. Messages and coordinates are checked last.
 */
#pragma once
// What the raw-file targets check: every raw line is an output line or
// counted as skipped, and every output line reads back as what it claims
// to be (station, observation or comment) without a number message.

#include <cmath>
#include <string>
#include <string_view>

#include "dateien/lesen.h"
#include "fuzz/hilfe.h"
#include "observations/beobachtung.h"
#include "rohdaten/intern.h"

namespace fuzz {

template <class Leser>
void PruefeRohdaten(std::string_view inhalt, Leser lies) {
  (void)rohdaten::ErkenneFormat(inhalt);
  // Must outlive the output object built on it; every check below reads the result from here once
  // the reader has returned.
  rohdaten::TKonvertierung k;
  rohdaten::intern::Ausgabe aus("roh", k);
  lies(inhalt, aus);

  const std::size_t rohzeilen = dateien::Textpuffer(std::string(inhalt)).size();
  std::size_t stationen = 0, beobachtungen = 0, kommentare = 0, zusatz = 0;
  for (const std::string& z : k.zeilen) {
    Pruefe(!z.empty(), "leere Ausgabezeile");
    Pruefe(dateien::Textpuffer(z).size() == 1, "Zeilenende in einer Ausgabezeile");
    Pruefe(text::Getrimmt(z) == z, "Ausgabezeile wird beim Lesen gekürzt");
    Pruefe(z.find('\0') == std::string::npos, "NUL in einer Ausgabezeile");
    if (z.front() == '*') {
      // Comments quote the raw record, whatever it holds.
      ++kommentare;
      // Parsing stops at the first non-digit, and the number turned back into text gives its
      // length: for "*12 Zusatzinformation: x" the comparison starts at position 3.
      const std::string nummer = std::to_string(std::stoul(z.substr(1)));
      Pruefe(std::stoul(nummer) >= 1 && std::stoul(nummer) <= rohzeilen,
             "Kommentar nennt keine Zeile der Rohdatei");
      // Counted apart so that the line balance at the end leaves these additional lines out.
      if (z.compare(1 + nummer.size(), 20, " Zusatzinformation: ") == 0) ++zusatz;
      continue;
    }
    observations::Beobachtungsfelder f;
    bool gemeldet = false;
    const auto art =
        observations::ZerlegeBeobachtung(z, f, [&](const std::string&) { gemeldet = true; });
    Pruefe(!gemeldet, "Zahlfeld liest sich nicht: " + z.substr(0, 200));
    // The first character alone sets the expected kind, and the parser must agree with it.
    if (z.front() == '-') {
      Pruefe(art == observations::Zeilenart::Standpunkt, "Stationszeile");
      Pruefe(!f.punktnummer.empty(), "Station ohne Namen");
      ++stationen;
    } else {
      Pruefe(art == observations::Zeilenart::Beobachtung, "Beobachtungszeile");
      double hr = 0;
      Pruefe(!f.punktnummer.empty() && text::tessavo::LiesReal(f.feld5, hr) && std::isfinite(hr),
             "Beobachtung ohne Punkt oder ohne Reflektorhöhe");
      ++beobachtungen;
    }
  }
  Pruefe(stationen == k.stationen && beobachtungen == k.beobachtungen &&
             kommentare == k.kommentarzeilen,
         "Zählung stimmt nicht mit den Zeilen überein");
  // For example, nine output lines, two of them additional, and three skipped lines account for
  // ten raw lines: 9 - 2 + 3 = 10.
  Pruefe(k.zeilen.size() - zusatz + k.uebersprungen == rohzeilen,
         "eine Rohzeile ist weder Ausgabezeile noch übersprungen");
  // Searching backwards from position 0 can match only at the start, so this tests the prefix.
  for (const auto& m : k.meldungen)
    Pruefe(m.zeile >= 1 && m.zeile <= rohzeilen && m.text.rfind("roh, Zeile ", 0) == 0,
           "Meldung ohne Datei und Zeile");
  Pruefe(k.koordinatensaetze == k.koordinaten.size(), "Koordinatensätze falsch gezählt");
  for (const auto& p : k.koordinaten)
    Pruefe(rohdaten::intern::IstPunktnummer(p.NR), "Koordinaten ohne brauchbare Punktnummer");
}

}  // namespace fuzz
