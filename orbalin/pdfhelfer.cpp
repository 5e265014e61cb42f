#include "orbalin/pdfhelfer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "dateien/ersetzen.h"
#include "text/format.h"

namespace orbalin {

namespace {

bool IstProgramm(const std::filesystem::path& pfad) {
  struct stat st {};
  return ::stat(pfad.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(pfad.c_str(), X_OK) == 0;
}

// Writes everything, retrying after signals; false on a write error.
bool SchreibeAlles(int fd, const std::string& bytes) {
  std::size_t fertig = 0;
  while (fertig < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + fertig, bytes.size() - fertig);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    fertig += static_cast<std::size_t>(n);
  }
  return true;
}

// What tells a file written anew from the one before: the helper renames
// a new file into place, or writes into a pipe or device.
struct Dateistand {
  bool da = false;
  bool gewoehnlich = false;
  dev_t geraet = 0;
  ino_t knoten = 0;
  timespec geaendert{};
};

Dateistand Stand(const std::string& pfad) {
  struct stat st {};
  Dateistand d;
  if (::stat(pfad.c_str(), &st) != 0) return d;
  d.da = true;
  d.gewoehnlich = S_ISREG(st.st_mode);
  d.geraet = st.st_dev;
  d.knoten = st.st_ino;
  d.geaendert = st.st_mtim;
  return d;
}

bool NeueDatei(const std::string& pfad, const Dateistand& vorher) {
  const Dateistand jetzt = Stand(pfad);
  if (!jetzt.da) return false;
  if (!jetzt.gewoehnlich) return true;
  return !vorher.da || jetzt.geraet != vorher.geraet || jetzt.knoten != vorher.knoten ||
         jetzt.geaendert.tv_sec != vorher.geaendert.tv_sec ||
         jetzt.geaendert.tv_nsec != vorher.geaendert.tv_nsec;
}

}  // namespace

std::string PdfHelfer(std::string& fehler) {
  std::error_code ec;
  const std::filesystem::path programm = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) {
    fehler = "--pdf: der eigene Programmpfad ist nicht bekannt (/proc/self/exe)";
    return {};
  }
  const std::filesystem::path ordner = programm.parent_path();
  const std::filesystem::path installiert =
      (ordner / ORBALIN_PDF_ORDNER / "orbalin-pdf").lexically_normal();
  for (const std::filesystem::path& p : {installiert, ordner / "orbalin-pdf"})
    if (IstProgramm(p)) return p.string();
  fehler = text::Fmt(
      "--pdf: das Hilfsprogramm „%s“ fehlt; ohne --pdf rechnet orbalin-batch wie "
      "gewohnt",
      installiert.string());
  return {};
}

bool SchreibePdfMitHelfer(const std::string& helfer, const std::string& pdf,
                          const std::vector<std::string>& zeilen, const std::string& programm,
                          const std::string& version, const std::string& datei,
                          std::string& fehler) {
  std::string bytes = std::to_string(zeilen.size()) + "\n";
  for (const std::string& z : zeilen) {
    bytes += std::to_string(z.size());
    bytes += ':';
    bytes += z;
  }
  int rohr[2];
  if (::pipe2(rohr, O_CLOEXEC) != 0) {
    fehler = text::Fmt("PDF „%s“: %s", pdf, std::strerror(errno));
    return false;
  }
  const Dateistand pdfVorher = Stand(pdf);
  posix_spawn_file_actions_t aktionen;
  posix_spawn_file_actions_init(&aktionen);
  posix_spawn_file_actions_adddup2(&aktionen, rohr[0], STDIN_FILENO);
  const std::string name = "orbalin-pdf";
  char* argv[] = {const_cast<char*>(name.c_str()),     const_cast<char*>(pdf.c_str()),
                  const_cast<char*>(programm.c_str()), const_cast<char*>(version.c_str()),
                  const_cast<char*>(datei.c_str()),    nullptr};
  pid_t pid = 0;
  const int start = ::posix_spawn(&pid, helfer.c_str(), &aktionen, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&aktionen);
  ::close(rohr[0]);
  if (start != 0) {
    ::close(rohr[1]);
    fehler = text::Fmt("PDF „%s“: %s kann nicht gestartet werden: %s", pdf, helfer,
                       std::strerror(start));
    return false;
  }
  // A helper that ended early must give a message, not kill this program.
  struct sigaction still {
  }, vorher{};
  still.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &still, &vorher);
  const bool geschrieben = SchreibeAlles(rohr[1], bytes);
  ::close(rohr[1]);
  ::sigaction(SIGPIPE, &vorher, nullptr);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  const bool normal = geschrieben && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  if (normal && NeueDatei(pdf, pdfVorher)) return true;
  // A helper that died leaves its temporary file; a writer of that name
  // removes such leftovers of ended processes.
  try {
    dateien::PruefeAusgabe(pdf);
  } catch (const dateien::Dateifehler&) {
  }
  if (normal) {
    fehler = text::Fmt("PDF „%s“ wurde nicht geschrieben: %s endete ohne Datei", pdf, helfer);
    return false;
  }
  // Status 1: the helper has named the reason on stderr.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 1)
    fehler = text::Fmt("PDF „%s“ wurde nicht geschrieben: %s endete unerwartet", pdf, helfer);
  return false;
}

}  // namespace orbalin
