#pragma once
// The scan of an observation file for sphere groups, shared by Orbalin's
// run and Tessavo's polar evaluation: runs of three or more consecutive
// lines with the same key, each followed by a centre line inserted in
// front of it.

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace observations {

// The working list of a scan. Lines before the scan position are final and
// kept in `fertig`; the rest is still the input, read from `eingabe[pos]`
// on. A centre line is inserted only at the scan position, so appending it
// to `fertig` gives the same list as inserting it in the middle would,
// without moving every later line.
class Arbeitsliste {
 public:
  explicit Arbeitsliste(std::vector<std::string>& eingabe) : eingabe_(eingabe) {
    fertig_.reserve(eingabe.size() + eingabe.size() / 4);
  }

  // Index of the scan position in the whole list.
  std::size_t Position() const { return fertig_.size(); }
  // Lines from the scan position to the end.
  std::size_t Rest() const { return eingabe_.size() - pos_; }
  // Line `i` counted from the scan position.
  std::string& Zeile(std::size_t i) { return eingabe_[pos_ + i]; }

  // Moves `anzahl` lines from the scan position into the final part.
  void Weiter(std::size_t anzahl) {
    for (std::size_t i = 0; i < anzahl; ++i) fertig_.push_back(std::move(eingabe_[pos_ + i]));
    pos_ += anzahl;
  }
  // Inserts a line at the scan position, in front of Zeile(0).
  void Einfuegen(std::string zeile) { fertig_.push_back(std::move(zeile)); }

  // The whole list; the input is emptied.
  std::vector<std::string> Abschliessen() {
    Weiter(Rest());
    std::vector<std::string>().swap(eingabe_);
    return std::move(fertig_);
  }

 private:
  std::vector<std::string>& eingabe_;
  std::size_t pos_ = 0;
  std::vector<std::string> fertig_;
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

// Line 0 is always examined; after that a line among the last three of the
// list (which grows with every centre line) never begins a group. After a
// centred group the scan goes on at the group's last line, after a failed
// one at the line behind it.
void ScanneGruppen(Arbeitsliste& liste, const Gruppenscan& scan);

}  // namespace observations
