/*
 * Checks the name conversions in both directions. One table runs through Breit and then Schmal, a
 * second gives Schmal surrogates without a partner, and the last test sends names through Pfad and
 * back through Utf8. Characters beyond ASCII are written as escapes, so the expected values do not
 * depend on how the source is encoded.
 */
#include "dateien/pfad.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

struct Fall {
  const char* name;
  std::string utf8;     // what the programs hold
  std::wstring utf16;   // what Windows is given
  // Differs from utf8 only in the rows with broken input, where U+FFFD has taken the place of the
  // bad bytes.
  std::string zurueck;  // the UTF-8 the UTF-16 gives back
};

// GoogleTest finds this by argument lookup and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const Fall& f, std::ostream* os) { *os << f.name; }

class PfadKodierung : public ::testing::TestWithParam<Fall> {};

TEST_P(PfadKodierung, Utf8UndUtf16) {
  const Fall& f = GetParam();
  EXPECT_EQ(dateien::Breit(f.utf8), f.utf16);
  EXPECT_EQ(dateien::Schmal(f.utf16), f.zurueck);
}

// Some literals are split because a hex escape takes every hex digit after it: \x9F followed by e
// would be read as one number. In the last row C0 can never start a valid sequence, so each of the
// two bytes is replaced. The names become parts of test names, which allow only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Faelle, PfadKodierung,
    ::testing::Values(Fall{"leer", "", L"", ""},
                      Fall{"ascii", "Job\\A 1.KOR", L"Job\\A 1.KOR", "Job\\A 1.KOR"},
                      Fall{"umlaute",
                           "M\xC3\xBCller Stra\xC3\x9F"
                           "e.DAT",
                           std::wstring{L'M', 0x00FC, L'l', L'l', L'e', L'r', L' ', L'S', L't',
                                        L'r', L'a', 0x00DF, L'e', L'.', L'D', L'A', L'T'},
                           "M\xC3\xBCller Stra\xC3\x9F"
                           "e.DAT"},
                      Fall{"euro", "\xE2\x82\xAC", std::wstring{0x20AC}, "\xE2\x82\xAC"},
                      // U+1F600 takes a surrogate pair.
                      Fall{"ausserhalb_bmp", "a\xF0\x9F\x98\x80z",
                           std::wstring{L'a', 0xD83D, 0xDE00, L'z'}, "a\xF0\x9F\x98\x80z"},
                      // A stray continuation byte and a cut-off sequence each give one U+FFFD
                      // and leave the characters around them.
                      Fall{"kaputtes_utf8",
                           "a\x80"
                           "b\xC3",
                           std::wstring{L'a', 0xFFFD, L'b', 0xFFFD},
                           "a\xEF\xBF\xBD"
                           "b\xEF\xBF\xBD"},
                      Fall{"ueberlang", "\xC0\xAF", std::wstring{0xFFFD, 0xFFFD},
                           "\xEF\xBF\xBD\xEF\xBF\xBD"}),
    [](const auto& fall) { return std::string(fall.param.name); });

TEST(Pfadnamen, EinzelnesSurrogatWirdErsatzzeichen) {
  // The last row holds both halves of a pair in the wrong order, which makes two replacements and
  // not one character.
  const struct {
    std::wstring utf16;
    std::string utf8;
  } faelle[] = {
      {std::wstring{L'a', 0xD800, L'b'},
       "a\xEF\xBF\xBD"
       "b"},
      {std::wstring{0xDC00, L'x'}, "\xEF\xBF\xBDx"},
      {std::wstring{L'x', 0xD83D}, "x\xEF\xBF\xBD"},
      {std::wstring{0xDE00, 0xD83D}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& f : faelle) EXPECT_EQ(dateien::Schmal(f.utf16), f.utf8);
}

TEST(Pfadnamen, PfadUndZurueck) {
  const std::string namen[] = {
      "Job Ordner mit Leerzeichen/M\xC3\xBCller Stra\xC3\x9F"
      "e.DAT",
      "a\xF0\x9F\x98\x80z.kor", "plain.txt"};
  for (const std::string& n : namen) {
    EXPECT_EQ(dateien::Utf8(dateien::Pfad(n)), n);
    // Expects what follows the first slash, which is enough because no name here has more than
    // one; without a slash it is the whole name.
    EXPECT_EQ(dateien::Utf8(dateien::Pfad(n).filename()),
              n.substr(n.find('/') == std::string::npos ? 0 : n.find('/') + 1));
  }
}

}  // namespace
