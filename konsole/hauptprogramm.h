#pragma once
// The frame of the console programs' main.

namespace konsole {

// Runs `hauptprogramm`; running out of memory ends with a German message and
// exit status 1, never with "terminate called …". A reader that closes its
// pipe early or a file size limit ends no program without a word: their
// signals are ignored, so the write fails (EPIPE, EFBIG) and is reported
// like any other, the temporary files removed. Standard output that could
// not be written ends a program that succeeded with a message and status 1.
// On Windows `hauptprogramm` gets the arguments as UTF-8, read from the wide
// command line, and stdout and stderr write "\n" as it is.
int MitSpeichermeldung(int (*hauptprogramm)(int, char**), int argc, char** argv);

}  // namespace konsole
