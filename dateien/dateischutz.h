#pragma once
// Guards around the files of a run: names that would make one output
// destroy another, and the lock that keeps two runs from replacing one
// shared coordinate file at the same time.

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dateien {

// True when both names lead to one file: the same file now, or the same
// place once it is created (links followed). False when either is "".
bool GleicheDatei(const std::string& a, const std::string& b);

struct Ausgabe {
  std::string rolle;  // "die Übersicht"
  std::string name;
};

// The message that refuses a run two of whose files lead to one (links,
// hard links and ".." seen through): every output must differ from every
// other and from `eingabe`, which only the first output may be (a file
// rewritten in place). Outputs that are written into rather than replaced
// (a pipe, a device, /dev/stdout) clash with nothing. "" when all differ.
std::string Dateikonflikt(const std::string& eingabe, const std::vector<Ausgabe>& ausgaben);
// The same with the input named by `eingaberolle` ("die Rohdatei"), and
// without the exception for the first output where the input is only read.
std::string Dateikonflikt(const std::string& eingabe, std::string_view eingaberolle,
                          bool ersteDarfEingabeSein, const std::vector<Ausgabe>& ausgaben);

// What an overwrite question shows beside its sentence, so that the user
// sees which file it means: Datei „A.DAT“ im Ordner „/home/m/Messung“.
// The folder is made absolute, links are not followed.
std::string DateiUndOrdner(const std::string& pfad);

// An advisory lock (flock; LockFileEx on Windows) on a hidden lock file
// beside `pfad`, held for the object's life. Another process holding it
// makes the constructor wait: it calls `warte` about every 100 ms, which may
// throw to give up, and throws Dateifehler once `frist` has passed. The lock
// file is readable for all, so that every user who may write the file can
// take the lock (flock needs no write access); where it cannot be taken at
// all (a folder without rights, a planted link, folder or pipe in its place)
// the constructor throws Dateifehler. The lock file is removed on release
// where this user may.
class Dateisperre {
 public:
  using Wartemeldung = std::function<void()>;

  Dateisperre(const std::string& pfad, std::chrono::milliseconds frist, const Wartemeldung& warte);
  ~Dateisperre();
  Dateisperre(const Dateisperre&) = delete;
  Dateisperre& operator=(const Dateisperre&) = delete;

  // How long a run waits for another one by default (30 s).
  static std::chrono::milliseconds StandardFrist();
  // Tests shorten it; a negative value restores the default.
  static void SetzeStandardFrist(std::chrono::milliseconds frist);

  // The lock file's name for a file.
  static std::string Sperrdatei(const std::string& pfad);

 private:
  std::string sperrdatei_;
  int fd_ = -1;
};

}  // namespace dateien
