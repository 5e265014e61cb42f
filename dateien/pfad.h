#pragma once
// Paths and names at the edge to the system. Inside the programs every path
// is UTF-8; Windows takes UTF-16, and std::filesystem::path's narrow strings
// there would go through the ANSI code page and mangle umlauts.

#include <filesystem>
#include <string>
#include <string_view>

namespace dateien {

// What ends a folder's name in a path.
#ifdef _WIN32
inline constexpr std::string_view kOrdnertrenner = "/\\";
#else
inline constexpr std::string_view kOrdnertrenner = "/";
#endif

// UTF-8 -> UTF-16 (in wchar_t units); broken bytes give U+FFFD.
std::wstring Breit(std::string_view utf8);
// UTF-16 -> UTF-8; a lone surrogate gives U+FFFD.
std::string Schmal(std::wstring_view utf16);

// A path from UTF-8, on every platform.
std::filesystem::path Pfad(std::string_view utf8);
// A path as UTF-8, on every platform.
std::string Utf8(const std::filesystem::path& p);

}  // namespace dateien
