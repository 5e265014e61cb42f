// Reading on Windows.

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>

#include "dateien/intern.h"
#include "dateien/lesen.h"
#include "dateien/win32.h"

namespace dateien {

using intern::Eingabegrenze;
using intern::Griff;
using intern::LangerPfad;
using intern::Win32Grund;
using intern::WirfLesefehler;
using intern::WirfZuGross;

namespace {

// Opens an input for reading while other programs keep it open (a
// spreadsheet showing it), and accepts regular files only.
Griff OeffneEingabe(const std::string& pfad, std::uint64_t& groesse) {
  if (pfad.empty()) WirfLesefehler(pfad, "Kein Dateiname angegeben");
  // A name that is rejected here never reaches CreateFileW.
  if (const std::string fehler = intern::Namensfehler(pfad); !fehler.empty())
    WirfLesefehler(pfad, fehler);
  const std::wstring lang = LangerPfad(pfad);
  // Without FILE_FLAG_BACKUP_SEMANTICS a folder could not be opened at all, and the attribute
  // check below could not report it as one. FILE_SHARE_DELETE also lets others rename or delete
  // the file meanwhile.
  Griff h(::CreateFileW(
      lang.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!h.Gueltig()) WirfLesefehler(pfad, Win32Grund(::GetLastError()));
  BY_HANDLE_FILE_INFORMATION info{};
  if (!::GetFileInformationByHandle(h.Wert(), &info))
    WirfLesefehler(pfad, Win32Grund(::GetLastError()));
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
    WirfLesefehler(pfad, Fehlergrund(EISDIR));
  if (::GetFileType(h.Wert()) != FILE_TYPE_DISK)
    WirfLesefehler(pfad, "Keine gewöhnliche Datei (Gerät, Pipe oder Socket)");
  // The size comes in two 32-bit halves: high 1 and low 0 make 4294967296. The cast has to come
  // before the shift, because a 32-bit value cannot be shifted by 32.
  groesse = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
  if (groesse > Eingabegrenze()) WirfZuGross(pfad, groesse);
  return h;
}

}  // namespace

std::string LiesDateibytes(const std::string& pfad, std::size_t hoechstens) {
  std::uint64_t groesse = 0;
  const Griff h = OeffneEingabe(pfad, groesse);
  std::string bytes;
  // The minimum is taken in 64 bits, and since it is no larger than hoechstens it fits into size_t
  // even where that has 32 bits.
  bytes.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(groesse, hoechstens)));
  std::array<char, 1 << 16> puffer{};
  while (bytes.size() < hoechstens) {
    DWORD n = 0;
    // At most 65536, so the cast to DWORD loses nothing. With hoechstens at 70000 and full reads,
    // the second round asks for 4464 bytes.
    const auto stueck = static_cast<DWORD>(std::min(puffer.size(), hoechstens - bytes.size()));
    if (!::ReadFile(h.Wert(), puffer.data(), stueck, &n, nullptr))
      WirfLesefehler(pfad, Win32Grund(::GetLastError()));
    // A successful read of zero bytes is the end of the file. The loop relies on this and not on
    // groesse, so a file that has shrunk simply ends earlier.
    if (n == 0) break;
    bytes.append(puffer.data(), n);
    // A file that grows while it is read is held to the limit too.
    if (bytes.size() > Eingabegrenze()) WirfZuGross(pfad, bytes.size());
  }
  return bytes;
}

bool DateiExistiert(const std::string& pfad) {
  if (pfad.empty() || !intern::Namensfehler(pfad).empty()) return false;
  const DWORD attribute = ::GetFileAttributesW(LangerPfad(pfad).c_str());
  return attribute != INVALID_FILE_ATTRIBUTES && (attribute & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::uint64_t Dateikennung(const std::string& pfad) {
  // An unusable name, a handle that cannot be had and missing file information all give 0, not an
  // exception.
  if (pfad.empty() || !intern::Namensfehler(pfad).empty()) return 0;
  const Griff h = intern::OeffneZumAnsehen(LangerPfad(pfad));
  BY_HANDLE_FILE_INFORMATION info{};
  if (!h.Gueltig() || !::GetFileInformationByHandle(h.Wert(), &info)) return 0;
  return intern::Kennung(info);
}

}  // namespace dateien
