#include "format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace text {

namespace {

// Appends `wert` right- or left-aligned in `breite` characters; `zeichen` is
// its length in characters.
void Fuelle(std::string& ziel, std::string_view wert, std::size_t zeichen, std::size_t breite,
            bool links) {
  std::size_t fehlend = zeichen < breite ? breite - zeichen : 0;
  if (!links) ziel.append(fehlend, ' ');
  ziel.append(wert);
  if (links) ziel.append(fehlend, ' ');
}

// A double is formatted as a double: exact all the same, and far quicker
// than the long double path of the standard library.
template <class T>
void Fixed(std::string& ziel, T wert, int praezision, std::size_t breite, bool links) {
  // Room for the integer digits of the largest long double plus the decimals.
  std::array<char, 5000 + 128> puffer;  // not zeroed: to_chars says where it ends
  auto [ende, fehler] = std::to_chars(puffer.data(), puffer.data() + puffer.size(), wert,
                                      std::chars_format::fixed, praezision);
  if (fehler != std::errc()) throw std::logic_error("Zahl passt nicht in den Formatpuffer");
  std::string_view s(puffer.data(), static_cast<std::size_t>(ende - puffer.data()));
  // A value that rounds to zero carries no sign.
  if (!s.empty() && s[0] == '-' && s.find_first_not_of("-0.") == std::string_view::npos)
    s.remove_prefix(1);
  Fuelle(ziel, s, s.size(), breite, links);
}

// A UTF-8 continuation byte (10xxxxxx) belongs to the character before it.
bool Folgebyte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string Formatiere(std::string_view muster, std::initializer_list<FormatArg> args) {
  std::string ergebnis;
  ergebnis.reserve(muster.size() + 16 * args.size());
  FormatiereAn(ergebnis, muster, args);
  return ergebnis;
}

void FormatiereAn(std::string& ergebnis, std::string_view muster,
                  std::initializer_list<FormatArg> args) {
  const FormatArg* arg = args.begin();
  std::size_t i = 0;
  while (i < muster.size()) {
    const std::size_t prozent = std::min(muster.find('%', i), muster.size());
    ergebnis.append(muster, i, prozent - i);
    i = prozent;
    if (i == muster.size()) break;
    ++i;
    if (i < muster.size() && muster[i] == '%') {
      ergebnis.push_back('%');
      ++i;
      continue;
    }
    bool links = false;
    if (i < muster.size() && muster[i] == '-') {
      links = true;
      ++i;
    }
    std::size_t breite = 0;
    while (i < muster.size() && muster[i] >= '0' && muster[i] <= '9')
      breite = breite * 10 + static_cast<std::size_t>(muster[i++] - '0');
    int praezision = -1;
    if (i < muster.size() && muster[i] == '.') {
      ++i;
      praezision = 0;
      while (i < muster.size() && muster[i] >= '0' && muster[i] <= '9')
        praezision = praezision * 10 + (muster[i++] - '0');
    }
    if (i >= muster.size()) throw std::logic_error("Formatmuster endet in einer Umwandlung");
    char art = muster[i++];
    if (arg == args.end()) throw std::logic_error("Zu wenige Werte für das Formatmuster");
    const FormatArg& a = *arg++;
    switch (art) {
      case 'f': {
        int p = praezision < 0 ? 6 : praezision;
        if (p > 100) throw std::logic_error("Zu viele Nachkommastellen im Formatmuster");
        if (a.art() == FormatArg::Art::Real && a.erweitert())
          Fixed(ergebnis, a.real(), p, breite, links);
        else if (a.art() == FormatArg::Art::Real)
          Fixed(ergebnis, static_cast<double>(a.real()), p, breite, links);
        else if (a.art() == FormatArg::Art::Ganzzahl)
          Fixed(ergebnis, static_cast<double>(a.ganz()), p, breite, links);
        else
          throw std::logic_error("%f braucht eine Zahl");
        break;
      }
      case 'd': {
        if (a.art() != FormatArg::Art::Ganzzahl) throw std::logic_error("%d braucht eine Ganzzahl");
        std::array<char, 24> puffer;
        auto ende = std::to_chars(puffer.data(), puffer.data() + puffer.size(), a.ganz()).ptr;
        std::string_view zahl(puffer.data(), static_cast<std::size_t>(ende - puffer.data()));
        Fuelle(ergebnis, zahl, zahl.size(), breite, links);
        break;
      }
      case 's': {
        if (a.art() != FormatArg::Art::Text) throw std::logic_error("%s braucht einen Text");
        Fuelle(ergebnis, a.text(), ZaehleZeichen(a.text()), breite, links);
        break;
      }
      default:
        throw std::logic_error("Nicht unterstützte Umwandlung im Formatmuster");
    }
  }
  if (arg != args.end()) throw std::logic_error("Zu viele Werte für das Formatmuster");
}

std::string KurzeZahl(double wert) {
  std::array<char, 64> puffer{};
  auto [ende, fehler] = std::to_chars(puffer.data(), puffer.data() + puffer.size(), wert,
                                      std::chars_format::general, 15);
  if (fehler != std::errc()) throw std::logic_error("Zahl passt nicht in den Formatpuffer");
  std::string s(puffer.data(), ende);
  if (s == "-0") s = "0";
  return s;
}

std::size_t ZaehleZeichen(std::string_view utf8) {
  std::size_t n = 0;
  for (const char c : utf8)
    if (!Folgebyte(c)) ++n;
  return n;
}

std::string_view ErsteZeichen(std::string_view utf8, std::size_t anzahl) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (!Folgebyte(utf8[i])) {
      if (n == anzahl) return utf8.substr(0, i);
      ++n;
    }
  }
  return utf8;
}

std::string SchneideZeichen(std::string_view utf8, std::size_t anzahl) {
  return std::string(ErsteZeichen(utf8, anzahl));
}

std::string Zitat(std::string_view wort) {
  std::string kurz = SchneideZeichen(wort, kZitatlaenge);
  if (kurz.size() < wort.size()) kurz += "…";
  return kurz;
}

}  // namespace text
