#pragma once
// Files for tests: whole files as bytes, and scratch folders of their own.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace tests::support {

// A file's name as a test gives it: a path, or a UTF-8 text (on Windows
// std::filesystem would read a narrow text in the ANSI code page).
// Implicit, so that every call reads as before.
struct Dateiangabe {
  Dateiangabe(const std::filesystem::path& p) : pfad(p) {}
  Dateiangabe(std::string_view utf8);
  Dateiangabe(const std::string& utf8) : Dateiangabe(std::string_view(utf8)) {}
  Dateiangabe(const char* utf8) : Dateiangabe(std::string_view(utf8)) {}
  std::filesystem::path pfad;
};

// The file's bytes; "" when it cannot be read.
std::string LiesBytes(const Dateiangabe& datei);

// Creates or truncates the file; true when every byte was written.
bool SchreibeBytes(const Dateiangabe& datei, std::string_view bytes);

// A new empty folder below the system's temporary folder, removed with all
// it holds (write-protected parts included) when the object goes. Its name
// carries the process id and a unique tail, so runs in parallel never see
// or delete each other's folders.
class Arbeitsordner {
 public:
  // `praefix` names the test in the folder's name; characters other than
  // letters, digits, '-' and '_' become '_'.
  explicit Arbeitsordner(std::string_view praefix);
  ~Arbeitsordner();
  Arbeitsordner(const Arbeitsordner&) = delete;
  Arbeitsordner& operator=(const Arbeitsordner&) = delete;

  const std::filesystem::path& pfad() const { return pfad_; }
  // The path of `name` in the folder, as UTF-8.
  std::string operator/(const std::string& name) const;

 private:
  std::filesystem::path pfad_;
};

// A second user for tests of shared folders: "nobody" (65534), whom only
// root can become, as CI runs; none on Windows.
inline constexpr unsigned kAndererBenutzer = 65534;
// "" when tests may act as kAndererBenutzer, else why not (for GTEST_SKIP).
std::string OhneAnderenBenutzer();
// Runs `schritt` in a child process as kAndererBenutzer (groups cleared)
// and returns what it returns, 0..255; -1 when the child could not run.
int AlsAndererBenutzer(const std::function<int()>& schritt);
// The shell words that run a command as kAndererBenutzer.
std::string AlsAndererBenutzerBefehl();

}  // namespace tests::support
