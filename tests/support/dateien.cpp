#include "tests/support/dateien.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "dateien/pfad.h"
#include "tests/support/intern.h"

namespace fs = std::filesystem;

namespace tests::support {

Dateiangabe::Dateiangabe(std::string_view utf8) : pfad(dateien::Pfad(utf8)) {}

std::string LiesBytes(const Dateiangabe& datei) {
  std::ifstream f(datei.pfad, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

bool SchreibeBytes(const Dateiangabe& datei, std::string_view bytes) {
  std::ofstream f(datei.pfad, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  f.close();
  return !f.fail();
}

std::string Arbeitsordner::operator/(const std::string& name) const {
  return dateien::Utf8(pfad_ / dateien::Pfad(name));
}

Arbeitsordner::~Arbeitsordner() {
  // Tests take write or search permission away; give it back so that
  // everything can be removed.
  std::error_code ec;
  fs::permissions(pfad_, fs::perms::owner_all, fs::perm_options::add, ec);
  for (auto it = fs::recursive_directory_iterator(pfad_, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code egal;
#ifdef _WIN32
    // Only a file's read-only attribute keeps it there.
    if (!it->is_symlink(egal))
#else
    if (!it->is_symlink(egal) && it->is_directory(egal))
#endif
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, egal);
  }
  fs::remove_all(pfad_, ec);
}

std::string intern::Ordnername(std::string_view praefix) {
  std::string name;
  for (const char c : praefix) {
    const bool erlaubt = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                         (c >= '0' && c <= '9') || c == '-' || c == '_';
    name.push_back(erlaubt ? c : '_');
  }
  return name;
}

}  // namespace tests::support
