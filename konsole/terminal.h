#pragma once
// What the console programs share: output that is seen at once, and the
// question on the terminal before a file is replaced.

#include <cstdio>
#include <string>
#include <string_view>

namespace konsole {

// Written and flushed at once, so that stdout and stderr keep their order.
void Schreibe(std::FILE* ziel, std::string_view text);
// Written as the stream buffers it, for output that comes in many lines.
// Both show German text on a Windows console too.
void SchreibeGepuffert(std::FILE* ziel, std::string_view text);

// How a question about replacing a file is answered: on the terminal, or
// always Yes (--overwrite) or always No (--keep).
enum class Ersetzen { kFragen, kJa, kNein };

// `satz` ("Beobachtungsdatei überschreiben") about `datei`, asked with the
// file's name and folder. Asking on the
// terminal answers No when stdin is no terminal; every No says on stderr
// that the file stays as it is.
bool FrageAmTerminal(const std::string& satz, const std::string& datei, Ersetzen antwort);

}  // namespace konsole
