#pragma once
// A console program as a user calls it, for the tests of the batch programs.

#include <filesystem>
#include <string>
#include <vector>

namespace tests::support {

struct Programmlauf {
  int status = -1;  // exit status; -1 when it did not exit by itself
  std::string out;
  std::string err;
};

// `text` as one word for the shell.
std::string Shellwort(const std::string& text);

// `text` as one argument of a Windows command line, as CommandLineToArgvW
// and the C runtime read it back.
std::string Windowswort(const std::string& text);

// Runs `programm` with `argumente` and stdin from /dev/null (NUL on
// Windows; not a terminal); stdout and stderr pass through hidden files in
// `ordner`. `vorsatz` is a shell command put in front ("cd DIR && ", a
// resource limit); there is no shell on Windows, and none may be given there.
Programmlauf StarteProgramm(const std::string& programm, const std::vector<std::string>& argumente,
                            const std::filesystem::path& ordner, const std::string& vorsatz = "");

// The same with `ordner` as the working directory.
Programmlauf StarteProgrammIm(const std::string& programm,
                              const std::vector<std::string>& argumente,
                              const std::filesystem::path& ordner);

}  // namespace tests::support
