#include "format.h"

#include <array>
#include <charconv>
#include <stdexcept>

namespace text {

namespace {

// A double is formatted as a double: exact all the same, and far quicker
// than the long double path of the standard library.
template <class T>
std::string Fixed(T wert, int praezision) {
  std::array<char, 6000> puffer;  // not zeroed: to_chars says where it ends
  auto [ende, fehler] = std::to_chars(puffer.data(), puffer.data() + puffer.size(), wert,
                                      std::chars_format::fixed, praezision);
  if (fehler != std::errc()) throw std::logic_error("Zahl passt nicht in den Formatpuffer");
  std::string s(puffer.data(), ende);
  // A value that rounds to zero carries no sign.
  if (!s.empty() && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

void Fuelle(std::string& ziel, std::string_view wert, std::size_t breite, bool links) {
  std::size_t zeichen = ZaehleZeichen(wert);
  std::size_t fehlend = zeichen < breite ? breite - zeichen : 0;
  if (!links) ziel.append(fehlend, ' ');
  ziel.append(wert);
  if (links) ziel.append(fehlend, ' ');
}

}  // namespace

std::string Formatiere(std::string_view muster, std::initializer_list<FormatArg> args) {
  std::string ergebnis;
  ergebnis.reserve(muster.size() + 16 * args.size());
  const FormatArg* arg = args.begin();
  std::size_t i = 0;
  while (i < muster.size()) {
    char c = muster[i];
    if (c != '%') {
      ergebnis.push_back(c);
      ++i;
      continue;
    }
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
        if (a.art() == FormatArg::Art::Real && a.erweitert())
          Fuelle(ergebnis, Fixed(a.real(), p), breite, links);
        else if (a.art() == FormatArg::Art::Real)
          Fuelle(ergebnis, Fixed(static_cast<double>(a.real()), p), breite, links);
        else if (a.art() == FormatArg::Art::Ganzzahl)
          Fuelle(ergebnis, Fixed(static_cast<long double>(a.ganz()), p), breite, links);
        else
          throw std::logic_error("%f braucht eine Zahl");
        break;
      }
      case 'd': {
        if (a.art() != FormatArg::Art::Ganzzahl) throw std::logic_error("%d braucht eine Ganzzahl");
        Fuelle(ergebnis, std::to_string(a.ganz()), breite, links);
        break;
      }
      case 's': {
        if (a.art() != FormatArg::Art::Text) throw std::logic_error("%s braucht einen Text");
        Fuelle(ergebnis, a.text(), breite, links);
        break;
      }
      default:
        throw std::logic_error("Nicht unterstützte Umwandlung im Formatmuster");
    }
  }
  if (arg != args.end()) throw std::logic_error("Zu viele Werte für das Formatmuster");
  return ergebnis;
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
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::string SchneideZeichen(std::string_view utf8, std::size_t anzahl) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if ((static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) {
      if (n == anzahl) return std::string(utf8.substr(0, i));
      ++n;
    }
  }
  return std::string(utf8);
}

}  // namespace text
