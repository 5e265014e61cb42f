#include "rohdaten/intern.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "text/format.h"
#include "text/tokens.h"

namespace rohdaten::intern {

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;
constexpr int kMaxStellen = 12;

constexpr std::array<long double, kMaxStellen + 1> kZehnerpotenzen = {
    1e0L, 1e1L, 1e2L, 1e3L, 1e4L, 1e5L, 1e6L, 1e7L, 1e8L, 1e9L, 1e10L, 1e11L, 1e12L};

long double Zehnerpotenz(int n) {
  long double p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

// "%.Nf" for every N the output uses.
const std::string& Muster(int stellen) {
  static const std::array<std::string, kMaxStellen + 1> muster = [] {
    std::array<std::string, kMaxStellen + 1> m;
    for (int i = 0; i <= kMaxStellen; ++i)
      m[static_cast<std::size_t>(i)] = "%." + std::to_string(i) + "f";
    return m;
  }();
  return muster[static_cast<std::size_t>(std::clamp(stellen, 0, kMaxStellen))];
}

// Fixed-point output as the shared formatter writes it ("%.Nf", no sign on a
// zero). Formatting a long double through the library costs a few
// microseconds, most of a conversion, so the common case is done here: the
// value scaled to its last decimal is a whole number up to a clear margin,
// and then the nearest whole number is the correctly rounded result.
void Zahl(std::string& ziel, TWert w) {
  const int stellen = std::clamp(w.stellen, 0, kMaxStellen);
  const long double skaliert =
      std::fabs(w.wert) * kZehnerpotenzen[static_cast<std::size_t>(stellen)];
  if (!(skaliert < 1e17L)) {
    text::FmtAn(ziel, Muster(stellen), w.wert);
    return;
  }
  const long double gerundet = std::nearbyint(skaliert);
  if (std::fabs(skaliert - gerundet) > 0.25L) {
    text::FmtAn(ziel, Muster(stellen), w.wert);
    return;
  }
  auto n = static_cast<unsigned long long>(gerundet);
  std::array<char, 40> puffer;
  std::size_t i = puffer.size();
  for (int k = 0; k < stellen; ++k) {
    puffer[--i] = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  if (stellen > 0) puffer[--i] = '.';
  do {
    puffer[--i] = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n > 0);
  if (std::signbit(w.wert) && gerundet != 0) puffer[--i] = '-';
  ziel.append(puffer.data() + i, puffer.size() - i);
}

bool Steuerzeichen(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b < 0x20 || b == 0x7F;
}

// The raw record in a comment: control characters would upset the text
// file rules (a NUL marks a binary file), so they become '?'.
std::string Lesbar(std::string_view roh) {
  std::string s(text::Getrimmt(roh));
  std::replace_if(s.begin(), s.end(), Steuerzeichen, '?');
  return s;
}

bool Endlich(TWert w) { return std::isfinite(w.wert); }

// A code as one word of the observation line: blanks and control
// characters would split or cut it, so they become '_' and '?'.
std::string Codewort(std::string_view code) {
  std::string s(code);
  for (char& c : s) {
    if (c == ' ') c = '_';
    if (Steuerzeichen(c)) c = '?';
  }
  return s;
}

}  // namespace

std::optional<TWert> LiesDezimal(std::string_view t) {
  std::size_t i = 0;
  bool negativ = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) negativ = t[i++] == '-';
  unsigned long long ganz = 0;
  int ziffern = 0, stellen = 0;
  bool punkt = false;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    if (c == '.' && !punkt) {
      punkt = true;
    } else if (c >= '0' && c <= '9') {
      if (++ziffern > 18) return std::nullopt;
      ganz = ganz * 10 + static_cast<unsigned long long>(c - '0');
      if (punkt) ++stellen;
    } else {
      return std::nullopt;
    }
  }
  if (ziffern == 0) return std::nullopt;
  const long double w = static_cast<long double>(ganz) / Zehnerpotenz(stellen);
  return TWert{negativ ? -w : w, stellen};
}

