#include "format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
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

__extension__ typedef unsigned __int128 u128;

// Fixed notation of a double by exact integer arithmetic: the value is
// m * 2^e exactly, so m * 10^p * 2^e is rounded to an integer, ties to even,
// just as printf rounds the exact binary value. Returns the end of the text,
// or nullptr where the value or precision is out of this path's reach.
char* FixedSchnell(char* p, double wert, int praezision) {
  static constexpr std::array<std::uint64_t, 20> kZehnHoch = [] {
    std::array<std::uint64_t, 20> t{};
    std::uint64_t z = 1;
    for (auto& e : t) {
      e = z;
      z *= 10;
    }
    return t;
  }();
  if (!std::isfinite(wert) || praezision < 0 || praezision > 19) return nullptr;
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(wert);
  const bool negativ = (bits >> 63) != 0;
  int exponent = static_cast<int>((bits >> 52) & 0x7FF);
  std::uint64_t mantisse = bits & ((std::uint64_t{1} << 52) - 1);
  if (exponent == 0)
    exponent = 1;  // subnormal
  else
    mantisse |= std::uint64_t{1} << 52;
  exponent -= 1075;  // wert = mantisse * 2^exponent

  const u128 produkt = u128{mantisse} * kZehnHoch[static_cast<std::size_t>(praezision)];
  u128 n;  // round(|wert| * 10^p), < 2^117
  if (exponent >= 0) {
    if (exponent > 10) return nullptr;  // |wert| >= 2^63: leave it to the library
    n = produkt << exponent;
  } else if (-exponent >= 117) {
    n = 0;  // far below half a unit of the last decimal for p <= 19
  } else {
    const int schub = -exponent;
    n = produkt >> schub;
    const u128 rest = produkt - (n << schub);
    const u128 haelfte = u128{1} << (schub - 1);
    if (rest > haelfte || (rest == haelfte && (n & 1) != 0)) ++n;
  }

  // Digits from the right; 128-bit division is a library call, so it only
  // takes the digits above 64 bits.
  char ziffern[48];
  char* ende = ziffern + sizeof ziffern;
  char* z = ende;
  const bool null = n == 0;
  while (n > UINT64_MAX) {
    *--z = static_cast<char>('0' + static_cast<int>(n % 10));
    n /= 10;
  }
  // Two digits per division.
  static constexpr char kPaare[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  std::uint64_t klein = static_cast<std::uint64_t>(n);
  while (klein >= 100) {
    const auto paar = static_cast<std::size_t>(klein % 100) * 2;
    klein /= 100;
    *--z = kPaare[paar + 1];
    *--z = kPaare[paar];
  }
  if (klein >= 10) {
    const auto paar = static_cast<std::size_t>(klein) * 2;
    *--z = kPaare[paar + 1];
    *--z = kPaare[paar];
  } else {
    *--z = static_cast<char>('0' + static_cast<int>(klein));
  }
  while (ende - z <= praezision) *--z = '0';  // at least one integer digit

  if (negativ && !null) *p++ = '-';  // a value that rounds to zero carries no sign
  const std::size_t ganz = static_cast<std::size_t>(ende - z - praezision);
  std::memcpy(p, z, ganz);
  p += ganz;
  if (praezision > 0) {
    *p++ = '.';
    std::memcpy(p, z + ganz, static_cast<std::size_t>(praezision));
    p += praezision;
  }
  return p;
}

void FixedDouble(std::string& ziel, double wert, int praezision, std::size_t breite, bool links) {
  std::array<char, 64> puffer;
  char* ende = FixedSchnell(puffer.data(), wert, praezision);
  if (ende == nullptr) {
    Fixed(ziel, wert, praezision, breite, links);
    return;
  }
  std::string_view s(puffer.data(), static_cast<std::size_t>(ende - puffer.data()));
  Fuelle(ziel, s, s.size(), breite, links);
}

}  // namespace

std::string FormatiereFixedFuerTest(double wert, int praezision) {
  std::string s;
  FixedDouble(s, wert, praezision, 0, false);
  return s;
}

std::string Formatiere(std::string_view muster, std::initializer_list<FormatArg> args) {
  std::string ergebnis;
  ergebnis.reserve(muster.size() + 16 * args.size());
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
          FixedDouble(ergebnis, static_cast<double>(a.real()), p, breite, links);
        else if (a.art() == FormatArg::Art::Ganzzahl)
          FixedDouble(ergebnis, static_cast<double>(a.ganz()), p, breite, links);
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
