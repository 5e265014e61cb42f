#include "observations/dateischutz.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <filesystem>
#include <system_error>
#include <thread>

#include "observations/textdatei.h"
#include "text/format.h"

namespace observations {

namespace {

std::atomic<long long> standardFrist{-1};
constexpr std::chrono::milliseconds kStandardFrist{30000};

// A link that leads nowhere yet names the file that writing through it
// would create: two names of the run can meet there.
std::filesystem::path FolgeOffenenVerknuepfungen(std::filesystem::path p) {
  for (int i = 0; i < 40; ++i) {
    std::error_code fehler;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(p, fehler)) ||
        std::filesystem::exists(p, fehler))
      return p;
    const std::filesystem::path ziel = std::filesystem::read_symlink(p, fehler);
    if (fehler) return p;
    p = ziel.is_absolute() ? ziel : p.parent_path() / ziel;
  }
  return p;
}

std::filesystem::path Normalform(const std::string& pfad) {
  std::error_code fehler;
  std::filesystem::path p = std::filesystem::absolute(pfad, fehler);
  if (fehler) return std::filesystem::path(pfad).lexically_normal();
  p = FolgeOffenenVerknuepfungen(p);
  const std::filesystem::path echt = std::filesystem::weakly_canonical(p, fehler);
  return fehler ? p.lexically_normal() : echt;
}

}  // namespace

std::string Dateikonflikt(const std::string& eingabe, const std::vector<Ausgabe>& ausgaben) {
  return Dateikonflikt(eingabe, "die Eingabedatei", true, ausgaben);
}

std::string Dateikonflikt(const std::string& eingabe, std::string_view eingaberolle,
                          bool ersteDarfEingabeSein, const std::vector<Ausgabe>& ausgaben) {
  for (std::size_t j = 0; j < ausgaben.size(); ++j) {
    const Ausgabe& b = ausgaben[j];
    if (b.name.empty() || ErsetzteDatei(b.name).empty()) continue;
    auto konflikt = [&b](std::string_view rolle, const std::string& name) {
      std::string wer = b.rolle;
      if (!wer.empty() && wer[0] >= 'a' && wer[0] <= 'z') wer[0] = static_cast<char>(wer[0] - 32);
      return text::Fmt(
          "%s „%s“ würde %s „%s“ überschreiben. Es wurde nichts gerechnet und nichts "
          "geschrieben; bitte einen anderen Dateinamen wählen.",
          wer, b.name, rolle, name);
    };
    if ((j > 0 || !ersteDarfEingabeSein) && GleicheDatei(b.name, eingabe))
      return konflikt(eingaberolle, eingabe);
    for (std::size_t i = 0; i < j; ++i) {
      const Ausgabe& a = ausgaben[i];
      if (a.name.empty() || ErsetzteDatei(a.name).empty()) continue;
      if (GleicheDatei(b.name, a.name)) return konflikt(a.rolle, a.name);
    }
  }
  return {};
}

std::string DateiUndOrdner(const std::string& pfad) {
  std::error_code fehler;
  std::filesystem::path p = std::filesystem::absolute(pfad, fehler);
  if (fehler) p = pfad;
  p = p.lexically_normal();
  std::filesystem::path ordner = p.parent_path();
  if (ordner.empty()) ordner = ".";
  return text::Fmt("Datei „%s“ im Ordner „%s“", p.filename().string(), ordner.string());
}

bool GleicheDatei(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  struct stat sa {};
  struct stat sb {};
  if (::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0)
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
  return Normalform(a) == Normalform(b);
}

std::chrono::milliseconds Dateisperre::StandardFrist() {
  const long long ms = standardFrist.load();
  return ms < 0 ? kStandardFrist : std::chrono::milliseconds(ms);
}

void Dateisperre::SetzeStandardFrist(std::chrono::milliseconds frist) {
  standardFrist.store(frist.count());
}

std::string Dateisperre::Sperrdatei(const std::string& pfad) {
  // Beside the file itself, so that two runs reaching it through different
  // links or spellings share one lock.
  const std::filesystem::path p = Normalform(pfad);
  std::string name = ".";
  name += p.filename().string();
  name += ".lock";
  return (p.parent_path() / name).string();
}

Dateisperre::Dateisperre(const std::string& pfad, std::chrono::milliseconds frist,
                         const Wartemeldung& warte)
    : sperrdatei_(Sperrdatei(pfad)) {
  const auto ende = std::chrono::steady_clock::now() + frist;
  auto gesperrt = [&](const std::string& grund) {
    return Dateifehler(text::Fmt(
        "Die Koordinatendatei „%s“ kann nicht gesperrt werden (Sperrdatei „%s“: %s). Der Lauf "
        "wurde beendet, es wurde nichts gerechnet und keine Datei geschrieben.",
        pfad, sperrdatei_, grund));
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
        throw gesperrt("eine Verknüpfung, ein Ordner oder keine gewöhnliche Datei");
      throw gesperrt(Fehlergrund(fehler));
    }
    struct stat offen {};
    if (::fstat(fd, &offen) != 0 || !S_ISREG(offen.st_mode)) {
      ::close(fd);
      throw gesperrt("eine Verknüpfung, ein Ordner oder keine gewöhnliche Datei");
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
      throw Dateifehler(text::Fmt(
          "Die Koordinatendatei „%s“ wird seit %d s von einem anderen Lauf geschrieben. Der Lauf "
          "wurde beendet, es wurde keine Datei geschrieben.",
          pfad, static_cast<long long>((frist.count() + 999) / 1000)));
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

}  // namespace observations
