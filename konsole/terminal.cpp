/*
 * Sends output through the platform layer and decides whether a file may be replaced. A fixed
 * answer is settled first, then a missing terminal, and only then is the user asked.
 */
#include "konsole/terminal.h"

#include "dateien/dateischutz.h"
#include "konsole/plattform.h"
#include "text/format.h"

namespace konsole {

void Schreibe(std::FILE* ziel, std::string_view text) {
  plattform::Ausgeben(ziel, text);
  std::fflush(ziel);
}

void SchreibeGepuffert(std::FILE* ziel, std::string_view text) { plattform::Ausgeben(ziel, text); }

bool FrageAmTerminal(const std::string& satz, const std::string& datei, Ersetzen antwort) {
  const std::string frage = text::Fmt("%s (%s)", satz, dateien::DateiUndOrdner(datei));
  switch (antwort) {
    case Ersetzen::kJa:
      return true;
    case Ersetzen::kNein:
      Schreibe(stderr, text::Fmt("%s? Nein (--keep): %s bleibt unverändert.\n", frage, datei));
      return false;
    case Ersetzen::kFragen:
      break;
  }
  if (!plattform::EingabeVomTerminal()) {
    Schreibe(stderr, text::Fmt("%s? Nein (keine Eingabe vom Terminal, --overwrite ersetzt): "
                               "%s bleibt unverändert.\n",
                               frage, datei));
    return false;
  }
  // The prompt has no line end; Schreibe flushes it, so it is out before the program waits.
  Schreibe(stderr, text::Fmt("%s? [j/N] ", frage));
  std::string zeile;
  // The end of the input thus counts as No, like an empty line.
  if (!plattform::LiesZeile(zeile)) zeile.clear();
  // Compared exactly: "JA" or "j " is a No, so the file is replaced only on a clear answer.
  const bool ja = zeile == "j" || zeile == "J" || zeile == "ja" || zeile == "Ja" || zeile == "y" ||
                  zeile == "Y";
  if (!ja) Schreibe(stderr, text::Fmt("%s bleibt unverändert.\n", datei));
  return ja;
}

}  // namespace konsole
