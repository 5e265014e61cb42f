// orbalin-pdf: writes orbalin-batch's protocol as PDF. It is a program of its
// own so that only a run with --pdf loads Qt; orbalin-batch starts it from
// its installed place and hands it the protocol's lines on stdin.
//
//   orbalin-pdf PDF PROGRAMM VERSION DATEI  < lines
//
// The number of lines comes first, then each line as its length in decimal,
// a colon and its bytes (UTF-8), so a line may hold any byte.

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "dateien/dateifehler.h"
#include "gui/batchpdf.h"
#include "konsole/hauptprogramm.h"

namespace {

int Hauptprogramm(int argc, char** argv) {
  if (argc != 5) {
    std::fputs("orbalin-pdf: wird von orbalin-batch --pdf gestartet\n", stderr);
    return 2;
  }
  // A batch program that ends half-way must not leave a PDF of half the lines.
  std::vector<std::string> zeilen;
  std::size_t anzahl = 0;
  bool ganz = static_cast<bool>(std::cin >> anzahl);
  while (ganz && zeilen.size() < anzahl) {
    std::size_t laenge = 0;
    char doppelpunkt = 0;
    ganz = std::cin >> laenge && std::cin.get(doppelpunkt) && doppelpunkt == ':';
    if (!ganz) break;
    std::string zeile(laenge, '\0');
    ganz = static_cast<bool>(std::cin.read(zeile.data(), static_cast<std::streamsize>(laenge)));
    zeilen.push_back(std::move(zeile));
  }
  if (!ganz) {
    std::fputs("orbalin-pdf: das Protokoll kam nicht vollständig an\n", stderr);
    return 1;
  }
  try {
    gui::SchreibeZeilenAlsPdf(argv[1], zeilen, argv[2], argv[3], argv[4]);
  } catch (const dateien::Dateifehler& fehler) {
    std::fputs(fehler.what(), stderr);
    std::fputc('\n', stderr);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) { return konsole::MitSpeichermeldung(Hauptprogramm, argc, argv); }
