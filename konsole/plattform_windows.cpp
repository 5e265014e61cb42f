#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
// needs windows.h first
#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <iostream>
#include <new>

#include "dateien/pfad.h"
#include "konsole/plattform.h"

namespace konsole::plattform {

namespace {

// The console behind `handle`, or nullptr for a file, a pipe or NUL.
HANDLE Konsole(HANDLE handle) {
  DWORD modus = 0;
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &modus))
    return nullptr;
  return handle;
}

HANDLE Konsole(std::FILE* strom) {
  const int fd = _fileno(strom);
  if (fd < 0) return nullptr;
  return Konsole(reinterpret_cast<HANDLE>(_get_osfhandle(fd)));
}

}  // namespace

void Vorbereiten(int& argc, char**& argv, std::vector<std::string>& argumente,
                 std::vector<char*>& zeiger) {
  // Redirected output carries the same bytes as on Linux: "\n", never "\r\n".
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  // The narrow argv is in the ANSI code page and has lost every character
  // outside it; the wide command line has them all.
  int anzahl = 0;
  LPWSTR* breit = CommandLineToArgvW(GetCommandLineW(), &anzahl);
  if (breit == nullptr) return;
  try {
    argumente.reserve(static_cast<std::size_t>(anzahl));
    for (int i = 0; i < anzahl; ++i) argumente.push_back(dateien::Schmal(breit[i]));
  } catch (...) {
    LocalFree(breit);
    throw;
  }
  LocalFree(breit);
  zeiger.clear();
  for (std::string& a : argumente) zeiger.push_back(a.data());
  zeiger.push_back(nullptr);
  argc = anzahl;
  argv = zeiger.data();
}

void Ausgeben(std::FILE* ziel, std::string_view text) {
  const HANDLE konsole = Konsole(ziel);
  if (konsole == nullptr) {
    std::fwrite(text.data(), 1, text.size(), ziel);
    return;
  }
  // The console shows UTF-16 whatever its code page; what the stream holds
  // goes first, so the order stays.
  std::fflush(ziel);
  std::wstring breit;
  try {
    breit = dateien::Breit(text);
  } catch (const std::bad_alloc&) {
    std::fwrite(text.data(), 1, text.size(), ziel);
    return;
  }
  std::size_t fertig = 0;
  while (fertig < breit.size()) {
    // Small pieces, each ending on a whole character.
    std::size_t stueck = std::min<std::size_t>(breit.size() - fertig, 4096);
    if (stueck > 1 && fertig + stueck < breit.size() && breit[fertig + stueck - 1] >= 0xD800 &&
        breit[fertig + stueck - 1] <= 0xDBFF)
      --stueck;
    DWORD geschrieben = 0;
    if (!WriteConsoleW(konsole, breit.data() + fertig, static_cast<DWORD>(stueck), &geschrieben,
                       nullptr) ||
        geschrieben == 0)
      return;
    fertig += geschrieben;
  }
}

bool EingabeVomTerminal() {
  // NUL counts as a character device for _isatty, but no one types there.
  return _isatty(_fileno(stdin)) != 0 && Konsole(GetStdHandle(STD_INPUT_HANDLE)) != nullptr;
}

bool LiesZeile(std::string& zeile) {
  const HANDLE konsole = Konsole(GetStdHandle(STD_INPUT_HANDLE));
  if (konsole == nullptr) return static_cast<bool>(std::getline(std::cin, zeile));
  std::wstring breit;
  wchar_t puffer[256];
  while (breit.empty() || breit.back() != L'\n') {
    DWORD gelesen = 0;
    if (!ReadConsoleW(konsole, puffer, 256, &gelesen, nullptr) || gelesen == 0) break;
    breit.append(puffer, gelesen);
  }
  // Ctrl+Z at the start of a line ends the input.
  if (breit.empty() || breit.front() == L'\x1a') return false;
  while (!breit.empty() && (breit.back() == L'\n' || breit.back() == L'\r')) breit.pop_back();
  zeile = dateien::Schmal(breit);
  return true;
}

}  // namespace konsole::plattform
