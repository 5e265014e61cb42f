#include "tests/support/programm.h"

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <cstdlib>

#include "tests/support/dateien.h"

namespace tests::support {

std::string Shellwort(const std::string& text) {
  std::string q = "'";
  for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

Programmlauf StarteProgramm(const std::string& programm, const std::vector<std::string>& argumente,
                            const std::filesystem::path& ordner, const std::string& vorsatz) {
  const std::filesystem::path out = ordner / ".stdout";
  const std::filesystem::path err = ordner / ".stderr";
  std::string befehl = vorsatz + Shellwort(programm);
  for (const std::string& a : argumente) befehl += " " + Shellwort(a);
  befehl += " </dev/null >" + Shellwort(out.string()) + " 2>" + Shellwort(err.string());
  const int roh = std::system(befehl.c_str());
  Programmlauf lauf;
#ifdef _WIN32
  lauf.status = roh;
#else
  lauf.status = WIFEXITED(roh) ? WEXITSTATUS(roh) : -1;
#endif
  lauf.out = LiesBytes(out);
  lauf.err = LiesBytes(err);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return lauf;
}

}  // namespace tests::support
