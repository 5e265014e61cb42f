#pragma once
// The frame of the console programs' main.

#include <csignal>
#include <cstdio>
#include <new>

#include "text/texte.h"

namespace konsole {

// Runs `hauptprogramm`; running out of memory ends with a German message and
// exit status 1, never with "terminate called …". A reader that closes its
// pipe early or a file size limit ends no program without a word: their
// signals are ignored, so the write fails (EPIPE, EFBIG) and is reported
// like any other, the temporary files removed. Standard output that could
// not be written ends a program that succeeded with a message and status 1.
inline int MitSpeichermeldung(int (*hauptprogramm)(int, char**), int argc, char** argv) {
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  int status = 1;
  try {
    status = hauptprogramm(argc, argv);
  } catch (const std::bad_alloc&) {
    std::fputs(text::kKeinSpeicher, stderr);
    std::fputc('\n', stderr);
    return 1;
  }
  // A program that failed has said why already.
  if ((std::fflush(stdout) != 0 || std::ferror(stdout) != 0) && status == 0) {
    std::fputs(text::kStandardausgabeFehlt, stderr);
    std::fputc('\n', stderr);
    return 1;
  }
  return status;
}

}  // namespace konsole
