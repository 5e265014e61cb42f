#pragma once
// The frame of both console programs' main.

#include <cstdio>
#include <new>

#include "text/texte.h"

namespace text {

// Runs `hauptprogramm`; running out of memory ends with a German message and
// exit status 1, never with "terminate called …".
inline int MitSpeichermeldung(int (*hauptprogramm)(int, char**), int argc, char** argv) {
  try {
    return hauptprogramm(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs(kKeinSpeicher, stderr);
    std::fputc('\n', stderr);
    return 1;
  }
}

}  // namespace text
