// Text files: any bytes read, written back in the encoding they were read
// in, and read again give the same lines.

#include <string>

#include "dateien/ersetzen.h"
#include "dateien/lesen.h"
#include "fuzz/hilfe.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  const std::string ein = fuzz::Datei("ein.txt", {reinterpret_cast<const char*>(daten), groesse});
  const dateien::Textinhalt erst = dateien::LiesTextdatei(ein);
  const std::string aus = (fuzz::Ordner() / "aus.txt").string();
  dateien::SchreibeTextdatei(aus, erst.zeilen, erst.kodierung);
  const dateien::Textinhalt wieder = dateien::LiesTextdatei(aus);
  fuzz::Pruefe(wieder.zeilen == erst.zeilen, "Zeilen ändern sich beim Zurückschreiben");
  // Windows-1252 holds every character a Windows-1252 file can give.
  if (erst.kodierung == dateien::Kodierung::Windows1252 &&
      wieder.kodierung == dateien::Kodierung::Windows1252)
    fuzz::Pruefe(fuzz::LiesDatei(aus).find('?') == std::string::npos ||
                     std::string_view(reinterpret_cast<const char*>(daten), groesse).find('?') !=
                         std::string_view::npos,
                 "ein Zeichen wurde zu '?'");
  return 0;
}
