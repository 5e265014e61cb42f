#pragma once
// The scan of an observation file for sphere groups, shared by Orbalin's
// run and Tessavo's polar evaluation: runs of three or more consecutive
// lines with the same key, each followed by a centre line inserted in
// front of it. Comment lines never form or join a group.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dateien/lesen.h"
#include "text/tokens.h"

namespace observations {

// The working list of a scan over an input held as views. Lines before the
// scan position are final and have gone to `ausgabe`; a centre line is
// inserted only at the scan position, so it goes out at once. Only the few
// lines of the group at the scan position can be replaced, and only they
// are held as strings of their own.
class Arbeitsliste {
 public:
  using Ausgabe = std::function<void(std::string_view)>;

  // With `trimmen` every input line is taken trimmed (Orbalin's list).
  Arbeitsliste(const dateien::Textpuffer& eingabe, bool trimmen, Ausgabe ausgabe)
      : eingabe_(eingabe), trimmen_(trimmen), ausgabe_(std::move(ausgabe)) {}

  // Index of the scan position in the whole list.
  std::size_t Position() const { return position_; }
  // Lines from the scan position to the end.
  std::size_t Rest() const { return eingabe_.size() - pos_; }
  // Index of the scan position in the input.
  std::size_t Eingabeposition() const { return pos_; }
  // Whether line `i` counted from the scan position was replaced.
  bool Ersetzt(std::size_t i) const { return i < ersetzt_.size() && ersetzt_[i]; }
  // Line `i` counted from the scan position.
  std::string_view Zeile(std::size_t i) const {
    if (i < ersetzt_.size() && ersetzt_[i]) return ersatz_[i];
    const std::string_view z = eingabe_.Zeile(pos_ + i);
    return trimmen_ ? text::Getrimmt(z) : z;
  }
  // Replaces line `i` counted from the scan position.
  void Ersetze(std::size_t i, std::string zeile);
  // The same, copied into the room the list keeps from group to group.
  void Ersetze(std::size_t i, std::string_view zeile);

  // Moves `anzahl` lines from the scan position into the final part.
  void Weiter(std::size_t anzahl);
  // Inserts a line at the scan position, in front of Zeile(0).
  void Einfuegen(std::string_view zeile) {
    ausgabe_(zeile);
    ++position_;
  }
  // Passes out the rest of the list.
  void Abschliessen() { Weiter(Rest()); }

 private:
  const dateien::Textpuffer& eingabe_;
  bool trimmen_;
  Ausgabe ausgabe_;
  std::size_t pos_ = 0;       // scan position in the input
  std::size_t position_ = 0;  // lines passed out
  std::vector<std::string> ersatz_;
  std::vector<char> ersetzt_;
};

struct Gruppenscan {
  // Keys are HolePunktnummer cut to this many characters.
  std::size_t schluesselzeichen = std::string::npos;
  // Called for every line the scan examines, at the scan position; may be
  // empty.
  std::function<void(Arbeitsliste&)> pruefe;
  // Called for a group of `n` lines at the scan position. Returns true when
  // it commented the group out and inserted a centre line in front of it.
  std::function<bool(Arbeitsliste&, std::size_t n)> zentriere;
};

// Every line is examined. A group's key is taken after the line's leading
// blanks; comment and blank lines never form or join a group. After a
// group the scan goes on at the line behind it.
void ScanneGruppen(Arbeitsliste& liste, const Gruppenscan& scan);

struct Gruppenort {
  std::size_t anfang = 0;  // first line in the input
  std::size_t n = 0;       // lines; 0: no group
};

// The first group at or after input line `ab` in the input as read (each
// line trimmed with `trimmen`). The scan meets these groups one after the
// other (a replaced line is a comment and begins none); it may leave out
// the last.
Gruppenort NaechsteGruppe(const dateien::Textpuffer& eingabe, bool trimmen, std::size_t ab,
                          std::size_t schluesselzeichen = std::string::npos);

}  // namespace observations
