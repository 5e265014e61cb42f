// Replacing files on Windows.

#include <fcntl.h>
#include <io.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <utility>

#include "dateien/ersetzen.h"
#include "dateien/intern.h"
#include "dateien/pfad.h"
#include "dateien/win32.h"
#include "text/format.h"

namespace dateien {

using intern::Griff;
using intern::LangerPfad;
using intern::OrdnerVon;
using intern::RaeumeVerwaisteAuf;
using intern::TemporaererName;
using intern::Win32Grund;
using intern::WirfSchreibfehler;

namespace {

constexpr DWORD kTeilen = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE HandleVon(int fd) { return reinterpret_cast<HANDLE>(::_get_osfhandle(fd)); }

// The reason a file cannot be written while another program holds it.
std::string Grund(DWORD fehler) {
  std::string grund = Win32Grund(fehler);
  if (intern::AnderesProgramm(fehler)) grund += ". Es wurde nichts geschrieben.";
  return grund;
}

// 0, or the Win32 error of the first failing call.
DWORD SchreibeAlles(HANDLE h, std::string_view bytes) {
  while (!bytes.empty()) {
    const auto stueck = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD n = 0;
    if (!::WriteFile(h, bytes.data(), stueck, &n, nullptr)) return ::GetLastError();
    if (n == 0) return ERROR_WRITE_FAULT;
    bytes.remove_prefix(n);
  }
  return 0;
}

// What keeps an existing file from being replaced later, as a German reason
// ("" when nothing does, or there is no file): a folder, a read-only file,
// a file another program holds open without sharing it, a device.
std::string ErsetzenVerhindert(const std::string& datei) {
  const std::wstring lang = LangerPfad(datei);
  const DWORD attribute = ::GetFileAttributesW(lang.c_str());
  if (attribute == INVALID_FILE_ATTRIBUTES) return {};
  if ((attribute & FILE_ATTRIBUTE_DIRECTORY) != 0) return Fehlergrund(EISDIR);
  if ((attribute & FILE_ATTRIBUTE_READONLY) != 0)
    return Fehlergrund(EACCES) + " (die Datei ist schreibgeschützt)";
  // Opened as the replacement will need it, and closed at once: nothing in
  // it changes.
  const Griff h(::CreateFileW(lang.c_str(), GENERIC_WRITE | DELETE, kTeilen, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h.Gueltig()) {
    const DWORD fehler = ::GetLastError();
    return fehler == ERROR_FILE_NOT_FOUND ? std::string() : Grund(fehler);
  }
  if (::GetFileType(h.Wert()) != FILE_TYPE_DISK)
    return "Keine gewöhnliche Datei (Gerät, Pipe oder Socket)";
  return {};
}

// Puts the complete new file in the old one's place. ReplaceFileW keeps the
// old file's attributes and permissions; a new name is moved, written
// through. 0 or the Win32 error; on an error the old file is whole.
DWORD Ersetze(const std::string& temp, const std::string& ziel) {
  const std::wstring neu = LangerPfad(temp);
  const std::wstring alt = LangerPfad(ziel);
  constexpr DWORD kVerschieben = MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH;
  if (::GetFileAttributesW(alt.c_str()) != INVALID_FILE_ATTRIBUTES) {
    if (::ReplaceFileW(alt.c_str(), neu.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr,
                       nullptr))
      return 0;
    const DWORD fehler = ::GetLastError();
    // The old file is gone and the new one still under its temporary name:
    // it is complete, so it goes in place as a new name would.
    if (fehler == ERROR_UNABLE_TO_MOVE_REPLACEMENT)
      return ::MoveFileExW(neu.c_str(), alt.c_str(), kVerschieben) ? 0 : ::GetLastError();
    // Drives that cannot replace (some network shares) still rename.
    if (fehler != ERROR_NOT_SUPPORTED && fehler != ERROR_INVALID_FUNCTION &&
        fehler != ERROR_INVALID_PARAMETER)
      return fehler;
  }
  return ::MoveFileExW(neu.c_str(), alt.c_str(), kVerschieben) ? 0 : ::GetLastError();
}

// Copies the old file to `temp` (created anew), flushed. 0 or the error.
DWORD KopiereAlteDatei(const std::string& ziel, const std::string& temp) {
  if (!::CopyFileW(LangerPfad(ziel).c_str(), LangerPfad(temp).c_str(), TRUE))
    return ::GetLastError();
  const Griff h(::CreateFileW(LangerPfad(temp).c_str(), GENERIC_WRITE, kTeilen, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h.Gueltig()) return ::GetLastError();
  return ::FlushFileBuffers(h.Wert()) ? 0 : ::GetLastError();
}

// Makes `temp` a second name of the old file `ziel`, to be renamed to its
// backup's name once everything else is ready: a hard link, or a flushed
// copy where links do not work or the file has further names (a change
// made through one of them must not reach the backup). "" when it is made
// or there is no old file any more (`nichts`), else the reason; nothing is
// left behind on failure.
std::string LegeSicherungAn(const std::string& ziel, const std::string& sicherung,
                            std::string& temp, bool& nichts) {
  if (std::string grund = ErsetzenVerhindert(sicherung); !grund.empty()) return grund;
  const Griff alt = intern::OeffneZumAnsehen(LangerPfad(ziel));
  BY_HANDLE_FILE_INFORMATION info{};
  if (!alt.Gueltig() || !::GetFileInformationByHandle(alt.Wert(), &info)) {
    const DWORD fehler = ::GetLastError();
    nichts = fehler == ERROR_FILE_NOT_FOUND || fehler == ERROR_PATH_NOT_FOUND;
    return nichts ? std::string() : Grund(fehler);
  }
  const std::filesystem::path pfad = Pfad(sicherung);
  const std::filesystem::path ordner = OrdnerVon(pfad);
  const std::string basis = Utf8(pfad.filename());
  RaeumeVerwaisteAuf(ordner, basis);
  auto lege = [&](auto&& anlegen) {
    DWORD fehler = ERROR_FILE_EXISTS;
    for (int versuch = 0;
         versuch < 100 && (fehler == ERROR_FILE_EXISTS || fehler == ERROR_ALREADY_EXISTS);
         ++versuch) {
      temp = TemporaererName(ordner, basis);
      fehler = anlegen();
    }
    // A copy that failed half way is not left behind.
    if (fehler != 0 && fehler != ERROR_FILE_EXISTS && fehler != ERROR_ALREADY_EXISTS)
      ::DeleteFileW(LangerPfad(temp).c_str());
    return fehler;
  };
  DWORD fehler = ERROR_NOT_SUPPORTED;
  if (info.nNumberOfLinks == 1)
    fehler = lege([&]() -> DWORD {
      return ::CreateHardLinkW(LangerPfad(temp).c_str(), LangerPfad(ziel).c_str(), nullptr)
                 ? 0
                 : ::GetLastError();
    });
  if (fehler != 0) fehler = lege([&] { return KopiereAlteDatei(ziel, temp); });
  if (fehler == 0) return {};
  temp.clear();
  return Grund(fehler);
}

// Whether two open files hold the same bytes.
bool GleicheBytes(HANDLE a, HANDLE b) {
  std::array<char, 1 << 16> x{};
  std::array<char, 1 << 16> y{};
  for (;;) {
    DWORD n = 0;
    if (!::ReadFile(a, x.data(), static_cast<DWORD>(x.size()), &n, nullptr)) return false;
    if (n == 0) return true;
    DWORD m = 0;
    while (m < n) {
      DWORD k = 0;
      if (!::ReadFile(b, y.data() + m, n - m, &k, nullptr) || k == 0) return false;
      m += k;
    }
    if (std::memcmp(x.data(), y.data(), n) != 0) return false;
  }
}

}  // namespace

namespace intern {

std::string SystemRechnername() {
  std::array<wchar_t, MAX_COMPUTERNAME_LENGTH + 1> puffer{};
  auto n = static_cast<DWORD>(puffer.size());
  return ::GetComputerNameW(puffer.data(), &n) ? Schmal(std::wstring_view(puffer.data(), n))
                                               : std::string();
}

std::string SchreibeInDatei(int fd, std::string_view bytes) {
  const DWORD fehler = SchreibeAlles(HandleVon(fd), bytes);
  return fehler == 0 ? std::string() : Grund(fehler);
}

long long Prozessnummer() { return static_cast<long long>(::GetCurrentProcessId()); }

bool ProzessBeendet(long long nummer) {
  const Griff h(
      ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(nummer)));
  if (!h.Gueltig()) return ::GetLastError() == ERROR_INVALID_PARAMETER;
  DWORD code = 0;
  return ::GetExitCodeProcess(h.Wert(), &code) && code != STILL_ACTIVE;
}

}  // namespace intern

void Textschreiber::Oeffne() {
  if (pfad_.empty()) {
    fehler_ = "Kein Dateiname angegeben";
    return;
  }
  // Refused before anything is written: never into a device.
  if (std::string grund = intern::Namensfehler(pfad_); !grund.empty()) {
    fehler_ = std::move(grund);
    return;
  }
  ziel_ = pfad_;
  const std::filesystem::path zielpfad = Pfad(ziel_);
  if (!zielpfad.has_filename()) {
    fehler_ = Fehlergrund(EISDIR);
    return;
  }
  const std::filesystem::path ordner = OrdnerVon(zielpfad);

  hatteDatei_ = ::GetFileAttributesW(LangerPfad(ziel_).c_str()) != INVALID_FILE_ATTRIBUTES;
  if (hatteDatei_) {
    if (std::string grund = ErsetzenVerhindert(ziel_); !grund.empty()) {
      fehler_ = std::move(grund);
      return;
    }
  }
  // Windows allows 255 UTF-16 units per name.
  if (zielpfad.filename().native().size() > 255) {
    fehler_ = Fehlergrund(ENAMETOOLONG);
    return;
  }
  const DWORD ordnerAttribute = ::GetFileAttributesW(LangerPfad(Utf8(ordner)).c_str());
  if (ordnerAttribute == INVALID_FILE_ATTRIBUTES) {
    const DWORD fehler = ::GetLastError();
    fehler_ = fehler == ERROR_FILE_NOT_FOUND || fehler == ERROR_PATH_NOT_FOUND
                  ? "Der Ordner existiert nicht"
                  : Win32Grund(fehler);
    return;
  }
  if ((ordnerAttribute & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    fehler_ = Fehlergrund(ENOTDIR);
    return;
  }

  const std::string basis = Utf8(zielpfad.filename());
  RaeumeVerwaisteAuf(ordner, basis);
  Griff h;
  DWORD fehler = 0;
  for (int versuch = 0; versuch < 100 && !h.Gueltig(); ++versuch) {
    temp_ = TemporaererName(ordner, basis);
    h = Griff(::CreateFileW(LangerPfad(temp_).c_str(), GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_NEW,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    fehler = h.Gueltig() ? 0 : ::GetLastError();
    if (fehler != 0 && fehler != ERROR_FILE_EXISTS && fehler != ERROR_ALREADY_EXISTS) break;
  }
  if (!h.Gueltig()) {
    fehler_ = Grund(fehler);
    temp_.clear();
    return;
  }
  fd_ = ::_open_osfhandle(reinterpret_cast<std::intptr_t>(h.Wert()), _O_WRONLY | _O_BINARY);
  if (fd_ < 0) {
    fehler_ = Fehlergrund(errno);
    h = Griff();
    ::DeleteFileW(LangerPfad(temp_).c_str());
    temp_.clear();
    return;
  }
  h.Abgeben();
}

std::string intern::WarumNichtErsetzbar(const std::string& datei) {
  return ErsetzenVerhindert(datei);
}

void Textschreiber::Vorbereiten() {
  // A writer whose error was thrown before stays failed, also in a set.
  if (!fehler_.empty()) {
    Verwerfen();
    WirfSchreibfehler(Fehlerpfad(), fehler_);
  }
  if (fertig_ || bereit_) return;
  Leere();
  if (fehler_.empty()) {
    if (!::FlushFileBuffers(HandleVon(fd_))) fehler_ = Grund(::GetLastError());
    const int fd = fd_;
    fd_ = -1;
    if (::_close(fd) != 0 && fehler_.empty()) fehler_ = Fehlergrund(errno);
  }
  // The new file carries what the user set on the old one (hidden, archive
  // ...): ReplaceFileW does so, but not every implementation or a rename.
  if (fehler_.empty() && hatteDatei_) {
    const DWORD alt = ::GetFileAttributesW(LangerPfad(ziel_).c_str());
    constexpr DWORD kUebernommen = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                   FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
    if (alt != INVALID_FILE_ATTRIBUTES && (alt & kUebernommen) != 0)
      ::SetFileAttributesW(LangerPfad(temp_).c_str(), alt & kUebernommen);
  }
  // A program may have opened the file while the run computed: found now,
  // before any file of a set is replaced.
  if (fehler_.empty() && hatteDatei_) fehler_ = ErsetzenVerhindert(ziel_);
  // The backup only once the new file is complete: a failed run leaves the
  // old one, and no backup.
  if (fehler_.empty() && sichern_ && hatteDatei_) {
    const std::string sicherung = ziel_ + std::string(kSicherungsendung);
    bool nichts = false;
    const std::string grund = LegeSicherungAn(ziel_, sicherung, sicherungTemp_, nichts);
    if (!grund.empty()) {
      Verwerfen();
      WirfSchreibfehler(sicherung, grund);
    }
    if (!nichts) sicherung_ = sicherung;
  }
  if (!fehler_.empty()) {
    Verwerfen();
    WirfSchreibfehler(Fehlerpfad(), fehler_);
  }
  bereit_ = true;
  std::string().swap(puffer_);
}

void Textschreiber::Tauschen() {
  if (fertig_) return;
  if (!bereit_) Vorbereiten();
  fertig_ = true;
  if (temp_.empty()) return;
  if (!sicherungTemp_.empty()) {
    if (!::MoveFileExW(LangerPfad(sicherungTemp_).c_str(), LangerPfad(sicherung_).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      const DWORD fehler = ::GetLastError();
      const std::string sicherung = sicherung_;
      sicherung_.clear();
      Verwerfen();
      WirfSchreibfehler(sicherung, Grund(fehler));
    }
    sicherungTemp_.clear();
  }
  if (const DWORD fehler = Ersetze(temp_, ziel_)) {
    Verwerfen();
    WirfSchreibfehler(pfad_, Grund(fehler));
  }
  temp_.clear();
}

bool Textschreiber::GleichWieAlteDatei() {
  if (fertig_ || bereit_ || !hatteDatei_ || ziel_.empty()) return false;
  Leere();
  if (!fehler_.empty() || fd_ < 0) return false;
  const Griff alt(::CreateFileW(LangerPfad(ziel_).c_str(), GENERIC_READ, kTeilen, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  const Griff neu(::CreateFileW(LangerPfad(temp_).c_str(), GENERIC_READ, kTeilen, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  LARGE_INTEGER a{};
  LARGE_INTEGER b{};
  if (!alt.Gueltig() || !neu.Gueltig() || ::GetFileType(alt.Wert()) != FILE_TYPE_DISK ||
      !::GetFileSizeEx(alt.Wert(), &a) || !::GetFileSizeEx(neu.Wert(), &b) ||
      a.QuadPart != b.QuadPart || static_cast<std::uint64_t>(b.QuadPart) != geschrieben_)
    return false;
  return GleicheBytes(alt.Wert(), neu.Wert());
}

void Textschreiber::Verwerfen() {
  if (fd_ >= 0) ::_close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::DeleteFileW(LangerPfad(temp_).c_str());
  temp_.clear();
  if (!sicherungTemp_.empty()) ::DeleteFileW(LangerPfad(sicherungTemp_).c_str());
  sicherungTemp_.clear();
  if (!fertig_) sicherung_.clear();
  fertig_ = true;
  std::string().swap(puffer_);
}

std::string ErsetzteDatei(const std::string& pfad) {
  // A device name is no file to replace.
  if (pfad.empty() || !intern::Namensfehler(pfad).empty()) return {};
  const DWORD attribute = ::GetFileAttributesW(LangerPfad(pfad).c_str());
  if (attribute != INVALID_FILE_ATTRIBUTES && (attribute & FILE_ATTRIBUTE_DIRECTORY) != 0)
    return {};
  return pfad;
}

}  // namespace dateien
