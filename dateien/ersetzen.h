#pragma once
// Writing the programs' files safely: in the given encoding
// (dateien/kodierung.h; a BOM is written again), every line ended by CR LF.
// The file is written to a temporary file ".NAME.<machine>.<pid>.<n>.tmp"
// in the same folder and renamed over the target, so a failed write leaves
// the old file whole; such leftovers of killed processes are removed by the
// next write of that name. The new file keeps the old one's mode bits (and
// owner, where allowed); a write-protected file is not replaced, nor another
// user's file in a sticky folder; a link is followed, a dangling one too
// (its target is created), except another user's link in a sticky folder
// everyone may write in (refused with a message naming the link and its
// owner); a pipe, a device or a name that leads through /proc (/dev/stdout)
// is written into, never replaced, and never waited for without end, except
// another user's pipe or device in such a folder (refused like the link). No
// file grows beyond the input limit (dateien/lesen.h): what the programs
// write, they can read back.
//
// On Windows, where links, pipes and owners play no part, the file is
// replaced with ReplaceFileW (keeping its attributes and permissions); a
// file another program holds open without sharing it, a read-only file or
// backup, a device name (CON, NUL.DAT) and a name ending in a dot or blank
// are refused before anything is written.
//
// This header is the same on every platform; the system calls behind it
// live in files named for their platform (ersetzen_posix.cpp,
// ersetzen_windows.cpp).

#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "dateien/dateifehler.h"
#include "dateien/kodierung.h"

namespace dateien {

// How long a named pipe given as output may stay without a reader (10 s);
// a negative value restores the default.
inline constexpr std::chrono::milliseconds kStandardPipefrist{10000};
void SetzePipefrist(std::chrono::milliseconds frist);

// A text file written line by line while the program goes: the lines go to
// a temporary file beside the target, and Uebernehmen() puts it in the
// target's place (the rules above). A writer destroyed without Uebernehmen()
// removes its temporary file, so a failed or cancelled run leaves the old
// file whole. Errors while writing are kept and thrown by Uebernehmen(), so
// they surface where a whole-file write would have failed.
class Textschreiber {
 public:
  Textschreiber(std::string pfad, Kodierung kodierung = Kodierung::Windows1252);
  ~Textschreiber();
  Textschreiber(const Textschreiber&) = delete;
  Textschreiber& operator=(const Textschreiber&) = delete;

  // One line of UTF-8 text, ended by CR LF in the file's encoding.
  void Zeile(std::string_view utf8);

  // A line formatted straight into the output buffer: `formatiere` appends
  // the line's UTF-8 text (without its end) to the string it is given.
  template <class F>
  void FormatierteZeile(F&& formatiere) {
    const std::size_t anfang = puffer_.size();
    formatiere(puffer_);
    ZeileBeenden(anfang);
  }

  // Bytes as they are, no line end and no conversion: for files that are
  // not text but are replaced the same safe way.
  void Bytes(std::string_view bytes);

  // Keep the file that Uebernehmen() replaces as "NAME.bak" beside it (for
  // a link: beside the file it leads to), one generation. The backup is
  // made only once the new file is complete, as a hard link or a synced
  // copy under a temporary name that is then renamed, so there is never a
  // half-written backup nor a moment without either the old file or its
  // backup. If it cannot be made, the file is not replaced; what keeps it
  // from being made is found here already and thrown by Pruefe(). Off by
  // default.
  void SichereAlteDatei(bool an);
  // After Vorbereiten(): the backup that Tauschen() puts in place, "" when
  // none (switched off, no old file, or a pipe or device).
  const std::string& Sicherung() const { return sicherung_; }

  // Writes out what is buffered and throws Dateifehler (dropping the
  // temporary file) for any error so far; the target is not yet replaced.
  void Pruefe();

  // Flushes, syncs and renames over the target. Throws Dateifehler; the
  // temporary file is then removed and the old file is unchanged.
  void Uebernehmen();
  // Uebernehmen() in two steps, for several files replaced as one set:
  // Vorbereiten() writes everything out, syncs it and makes the backup's
  // temporary link (a pipe or device gets its bytes here), throwing
  // Dateifehler with nothing replaced; Tauschen() then only renames.
  void Vorbereiten();
  void Tauschen();
  // Drops what was written; the old file stays.
  void Verwerfen();
  // Whether what was written so far is byte for byte the file it would
  // replace: rewriting that file would only turn its backup into a copy
  // of it. False for a pipe or device, without an old file, or on error.
  bool GleichWieAlteDatei();

 private:
  void Oeffne();
  void ZeileBeenden(std::size_t anfang);
  // A Windows-1252 file whose first bytes would read back as a byte-order
  // mark is written as UTF-8 with its mark instead.
  void ErsteZeile(std::string_view utf8, std::size_t& anfang);
  void Leere();

  std::string pfad_;  // as named, for messages
  std::string ziel_;  // the file really replaced
  std::string temp_;
  Kodierung kodierung_;
  int fd_ = -1;
  bool inGeraet_ = false;  // a pipe or device: written into at the end
  bool hatteDatei_ = false;
  unsigned altModus_ = 0;
  unsigned altBesitzer_ = 0;
  unsigned altGruppe_ = 0;
  bool sichern_ = false;
  std::string sicherung_;
  std::string sicherungTemp_;  // the old file's second name until Tauschen()
  std::uint64_t geschrieben_ = 0;
  bool bereit_ = false;  // Vorbereiten() has succeeded
  bool fertig_ = false;
  bool begonnen_ = false;   // the first line has been looked at
  std::string fehler_;      // the first error's reason
  std::string fehlerpfad_;  // the file it is about, when not this one
  const std::string& Fehlerpfad() const { return fehlerpfad_.empty() ? pfad_ : fehlerpfad_; }
  std::string puffer_;
  std::string umwandlung_;
};

// Replaces the files of one run as a set: every one is prepared first (a
// failure drops them all and replaces none), then they are renamed one
// after the other in the order given. Null entries are skipped.
void UebernehmeAlle(std::initializer_list<Textschreiber*> schreiber);
void UebernehmeAlle(const std::vector<Textschreiber*>& schreiber);

// Throws Dateifehler when `pfad` could not be written as an output (the
// rules above: a foreign link, a folder, a write-protected file, a missing
// folder); writes nothing.
void PruefeAusgabe(const std::string& pfad);

// The file that writing `pfad` replaces: links followed, "" for a pipe, a
// device or a name through /proc, which are written into, never replaced.
std::string ErsetzteDatei(const std::string& pfad);

// Throws Dateifehler; the old file is then unchanged. With `sicherung` an
// old file is first kept as NAME.bak (Textschreiber::SichereAlteDatei) and
// `*sicherung` receives the backup's path, "" when none was made.
void SchreibeTextdatei(const std::string& pfad, const std::vector<std::string>& zeilen,
                       Kodierung kodierung = Kodierung::Windows1252,
                       std::string* sicherung = nullptr);

// What a backup's name ends in: MESSUNG.DAT is kept as MESSUNG.DAT.bak.
inline constexpr std::string_view kSicherungsendung = ".bak";
// A backup as the protocol names it: the file name alone where it lies
// beside the file as named (pfad), else its whole path (a link's target
// elsewhere).
std::string Sicherungsname(const std::string& pfad, const std::string& sicherung);

// The same for a file that is not text (a PDF): the bytes as they are.
void SchreibeBytes(const std::string& pfad, std::string_view bytes);

}  // namespace dateien
