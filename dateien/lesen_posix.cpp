// Reading on POSIX systems.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>

#include "dateien/intern.h"
#include "dateien/lesen.h"
#include "dateien/posix.h"

namespace dateien {

using intern::Deskriptor;
using intern::Eingabegrenze;
using intern::WirfLesefehler;
using intern::WirfZuGross;

namespace {

// Opens an input without ever blocking (a FIFO with no writer would hang in
// open()) and accepts regular files only: a pipe, a device or /dev/zero
// would be read without end.
Deskriptor OeffneEingabe(const std::string& pfad, struct stat& st) {
  if (pfad.empty()) WirfLesefehler(pfad, "Kein Dateiname angegeben");
  Deskriptor fd(::open(pfad.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.Nummer() < 0) WirfLesefehler(pfad, Fehlergrund(errno));
  if (::fstat(fd.Nummer(), &st) != 0) WirfLesefehler(pfad, Fehlergrund(errno));
  if (S_ISDIR(st.st_mode)) WirfLesefehler(pfad, Fehlergrund(EISDIR));
  if (!S_ISREG(st.st_mode))
    WirfLesefehler(pfad, "Keine gewöhnliche Datei (Gerät, Pipe oder Socket)");
  if (static_cast<std::uint64_t>(st.st_size) > Eingabegrenze())
    WirfZuGross(pfad, static_cast<std::uint64_t>(st.st_size));
  const int flags = ::fcntl(fd.Nummer(), F_GETFL);
  if (flags >= 0) ::fcntl(fd.Nummer(), F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

}  // namespace

std::string LiesDateibytes(const std::string& pfad, std::size_t hoechstens) {
  struct stat st {};
  Deskriptor fd = OeffneEingabe(pfad, st);
  std::string bytes;
  if (st.st_size > 0) bytes.reserve(std::min(static_cast<std::size_t>(st.st_size), hoechstens));
  std::array<char, 1 << 16> puffer{};
  while (bytes.size() < hoechstens) {
    const ssize_t n =
        ::read(fd.Nummer(), puffer.data(), std::min(puffer.size(), hoechstens - bytes.size()));
    if (n < 0) {
      if (errno == EINTR) continue;
      WirfLesefehler(pfad, Fehlergrund(errno));
    }
    if (n == 0) break;
    bytes.append(puffer.data(), static_cast<std::size_t>(n));
    // A file that grows while it is read is held to the limit too.
    if (bytes.size() > Eingabegrenze()) WirfZuGross(pfad, bytes.size());
  }
  return bytes;
}

bool DateiExistiert(const std::string& pfad) {
  if (pfad.empty()) return false;
  struct stat st {};
  return ::stat(pfad.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::uint64_t Dateikennung(const std::string& pfad) {
  struct stat st {};
  if (pfad.empty() || ::stat(pfad.c_str(), &st) != 0) return 0;
  // The device mixed in, so that files on two drives differ.
  const auto knoten = static_cast<std::uint64_t>(st.st_ino);
  const auto geraet = static_cast<std::uint64_t>(st.st_dev);
  return knoten ^ (geraet * 0x9E3779B97F4A7C15ULL);
}

}  // namespace dateien
