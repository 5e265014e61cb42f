#pragma once
// Reading the programs' text files: the bytes of a regular file, never more
// than the input limit, decoded as dateien/kodierung.h says. Lines end at
// CR LF, LF or CR; a last line without an end is kept, an empty rest after
// the last line end is not a line. Inside the programs text is UTF-8.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dateien/dateifehler.h"
#include "dateien/kodierung.h"

namespace dateien {

struct Textinhalt {
  std::vector<std::string> zeilen;
  Kodierung kodierung = Kodierung::Windows1252;
};

// A whole file as one UTF-8 buffer; its lines are views into it.
class Textpuffer {
 public:
  Textpuffer() = default;
  // Splits `utf8` at CR LF, LF or CR.
  explicit Textpuffer(std::string utf8, Kodierung kodierung = Kodierung::Windows1252);

  std::size_t size() const { return anfaenge_.empty() ? 0 : anfaenge_.size() - 1; }
  bool empty() const { return size() == 0; }
  // Line i without its end; valid as long as the buffer lives.
  std::string_view Zeile(std::size_t i) const {
    const std::size_t a = anfaenge_[i];
    std::size_t b = anfaenge_[i + 1];
    if (b > a && text_[b - 1] == '\n') --b;
    if (b > a && text_[b - 1] == '\r') --b;
    return std::string_view(text_).substr(a, b - a);
  }
  Kodierung kodierung() const { return kodierung_; }
  // Every line as a string of its own.
  std::vector<std::string> Zeilen() const;

 private:
  std::string text_;
  std::vector<std::size_t> anfaenge_;  // start of each line, then the end
  Kodierung kodierung_ = Kodierung::Windows1252;
};

// Throws Dateifehler (also for an empty name, a missing file, anything but a
// regular file, and a file larger than the input limit).
Textpuffer LiesTextpuffer(const std::string& pfad);
Textinhalt LiesTextdatei(const std::string& pfad);
// The file's bytes as they are, with the same checks; at most `hoechstens`
// of them from its start (the rest is then not read).
std::string LiesDateibytes(const std::string& pfad,
                           std::size_t hoechstens = static_cast<std::size_t>(-1));

// The largest input file that is read (1 GB); 0 restores the default.
inline constexpr std::uint64_t kStandardEingabegrenze = 1000000000ULL;
void SetzeEingabegrenze(std::uint64_t bytes);

// True when a file (not a folder) of that name exists; false for "".
bool DateiExistiert(const std::string& pfad);

// A number for the file a name leads to, unchanged while that file lives
// and different once it is replaced by another; 0 when there is none.
std::uint64_t Dateikennung(const std::string& pfad);

}  // namespace dateien
