// A Windows command line word must come back as the very argument: a quote
// or a trailing backslash read wrongly splits or joins file names.

#include "tests/support/programm.h"

#include <gtest/gtest.h>

#include <string>

TEST(Windowswort, WieDieLaufzeitSieLiest) {
  const struct {
    std::string text;
    std::string wort;
  } faelle[] = {
      {"abc", "abc"},
      {"", "\"\""},
      {"C:\\Mess\\A.DAT", "C:\\Mess\\A.DAT"},
      {"Müller Straße.DAT", "\"Müller Straße.DAT\""},
      {"a\tb", "\"a\tb\""},
      {"a\"b", "\"a\\\"b\""},
      {"C:\\Ordner mit Leer\\", "\"C:\\Ordner mit Leer\\\\\""},
      {"a\\\\\"b", "\"a\\\\\\\\\\\"b\""},
      {"a\\\\b c", "\"a\\\\b c\""},
      {"\\\\server\\freigabe\\x y", "\"\\\\server\\freigabe\\x y\""},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.text);
    EXPECT_EQ(tests::support::Windowswort(f.text), f.wort);
  }
}
