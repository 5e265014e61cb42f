#pragma once
// What the console programs do differently on each platform; the files
// named for their platform hold it.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace konsole::plattform {

// Sets up signals and the standard streams. Where the system hands the
// arguments over in another encoding, `argv` then points into `zeiger`,
// UTF-8 texts kept in `argumente`.
void Vorbereiten(int& argc, char**& argv, std::vector<std::string>& argumente,
                 std::vector<char*>& zeiger);

// Writes `text` (UTF-8) without flushing, unless a console needs it.
void Ausgeben(std::FILE* ziel, std::string_view text);

// Whether stdin is a terminal a user can answer on.
bool EingabeVomTerminal();

// One line typed on the terminal, as UTF-8 without its line end; false at
// the end of the input.
bool LiesZeile(std::string& zeile);

}  // namespace konsole::plattform
