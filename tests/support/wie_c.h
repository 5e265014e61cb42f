#pragma once
// The C library as the formatter's reference, for its tests and its fuzz target.

#include <cstdio>
#include <cstdlib>
#include <string>

namespace tests::support {

// What C's printf writes in the "C" locale, less the minus sign of a value
// that rounds to zero (the formatter writes that zero without one).
template <class T>
std::string WieC(const char* muster, T wert) {
  char puffer[512];
  std::snprintf(puffer, sizeof puffer, muster, wert);
  std::string s(puffer);
  const std::size_t minus = s.find('-');
  if (minus != std::string::npos && s.find_first_not_of(" -0.") == std::string::npos) {
    s.erase(minus, 1);
    const char* p = muster + 1;
    const bool links = *p == '-';
    if (links) ++p;
    const std::size_t breite = std::strtoul(p, nullptr, 10);
    if (s.size() < breite) s.insert(links ? s.size() : 0, breite - s.size(), ' ');
  }
  return s;
}

}  // namespace tests::support
