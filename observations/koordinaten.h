#pragma once
// The coordinate file (*.KOR): read into a list, written back in the
// program's own layout.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dateien/ersetzen.h"
#include "text/tokens.h"

namespace observations {

struct TKoord {
  std::string NR;
  std::string Code;
  std::string Bem;
  double Y = 0;  // easting, m ("Rechts")
  double X = 0;  // northing, m ("Hoch")
  double Z = 0;  // height, m ("Höhe")
};

// Entries in file order; centres new to the list are appended. A lookup by
// point number finds the first entry with that NR, in constant time.
class Koordinatenliste {
 public:
  std::size_t size() const { return eintraege_.size(); }
  bool empty() const { return eintraege_.empty(); }
  const TKoord& operator[](std::size_t i) const { return eintraege_[i]; }
  const std::vector<TKoord>& Eintraege() const { return eintraege_; }

  std::optional<std::size_t> Finde(const std::string& nr) const;
  std::size_t Anhaengen(TKoord eintrag);
  // The first entry `nr`; without one, `neu()` (an entry `nr`) is appended
  // first. One look-up where Finde and Anhaengen take two.
  template <class Neu>
  std::size_t FindeOderHaengeAn(const std::string& nr, Neu&& neu) {
    const auto [platz, eingefuegt] = erster_.try_emplace(nr, eintraege_.size());
    if (eingefuegt) {
      try {
        eintraege_.push_back(neu());
      } catch (...) {
        erster_.erase(platz);
        throw;
      }
    }
    return platz->second;
  }
  // Room for `n` entries in all, so that appending moves none of them.
  void Reserviere(std::size_t n) {
    eintraege_.reserve(n);
    erster_.reserve(n);
  }
  void SetzeKoordinaten(std::size_t i, double Y, double X, double Z);
  // A point the list already holds gets the new coordinates and keeps its
  // code and remark (the first entry of that number); a new one is appended
  // whole. Returns the entry's index.
  std::size_t Uebernehmen(TKoord eintrag);
  void Leeren();

 private:
  std::vector<TKoord> eintraege_;
  std::unordered_map<std::string, std::size_t> erster_;
};

// Reads the file into `liste` (emptied first). A missing file or an empty
// name leaves the list unchanged and returns std::nullopt; otherwise the
// encoding the file was read in. A line whose first character is "*" is a
// comment; a "*" behind blanks begins a point number. The remark is every
// word after the code. Throws Dateifehler when the file exists but
// cannot be read. Invalid numbers read as 0; each line with such goes
// through `melde` once, with its place.
std::optional<dateien::Kodierung> LiesKoordinatendatei(const std::string& pfad,
                                                       Koordinatenliste& liste,
                                                       const text::Meldungsziel& melde);

// Header line, then one line per entry ("%16s  %12.3f  %12.3f  %10.3f %s %s";
// a blank in front where the line would begin with "*"; the remark cut where
// the line would pass text::kKapazitaet characters, but never into its
// first word).
std::vector<std::string> FormatiereKoordinaten(const Koordinatenliste& liste);
inline constexpr std::string_view kKoordinatenkopf =
    "*Punktnummer         Rechts         Hoch          Höhe   Code Bemerkung";
// One entry's line, appended to `ziel`.
void FormatiereKoordinate(std::string& ziel, const TKoord& k);

// The lines of FormatiereKoordinaten, formatted straight into `schreiber`.
void SchreibeKoordinaten(dateien::Textschreiber& schreiber, const Koordinatenliste& liste);

// Asks "Koordinatendatei überschreiben" through `frage` when the file exists
// and writes only on Yes; writes nothing for an empty name. Returns true
// when the file was written. Throws Dateifehler when writing fails. With
// `sicherung` the old file is kept as NAME.bak and `*sicherung` receives
// the backup's path ("" when none was made).
bool SchreibeKoordinatendatei(const std::string& pfad, const std::vector<std::string>& zeilen,
                              dateien::Kodierung kodierung,
                              const std::function<bool(const std::string&)>& frage,
                              std::string* sicherung = nullptr);
// The same for the lines of FormatiereKoordinaten, formatted straight into
// the file.
bool SchreibeKoordinatendatei(const std::string& pfad, const Koordinatenliste& liste,
                              dateien::Kodierung kodierung,
                              const std::function<bool(const std::string&)>& frage,
                              std::string* sicherung = nullptr);

}  // namespace observations
