#pragma once
// A PDF of text lines for a console program, which has no window and no Qt
// of its own: this header keeps Qt out of it.

#include <string>
#include <vector>

namespace gui {

// Writes `zeilen` (UTF-8) as a printout of `programm` `version` for the
// file `datei`. Without a running application one is made for the call,
// on Qt's offscreen platform unless QT_QPA_PLATFORM names another, so no
// display is needed; the C locale stays as it was. Returns the number of
// pages; throws dateien::Dateifehler, the old file then stays.
int SchreibeZeilenAlsPdf(const std::string& pfad, const std::vector<std::string>& zeilen,
                         const std::string& programm, const std::string& version,
                         const std::string& datei);

}  // namespace gui
