/*
 * Builds the read and write error messages, formats sizes, and manages the temporary files of a
 * write. TemporaererName puts the machine and process number into each name, and
 * RaeumeVerwaisteAuf parses them back to find leftovers of ended processes. Both shorten the base
 * name and clean the machine name through the same helpers, so a change to the name's layout must
 * be made in both.
 */
#include "dateien/intern.h"

#include <cctype>
#include <cstdint>
#include <random>
#include <system_error>

#include "dateien/dateifehler.h"
#include "dateien/pfad.h"
#include "text/format.h"

namespace dateien::intern {

void WirfLesefehler(const std::string& pfad, const std::string& grund) {
  throw Dateifehler("Die Datei „" + pfad + "“ kann nicht geöffnet werden: " + grund);
}

void WirfSchreibfehler(const std::string& pfad, const std::string& grund) {
  throw Dateifehler("Die Datei „" + pfad + "“ kann nicht geschrieben werden: " + grund);
}

// Units are decimal: 1500000 gives "1.5 MB", while 999999 is still given in bytes.
std::string Groesse(std::uint64_t bytes) {
  if (bytes >= 1000000000ULL) return text::Fmt("%.1f GB", static_cast<double>(bytes) / 1e9);
  if (bytes >= 1000000ULL) return text::Fmt("%.1f MB", static_cast<double>(bytes) / 1e6);
  return text::Fmt("%d Bytes", static_cast<long long>(bytes));
}

std::filesystem::path OrdnerVon(const std::filesystem::path& p) {
  std::filesystem::path ordner = p.parent_path();
  return ordner.empty() ? std::filesystem::path(".") : ordner;
}

namespace {

// This machine's name as a temporary name carries it: letters, digits and
// '-' only, so that the name splits at its dots.
std::string Rechnername() {
  const std::string name = SystemRechnername();
  std::string sauber;
  for (const char c : name.substr(0, 32))
    sauber.push_back(std::isalnum(static_cast<unsigned char>(c)) || c == '-' ? c : '-');
  // A lone "-" keeps the machine field from being empty.
  return sauber.empty() ? std::string("-") : sauber;
}

std::string Kurzname(const std::string& basis) { return basis.substr(0, 100); }

}  // namespace

std::string TemporaererName(const std::filesystem::path& ordner, const std::string& basis) {
  // Seeded once per process. The process number fills the upper half, so two processes differ even
  // if random_device gives both the same value.
  static std::mt19937_64 zufall{std::random_device{}() ^
                                (static_cast<std::uint64_t>(Prozessnummer()) << 32)};
  std::string name = text::Fmt(".%s.%s.%d.%d.tmp", Kurzname(basis), Rechnername(), Prozessnummer(),
                               static_cast<long long>(zufall() % 1000000000));
  return Utf8(ordner / Pfad(name));
}

void RaeumeVerwaisteAuf(const std::filesystem::path& ordner, const std::string& basis) {
  const std::string anfang = "." + Kurzname(basis) + "." + Rechnername() + ".";
  std::error_code fehler;
  std::filesystem::directory_iterator it(ordner, fehler);
  // Clean-up is optional, so an unreadable folder is passed over silently.
  if (fehler) return;
  for (const auto& eintrag : it) {
    const std::string name = Utf8(eintrag.path().filename());
    if (!name.starts_with(anfang) || !name.ends_with(".tmp")) continue;
    // The 4 is the length of ".tmp". For ".a.pc.tmp" the prefix and ending share a dot and the
    // length wraps round; mitte is then "tmp" and fails the next test.
    const std::string mitte = name.substr(anfang.size(), name.size() - anfang.size() - 4);
    const std::size_t punkt = mitte.find('.');
    if (punkt == std::string::npos || punkt == 0 || mitte.find('.', punkt + 1) != std::string::npos)
      continue;
    const std::string pidtext = mitte.substr(0, punkt);
    // At most nine digits, so stoll cannot overflow.
    if (pidtext.find_first_not_of("0123456789") != std::string::npos || pidtext.size() > 9)
      continue;
    const long long pid = std::stoll(pidtext);
    // This process's own files may still be in use.
    if (pid <= 0 || pid == Prozessnummer() || !ProzessBeendet(pid)) continue;
    std::error_code egal;
    // symlink_status judges a link itself, so a link is removed and its target stays.
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(eintrag.path(), egal)))
      std::filesystem::remove(eintrag.path(), egal);
  }
}

}  // namespace dateien::intern
