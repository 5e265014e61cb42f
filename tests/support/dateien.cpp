#include "tests/support/dateien.h"

#ifndef _WIN32
#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>
#else
#include <process.h>
#endif

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace fs = std::filesystem;

namespace tests::support {

std::string LiesBytes(const fs::path& pfad) {
  std::ifstream f(pfad, std::ios::binary);
  return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

bool SchreibeBytes(const fs::path& pfad, std::string_view bytes) {
  std::ofstream f(pfad, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  f.close();
  return !f.fail();
}

Arbeitsordner::Arbeitsordner(std::string_view praefix) {
  std::string name;
  for (const char c : praefix) {
    const bool erlaubt = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                         (c >= '0' && c <= '9') || c == '-' || c == '_';
    name.push_back(erlaubt ? c : '_');
  }
#ifndef _WIN32
  // mkdtemp never reuses an existing folder, so nothing of another run is
  // ever removed.
  std::string muster =
      (fs::temp_directory_path() / (name + "_" + std::to_string(::getpid()) + "_XXXXXX")).string();
  if (::mkdtemp(muster.data()) == nullptr)
    throw std::system_error(errno, std::generic_category(), "mkdtemp " + muster);
  pfad_ = muster;
#else
  // create_directory tells a new folder from an existing one, as mkdtemp.
  static unsigned zaehler = 0;
  for (int versuch = 0; versuch < 1000; ++versuch) {
    const fs::path kandidat =
        fs::temp_directory_path() / (name + "_" + std::to_string(::_getpid()) + "_" +
                                     std::to_string(++zaehler) + "_" + std::to_string(versuch));
    if (fs::create_directory(kandidat)) {
      pfad_ = kandidat;
      return;
    }
  }
  throw std::runtime_error("no scratch folder for " + name);
#endif
}

Arbeitsordner::~Arbeitsordner() {
  // Tests take write or search permission away; give it back so that
  // everything can be removed.
  std::error_code ec;
  fs::permissions(pfad_, fs::perms::owner_all, fs::perm_options::add, ec);
  for (auto it = fs::recursive_directory_iterator(pfad_, ec);
       !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
    std::error_code egal;
    if (!it->is_symlink(egal) && it->is_directory(egal))
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, egal);
  }
  fs::remove_all(pfad_, ec);
}

#ifdef _WIN32
std::string OhneAnderenBenutzer() { return "a second user needs root and setpriv (POSIX)"; }
int AlsAndererBenutzer(const std::function<int()>&) { return -1; }
#else
std::string OhneAnderenBenutzer() {
  if (::geteuid() != 0) return "a second user needs root (setpriv as CI runs it)";
  if (::access("/usr/bin/setpriv", X_OK) != 0) return "setpriv is not installed";
  // A checkout inside a private folder (mktemp -d) keeps the second user out
  // of every scratch folder beneath it: nothing such a test shows would hold.
  const std::string tmp = fs::temp_directory_path().string();
  if (AlsAndererBenutzer([&tmp] { return ::access(tmp.c_str(), X_OK) == 0 ? 0 : 1; }) != 0)
    return "the scratch folder " + tmp + " is out of a second user's reach";
  return {};
}

int AlsAndererBenutzer(const std::function<int()>& schritt) {
  const pid_t kind = ::fork();
  if (kind < 0) return -1;
  if (kind == 0) {
    const auto id = static_cast<uid_t>(kAndererBenutzer);
    if (::setgroups(0, nullptr) != 0 || ::setresgid(id, id, id) != 0 ||
        ::setresuid(id, id, id) != 0)
      ::_exit(255);
    ::_exit(schritt() & 0xFF);
  }
  int status = 0;
  if (::waitpid(kind, &status, 0) != kind || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}
#endif

std::string AlsAndererBenutzerBefehl() {
  return "setpriv --reuid=" + std::to_string(kAndererBenutzer) +
         " --regid=" + std::to_string(kAndererBenutzer) + " --clear-groups ";
}

}  // namespace tests::support
