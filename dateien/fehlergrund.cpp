// The German reasons of the C runtime's error numbers, on every platform.

#include <cerrno>
#include <cstring>
#include <string>

#include "dateien/dateifehler.h"
#include "text/format.h"

namespace dateien {

// Win32Grund hands errno constants to this function as well, so a condition mapped there reads the
// same on both routes. The texts carry no final full stop, which lets them stand at the end of a
// longer message.
std::string Fehlergrund(int fehler) {
  switch (fehler) {
    case ENOENT:
      return "Datei oder Verzeichnis nicht gefunden";
    case EACCES:
    case EPERM:
      return "Keine Berechtigung";
    case EISDIR:
      return "Ist ein Verzeichnis";
    case ENOTDIR:
      return "Ein Teil des Pfades ist kein Verzeichnis";
    case ENOSPC:
      return "Auf dem Gerät ist kein Speicherplatz mehr verfügbar";
#ifdef EDQUOT
    // Not every C runtime defines EDQUOT, hence the guard.
    case EDQUOT:
      return "Der zugeteilte Plattenplatz ist erschöpft";
#endif
    case EFBIG:
      return "Die Datei ist zu groß";
    case EROFS:
      return "Das Dateisystem ist nur lesbar";
    case ENAMETOOLONG:
      return "Der Dateiname ist zu lang";
    case ELOOP:
      return "Zu viele Ebenen symbolischer Verknüpfungen";
    case EIO:
      return "Ein- oder Ausgabefehler";
    case EMFILE:
    case ENFILE:
      return "Zu viele offene Dateien";
    case EBUSY:
#ifdef ETXTBSY
    // Only the extra label is conditional; EBUSY reaches the return below with or without it.
    case ETXTBSY:
#endif
      return "Die Datei ist belegt";
    case ETIMEDOUT:
      return "Seit einer Minute nimmt niemand die Daten ab";
    case EPIPE:
      return "Niemand liest mehr aus der Pipe";
    default:
      // The number stays in the text because strerror's wording depends on the C library and its
      // locale.
      return text::Fmt("Systemfehler %d (%s)", fehler, std::strerror(fehler));
  }
}

}  // namespace dateien
