/*
 * Passes text and arguments through unchanged; only two signals need setting up.
 */
#include <unistd.h>

#include <csignal>
#include <iostream>

#include "konsole/plattform.h"

namespace konsole::plattform {

void Vorbereiten(int& /*argc*/, char**& /*argv*/, std::vector<std::string>& /*argumente*/,
                 std::vector<char*>& /*zeiger*/) {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
}

void Ausgeben(std::FILE* ziel, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), ziel);
}

bool EingabeVomTerminal() { return ::isatty(STDIN_FILENO) != 0; }

// False only when nothing could be read: a last line without "\n" still counts as an answer.
bool LiesZeile(std::string& zeile) { return static_cast<bool>(std::getline(std::cin, zeile)); }

}  // namespace konsole::plattform