TWert NachGon(TWert w, Winkeleinheit e) {
  switch (e) {
    case Winkeleinheit::Gon:
      return {w.wert, std::max(w.stellen, 4)};
    case Winkeleinheit::Grad:
      return {w.wert * 400.0L / 360.0L, std::max(w.stellen, 4)};
    case Winkeleinheit::Mil:
      return {w.wert * 400.0L / 6400.0L, std::max(w.stellen + 1, 4)};
  }
  return w;
}

std::optional<TWert> AusGradMinSek(bool negativ, unsigned long long ganz, int sekundenstellen) {
  const long double teiler = Zehnerpotenz(sekundenstellen);
  const unsigned long long sekundenEinheiten = 100ULL * static_cast<unsigned long long>(teiler);
  const unsigned long long grad = ganz / (100ULL * sekundenEinheiten);
  const unsigned long long minuten = (ganz / sekundenEinheiten) % 100ULL;
  const long double sekunden = static_cast<long double>(ganz % sekundenEinheiten) / teiler;
  if (minuten >= 60 || sekunden >= 60) return std::nullopt;
  long double g = static_cast<long double>(grad) + static_cast<long double>(minuten) / 60.0L +
                  sekunden / 3600.0L;
  g *= 400.0L / 360.0L;
  return TWert{negativ ? -g : g, 4 + sekundenstellen};
}

TWert NachMeter(TWert w, Laengeneinheit e) {
  if (e == Laengeneinheit::Fuss) return {w.wert * 0.3048L, std::max(w.stellen, 4)};
  return {w.wert, std::max(w.stellen, 4)};
}

std::optional<TPolar> SchraegAusHorizontal(TWert e, std::optional<TWert> z,
                                           std::optional<TWert> dh) {
  const int stellen = e.stellen;
  if (z) {
    const long double s = std::sin(z->wert * kPi / 200.0L);
    if (std::fabs(s) < 1e-9L) return std::nullopt;
    const TPolar p{{e.wert / s, stellen}, *z};
    if (!Endlich(p.S) || p.S.wert < 0) return std::nullopt;
    return p;
  }
  if (dh) {
    const long double S = std::hypot(e.wert, dh->wert);
    if (!(S > 0) || !std::isfinite(S)) return std::nullopt;
    long double zg = std::atan2(e.wert, dh->wert) * 200.0L / kPi;
    if (zg < 0) zg += 400.0L;
    return TPolar{{S, stellen}, {zg, 5}};
  }
  return std::nullopt;
}

bool IstPunktnummer(std::string_view nr) {
  if (nr.empty() || nr.front() == '*' || nr.front() == '-') return false;
  return std::none_of(nr.begin(), nr.end(), [](char c) { return c == ' ' || Steuerzeichen(c); });
}

std::vector<std::string_view> Woerter(std::string_view z) {
  std::vector<std::string_view> w;
  JedesWort(z, [&](std::string_view t) { w.push_back(t); });
  return w;
}

std::size_t Zeilenende(std::string_view inhalt, std::size_t anfang) {
  // Two searches for one character each run faster than one for either.
  const std::size_t lf = std::min(inhalt.find('\n', anfang), inhalt.size());
  return std::min(inhalt.substr(0, lf).find('\r', anfang), lf);
}

bool HatZeilen(std::string_view inhalt, bool (*erste)(std::string_view),
               bool (*zeile)(std::string_view), bool nachsichtig) {
  std::size_t gepruefte = 0, passende = 0;
  bool ablehnen = false;
  JedeZeile(inhalt.substr(0, 1 << 16), [&](std::size_t, std::string_view z) {
    if (ablehnen || gepruefte >= 50 || text::Getrimmt(z).empty()) return;
    if (gepruefte == 0 && !nachsichtig && !erste(z)) {
      ablehnen = true;
      return;
    }
    ++gepruefte;
    if (zeile(z)) ++passende;
  });
  if (ablehnen) return false;
  if (nachsichtig) return passende > 0;
  return gepruefte > 0 && passende * 5 >= gepruefte * 4;
}

