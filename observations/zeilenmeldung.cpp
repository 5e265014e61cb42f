/*
 * Turns file names, line indices and line text into the German place notes of messages, each
 * function building its string from its arguments alone.
 */
#include "observations/zeilenmeldung.h"

#include "dateien/pfad.h"
#include "text/format.h"
#include "text/texte.h"

namespace observations {

std::string Dateiname(std::string_view pfad) {
  const std::size_t schraeg = pfad.find_last_of(dateien::kOrdnertrenner);
  // Without a separator the whole path is the name; a path ending in one gives "".
  return std::string(schraeg == std::string_view::npos ? pfad : pfad.substr(schraeg + 1));
}

std::string Zeilenmeldung(std::string_view saetze, std::string_view name, std::size_t nummer,
                          std::string_view zeile) {
  // Trimmed before quoting, so outer blanks take no room in the shortened quote.
  return text::Fmt("%s (%s, Zeile %d: %s)", saetze, name, nummer,
                   text::Zitat(text::Getrimmt(zeile)));
}

std::string Zeilennummern(std::size_t anfang, const std::vector<std::size_t>& zeilen) {
  // RechneKugelgruppe tests for this empty result to leave out its note on unused lines.
  if (zeilen.empty()) return {};
  std::string t = zeilen.size() == 1 ? "Zeile " : "Zeilen ";
  for (std::size_t i = 0; i < zeilen.size(); ++i) {
    if (i > 0) t += ", ";
    // Both indices count from 0, hence the + 1: anfang 14 with entries 0 and 2 gives "Zeilen 15,
    // 17".
    t += text::Fmt("%d", anfang + zeilen[i] + 1);
  }
  return t;
}

std::string Zeilenbereich(std::size_t erste, std::size_t letzte) {
  if (erste == letzte) return text::Fmt("Zeile %d", erste);
  return text::Fmt("Zeilen %d–%d", erste, letzte);
}

std::string KugelFehlerMeldung(std::string_view punkt, std::size_t erste, std::size_t letzte) {
  const std::string zeilen = Zeilenbereich(erste, letzte);
  // A nameless point gets its own format, avoiding a stray comma as in "(, Zeile 9)".
  if (punkt.empty()) return text::Fmt("%s (%s)", text::kKugelFehler, zeilen);
  return text::Fmt("%s (%s, %s)", text::kKugelFehler, punkt, zeilen);
}

}  // namespace observations
