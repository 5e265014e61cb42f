// File guards on Windows.

#include <fcntl.h>
#include <io.h>

#include <chrono>
#include <cstdint>
#include <thread>

#include "dateien/dateifehler.h"
#include "dateien/dateischutz.h"
#include "dateien/intern.h"
#include "dateien/pfad.h"
#include "dateien/win32.h"
#include "text/format.h"

namespace dateien {

using intern::Griff;
using intern::LangerPfad;

bool GleicheDatei(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  if (intern::Namensfehler(a).empty() && intern::Namensfehler(b).empty()) {
    const Griff ga = intern::OeffneZumAnsehen(LangerPfad(a));
    const Griff gb = intern::OeffneZumAnsehen(LangerPfad(b));
    BY_HANDLE_FILE_INFORMATION ia{};
    BY_HANDLE_FILE_INFORMATION ib{};
    if (ga.Gueltig() && gb.Gueltig() && ::GetFileInformationByHandle(ga.Wert(), &ia) &&
        ::GetFileInformationByHandle(gb.Wert(), &ib))
      return intern::Kennung(ia) == intern::Kennung(ib);
  }
  // Names on Windows differ in case only for the eye.
  const std::wstring na = intern::Normalform(a).native();
  const std::wstring nb = intern::Normalform(b).native();
  return ::CompareStringOrdinal(na.c_str(), static_cast<int>(na.size()), nb.c_str(),
                                static_cast<int>(nb.size()), TRUE) == CSTR_EQUAL;
}

Dateisperre::Dateisperre(const std::string& pfad, std::chrono::milliseconds frist,
                         const Wartemeldung& warte)
    : sperrdatei_(Sperrdatei(pfad)) {
  const auto ende = std::chrono::steady_clock::now() + frist;
  auto gesperrt = [&](const std::string& grund) {
    return intern::Sperrfehler(pfad, sperrdatei_, grund);
  };
  auto belegt = [&] {
    if (std::chrono::steady_clock::now() >= ende) {
      throw intern::Sperrfrist(pfad, frist);
    }
    if (warte) warte();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  };
  if (const std::string fehler = intern::Namensfehler(sperrdatei_); !fehler.empty())
    throw gesperrt(fehler);
  const std::wstring lang = LangerPfad(sperrdatei_);
  constexpr DWORD kTeilen = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  for (;;) {
    const DWORD attribute = ::GetFileAttributesW(lang.c_str());
    if (attribute != INVALID_FILE_ATTRIBUTES &&
        (attribute & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0)
      throw gesperrt(intern::kKeineSperrdatei);
    Griff h(::CreateFileW(lang.c_str(), GENERIC_READ | GENERIC_WRITE, kTeilen, nullptr, OPEN_ALWAYS,
                          FILE_ATTRIBUTE_HIDDEN, nullptr));
    DWORD fehler = h.Gueltig() ? 0 : ::GetLastError();
    // Another user's lock file: a lock needs only a handle.
    if (fehler == ERROR_ACCESS_DENIED) {
      h = Griff(::CreateFileW(lang.c_str(), GENERIC_READ, kTeilen, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
      const DWORD lesend = h.Gueltig() ? 0 : ::GetLastError();
      // A lock file its last holder is removing cannot be opened until it
      // is gone; that is a wait like any other.
      if (lesend == ERROR_ACCESS_DENIED && std::chrono::steady_clock::now() < ende) {
        belegt();
        continue;
      }
      if (lesend != ERROR_FILE_NOT_FOUND) fehler = lesend;
    }
    if (fehler != 0) throw gesperrt(intern::Win32Grund(fehler));
    if (::GetFileType(h.Wert()) != FILE_TYPE_DISK) throw gesperrt(intern::kKeineSperrdatei);
    OVERLAPPED bereich{};
    if (::LockFileEx(h.Wert(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                     &bereich)) {
      // The holder before us may have removed the lock file after we opened
      // it; a lock on a file on its way out guards nothing.
      FILE_STANDARD_INFO stand{};
      if (::GetFileInformationByHandleEx(h.Wert(), FileStandardInfo, &stand, sizeof stand) &&
          stand.DeletePending)
        continue;
      fd_ = ::_open_osfhandle(reinterpret_cast<std::intptr_t>(h.Wert()), _O_RDONLY);
      if (fd_ < 0) throw gesperrt(Fehlergrund(errno));
      h.Abgeben();
      return;
    }
    h = Griff();
    belegt();
  }
}

Dateisperre::~Dateisperre() {
  if (fd_ < 0) return;
  const auto h = reinterpret_cast<HANDLE>(::_get_osfhandle(fd_));
  // Removed while still held, so a waiting run that has it open already
  // sees it on its way out and opens a new one.
  ::DeleteFileW(LangerPfad(sperrdatei_).c_str());
  OVERLAPPED bereich{};
  ::UnlockFileEx(h, 0, 1, 0, &bereich);
  ::_close(fd_);
}

}  // namespace dateien
