/*
 * Turns a file's bytes into UTF-8 lines. LiesTextpuffer fetches the bytes with LiesDateibytes, has
 * NachUtf8 convert them in place and moves them into a Textpuffer, whose constructor records only
 * where each line starts. LiesTextdatei goes one step further and copies those lines into strings
 * of their own. The input limit is one atomic for the whole process, which the platform readers
 * query through intern::Eingabegrenze().
 */
#include "dateien/lesen.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>

#include "dateien/intern.h"
#include "text/format.h"

namespace dateien {

namespace {

// Position of the next `c` at or after `ab`, or the size.
std::size_t Suche(std::string_view text, std::size_t ab, char c) {
  if (ab >= text.size()) return text.size();
  const void* p = std::memchr(text.data() + ab, c, text.size() - ab);
  return p == nullptr ? text.size()
                      : static_cast<std::size_t>(static_cast<const char*>(p) - text.data());
}

std::atomic<std::uint64_t> eingabegrenze{kStandardEingabegrenze};

}  // namespace

namespace intern {

std::uint64_t Eingabegrenze() { return eingabegrenze.load(); }

void WirfZuGross(const std::string& pfad, std::uint64_t groesse) {
  WirfLesefehler(pfad, text::Fmt("Die Datei ist zu groß (%s, erlaubt sind höchstens %s)",
                                 Groesse(groesse), Groesse(eingabegrenze.load())));
}

}  // namespace intern

void SetzeEingabegrenze(std::uint64_t bytes) {
  eingabegrenze.store(bytes == 0 ? kStandardEingabegrenze : bytes);
}

// Each kind of line end is searched for once over the whole text, so a
// file with only CR ends stays linear.
Textpuffer::Textpuffer(std::string utf8, Kodierung kodierung)
    : text_(std::move(utf8)), kodierung_(kodierung) {
  const std::string_view text(text_);
  const std::size_t n = text.size();
  // One entry for each LF, one for a last line without an end and one for the closing end; lone
  // CRs may still make the vector grow.
  anfaenge_.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 2);
  std::size_t lf = Suche(text, 0, '\n');
  std::size_t cr = Suche(text, 0, '\r');
  std::size_t anfang = 0;
  while (anfang < n) {
    if (lf < anfang) lf = Suche(text, anfang, '\n');
    if (cr < anfang) cr = Suche(text, anfang, '\r');
    const std::size_t ende = std::min(lf, cr);
    anfaenge_.push_back(anfang);
    if (ende == n) break;
    anfang = ende + 1;
    // CR LF counts as one end: "a\r\nb" has its CR at 1, so the next line starts at 3, and the
    // entries become 0, 3, 4.
    if (text[ende] == '\r' && anfang < n && text[anfang] == '\n') ++anfang;
  }
  // Closes the last line for Zeile(), which reads entry i + 1; an empty text gets just this entry
  // and so has no lines.
  anfaenge_.push_back(n);
}

std::vector<std::string> Textpuffer::Zeilen() const {
  std::vector<std::string> zeilen;
  zeilen.reserve(size());
  for (std::size_t i = 0; i < size(); ++i) zeilen.emplace_back(Zeile(i));
  return zeilen;
}

Textpuffer LiesTextpuffer(const std::string& pfad) {
  std::string bytes = LiesDateibytes(pfad);
  const Kodierung kodierung = NachUtf8(bytes);
  return Textpuffer(std::move(bytes), kodierung);
}

Textinhalt LiesTextdatei(const std::string& pfad) {
  const Textpuffer puffer = LiesTextpuffer(pfad);
  return Textinhalt{puffer.Zeilen(), puffer.kodierung()};
}

}  // namespace dateien
