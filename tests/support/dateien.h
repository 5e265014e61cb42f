#pragma once
// Files for tests: whole files as bytes, and scratch folders of their own.

#include <filesystem>
#include <string>
#include <string_view>

namespace tests::support {

// The file's bytes; "" when it cannot be read.
std::string LiesBytes(const std::filesystem::path& pfad);

// Creates or truncates the file; true when every byte was written.
bool SchreibeBytes(const std::filesystem::path& pfad, std::string_view bytes);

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
  std::string operator/(const std::string& name) const { return (pfad_ / name).string(); }

 private:
  std::filesystem::path pfad_;
};

}  // namespace tests::support
