#pragma once
// Taking the next blank-separated field off the front of a line.
//
// Two variants with the same steps: Orbalin's works on text of any length;
// Tessavo's on text of at most kKapazitaet characters, accepts a lone point
// and a bare exponent mark, and reports an invalid word in two messages.
// Text is UTF-8 inside the programs.
//
// Numbers are read without the process locale: a decimal point, the first
// comma of a word taken as the point, no thousands separator. A word that is
// no number, or whose value does not fit a double (1E400), is reported
// through the callback and reads as 0; a value too small for a double reads
// as 0 without a report.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace text {

// Tessavo's names, keys and lines hold at most this many characters.
inline constexpr std::size_t kKapazitaet = 255;

// Shows one message to the user (a message box in the windows, a line on
// stderr in the batch programs).
using Meldungsziel = std::function<void(const std::string&)>;

// Removes every character with a code up to U+0020 from both ends.
std::string Trimme(std::string_view s);
// The same as a view into `s`.
std::string_view Getrimmt(std::string_view s);

namespace orbalin {
std::string HoleWort(std::string& Zeile);
double HoleReal(std::string& Zeile, const Meldungsziel& melde);
}  // namespace orbalin

// A line longer than kKapazitaet is cut to it (in characters) before the
// word is taken.
namespace tessavo {
std::string HoleWort(std::string& Zeile);
double HoleReal(std::string& Zeile, const Meldungsziel& melde);
// A whole word read as HoleReal reads one, without a message: false where
// HoleReal would report it.
bool LiesReal(std::string_view wort, double& wert);
}  // namespace tessavo

}  // namespace text
