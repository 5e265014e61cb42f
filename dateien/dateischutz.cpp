/*
 * Compares the files of a run by where their names really lead, and supplies the
 * platform-independent parts of the file lock: its wait, its error messages and the lock file's
 * name. Normalform resolves a name as far as the disk allows; the lock name is built on it, so it
 * must give one result for all spellings of a file.
 */
#include "dateien/dateischutz.h"

#include <atomic>
#include <filesystem>
#include <system_error>

#include "dateien/ersetzen.h"
#include "dateien/intern.h"
#include "dateien/pfad.h"
#include "text/format.h"

namespace dateien {

namespace {

// Negative means that no wait was set and kStandardFrist applies.
std::atomic<long long> standardFrist{-1};
constexpr std::chrono::milliseconds kStandardFrist{30000};

// A link that leads nowhere yet names the file that writing through it
// would create: two names of the run can meet there.
std::filesystem::path FolgeOffenenVerknuepfungen(std::filesystem::path p) {
  // Only dangling links are followed here. The bound ends a ring of links, which exists() also
  // reports as not there.
  for (int i = 0; i < 40; ++i) {
    std::error_code fehler;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(p, fehler)) ||
        std::filesystem::exists(p, fehler))
      return p;
    const std::filesystem::path ziel = std::filesystem::read_symlink(p, fehler);
    if (fehler) return p;
    // A relative target counts from the link's own folder, not the working directory: /a/l
    // pointing to x.dat gives /a/x.dat.
    p = ziel.is_absolute() ? ziel : p.parent_path() / ziel;
  }
  return p;
}

}  // namespace

std::filesystem::path intern::Normalform(const std::string& pfad) {
  std::error_code fehler;
  std::filesystem::path p = std::filesystem::absolute(Pfad(pfad), fehler);
  if (fehler) return Pfad(pfad).lexically_normal();
  p = FolgeOffenenVerknuepfungen(p);
  // Resolves the part of the path that exists and normalises the rest by text alone, so a file
  // still to be created gets a usable name too.
  const std::filesystem::path echt = std::filesystem::weakly_canonical(p, fehler);
  return fehler ? p.lexically_normal() : echt;
}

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
      // Capitalises the role for the start of the sentence, "die Übersicht" to "Die Übersicht";
      // only ASCII letters are shifted, so a multi-byte UTF-8 letter stays intact.
      if (!wer.empty() && wer[0] >= 'a' && wer[0] <= 'z') wer[0] = static_cast<char>(wer[0] - 32);
      return text::Fmt(
          "%s „%s“ würde %s „%s“ überschreiben. Es wurde nichts gerechnet und nichts "
          "geschrieben; bitte einen anderen Dateinamen wählen.",
          wer, b.name, rolle, name);
    };
    if ((j > 0 || !ersteDarfEingabeSein) && GleicheDatei(b.name, eingabe))
      return konflikt(eingaberolle, eingabe);
    // Comparing with earlier outputs only meets each pair once, and the message names the later
    // output as the one that would overwrite.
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
  std::filesystem::path p = std::filesystem::absolute(Pfad(pfad), fehler);
  if (fehler) p = Pfad(pfad);
  p = p.lexically_normal();
  std::filesystem::path ordner = p.parent_path();
  // A bare file name has no parent when the absolute path could not be formed.
  if (ordner.empty()) ordner = ".";
  return text::Fmt("Datei „%s“ im Ordner „%s“", Utf8(p.filename()), Utf8(ordner));
}

Dateifehler intern::Sperrfehler(const std::string& pfad, const std::string& sperrdatei,
                                const std::string& grund) {
  return Dateifehler(text::Fmt(
      "Die Koordinatendatei „%s“ kann nicht gesperrt werden (Sperrdatei „%s“: %s). Der Lauf "
      "wurde beendet, es wurde nichts gerechnet und keine Datei geschrieben.",
      pfad, sperrdatei, grund));
}

Dateifehler intern::Sperrfrist(const std::string& pfad, std::chrono::milliseconds frist) {
  // Rounded up to whole seconds, so a short wait does not read as 0 s: 1500 ms gives 2.
  return Dateifehler(text::Fmt(
      "Die Koordinatendatei „%s“ wird seit %d s von einem anderen Lauf geschrieben. Der Lauf "
      "wurde beendet, es wurde keine Datei geschrieben.",
      pfad, static_cast<long long>((frist.count() + 999) / 1000)));
}

std::chrono::milliseconds Dateisperre::StandardFrist() {
  // Loaded once, so that the test and the result use the same value even if another thread sets it
  // in between.
  const long long ms = standardFrist.load();
  return ms < 0 ? kStandardFrist : std::chrono::milliseconds(ms);
}

void Dateisperre::SetzeStandardFrist(std::chrono::milliseconds frist) {
  standardFrist.store(frist.count());
}

std::string Dateisperre::Sperrdatei(const std::string& pfad) {
  // Beside the file itself, so that two runs reaching it through different
  // links or spellings share one lock.
  const std::filesystem::path p = intern::Normalform(pfad);
  // For /a/M.DAT the lock is /a/.M.DAT.lock, also when the file is named through a link in another
  // folder.
  std::string name = ".";
  name += Utf8(p.filename());
  name += ".lock";
  return Utf8(p.parent_path() / Pfad(name));
}

}  // namespace dateien
