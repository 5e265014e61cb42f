#pragma once
// What the Windows files of this folder share; only they include it.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <string>

namespace dateien::intern {

// A handle that is closed on every way out.
class Griff {
 public:
  explicit Griff(HANDLE h = INVALID_HANDLE_VALUE) : h_(h) {}
  Griff(Griff&& anderer) noexcept : h_(anderer.h_) { anderer.h_ = INVALID_HANDLE_VALUE; }
  Griff(const Griff&) = delete;
  Griff& operator=(const Griff&) = delete;
  Griff& operator=(Griff&& anderer) noexcept {
    if (this != &anderer) {
      if (Gueltig()) ::CloseHandle(h_);
      h_ = anderer.Abgeben();
    }
    return *this;
  }
  ~Griff() {
    if (Gueltig()) ::CloseHandle(h_);
  }
  bool Gueltig() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
  HANDLE Wert() const { return h_; }
  // Hands the handle over; this holder no longer closes it.
  HANDLE Abgeben() {
    const HANDLE h = h_;
    h_ = INVALID_HANDLE_VALUE;
    return h;
  }

 private:
  HANDLE h_;
};

// The form every wide call is given: absolute and normalised, "\\?\C:\..."
// or "\\?\UNC\server\share\...", so that paths over 260 characters work. A
// name already in that form is left as it is.
std::wstring LangerPfad(const std::string& utf8);

// Why a name cannot serve as a file name under Windows, "" when it can: a
// component that is a device name (CON, NUL.DAT, aux.kor, COM1 ...) or that
// ends in a dot or a blank. With the long form such a file could be
// created, and no other program could open or delete it.
std::string Namensfehler(const std::string& pfad);

// The German reason for a Win32 error code (GetLastError).
std::string Win32Grund(DWORD fehler);

// Another program holds the file open without sharing it.
inline bool AnderesProgramm(DWORD fehler) {
  return fehler == ERROR_SHARING_VIOLATION || fehler == ERROR_LOCK_VIOLATION ||
         fehler == ERROR_UNABLE_TO_REMOVE_REPLACED;
}

// Volume serial and file index of an open file mixed into one number.
std::uint64_t Kennung(const BY_HANDLE_FILE_INFORMATION& info);

// Opens a file or folder to look at it only (no read or write access), for
// any sharing; an invalid handle when it cannot.
Griff OeffneZumAnsehen(const std::wstring& lang);

}  // namespace dateien::intern
