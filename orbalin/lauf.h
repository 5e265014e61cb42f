#pragma once
// Orbalin's one computation over the three files named in its window.

#include <string>

#include "orbalin/host.h"

namespace orbalin {

// Returns true when the run reached its end, false when a file that could
// not be opened, read or written ended it (the reason went to
// host.ZeigeFehler).
bool ScanneUndRechne(const std::string& eingabedatei, const std::string& ausgabedatei,
                     const std::string& koordinatendatei, Host& host);

}  // namespace orbalin
