#pragma once
// Orbalin's one computation over the three files named in its window.

#include <string>

#include "orbalin/host.h"

namespace orbalin {

enum class Laufende {
  kFertig,       // the run reached its end
  kDateifehler,  // a file could not be opened, read or written (reason went to ZeigeFehler)
  kAbgebrochen   // the user ended it; no file was written
};

Laufende ScanneUndRechne(const std::string& eingabedatei, const std::string& ausgabedatei,
                         const std::string& koordinatendatei, Host& host);

}  // namespace orbalin
