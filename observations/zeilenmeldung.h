#pragma once
// Number errors of one line of a file, shown once for the line and with the
// place where the user finds it: a box per bad field without a line number
// leaves a long file unsearchable.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/tokens.h"

namespace observations {

// The name a message shows for a file: its last path part.
std::string Dateiname(std::string_view pfad);

// "<sentences> (<name>, Zeile <nummer>: <line, shortened>)"; `nummer`
// counts from 1.
std::string Zeilenmeldung(std::string_view saetze, std::string_view name, std::size_t nummer,
                          std::string_view zeile);

// "Zeile 15" or "Zeilen 15, 17" for the group lines `zeilen` (from 0) of a
// group at file line index `anfang`; "" for none.
std::string Zeilennummern(std::size_t anfang, const std::vector<std::size_t>& zeilen);

// "Zeile 9" or "Zeilen 9–11" for the file's lines `erste`..`letzte`,
// counted from 1.
std::string Zeilenbereich(std::size_t erste, std::size_t letzte);

// "Kugelmittelnpunkt Fehler (K2, Zeilen 9–11)": the failed sphere's point
// and its file lines, counted from 1.
std::string KugelFehlerMeldung(std::string_view punkt, std::size_t erste, std::size_t letzte);

// Gathers the messages that reading one line gives, to be passed on as one.
class Zeilenfehler {
 public:
  Zeilenfehler() : ziel_([this](const std::string& t) { Sammle(t); }) {}
  Zeilenfehler(const Zeilenfehler&) = delete;
  Zeilenfehler& operator=(const Zeilenfehler&) = delete;

  // Hand this to the reader of the line.
  const text::Meldungsziel& Ziel() const { return ziel_; }
  void Sammle(std::string_view satz) {
    if (!saetze_.empty()) saetze_ += ' ';
    saetze_ += satz;
  }
  bool Leer() const { return saetze_.empty(); }
  // The sentences gathered so far; the gatherer is empty again.
  std::string Nimm() {
    std::string s;
    s.swap(saetze_);
    return s;
  }

 private:
  std::string saetze_;
  text::Meldungsziel ziel_;
};

}  // namespace observations
