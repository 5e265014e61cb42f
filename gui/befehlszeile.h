#pragma once
// The command line of the window programs: file names that fill the fields,
// "--help" and "--version".

#include <QString>
#include <QStringList>

namespace gui {

struct Befehlszeile {
  QStringList dateien;  // full native paths, in the order given
  QString fehler;       // German, empty when the line was understood
};

// Reads `argumente` (without the program's own name, Qt's options already
// taken out). "--" ends the options; "--help" and "--version" are answered
// before this and ignored here; any other option, or more than `hoechstens`
// files, is an error.
Befehlszeile LiesBefehlszeile(const QStringList& argumente, int hoechstens);

// True when the arguments before any "--" ask for help ("--help", "-h");
// `hilfe` is then printed to stdout and the caller exits with 0, before any
// window or display is needed.
bool HilfeGefragt(int argc, char** argv, const char* hilfe);

}  // namespace gui
