#include <process.h>

#include <random>
#include <stdexcept>
#include <system_error>

#include "dateien/pfad.h"
#include "tests/support/dateien.h"
#include "tests/support/intern.h"

namespace fs = std::filesystem;

namespace tests::support {

Arbeitsordner::Arbeitsordner(std::string_view praefix) {
  // No mkdtemp: a random tail, and a name that exists already is never
  // taken over, so nothing of another run is ever removed.
  const std::string anfang = intern::Ordnername(praefix) + "_" + std::to_string(::_getpid()) + "_";
  std::random_device zufall;
  constexpr std::string_view kZeichen = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int versuch = 0; versuch < 100; ++versuch) {
    std::string name = anfang;
    for (int i = 0; i < 8; ++i) name.push_back(kZeichen[zufall() % kZeichen.size()]);
    const fs::path pfad = fs::temp_directory_path() / dateien::Pfad(name);
    std::error_code ec;
    if (fs::create_directory(pfad, ec)) {
      pfad_ = pfad;
      return;
    }
    if (ec) throw std::system_error(ec, "create_directory " + dateien::Utf8(pfad));
  }
  throw std::runtime_error("no new scratch folder for " + anfang);
}

std::string OhneAnderenBenutzer() { return "no second user under Windows/Wine"; }

int AlsAndererBenutzer(const std::function<int()>& /*schritt*/) { return -1; }

std::string AlsAndererBenutzerBefehl() { return {}; }

}  // namespace tests::support