void Ausgabe::Station(std::size_t zeile, std::string_view name, TWert iH, std::string_view roh) {
  if (name.empty()) {
    Kommentar(zeile, "Aufstellung ohne Standpunktnummer", roh);
    return;
  }
  if (!IstPunktnummer(name) || !Endlich(iH)) {
    Meldung(zeile, "Standpunktnummer " + text::Zitat(name) + " ist nicht verwendbar.");
    Kommentar(zeile, "Aufstellung", roh);
    return;
  }
  std::string s = "-";
  s += name;
  s += ' ';
  Zahl(s, {iH.wert, std::max(iH.stellen, 4)});
  k_.zeilen.push_back(std::move(s));
  ++k_.stationen;
}

void Ausgabe::Beobachtung(std::size_t zeile, std::string_view nr, TWert Hz, TWert S, TWert z,
                          TWert hr, std::string_view code, std::string_view roh) {
  if (nr.empty()) {
    Kommentar(zeile, "Messung ohne Punktnummer", roh);
    return;
  }
  if (!IstPunktnummer(nr)) {
    Meldung(zeile, "Punktnummer " + text::Zitat(nr) + " ist nicht verwendbar.");
    Kommentar(zeile, "Messung", roh);
    return;
  }
  if (!Endlich(Hz) || !Endlich(S) || !Endlich(z) || !Endlich(hr)) {
    Meldung(zeile, "Messwerte sind nicht darstellbar.");
    Kommentar(zeile, "Messung", roh);
    return;
  }
  std::string s;
  s.reserve(nr.size() + code.size() + 64);  // one allocation for the whole line
  s += nr;
  s += ' ';
  Zahl(s, Hz);
  s += ' ';
  Zahl(s, S);
  s += ' ';
  Zahl(s, z);
  s += ' ';
  Zahl(s, {hr.wert, std::max(hr.stellen, 4)});
  if (!code.empty()) {
    s += ' ';
    s += Codewort(code);
  }
  k_.zeilen.push_back(std::move(s));
  ++k_.beobachtungen;
}

void Ausgabe::Kommentar(std::size_t zeile, std::string_view grund, std::string_view roh) {
  std::string s = "*" + std::to_string(zeile) + " ";
  s += grund;
  s += ": ";
  s += Lesbar(roh);
  k_.zeilen.push_back(std::move(s));
  ++k_.kommentarzeilen;
}

void Ausgabe::Koordinate(std::size_t zeile, std::string_view nr, long double Y, long double X,
                         long double Z, std::string_view code, std::string_view roh,
                         bool mitZeile) {
  const bool gut = IstPunktnummer(nr) && std::isfinite(Y) && std::isfinite(X) && std::isfinite(Z);
  if (!gut && !nr.empty())
    Meldung(zeile, "Koordinaten zu " + text::Zitat(nr) + " sind nicht verwendbar.");
  if (gut) {
    observations::TKoord k;
    k.NR = std::string(nr);
    k.Code = Codewort(code);
    k.Y = static_cast<double>(Y);
    k.X = static_cast<double>(X);
    k.Z = static_cast<double>(Z);
    k_.koordinaten.push_back(std::move(k));
    ++k_.koordinatensaetze;
  }
  if (mitZeile) Kommentar(zeile, nr.empty() ? "Koordinaten ohne Punktnummer" : "Koordinaten", roh);
}

void Ausgabe::Meldung(std::size_t zeile, std::string_view text) {
  // Quoted raw text reaches a terminal and the protocol: an escape sequence
  // there would act, as in a comment it would break the file.
  std::string meldung = datei_ + ", Zeile " + std::to_string(zeile) + ": " + std::string(text);
  std::replace_if(meldung.begin(), meldung.end(), Steuerzeichen, '?');
  k_.meldungen.push_back({zeile, std::move(meldung)});
}

}  // namespace rohdaten::intern
