/*
 * Converts names between the programs' UTF-8 and the system's form: on Windows Pfad and Utf8 go
 * through Breit and Schmal, elsewhere they pass the bytes on unchanged.
 */
#include "dateien/pfad.h"

#include <cstdint>
#include <cwchar>

#include "dateien/kodierung.h"

namespace dateien {

std::wstring Breit(std::string_view utf8) {
  const std::u16string einheiten = Utf8NachUtf16(utf8);
  return std::wstring(einheiten.begin(), einheiten.end());
}

std::string Schmal(std::wstring_view utf16) {
  std::u16string einheiten;
  einheiten.reserve(utf16.size());
  for (const wchar_t w : utf16) {
    // A wchar_t beyond 16 bits (Linux) cannot be a UTF-16 unit.
#if WCHAR_MAX > 0xFFFF
    if (static_cast<std::uint32_t>(w) > 0xFFFF) {
      // The cast below would drop the upper bits and turn 0x1F600 into the unrelated unit 0xF600.
      einheiten.push_back(u'\uFFFD');
      continue;
    }
#endif
    einheiten.push_back(static_cast<char16_t>(w));
  }
  return Utf16NachUtf8(einheiten);
}

std::filesystem::path Pfad(std::string_view utf8) {
#ifdef _WIN32
  return std::filesystem::path(Breit(utf8));
#else
  return std::filesystem::path(utf8);
#endif
}

std::string Utf8(const std::filesystem::path& p) {
#ifdef _WIN32
  return Schmal(p.native());
#else
  return p.native();
#endif
}

}  // namespace dateien
