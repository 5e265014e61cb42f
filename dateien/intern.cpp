#include "dateien/intern.h"

#include "dateien/dateifehler.h"
#include "text/format.h"

namespace dateien::intern {

void WirfLesefehler(const std::string& pfad, const std::string& grund) {
  throw Dateifehler("Die Datei „" + pfad + "“ kann nicht geöffnet werden: " + grund);
}

void WirfSchreibfehler(const std::string& pfad, const std::string& grund) {
  throw Dateifehler("Die Datei „" + pfad + "“ kann nicht geschrieben werden: " + grund);
}

std::string Groesse(std::uint64_t bytes) {
  if (bytes >= 1000000000ULL) return text::Fmt("%.1f GB", static_cast<double>(bytes) / 1e9);
  if (bytes >= 1000000ULL) return text::Fmt("%.1f MB", static_cast<double>(bytes) / 1e6);
  return text::Fmt("%d Bytes", static_cast<long long>(bytes));
}

std::filesystem::path OrdnerVon(const std::filesystem::path& p) {
  std::filesystem::path ordner = p.parent_path();
  return ordner.empty() ? std::filesystem::path(".") : ordner;
}

}  // namespace dateien::intern
