#include "tests/support/programm.h"

namespace tests::support {

std::string Shellwort(const std::string& text) {
  std::string q = "'";
  for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

std::string Windowswort(const std::string& text) {
  if (!text.empty() && text.find_first_of(" \t\n\v\"") == std::string::npos) return text;
  // Backslashes are plain unless a quote follows them: then each one is
  // doubled, and the quote gets one of its own.
  std::string q = "\"";
  std::size_t schraeg = 0;
  for (const char c : text) {
    if (c == '\\') {
      ++schraeg;
      continue;
    }
    q.append(c == '"' ? 2 * schraeg + 1 : schraeg, '\\');
    schraeg = 0;
    q.push_back(c);
  }
  q.append(2 * schraeg, '\\');
  return q + "\"";
}

}  // namespace tests::support
