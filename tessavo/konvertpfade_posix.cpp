#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdlib>

#include "tessavo/programm.h"

namespace tessavo {

Konvertpfade StandardKonvertpfade() {
  const char* home = std::getenv("HOME");
  std::string heim = home != nullptr ? home : "";
  if (heim.empty()) {
    std::array<char, 4096> puffer{};
    struct passwd eintrag {};
    struct passwd* gefunden = nullptr;
    if (::getpwuid_r(::getuid(), &eintrag, puffer.data(), puffer.size(), &gefunden) == 0 &&
        gefunden != nullptr && gefunden->pw_dir != nullptr)
      heim = gefunden->pw_dir;
  }
  // A relative folder would depend on where the program was started.
  if (heim.empty() || heim.front() != '/') return {};
  const std::string ordner = heim + "/Tessavo";
  return {ordner + "/Konvert.beb", ordner + "/Konvert.Kor"};
}

}  // namespace tessavo
