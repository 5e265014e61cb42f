// Coordinate files: read, written and read again, every entry the program
// writes comes back as the same entry (rounded to millimetres). Entries
// with an empty point number do not: their line is written as blanks.

#include <string>
#include <vector>

#include "fuzz/hilfe.h"
#include "observations/koordinaten.h"

namespace {

bool Zeichenfrei(const std::string& wort) {
  for (const char c : wort)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  const std::string ein = fuzz::Datei("ein.kor", {reinterpret_cast<const char*>(daten), groesse});
  observations::Koordinatenliste liste;
  const auto kodierung = observations::LiesKoordinatendatei(ein, liste, nullptr);
  if (!kodierung) fuzz::Befund("vorhandene Datei gilt als fehlend");

  // The writer's own entries: control characters at a word's end would be
  // trimmed away on the next read; those are the user's, not the program's.
  observations::Koordinatenliste eigene;
  for (const auto& k : liste.Eintraege())
    if (!k.NR.empty() && Zeichenfrei(k.NR) && Zeichenfrei(k.Code) && Zeichenfrei(k.Bem))
      eigene.Anhaengen(k);
  const std::vector<std::string> zeilen = observations::FormatiereKoordinaten(eigene);
  const std::string aus = (fuzz::Ordner() / "aus.kor").string();
  observations::SchreibeKoordinatendatei(aus, zeilen, *kodierung,
                                         [](const std::string&) { return true; });
  observations::Koordinatenliste wieder;
  observations::LiesKoordinatendatei(aus, wieder, [](const std::string& m) {
    fuzz::Befund("Meldung beim Wiederlesen: " + m.substr(0, 200));
  });
  fuzz::Pruefe(wieder.size() == eigene.size(), "Anzahl der Einträge ändert sich");
  fuzz::Pruefe(observations::FormatiereKoordinaten(wieder) == zeilen,
               "Einträge ändern sich beim Zurückschreiben");
  return 0;
}
