#pragma once
// Numbers in Tessavo's grid cells and layout files.
//
// The layout files are read as a stream of numbers: any white space, line
// ends included, separates them, so a short line borrows from the next one;
// after each record the rest of the current line is skipped. A number asked
// for at the very end of the file reads as 0.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessavo {

// Decimal number with a point: optional sign, digits with an optional point
// (".5" and "5." included), optional exponent with digits. False for any
// other text and for a value beyond the range of a double.
bool LiesZahl(std::string_view wort, double& wert);

// Whole number with an optional sign, within [min, max].
bool LiesGanzzahl(std::string_view wort, std::int64_t min, std::int64_t max, std::int64_t& wert);

// A grid cell or the radius field: blanks around the number are ignored.
bool LiesZelle(std::string_view text, double& wert);

class Zahlenstrom {
 public:
  explicit Zahlenstrom(const std::vector<std::string>& zeilen) : zeilen_(zeilen) {}

  // True once the last line has been left.
  bool Ende() const { return zeile_ >= zeilen_.size(); }

  // The next word, across line ends; nothing at the end of the file.
  std::optional<std::string> NaechstesWort();

  // Moves to the start of the next line.
  void UeberspringeZeile();

  // 1-based number of the line the last word came from.
  std::size_t Zeilennummer() const { return wortzeile_ + 1; }

 private:
  const std::vector<std::string>& zeilen_;
  std::size_t zeile_ = 0;
  std::size_t spalte_ = 0;
  std::size_t wortzeile_ = 0;
};

}  // namespace tessavo
