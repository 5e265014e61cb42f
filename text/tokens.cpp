#include "text/tokens.h"

#include <charconv>
#include <cmath>

#include "text/format.h"

namespace text {

namespace {

bool Steuerzeichen(char c) { return static_cast<unsigned char>(c) <= 0x20; }

bool Ziffer(char c) { return c >= '0' && c <= '9'; }

// Takes the word off the front. After the word, HoleWort trims the rest at
// both ends of every control character; HoleReal only drops leading blanks.
// Positions first, then one erase: lines are long and words are many.
std::string NimmWort(std::string& zeile, bool trimmeRest) {
  const std::size_t n = zeile.size();
  std::size_t anfang = 0;
  while (anfang < n && zeile[anfang] == ' ') ++anfang;
  const std::size_t blank = zeile.find(' ', anfang);
  if (blank == std::string::npos) {
    std::string wort = zeile.substr(anfang);
    zeile.clear();
    return wort;
  }
  std::string wort = zeile.substr(anfang, blank - anfang);
  std::size_t rest = blank;
  if (trimmeRest) {
    while (rest < n && Steuerzeichen(zeile[rest])) ++rest;
    std::size_t ende = n;
    while (ende > rest && Steuerzeichen(zeile[ende - 1])) --ende;
    zeile.erase(ende);
  } else {
    while (rest < n && zeile[rest] == ' ') ++rest;
  }
  zeile.erase(0, rest);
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

  const std::size_t mantisseEnde = i;
  bool exponentOhneZiffern = false;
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
    exponentOhneZiffern = i == expAnfang;
    if (exponentOhneZiffern && !regeln.exponentOhneZiffern) return false;
    if (expNegativ) exponent = -exponent;
  }
  if (i != w.size()) return false;

  if (ganz.empty() && bruch.empty()) {
    wert = negativ ? -0.0 : 0.0;
    return true;
  }

  // from_chars knows no leading plus and no bare exponent mark; otherwise
  // the checked word is in a form it reads exactly as written.
  const char* von = w.data() + (w[0] == '+' ? 1 : 0);
  const char* bis = w.data() + (exponentOhneZiffern ? mantisseEnde : w.size());
  double ergebnis = 0;
  auto [ende, fehler] = std::from_chars(von, bis, ergebnis);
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
  if (fehler != std::errc() || ende != bis || !std::isfinite(ergebnis)) return false;
  wert = ergebnis;
  return true;
}

// The first comma of a number word is its decimal point.
void KommaAlsPunkt(std::string& wort) {
  const std::size_t komma = wort.find(',');
  if (komma != std::string::npos) wort[komma] = '.';
}

std::string NimmZahlwort(std::string& zeile) {
  std::string wort = NimmWort(zeile, false);
  KommaAlsPunkt(wort);
  return wort;
}

void Melde(const Meldungsziel& melde, const std::string& text) {
  if (melde) melde(text);
}

std::string Fehlertext(const std::string& wort) {
  return "Fehler: " + Zitat(wort) + " ist kein gültiger Real Wert.";
}

}  // namespace

std::string_view Getrimmt(std::string_view s) {
  while (!s.empty() && Steuerzeichen(s.back())) s.remove_suffix(1);
  while (!s.empty() && Steuerzeichen(s.front())) s.remove_prefix(1);
  return s;
}

std::string Trimme(std::string_view s) { return std::string(Getrimmt(s)); }

namespace orbalin {

std::string HoleWort(std::string& Zeile) { return NimmWort(Zeile, true); }

double HoleReal(std::string& Zeile, const Meldungsziel& melde) {
  const std::string wort = NimmZahlwort(Zeile);
  double wert = 0;
  if (LiesZahl(wort, kOrbalin, wert)) return wert;
  Melde(melde, Fehlertext(wort));
  return 0.0;
}

}  // namespace orbalin

namespace tessavo {

namespace {
// A longer text is cut on the way in, so every step sees at most the
// capacity.
void Kappe(std::string& zeile) {
  if (zeile.size() > kKapazitaet) zeile = SchneideZeichen(zeile, kKapazitaet);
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
  const std::string wort = NimmZahlwort(Zeile);
  double wert = 0;
  if (LiesZahl(wort, kTessavo, wert)) return wert;
  Melde(melde, Fehlertext(wort));
  Melde(melde, SchneideZeichen("-> " + Zeile, kKapazitaet - 1));
  return 0.0;
}

bool LiesReal(std::string_view wort, double& wert) {
  std::string w(wort);
  KommaAlsPunkt(w);
  double x = 0;
  if (!LiesZahl(w, kTessavo, x)) return false;
  wert = x;
  return true;
}

}  // namespace tessavo

}  // namespace text
