#pragma once
// printf-style formatting for every line the programs write.
//
// Supported conversions: %[-][width][.precision](f|d|s) and %%.
// - Decimal point, never a thousands separator, whatever the process locale.
// - f rounds the exact binary value as C's printf does (ties included).
// - A value that rounds to zero at its precision is written without a
//   minus sign: 0.0000, never -0.0000.
// - Widths count characters (UTF-8 code points), not bytes, so a name with
//   an umlaut lines up like any other. Longer values are never cut.
// A conversion that does not fit its argument is a programming error and
// throws std::logic_error.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace text {

class FormatArg {
 public:
  enum class Art { Ganzzahl, Real, Text };

  FormatArg(int v) : art_(Art::Ganzzahl), ganz_(v) {}
  FormatArg(long v) : art_(Art::Ganzzahl), ganz_(v) {}
  FormatArg(long long v) : art_(Art::Ganzzahl), ganz_(v) {}
  FormatArg(unsigned v) : art_(Art::Ganzzahl), ganz_(v) {}
  FormatArg(unsigned long v) : art_(Art::Ganzzahl), ganz_(static_cast<long long>(v)) {}
  FormatArg(unsigned long long v) : art_(Art::Ganzzahl), ganz_(static_cast<long long>(v)) {}
  FormatArg(double v) : art_(Art::Real), real_(v), erweitert_(false) {}
  FormatArg(long double v) : art_(Art::Real), real_(v), erweitert_(true) {}
  FormatArg(std::string_view v) : art_(Art::Text), text_(v) {}
  FormatArg(const std::string& v) : art_(Art::Text), text_(v) {}
  FormatArg(const char* v) : art_(Art::Text), text_(v) {}

  Art art() const { return art_; }
  long long ganz() const { return ganz_; }
  long double real() const { return real_; }
  // True for a long double argument: it is formatted at its own precision.
  bool erweitert() const { return erweitert_; }
  std::string_view text() const { return text_; }

 private:
  Art art_;
  long long ganz_ = 0;
  long double real_ = 0;
  bool erweitert_ = false;
  std::string_view text_;
};

std::string Formatiere(std::string_view muster, std::initializer_list<FormatArg> args);

template <class... A>
std::string Fmt(std::string_view muster, const A&... args) {
  return Formatiere(muster, {FormatArg(args)...});
}

// The same, appended to `ergebnis`: a line formatted straight into a file's
// output buffer needs no string of its own.
void FormatiereAn(std::string& ergebnis, std::string_view muster,
                  std::initializer_list<FormatArg> args);

template <class... A>
void FmtAn(std::string& ziel, std::string_view muster, const A&... args) {
  FormatiereAn(ziel, muster, {FormatArg(args)...});
}

// Shortest general form with up to 15 significant digits (3.642, 0.05, 0).
std::string KurzeZahl(double wert);

// Number of characters (code points) of UTF-8 text.
std::size_t ZaehleZeichen(std::string_view utf8);

// The first `anzahl` characters of UTF-8 text (the whole text when shorter).
std::string SchneideZeichen(std::string_view utf8, std::size_t anzahl);
std::string_view ErsteZeichen(std::string_view utf8, std::size_t anzahl);

// A word as a message quotes it: at most kZitatlaenge characters, a longer
// one cut and ended by "…", so a 10 MB word never fills a message box.
inline constexpr std::size_t kZitatlaenge = 80;
std::string Zitat(std::string_view wort);

}  // namespace text
