/*
 * Wraps a program's main between the platform's setup and a last flush of stdout, and settles the
 * exit status.
 */
#include "konsole/hauptprogramm.h"

#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "konsole/plattform.h"
#include "konsole/terminal.h"
#include "text/texte.h"

namespace konsole {

int MitSpeichermeldung(int (*hauptprogramm)(int, char**), int argc, char** argv) {
  int status = 1;
  try {
    // Both must live until `hauptprogramm` returns, because argv may point into them.
    std::vector<std::string> argumente;
    std::vector<char*> zeiger;
    plattform::Vorbereiten(argc, argv, argumente, zeiger);
    // Still inside the try, so std::bad_alloc from the program itself is caught too.
    status = hauptprogramm(argc, argv);
  } catch (const std::bad_alloc&) {
    Schreibe(stderr, text::kKeinSpeicher);
    Schreibe(stderr, "\n");
    return 1;
  }
  // A program that failed has said why already.
  if ((std::fflush(stdout) != 0 || std::ferror(stdout) != 0) && status == 0) {
    Schreibe(stderr, text::kStandardausgabeFehlt);
    Schreibe(stderr, "\n");
    return 1;
  }
  return status;
}

}  // namespace konsole
