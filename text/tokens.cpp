#include "text/tokens.h"

#include <charconv>
#include <cmath>

#include "text/format.h"

namespace text {

namespace {

bool Steuerzeichen(char c) { return static_cast<unsigned char>(c) <= 0x20; }

bool Ziffer(char c) { return c >= '0' && c <= '9'; }

void TrimmeHier(std::string& s) {
  std::size_t ende = s.size();
  while (ende > 0 && Steuerzeichen(s[ende - 1])) --ende;
  s.erase(ende);
  std::size_t anfang = 0;
  while (anfang < s.size() && Steuerzeichen(s[anfang])) ++anfang;
  s.erase(0, anfang);
}

void EntferneFuehrendeBlanks(std::string& s) {
  std::size_t anfang = 0;
  while (anfang < s.size() && s[anfang] == ' ') ++anfang;
  s.erase(0, anfang);
}

// Takes the word off the front. After the word, HoleWort trims the rest at
// both ends of every control character; HoleReal only drops leading blanks.
std::string NimmWort(std::string& zeile, bool trimmeRest) {
  EntferneFuehrendeBlanks(zeile);
  std::size_t blank = zeile.find(' ');
  if (blank == std::string::npos) {
    std::string wort = std::move(zeile);
    zeile.clear();
    return wort;
  }
  std::string wort = zeile.substr(0, blank);
  zeile.erase(0, blank);
  if (trimmeRest)
    TrimmeHier(zeile);
  else
    EntferneFuehrendeBlanks(zeile);
  return wort;
}

struct Regeln {
  bool punktAllein;          // "." with or without sign is a valid 0
  bool exponentOhneZiffern;  // "1E" and "2e+" read with exponent 0
};

constexpr Regeln kOrbalin{false, false};
constexpr Regeln kTessavo{true, true};

// Reads the word by the number syntax; false when it does not follow it or
// its value does not fit a double. The word already carries the point in
// place of its first comma.
bool LiesZahl(std::string_view w, const Regeln& regeln, double& wert) {
  std::size_t i = 0;
  bool negativ = false;
  if (i < w.size() && (w[i] == '+' || w[i] == '-')) negativ = w[i++] == '-';

  const std::size_t ganzAnfang = i;
  while (i < w.size() && Ziffer(w[i])) ++i;
  const std::string_view ganz = w.substr(ganzAnfang, i - ganzAnfang);
  bool punkt = false;
  std::string_view bruch;
  if (i < w.size() && w[i] == '.') {
    punkt = true;
    const std::size_t bruchAnfang = ++i;
    while (i < w.size() && Ziffer(w[i])) ++i;
    bruch = w.substr(bruchAnfang, i - bruchAnfang);
  }
  if (ganz.empty() && bruch.empty() && !(punkt && regeln.punktAllein)) return false;

  int exponent = 0;
  if (i < w.size() && (w[i] == 'E' || w[i] == 'e')) {
    ++i;
    bool expNegativ = false;
    if (i < w.size() && (w[i] == '+' || w[i] == '-')) expNegativ = w[i++] == '-';
    const std::size_t expAnfang = i;
    // Digits count only while the exponent is below 500; one left over
    // makes the word invalid (1E5000), leading zeros do not (1E0012).
    while (i < w.size() && Ziffer(w[i]) && exponent < 500)
      exponent = exponent * 10 + (w[i++] - '0');
    if (i == expAnfang && !regeln.exponentOhneZiffern) return false;
    if (expNegativ) exponent = -exponent;
  }
  if (i != w.size()) return false;

  if (ganz.empty() && bruch.empty()) {
    wert = negativ ? -0.0 : 0.0;
    return true;
  }

  // from_chars knows no leading plus and no bare exponent mark: hand it the
  // digits in a form it takes without question.
  std::string normal;
  normal.reserve(ganz.size() + bruch.size() + 10);
  if (negativ) normal.push_back('-');
  if (ganz.empty()) normal.push_back('0');
  normal.append(ganz);
  if (!bruch.empty()) {
    normal.push_back('.');
    normal.append(bruch);
  }
  if (exponent != 0) {
    normal.push_back('e');
    normal.append(std::to_string(exponent));
  }
  double ergebnis = 0;
  auto [ende, fehler] = std::from_chars(normal.data(), normal.data() + normal.size(), ergebnis);
  if (fehler == std::errc::result_out_of_range) {
    // Decimal position of the first significant digit tells an overflow
    // (reported) from a value too small for a double (reads as zero).
    long stelle = 0;
    std::size_t k = ganz.find_first_not_of('0');
    if (k != std::string_view::npos) {
      stelle = static_cast<long>(ganz.size() - k) - 1;
    } else {
      k = bruch.find_first_not_of('0');
      stelle = k == std::string_view::npos ? -1 : -static_cast<long>(k) - 1;
    }
    if (stelle + exponent >= 0) return false;
    wert = negativ ? -0.0 : 0.0;
    return true;
  }
  if (fehler != std::errc() || ende != normal.data() + normal.size() || !std::isfinite(ergebnis))
    return false;
  wert = ergebnis;
  return true;
}

std::string Kommastelle(std::string wort) {
  std::size_t komma = wort.find(',');
  if (komma != std::string::npos) wort[komma] = '.';
  return wort;
}

void Melde(const Meldungsziel& melde, const std::string& text) {
  if (melde) melde(text);
}

std::string Fehlertext(const std::string& wort) {
  return "Fehler: " + wort + " ist kein gültiger Real Wert.";
}

}  // namespace

std::string Trimme(std::string_view s) {
  std::string t(s);
  TrimmeHier(t);
  return t;
}

namespace orbalin {

std::string HoleWort(std::string& Zeile) { return NimmWort(Zeile, true); }

double HoleReal(std::string& Zeile, const Meldungsziel& melde) {
  const std::string wort = Kommastelle(NimmWort(Zeile, false));
  double wert = 0;
  if (LiesZahl(wort, kOrbalin, wert)) return wert;
  Melde(melde, Fehlertext(wort));
  return 0.0;
}

}  // namespace orbalin

namespace tessavo {

namespace {
// The program's line variables hold no more than the capacity: a longer
// text is cut on the way in, as assigning it to one of them would.
void Kappe(std::string& zeile) {
  if (zeile.size() > Kapazitaet) zeile = SchneideZeichen(zeile, Kapazitaet);
}
}  // namespace

std::string HoleWort(std::string& Zeile) {
  Kappe(Zeile);
  std::string wort = NimmWort(Zeile, true);
  Kappe(Zeile);
  return wort;
}

double HoleReal(std::string& Zeile, const Meldungsziel& melde) {
  Kappe(Zeile);
  const std::string wort = Kommastelle(NimmWort(Zeile, false));
  double wert = 0;
  if (LiesZahl(wort, kTessavo, wert)) return wert;
  Melde(melde, Fehlertext(wort));
  Melde(melde, SchneideZeichen("-> " + Zeile, Kapazitaet - 1));
  return 0.0;
}

}  // namespace tessavo

}  // namespace text
