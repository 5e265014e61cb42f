#include <sys/wait.h>

#include <cstdlib>

#include "tests/support/dateien.h"
#include "tests/support/programm.h"

namespace tests::support {

Programmlauf StarteProgramm(const std::string& programm, const std::vector<std::string>& argumente,
                            const std::filesystem::path& ordner, const std::string& vorsatz) {
  const std::filesystem::path out = ordner / ".stdout";
  const std::filesystem::path err = ordner / ".stderr";
  std::string befehl = vorsatz + Shellwort(programm);
  for (const std::string& a : argumente) befehl += " " + Shellwort(a);
  befehl += " </dev/null >" + Shellwort(out.string()) + " 2>" + Shellwort(err.string());
  const int roh = std::system(befehl.c_str());
  Programmlauf lauf;
  lauf.status = WIFEXITED(roh) ? WEXITSTATUS(roh) : -1;
  lauf.out = LiesBytes(out);
  lauf.err = LiesBytes(err);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return lauf;
}

Programmlauf StarteProgrammIm(const std::string& programm,
                              const std::vector<std::string>& argumente,
                              const std::filesystem::path& ordner) {
  return StarteProgramm(programm, argumente, ordner, "cd " + Shellwort(ordner.string()) + " && ");
}

}  // namespace tests::support
