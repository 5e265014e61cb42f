// File guards on POSIX systems.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "dateien/dateifehler.h"
#include "dateien/dateischutz.h"
#include "dateien/intern.h"
#include "text/format.h"

namespace dateien {

bool GleicheDatei(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  struct stat sa {};
  struct stat sb {};
  if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  return intern::Normalform(a) == intern::Normalform(b);
}

Dateisperre::Dateisperre(const std::string& pfad, std::chrono::milliseconds frist,
                         const Wartemeldung& warte)
    : sperrdatei_(Sperrdatei(pfad)) {
  const auto ende = std::chrono::steady_clock::now() + frist;
  auto gesperrt = [&](const std::string& grund) {
    return intern::Sperrfehler(pfad, sperrdatei_, grund);
  };
  constexpr int kOeffnen = O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  for (;;) {
    int fd = ::open(sperrdatei_.c_str(), O_RDWR | O_CREAT | kOeffnen, 0644);
    int fehler = errno;
    // Another user's lock file: a lock needs only a descriptor.
    if (fd < 0 && fehler == EACCES) {
      fd = ::open(sperrdatei_.c_str(), O_RDONLY | kOeffnen);
      if (fd < 0 && errno != ENOENT) fehler = errno;
    }
    if (fd < 0) {
      if (fehler == ELOOP || fehler == EISDIR || fehler == ENXIO)
        throw gesperrt(intern::kKeineSperrdatei);
      throw gesperrt(Fehlergrund(fehler));
    }
    struct stat offen {};
    if (::fstat(fd, &offen) != 0 || !S_ISREG(offen.st_mode)) {
      ::close(fd);
      throw gesperrt(intern::kKeineSperrdatei);
    }
    // Readable for every user whatever this one's umask, so that they can
    // all take it.
    if (offen.st_uid == ::geteuid() && (offen.st_mode & 0444) != 0444)
      static_cast<void>(::fchmod(fd, (offen.st_mode & 07777) | 0444));
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      // The holder before us may have removed the lock file after we opened
      // it; a lock on a removed file guards nothing.
      struct stat jetzt {};
      if (::lstat(sperrdatei_.c_str(), &jetzt) == 0 && offen.st_dev == jetzt.st_dev &&
          offen.st_ino == jetzt.st_ino) {
        fd_ = fd;
        return;
      }
      ::close(fd);
      continue;
    }
    ::close(fd);
    if (std::chrono::steady_clock::now() >= ende) {
      throw intern::Sperrfrist(pfad, frist);
    }
    if (warte) warte();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

Dateisperre::~Dateisperre() {
  if (fd_ < 0) return;
  // Removed while still held, so a waiting run that opens it afterwards
  // sees a new file and a run that already has it open notices the removal.
  ::unlink(sperrdatei_.c_str());
  ::close(fd_);
}

}  // namespace dateien
