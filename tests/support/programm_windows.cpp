#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <stdexcept>
#include <string>

#include "dateien/pfad.h"
#include "tests/support/dateien.h"
#include "tests/support/programm.h"

namespace tests::support {

namespace {

// A handle the child inherits; closed when this goes.
class Erbhandle {
 public:
  Erbhandle(const std::filesystem::path& pfad, DWORD zugriff, DWORD anlegen) {
    SECURITY_ATTRIBUTES erben{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    handle_ = CreateFileW(pfad.c_str(), zugriff, FILE_SHARE_READ | FILE_SHARE_WRITE, &erben,
                          anlegen, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE)
      throw std::runtime_error("CreateFileW " + dateien::Utf8(pfad) + " failed");
  }
  ~Erbhandle() { CloseHandle(handle_); }
  Erbhandle(const Erbhandle&) = delete;
  Erbhandle& operator=(const Erbhandle&) = delete;
  HANDLE handle() const { return handle_; }

 private:
  HANDLE handle_;
};

Programmlauf Starte(const std::string& programm, const std::vector<std::string>& argumente,
                    const std::filesystem::path& ordner, const wchar_t* arbeitsordner) {
  const std::filesystem::path out = ordner / ".stdout";
  const std::filesystem::path err = ordner / ".stderr";
  Programmlauf lauf;
  {
    const Erbhandle ein(L"NUL", GENERIC_READ, OPEN_EXISTING);
    const Erbhandle aus(out, GENERIC_WRITE, CREATE_ALWAYS);
    const Erbhandle fehler(err, GENERIC_WRITE, CREATE_ALWAYS);
    std::string zeile = Windowswort(programm);
    for (const std::string& a : argumente) zeile += " " + Windowswort(a);
    std::wstring breit = dateien::Breit(zeile);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = ein.handle();
    start.hStdOutput = aus.handle();
    start.hStdError = fehler.handle();
    PROCESS_INFORMATION prozess{};
    const std::wstring name = dateien::Breit(programm);
    // No console: a console host started for the child would hold the
    // inherited output files open after the child has ended.
    if (!CreateProcessW(name.c_str(), breit.data(), nullptr, nullptr, TRUE, DETACHED_PROCESS,
                        nullptr, arbeitsordner, &start, &prozess)) {
      lauf.err = "CreateProcessW failed: " + std::to_string(GetLastError());
      return lauf;
    }
    WaitForSingleObject(prozess.hProcess, INFINITE);
    DWORD status = 0;
    if (GetExitCodeProcess(prozess.hProcess, &status)) lauf.status = static_cast<int>(status);
    CloseHandle(prozess.hThread);
    CloseHandle(prozess.hProcess);
  }
  lauf.out = LiesBytes(out);
  lauf.err = LiesBytes(err);
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return lauf;
}

}  // namespace

Programmlauf StarteProgramm(const std::string& programm, const std::vector<std::string>& argumente,
                            const std::filesystem::path& ordner, const std::string& vorsatz) {
  if (!vorsatz.empty()) throw std::invalid_argument("StarteProgramm: no shell on Windows");
  return Starte(programm, argumente, ordner, nullptr);
}

Programmlauf StarteProgrammIm(const std::string& programm,
                              const std::vector<std::string>& argumente,
                              const std::filesystem::path& ordner) {
  return Starte(programm, argumente, ordner, ordner.c_str());
}

}  // namespace tests::support
