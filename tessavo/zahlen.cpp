#include "tessavo/zahlen.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace tessavo {

namespace {

bool IstZiffer(char c) { return c >= '0' && c <= '9'; }

bool IstTrenner(char c) { return static_cast<unsigned char>(c) <= 0x20; }

}  // namespace

bool LiesZahl(std::string_view wort, double& wert) {
  std::size_t p = 0;
  const std::size_t n = wort.size();
  bool minus = false;
  if (p < n && (wort[p] == '+' || wort[p] == '-')) {
    minus = wort[p] == '-';
    ++p;
  }
  const std::size_t anfang = p;
  std::size_t ziffern = 0;
  while (p < n && IstZiffer(wort[p])) ++p, ++ziffern;
  if (p < n && wort[p] == '.') {
    ++p;
    while (p < n && IstZiffer(wort[p])) ++p, ++ziffern;
  }
  if (ziffern == 0) return false;
  if (p < n && (wort[p] == 'e' || wort[p] == 'E')) {
    ++p;
    if (p < n && (wort[p] == '+' || wort[p] == '-')) ++p;
    std::size_t exp = 0;
    while (p < n && IstZiffer(wort[p])) ++p, ++exp;
    if (exp == 0) return false;
  }
  if (p != n) return false;

  double x = 0;
  const char* erstes = wort.data() + anfang;
  const char* letztes = wort.data() + n;
  auto [ende, fehler] = std::from_chars(erstes, letztes, x, std::chars_format::general);
  // Beyond the range of a double (1E400, also 1E-400): no value to store.
  if (fehler != std::errc() || ende != letztes || !std::isfinite(x)) return false;
  wert = minus ? -x : x;
  return true;
}

bool LiesGanzzahl(std::string_view wort, std::int64_t min, std::int64_t max, std::int64_t& wert) {
  std::size_t p = 0;
  bool minus = false;
  if (p < wort.size() && (wort[p] == '+' || wort[p] == '-')) {
    minus = wort[p] == '-';
    ++p;
  }
  if (p == wort.size()) return false;
  std::int64_t x = 0;
  for (; p < wort.size(); ++p) {
    if (!IstZiffer(wort[p])) return false;
    x = x * 10 + (wort[p] - '0');
    // Beyond every range asked for; stops the sum from overflowing.
    if (x > (std::int64_t{1} << 40)) return false;
  }
  if (minus) x = -x;
  if (x < min || x > max) return false;
  wert = x;
  return true;
}

bool LiesZelle(std::string_view text, double& wert) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return LiesZahl(text, wert);
}

std::optional<std::string> Zahlenstrom::NaechstesWort() {
  while (zeile_ < zeilen_.size()) {
    const std::string& z = zeilen_[zeile_];
    while (spalte_ < z.size() && IstTrenner(z[spalte_])) ++spalte_;
    if (spalte_ < z.size()) break;
    ++zeile_;
    spalte_ = 0;
  }
  if (zeile_ >= zeilen_.size()) return std::nullopt;
  const std::string& z = zeilen_[zeile_];
  const std::size_t anfang = spalte_;
  while (spalte_ < z.size() && !IstTrenner(z[spalte_])) ++spalte_;
  wortzeile_ = zeile_;
  return z.substr(anfang, spalte_ - anfang);
}

void Zahlenstrom::UeberspringeZeile() {
  if (zeile_ < zeilen_.size()) ++zeile_;
  spalte_ = 0;
}

}  // namespace tessavo
