// Replacing files on POSIX systems.

#include <fcntl.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>
#include <utility>

#include "dateien/ersetzen.h"
#include "dateien/intern.h"
#include "dateien/posix.h"
#include "text/format.h"

namespace dateien {

using intern::Deskriptor;
using intern::OrdnerVon;
using intern::RaeumeVerwaisteAuf;
using intern::TemporaererName;
using intern::WirfSchreibfehler;

namespace {

std::string Benutzername(uid_t uid) {
  std::array<char, 4096> puffer{};
  struct passwd eintrag {};
  struct passwd* gefunden = nullptr;
  if (::getpwuid_r(uid, &eintrag, puffer.data(), puffer.size(), &gefunden) == 0 &&
      gefunden != nullptr && gefunden->pw_name != nullptr)
    return text::Fmt("„%s“", gefunden->pw_name);
  return text::Fmt("Nr. %d", static_cast<long long>(uid));
}

bool JederDarfSchreibenKlebrig(const struct stat& ordner) {
  return (ordner.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
}

// In a folder everyone may write in and that is sticky, a link is followed
// only when it belongs to this user or to the folder's owner, as the
// kernel's protected_symlinks rule does for open(): any other user could
// point it at one of our files, or at a place where we would create one.
bool FremdImOffenenOrdner(const std::filesystem::path& eintrag, const struct stat& st) {
  if (st.st_uid == ::geteuid()) return false;
  struct stat ordner {};
  if (::stat(OrdnerVon(eintrag).c_str(), &ordner) != 0 || !JederDarfSchreibenKlebrig(ordner))
    return false;
  return st.st_uid != ordner.st_uid;
}

void PruefeVerknuepfung(const std::string& pfad, const std::filesystem::path& verknuepfung,
                        const struct stat& st) {
  if (!FremdImOffenenOrdner(verknuepfung, st)) return;
  throw Dateifehler(text::Fmt(
      "Die Datei „%s“ wird nicht geschrieben: „%s“ ist eine Verknüpfung des Benutzers %s in "
      "einem Ordner, in dem alle schreiben dürfen; ihr wird nicht gefolgt. Es wurde nichts "
      "geschrieben.",
      pfad, verknuepfung.string(), Benutzername(st.st_uid)));
}

// A path under /proc leads through the kernel's own links (/dev/stdout,
// /dev/fd/N): what they name is already open, and is written where it is.
bool ImProzessdateisystem(const std::filesystem::path& p) {
  const std::string s = p.string();
  return s == "/proc" || s.starts_with("/proc/");
}

struct Ziel {
  std::string pfad;    // the file really replaced
  bool anOrt = false;  // written into, never replaced
};

// The file that is really replaced: a symbolic link stays a link and its
// target gets the new content. A dangling link leads to the file it names,
// which is then created (in its folder, which must exist). Every link met
// on the way, in a folder of the path too, is held to PruefeVerknuepfung.
// A path without links is returned as it was given.
Ziel Schreibziel(const std::string& pfad) {
  std::filesystem::path fertig;   // resolved so far, free of links
  std::vector<std::string> rest;  // components still to go, last first
  auto zerlege = [&rest](const std::filesystem::path& p) {
    std::vector<std::string> teile;
    for (const auto& t : p.relative_path()) teile.push_back(t.string());
    rest.insert(rest.end(), teile.rbegin(), teile.rend());
  };
  const std::filesystem::path gegeben(pfad);
  if (gegeben.is_absolute()) fertig = "/";
  zerlege(gegeben);
  bool verknuepft = false;
  int verknuepfungen = 0;
  while (!rest.empty()) {
    const std::string teil = rest.back();
    rest.pop_back();
    if (teil.empty() || teil == ".") continue;
    if (teil == "..") {
      if (fertig.empty() || fertig == "." || fertig.filename() == "..") {
        fertig = fertig.empty() || fertig == "." ? std::filesystem::path("..") : fertig / "..";
      } else if (fertig != "/") {
        fertig = fertig.parent_path();
        if (fertig.empty()) fertig = ".";
      }
      continue;
    }
    const std::filesystem::path naechstes =
        fertig.empty() ? std::filesystem::path(teil) : fertig / teil;
    struct stat st {};
    if (::lstat(naechstes.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      fertig = naechstes;
      continue;
    }
    if (ImProzessdateisystem(naechstes)) {
      Ziel ziel;
      ziel.pfad = pfad;
      ziel.anOrt = true;
      return ziel;
    }
    PruefeVerknuepfung(pfad, naechstes, st);
    if (++verknuepfungen > 40) WirfSchreibfehler(pfad, Fehlergrund(ELOOP));
    std::string verweis(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 0) + 256, '\0');
    const ssize_t n = ::readlink(naechstes.c_str(), verweis.data(), verweis.size());
    if (n < 0) WirfSchreibfehler(pfad, Fehlergrund(errno));
    verweis.resize(static_cast<std::size_t>(n));
    verknuepft = true;
    const std::filesystem::path v(verweis);
    if (v.is_absolute()) {
      if (ImProzessdateisystem(v)) {
        Ziel ziel;
        ziel.pfad = pfad;
        ziel.anOrt = true;
        return ziel;
      }
      fertig = "/";
    }
    zerlege(v);
  }
  Ziel ziel;
  ziel.pfad = verknuepft ? (fertig.empty() ? std::string(".") : fertig.string()) : pfad;
  return ziel;
}

// In a sticky folder only the file's owner, the folder's owner or root may
// rename over a file or remove it; the rename at the very end would fail.
int DarfErsetzen(const std::string& datei, const struct stat& st) {
  const uid_t ich = ::geteuid();
  if (ich == 0 || st.st_uid == ich) return 0;
  struct stat ordner {};
  if (::stat(OrdnerVon(datei).c_str(), &ordner) != 0) return 0;
  if ((ordner.st_mode & S_ISVTX) != 0 && ordner.st_uid != ich) return EPERM;
  return 0;
}

// What keeps a file from being replaced later, as an errno (0 when none):
// a folder, a write-protected file, another user's file in a sticky folder.
int ErsetzenVerhindert(const std::string& datei) {
  struct stat st {};
  if (::stat(datei.c_str(), &st) != 0) return 0;
  if (S_ISDIR(st.st_mode)) return EISDIR;
  if (::faccessat(AT_FDCWD, datei.c_str(), W_OK, AT_EACCESS) != 0) return errno;
  struct stat eigen {};
  if (::lstat(datei.c_str(), &eigen) != 0) return 0;
  return DarfErsetzen(datei, eigen);
}

// 0, or the errno of the first failing call. A pipe whose reader has
// stopped reading for a whole minute ends the write (ETIMEDOUT).
int SchreibeAlles(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      if (errno == EAGAIN) {
        struct pollfd p {
          fd, POLLOUT, 0
        };
        const int bereit = ::poll(&p, 1, 60000);
        if (bereit == 0) return ETIMEDOUT;
        if (bereit < 0 && errno != EINTR) return errno;
        continue;
      }
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return 0;
}

// Opens a pipe or device that the user named as output. A FIFO without a
// reader would block open() for ever; it is given a while to get one.
int OeffneGeraet(const std::string& ziel) {
  const auto ende = std::chrono::steady_clock::now() + intern::Pipefrist();
  for (;;) {
    // Appending: a shell's ">> log" stays a log when named as /dev/stdout.
    const int fd = ::open(ziel.c_str(), O_WRONLY | O_APPEND | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0 || errno != ENXIO || std::chrono::steady_clock::now() >= ende) return fd;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

// Copies the old file to `temp` (created anew), synced, with its mode bits
// and, where allowed, its owner. 0 or the errno of the failing call.
int KopiereAlteDatei(const std::string& ziel, const std::string& temp, const struct stat& alt) {
  Deskriptor ein(::open(ziel.c_str(), O_RDONLY | O_CLOEXEC));
  if (ein.Nummer() < 0) return errno;
  Deskriptor aus(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (aus.Nummer() < 0) return errno;
  std::array<char, 1 << 16> puffer{};
  for (;;) {
    const ssize_t n = ::read(ein.Nummer(), puffer.data(), puffer.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) break;
    if (const int fehler = SchreibeAlles(
            aus.Nummer(), std::string_view(puffer.data(), static_cast<std::size_t>(n))))
      return fehler;
  }
  if (alt.st_uid != ::geteuid() || alt.st_gid != ::getegid())
    static_cast<void>(::fchown(aus.Nummer(), alt.st_uid, alt.st_gid));
  if (::fchmod(aus.Nummer(), alt.st_mode & 07777) != 0) return errno;
  if (::fsync(aus.Nummer()) != 0) return errno;
  return aus.Schliesse();
}

// The old file has gone meanwhile: there is nothing to keep.
constexpr int kNichtsZuSichern = -1;

// Makes `temp` a second name of the old file `ziel`, to be renamed to its
// backup's name once everything else is ready: a hard link, or a synced
// copy where links do not work. The old file keeps its own name meanwhile.
// 0 or an errno; nothing is left behind on failure.
int LegeSicherungAn(const std::string& ziel, const std::string& sicherung, std::string& temp) {
  const std::filesystem::path pfad(sicherung);
  const std::filesystem::path ordner = OrdnerVon(pfad);
  const std::string basis = pfad.filename().string();

  // A folder in the backup's place, a backup the user write-protected, or
  // another user's in a sticky folder stays as it is; the file is then not
  // replaced either.
  if (const int fehler = ErsetzenVerhindert(sicherung)) return fehler;
  struct stat alt {};
  if (::stat(ziel.c_str(), &alt) != 0) return errno == ENOENT ? kNichtsZuSichern : errno;

  RaeumeVerwaisteAuf(ordner, basis);
  auto lege = [&](auto&& anlegen) {
    int fehler = EEXIST;
    for (int versuch = 0; versuch < 100 && fehler == EEXIST; ++versuch) {
      temp = TemporaererName(ordner, basis);
      fehler = anlegen();
    }
    // A copy that failed half way is not left behind.
    if (fehler != 0 && fehler != EEXIST) ::unlink(temp.c_str());
    return fehler;
  };
  int fehler = -1;
  // A file with further names gets a copy: a change made through one of
  // them must not reach the backup. So does another user's file in a
  // sticky folder: a second name of it could not be removed again.
  if (alt.st_nlink == 1 && DarfErsetzen(ziel, alt) == 0)
    fehler = lege([&] { return ::link(ziel.c_str(), temp.c_str()) == 0 ? 0 : errno; });
  // Drives without hard links (FAT, some network shares) get a copy too.
  if (fehler != 0) fehler = lege([&] { return KopiereAlteDatei(ziel, temp, alt); });
  if (fehler != 0) temp.clear();
  return fehler;
}

}  // namespace

namespace intern {

std::string SystemRechnername() {
  std::array<char, 256> puffer{};
  return ::gethostname(puffer.data(), puffer.size() - 1) == 0 ? std::string(puffer.data())
                                                              : std::string();
}

std::string SchreibeInDatei(int fd, std::string_view bytes) {
  const int fehler = SchreibeAlles(fd, bytes);
  return fehler == 0 ? std::string() : Fehlergrund(fehler);
}

long long Prozessnummer() { return static_cast<long long>(::getpid()); }

bool ProzessBeendet(long long nummer) {
  return ::kill(static_cast<pid_t>(nummer), 0) != 0 && errno == ESRCH;
}

}  // namespace intern

void Textschreiber::Oeffne() {
  if (pfad_.empty()) {
    fehler_ = "Kein Dateiname angegeben";
    return;
  }
  const Ziel ziel = Schreibziel(pfad_);
  ziel_ = ziel.pfad;
  const std::filesystem::path zielpfad(ziel_);
  if (!zielpfad.has_filename()) {
    fehler_ = Fehlergrund(EISDIR);
    return;
  }
  const std::filesystem::path ordner = OrdnerVon(zielpfad);

  struct stat alt {};
  hatteDatei_ = ::stat(ziel_.c_str(), &alt) == 0;
  if (hatteDatei_) {
    if (S_ISDIR(alt.st_mode)) {
      fehler_ = Fehlergrund(EISDIR);
      return;
    }
    // A write-protected file stays protected, although the folder would
    // let a rename replace it.
    if (::faccessat(AT_FDCWD, ziel_.c_str(), W_OK, AT_EACCESS) != 0) {
      fehler_ = Fehlergrund(errno);
      return;
    }
    // A device or pipe is written into at the end; renaming over it would
    // destroy it, and writing early would pass on a run that fails.
    if (ziel.anOrt || !S_ISREG(alt.st_mode)) {
      // Another user's pipe where this user's file would go reads what is
      // written into it: the same rule as for a planted link.
      if (!ziel.anOrt && FremdImOffenenOrdner(zielpfad, alt)) {
        throw Dateifehler(text::Fmt(
            "Die Datei „%s“ wird nicht geschrieben: „%s“ ist eine Pipe oder ein Gerät des "
            "Benutzers %s in einem Ordner, in dem alle schreiben dürfen; dorthin wird nichts "
            "geschrieben. Es wurde nichts geschrieben.",
            pfad_, ziel_, Benutzername(alt.st_uid)));
      }
      inGeraet_ = true;
      return;
    }
    if (const int fehler = DarfErsetzen(ziel_, alt)) {
      fehler_ = Fehlergrund(fehler);
      return;
    }
    altModus_ = alt.st_mode & 07777;
    altBesitzer_ = alt.st_uid;
    altGruppe_ = alt.st_gid;
  } else if (ziel.anOrt) {
    fehler_ = Fehlergrund(errno);
    return;
  }
  if (zielpfad.filename().string().size() > NAME_MAX) {
    fehler_ = Fehlergrund(ENAMETOOLONG);
    return;
  }

  struct stat ordnerStat {};
  if (::stat(ordner.c_str(), &ordnerStat) != 0) {
    const int fehler = errno;
    fehler_ = fehler == ENOENT ? "Der Ordner existiert nicht" : Fehlergrund(fehler);
    return;
  }
  if (!S_ISDIR(ordnerStat.st_mode)) {
    fehler_ = Fehlergrund(ENOTDIR);
    return;
  }

  RaeumeVerwaisteAuf(ordner, zielpfad.filename().string());
  for (int versuch = 0; versuch < 100 && fd_ < 0; ++versuch) {
    temp_ = TemporaererName(ordner, zielpfad.filename().string());
    // 0666 lets the umask decide, as for any newly created file.
    fd_ = ::open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd_ < 0 && errno != EEXIST) break;
  }
  if (fd_ < 0) {
    fehler_ = Fehlergrund(errno);
    temp_.clear();
  }
}

std::string intern::WarumNichtErsetzbar(const std::string& datei) {
  const int fehler = ErsetzenVerhindert(datei);
  return fehler == 0 ? std::string() : Fehlergrund(fehler);
}

void Textschreiber::Vorbereiten() {
  // A writer whose error was thrown before stays failed, also in a set.
  if (!fehler_.empty()) {
    Verwerfen();
    WirfSchreibfehler(Fehlerpfad(), fehler_);
  }
  if (fertig_ || bereit_) return;
  if (inGeraet_ && fehler_.empty()) {
    bereit_ = true;
    Deskriptor fd(OeffneGeraet(ziel_));
    if (fd.Nummer() < 0) {
      const int fehler = errno;
      Verwerfen();
      WirfSchreibfehler(pfad_,
                        fehler == ENXIO ? "Niemand liest aus der Pipe" : Fehlergrund(fehler));
    }
    int fehler = SchreibeAlles(fd.Nummer(), puffer_);
    if (fehler == 0) fehler = fd.Schliesse();
    std::string().swap(puffer_);
    if (fehler != 0) {
      Verwerfen();
      WirfSchreibfehler(pfad_, Fehlergrund(fehler));
    }
    return;
  }
  inGeraet_ = false;
  Leere();
  int fehler = 0;
  if (fehler_.empty()) {
    if (hatteDatei_) {
      // Owner and group where allowed (root, or a group one belongs to); the
      // mode bits always, and after the owner, which would clear set-id bits.
      if (altBesitzer_ != ::geteuid() || altGruppe_ != ::getegid())
        static_cast<void>(::fchown(fd_, altBesitzer_, altGruppe_));
      if (::fchmod(fd_, altModus_) != 0) fehler = errno;
    }
    if (fehler == 0 && ::fsync(fd_) != 0) fehler = errno;
    if (fehler == 0) {
      const int fd = fd_;
      fd_ = -1;
      if (::close(fd) != 0) fehler = errno;
    }
    // The backup only once the new file is complete: a failed run leaves
    // the old one, and no backup.
    if (fehler == 0 && sichern_ && hatteDatei_) {
      const std::string sicherung = ziel_ + std::string(kSicherungsendung);
      const int f = LegeSicherungAn(ziel_, sicherung, sicherungTemp_);
      if (f == 0) {
        sicherung_ = sicherung;
      } else if (f != kNichtsZuSichern) {
        Verwerfen();
        WirfSchreibfehler(sicherung, Fehlergrund(f));
      }
    }
    if (fehler != 0) fehler_ = Fehlergrund(fehler);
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
  if (temp_.empty()) return;  // a pipe or device, written already
  if (!sicherungTemp_.empty()) {
    if (::rename(sicherungTemp_.c_str(), sicherung_.c_str()) != 0) {
      const int fehler = errno;
      const std::string sicherung = sicherung_;
      sicherung_.clear();
      Verwerfen();
      WirfSchreibfehler(sicherung, Fehlergrund(fehler));
    }
    sicherungTemp_.clear();
  }
  if (::rename(temp_.c_str(), ziel_.c_str()) != 0) {
    const int fehler = errno;
    Verwerfen();
    WirfSchreibfehler(pfad_, Fehlergrund(fehler));
  }
  temp_.clear();

  // Make the rename itself durable; the data is already safe either way.
  Deskriptor ordnerFd(::open(OrdnerVon(ziel_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (ordnerFd.Nummer() >= 0) ::fsync(ordnerFd.Nummer());
}

bool Textschreiber::GleichWieAlteDatei() {
  if (fertig_ || bereit_ || inGeraet_ || !hatteDatei_ || ziel_.empty()) return false;
  Leere();
  if (!fehler_.empty() || fd_ < 0) return false;
  Deskriptor alt(::open(ziel_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  Deskriptor neu(::open(temp_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  struct stat a {};
  struct stat b {};
  if (alt.Nummer() < 0 || neu.Nummer() < 0 || ::fstat(alt.Nummer(), &a) != 0 ||
      ::fstat(neu.Nummer(), &b) != 0 || !S_ISREG(a.st_mode) || !S_ISREG(b.st_mode) ||
      a.st_size != b.st_size || static_cast<std::uint64_t>(b.st_size) != geschrieben_)
    return false;
  std::array<char, 1 << 16> x{};
  std::array<char, 1 << 16> y{};
  for (;;) {
    const ssize_t n = ::read(alt.Nummer(), x.data(), x.size());
    if (n < 0) return false;
    if (n == 0) return true;
    ssize_t m = 0;
    while (m < n) {
      const ssize_t k = ::read(neu.Nummer(), y.data() + m, static_cast<std::size_t>(n - m));
      if (k <= 0) return false;
      m += k;
    }
    if (std::memcmp(x.data(), y.data(), static_cast<std::size_t>(n)) != 0) return false;
  }
}

void Textschreiber::Verwerfen() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
  if (!sicherungTemp_.empty()) ::unlink(sicherungTemp_.c_str());
  sicherungTemp_.clear();
  if (!fertig_) sicherung_.clear();
  fertig_ = true;
  std::string().swap(puffer_);
}

std::string ErsetzteDatei(const std::string& pfad) {
  if (pfad.empty()) return {};
  const Ziel ziel = Schreibziel(pfad);
  struct stat st {};
  if (ziel.anOrt || (::stat(ziel.pfad.c_str(), &st) == 0 && !S_ISREG(st.st_mode))) return {};
  return ziel.pfad;
}

}  // namespace dateien
