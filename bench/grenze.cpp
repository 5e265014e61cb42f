// The limit for the batch programs: a plain program that does only what
// cannot be avoided. It reads the observation file in one piece, splits it
// into lines and blank-separated fields, parses every number with
// from_chars and writes it back with to_chars at the precision it was
// written with, so each line comes out as the same bytes. The lines go
// round and round into each output until it holds as many bytes as the
// program measured wrote there; each output is written as the programs
// write theirs: a temporary file beside it, fsync, rename.
//
//   grenze EINGABE AUSGABE BYTES [AUSGABE BYTES ...]
//
// Prints the number of lines and fields and whether every line came out as
// it was read.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

std::string LiesDatei(const char* pfad) {
  const int fd = ::open(pfad, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    std::perror(pfad);
    std::exit(1);
  }
  struct stat st {};
  ::fstat(fd, &st);
  std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t gelesen = 0;
  while (gelesen < bytes.size()) {
    const ssize_t n = ::read(fd, bytes.data() + gelesen, bytes.size() - gelesen);
    if (n <= 0) break;
    gelesen += static_cast<std::size_t>(n);
  }
  bytes.resize(gelesen);
  ::close(fd);
  return bytes;
}

// One line parsed and written again; false when the bytes differ.
bool SchreibeZeile(std::string_view zeile, std::string& aus, std::size_t& felder) {
  const std::size_t anfang = aus.size();
  std::size_t i = 0;
  bool erstes = true;
  while (i < zeile.size()) {
    const std::size_t ende = std::min(zeile.find(' ', i), zeile.size());
    const std::string_view feld = zeile.substr(i, ende - i);
    i = ende + 1;
    if (feld.empty()) continue;
    if (!erstes) aus.push_back(' ');
    erstes = false;
    ++felder;
    double wert = 0;
    const auto [p, fehler] = std::from_chars(feld.data(), feld.data() + feld.size(), wert);
    if (fehler != std::errc() || p != feld.data() + feld.size()) {
      aus.append(feld);
      continue;
    }
    const std::size_t punkt = feld.find('.');
    const int stellen =
        punkt == std::string_view::npos ? 0 : static_cast<int>(feld.size() - punkt - 1);
    char puffer[64];
    const auto r =
        std::to_chars(puffer, puffer + sizeof puffer, wert, std::chars_format::fixed, stellen);
    aus.append(puffer, r.ptr);
  }
  aus.append("\r\n");
  return std::string_view(aus).substr(anfang, aus.size() - anfang - 2) == zeile;
}

void SchreibeAusgabe(const std::string& pfad, const std::vector<std::string_view>& zeilen,
                     std::size_t bytes, std::size_t& felder, std::size_t& abweichend) {
  const std::string temp = pfad + ".grenze.tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    std::perror(temp.c_str());
    std::exit(1);
  }
  std::string aus;
  aus.reserve((1 << 20) + 4096);
  std::size_t geschrieben = 0;
  for (std::size_t k = 0; geschrieben + aus.size() < bytes && !zeilen.empty(); ++k) {
    if (!SchreibeZeile(zeilen[k % zeilen.size()], aus, felder)) ++abweichend;
    if (aus.size() >= (1 << 20)) {
      if (::write(fd, aus.data(), aus.size()) != static_cast<ssize_t>(aus.size())) std::exit(1);
      geschrieben += aus.size();
      aus.clear();
    }
  }
  if (::write(fd, aus.data(), aus.size()) != static_cast<ssize_t>(aus.size())) std::exit(1);
  ::fsync(fd);
  ::close(fd);
  if (::rename(temp.c_str(), pfad.c_str()) != 0) std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || argc % 2 != 0) {
    std::fputs("Aufruf: grenze EINGABE AUSGABE BYTES [AUSGABE BYTES ...]\n", stderr);
    return 2;
  }
  const std::string text = LiesDatei(argv[1]);
  std::vector<std::string_view> zeilen;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t ende = text.find('\n', i);
    if (ende == std::string::npos) ende = text.size();
    std::size_t e = ende;
    if (e > i && text[e - 1] == '\r') --e;
    zeilen.emplace_back(text.data() + i, e - i);
    i = ende + 1;
  }
  std::size_t felder = 0, abweichend = 0;
  for (int a = 2; a + 1 < argc; a += 2)
    SchreibeAusgabe(argv[a], zeilen, std::strtoull(argv[a + 1], nullptr, 10), felder, abweichend);
  std::printf("%zu Zeilen, %zu Felder geschrieben, %zu Zeilen abweichend\n", zeilen.size(), felder,
              abweichend);
  return 0;
}
