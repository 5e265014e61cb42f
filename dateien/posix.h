#pragma once
// What the POSIX files of this folder share.

#include <unistd.h>

#include <cerrno>

namespace dateien::intern {

// A descriptor that is closed on every way out.
class Deskriptor {
 public:
  explicit Deskriptor(int fd) : fd_(fd) {}
  Deskriptor(Deskriptor&& anderer) noexcept : fd_(anderer.fd_) { anderer.fd_ = -1; }
  Deskriptor(const Deskriptor&) = delete;
  Deskriptor& operator=(const Deskriptor&) = delete;
  ~Deskriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int Nummer() const { return fd_; }
  // Closes now and reports the error close() gives (0 when none).
  int Schliesse() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 ? 0 : errno;
  }

 private:
  int fd_;
};

}  // namespace dateien::intern
