#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "tests/support/dateien.h"
#include "tests/support/intern.h"

namespace fs = std::filesystem;

namespace tests::support {

Arbeitsordner::Arbeitsordner(std::string_view praefix) {
  // mkdtemp never reuses an existing folder, so nothing of another run is
  // ever removed.
  std::string muster = (fs::temp_directory_path() / (intern::Ordnername(praefix) + "_" +
                                                     std::to_string(::getpid()) + "_XXXXXX"))
                           .string();
  if (::mkdtemp(muster.data()) == nullptr)
    throw std::system_error(errno, std::generic_category(), "mkdtemp " + muster);
  pfad_ = muster;
}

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

std::string AlsAndererBenutzerBefehl() {
  return "setpriv --reuid=" + std::to_string(kAndererBenutzer) +
         " --regid=" + std::to_string(kAndererBenutzer) + " --clear-groups ";
}

}  // namespace tests::support
