#pragma once
// What the fuzz targets share: a scratch folder of their own, files from the
// input bytes, and the checks that abort on a finding.

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

// The targets write thousands of files a second; durability is not what
// they test, and a real fsync would slow them a hundredfold. Each target is
// one translation unit, so this definition stands in for the C library's.
extern "C" int fsync(int) { return 0; }

namespace fuzz {

// A folder per process, in memory where the system offers one.
inline const std::filesystem::path& Ordner() {
  static const std::filesystem::path ordner = [] {
    const std::filesystem::path basis =
        std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
    std::filesystem::path p = basis / ("kugel_fuzz_" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    std::atexit([] { std::filesystem::remove_all(Ordner()); });
    return p;
  }();
  return ordner;
}

inline std::string Datei(const std::string& name, std::string_view bytes) {
  const std::filesystem::path p = Ordner() / name;
  std::ofstream(p, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return p.string();
}

inline std::string LiesDatei(const std::string& pfad) {
  std::ifstream in(pfad, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A finding: the message goes to stderr and libFuzzer saves the input.
[[noreturn]] inline void Befund(const std::string& was) {
  std::fprintf(stderr, "BEFUND: %s\n", was.c_str());
  std::abort();
}

inline void Pruefe(bool ok, const std::string& was) {
  if (!ok) Befund(was);
}

// True when a text holds a formatted infinity or NaN as one of its words.
// Words end at every control character and blank: the programs trim all of
// them (\x1a, the old end-of-file mark, too) from lines and fields, so a
// word of the input may stand alone in an output.
inline bool HatInfNan(std::string_view text) {
  const auto trenner = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && trenner(text[i])) ++i;
    std::size_t j = i;
    while (j < text.size() && !trenner(text[j])) ++j;
    std::string_view wort = text.substr(i, j - i);
    if (!wort.empty() && (wort[0] == '-' || wort[0] == '+')) wort.remove_prefix(1);
    for (std::string_view boese : {"inf", "nan", "-nan", "INF", "NAN", "infinity"})
      if (wort == boese) return true;
    i = j;
  }
  return false;
}

// The words of a line between blanks.
inline std::vector<std::string_view> Woerter(std::string_view zeile) {
  std::vector<std::string_view> woerter;
  for (std::size_t i = 0; i < zeile.size();) {
    const std::size_t ende = std::min(zeile.find(' ', i), zeile.size());
    if (ende > i) woerter.push_back(zeile.substr(i, ende - i));
    i = ende + 1;
  }
  return woerter;
}

// Splits the input at the first "\n====\n": two files from one input.
inline std::pair<std::string_view, std::string_view> Teile(std::string_view daten) {
  const std::size_t trenner = daten.find("\n====\n");
  if (trenner == std::string_view::npos) return {daten, {}};
  return {daten.substr(0, trenner), daten.substr(trenner + 6)};
}

}  // namespace fuzz
