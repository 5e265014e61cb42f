#include "dateien/kodierung.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <utility>

#include "text/format.h"

namespace dateien {

namespace {

constexpr char32_t kErsatz = 0xFFFD;

// Windows-1252 0x80..0x9F. The five bytes the code page leaves undefined
// map to the C1 control of the same value so that they survive a round trip.
constexpr std::array<char16_t, 32> kCp1252Hoch = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void HaengeUtf8An(std::string& ziel, char32_t cp) {
  if (cp < 0x80) {
    ziel.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    ziel.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    ziel.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    ziel.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    ziel.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    ziel.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    ziel.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    ziel.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    ziel.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    ziel.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Next code point of UTF-8 text at i, moving i past it. A broken sequence
// gives U+FFFD and is skipped as far as it was well formed, so one bad byte
// never swallows the good characters after it.
char32_t NaechstesZeichen(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int laenge = 0;
  char32_t cp = 0;
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    laenge = 2;
    cp = b0 & 0x1Fu;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    laenge = 3;
    cp = b0 & 0x0Fu;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    laenge = 4;
    cp = b0 & 0x07u;
  } else {
    ++i;
    return kErsatz;
  }
  std::size_t j = i + 1;
  for (int k = 1; k < laenge; ++k, ++j) {
    if (j >= s.size()) {
      i = j;
      return kErsatz;
    }
    const auto b = static_cast<unsigned char>(s[j]);
    // The second byte also rules out overlong forms, surrogates and code
    // points above U+10FFFF.
    unsigned unten = 0x80, oben = 0xBF;
    if (k == 1) {
      if (b0 == 0xE0) unten = 0xA0;
      if (b0 == 0xED) oben = 0x9F;
      if (b0 == 0xF0) unten = 0x90;
      if (b0 == 0xF4) oben = 0x8F;
    }
    if (b < unten || b > oben) {
      i = j;
      return kErsatz;
    }
    cp = (cp << 6) | (b & 0x3Fu);
  }
  i = j;
  return cp;
}

void HaengeWindows1252An(std::string& ziel, std::string_view utf8) {
  std::size_t i = 0;
  while (i < utf8.size()) {
    std::size_t j = i;
    // Eight bytes at a time through the ASCII runs that make up most text.
    while (j + 8 <= utf8.size()) {
      std::uint64_t acht;
      std::memcpy(&acht, utf8.data() + j, 8);
      if ((acht & 0x8080808080808080ULL) != 0) break;
      j += 8;
    }
    while (j < utf8.size() && static_cast<unsigned char>(utf8[j]) < 0x80) ++j;
    ziel.append(utf8.substr(i, j - i));
    if (j == utf8.size()) break;
    i = j;
    const char32_t cp = NaechstesZeichen(utf8, i);
    if ((cp >= 0xA0 && cp <= 0xFF) || cp == 0x81 || cp == 0x8D || cp == 0x8F || cp == 0x90 ||
        cp == 0x9D) {
      ziel.push_back(static_cast<char>(static_cast<unsigned char>(cp)));
      continue;
    }
    char byte = '?';
    for (std::size_t k = 0; k < kCp1252Hoch.size(); ++k) {
      if (cp > 0xFF && kCp1252Hoch[k] == cp) {
        byte = static_cast<char>(0x80 + k);
        break;
      }
    }
    ziel.push_back(byte);
  }
}

// Copies UTF-8 text, replacing broken sequences by U+FFFD.
void HaengeGueltigesUtf8An(std::string& ziel, std::string_view utf8) {
  std::size_t lauf = 0;  // start of the well-formed run not yet copied
  std::size_t i = 0;
  while (i < utf8.size()) {
    if (static_cast<unsigned char>(utf8[i]) < 0x80) {
      ++i;
      continue;
    }
    const std::size_t anfang = i;
    if (NaechstesZeichen(utf8, i) == kErsatz) {
      ziel.append(utf8.substr(lauf, anfang - lauf));
      HaengeUtf8An(ziel, kErsatz);
      lauf = i;
    }
  }
  ziel.append(utf8.substr(lauf));
}

// UTF-8 text as UTF-16 code units, each handed to `einheit`.
template <class Ausgabe>
void ZerlegeInUtf16(std::string_view utf8, Ausgabe einheit) {
  std::size_t i = 0;
  while (i < utf8.size()) {
    const char32_t cp = NaechstesZeichen(utf8, i);
    if (cp >= 0x10000) {
      const char32_t v = cp - 0x10000;
      einheit(0xD800 + (v >> 10));
      einheit(0xDC00 + (v & 0x3FF));
    } else {
      einheit(cp);
    }
  }
}

void HaengeUtf16An(std::string& ziel, std::string_view utf8, bool hohesZuerst) {
  ZerlegeInUtf16(utf8, [&](char32_t e) {
    const char hoch = static_cast<char>((e >> 8) & 0xFF);
    const char tief = static_cast<char>(e & 0xFF);
    if (hohesZuerst) {
      ziel.push_back(hoch);
      ziel.push_back(tief);
    } else {
      ziel.push_back(tief);
      ziel.push_back(hoch);
    }
  });
}

// `n` UTF-16 code units, unit k given by `einheit(k)`, as UTF-8; a lone
// surrogate gives U+FFFD.
template <class Eingabe>
void HaengeUtf16EinheitenAn(std::string& ergebnis, std::size_t n, Eingabe einheit) {
  std::size_t k = 0;
  while (k < n) {
    const char32_t e = einheit(k);
    ++k;
    if (e >= 0xD800 && e <= 0xDBFF) {
      if (k < n) {
        const char32_t f = einheit(k);
        if (f >= 0xDC00 && f <= 0xDFFF) {
          ++k;
          HaengeUtf8An(ergebnis, 0x10000 + ((e - 0xD800) << 10) + (f - 0xDC00));
          continue;
        }
      }
      HaengeUtf8An(ergebnis, kErsatz);
    } else if (e >= 0xDC00 && e <= 0xDFFF) {
      HaengeUtf8An(ergebnis, kErsatz);
    } else {
      HaengeUtf8An(ergebnis, e);
    }
  }
}

std::string Utf16BytesNachUtf8(std::string_view bytes, bool hohesZuerst) {
  std::string ergebnis;
  ergebnis.reserve(bytes.size());
  HaengeUtf16EinheitenAn(ergebnis, bytes.size() / 2, [&](std::size_t k) -> char32_t {
    const auto a = static_cast<unsigned char>(bytes[2 * k]);
    const auto b = static_cast<unsigned char>(bytes[2 * k + 1]);
    return hohesZuerst ? static_cast<char32_t>((a << 8) | b) : static_cast<char32_t>((b << 8) | a);
  });
  if (bytes.size() % 2 != 0) HaengeUtf8An(ergebnis, kErsatz);  // odd last byte
  return ergebnis;
}

}  // namespace

bool NurAscii(std::string_view s) {
  std::uint64_t oder = 0;
  std::size_t i = 0;
  for (; i + 8 <= s.size(); i += 8) {
    std::uint64_t acht;
    std::memcpy(&acht, s.data() + i, 8);
    oder |= acht;
  }
  for (; i < s.size(); ++i) oder |= static_cast<unsigned char>(s[i]);
  return (oder & 0x8080808080808080ULL) == 0;
}

// Byte-order mark of an encoding (none for Windows-1252).
void HaengeKopfAn(std::string& bytes, Kodierung kodierung) {
  switch (kodierung) {
    case Kodierung::Windows1252:
      break;
    case Kodierung::Utf8:
      bytes.append("\xEF\xBB\xBF");
      break;
    case Kodierung::Utf16LE:
    case Kodierung::Utf16BE:
      HaengeUtf16An(bytes, "\xEF\xBB\xBF", kodierung == Kodierung::Utf16BE);  // U+FEFF
      break;
  }
}

// One line in the file's encoding, ended by CR LF.
void HaengeZeileAn(std::string& bytes, std::string_view z, Kodierung kodierung) {
  switch (kodierung) {
    case Kodierung::Windows1252:
      if (NurAscii(z))
        bytes.append(z);
      else
        HaengeWindows1252An(bytes, z);
      bytes.append("\r\n");
      break;
    case Kodierung::Utf8:
      HaengeGueltigesUtf8An(bytes, z);
      bytes.append("\r\n");
      break;
    case Kodierung::Utf16LE:
    case Kodierung::Utf16BE: {
      const bool be = kodierung == Kodierung::Utf16BE;
      HaengeUtf16An(bytes, z, be);
      HaengeUtf16An(bytes, "\r\n", be);
      break;
    }
  }
}

// A Windows-1252 file must not begin with bytes that read back as a
// byte-order mark (a first line "ÿþ…" or "ï»¿…"); such a file is written as
// UTF-8 with its mark, which reads back as the same lines.
Kodierung SichereKodierung(std::string_view ersteZeile, Kodierung kodierung) {
  if (kodierung != Kodierung::Windows1252) return kodierung;
  std::string anfang = Utf8NachWindows1252(text::SchneideZeichen(ersteZeile, 3));
  anfang += "\r\n";
  const std::string_view b(anfang);
  if (b.starts_with("\xEF\xBB\xBF") || b.starts_with("\xFF\xFE") || b.starts_with("\xFE\xFF"))
    return Kodierung::Utf8;
  return kodierung;
}

char16_t Windows1252Zeichen(unsigned char byte) {
  return (byte >= 0x80 && byte < 0xA0) ? kCp1252Hoch[byte - 0x80u] : static_cast<char16_t>(byte);
}

std::string Windows1252NachUtf8(std::string_view bytes) {
  std::string ergebnis;
  ergebnis.reserve(bytes.size() + bytes.size() / 8);
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t j = i;
    while (j < bytes.size() && static_cast<unsigned char>(bytes[j]) < 0x80) ++j;
    ergebnis.append(bytes.substr(i, j - i));
    if (j == bytes.size()) break;
    const auto b = static_cast<unsigned char>(bytes[j]);
    i = j + 1;
    HaengeUtf8An(ergebnis, Windows1252Zeichen(b));
  }
  return ergebnis;
}

std::string Utf8NachWindows1252(std::string_view utf8) {
  std::string ergebnis;
  ergebnis.reserve(utf8.size());
  HaengeWindows1252An(ergebnis, utf8);
  return ergebnis;
}

std::u16string Utf8NachUtf16(std::string_view utf8) {
  std::u16string ergebnis;
  ergebnis.reserve(utf8.size());
  ZerlegeInUtf16(utf8, [&](char32_t e) { ergebnis.push_back(static_cast<char16_t>(e)); });
  return ergebnis;
}

std::string Utf16NachUtf8(std::u16string_view utf16) {
  std::string ergebnis;
  ergebnis.reserve(utf16.size());
  HaengeUtf16EinheitenAn(ergebnis, utf16.size(),
                         [&](std::size_t k) { return static_cast<char32_t>(utf16[k]); });
  return ergebnis;
}

Kodierung NachUtf8(std::string& bytes) {
  const std::string_view b(bytes);
  if (!b.starts_with("\xEF\xBB\xBF") && !b.starts_with("\xFF\xFE") && !b.starts_with("\xFE\xFF")) {
    // Most files are plain ASCII and are used as read.
    if (!NurAscii(b)) bytes = Windows1252NachUtf8(b);
    return Kodierung::Windows1252;
  }
  if (b.starts_with("\xEF\xBB\xBF")) {
    std::string text;
    text.reserve(b.size());
    HaengeGueltigesUtf8An(text, b.substr(3));
    bytes = std::move(text);
    return Kodierung::Utf8;
  }
  const bool be = b.starts_with("\xFE\xFF");
  bytes = Utf16BytesNachUtf8(b.substr(2), be);
  return be ? Kodierung::Utf16BE : Kodierung::Utf16LE;
}

}  // namespace dateien
