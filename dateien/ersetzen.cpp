#include "dateien/ersetzen.h"

#include <atomic>
#include <filesystem>
#include <utility>

#include "dateien/intern.h"
#include "dateien/pfad.h"
#include "text/format.h"

namespace dateien {

using intern::WirfSchreibfehler;

namespace {

// Bytes gathered before they go to the file.
constexpr std::size_t kStueck = 1 << 20;

std::atomic<long long> pipefristMs{kStandardPipefrist.count()};

}  // namespace

// Windows has no named pipes among its files; there the wait is set and
// never needed.
void SetzePipefrist(std::chrono::milliseconds frist) {
  pipefristMs.store(frist.count() < 0 ? kStandardPipefrist.count() : frist.count());
}

std::chrono::milliseconds intern::Pipefrist() {
  return std::chrono::milliseconds(pipefristMs.load());
}

Textschreiber::Textschreiber(std::string pfad, Kodierung kodierung)
    : pfad_(std::move(pfad)), kodierung_(kodierung) {
  Oeffne();
  // No room made ahead: the buffer grows to its chunk with a big file only,
  // and a run with small files (the fuzz targets: thousands a second, each
  // megabyte poisoned and quarantined by the sanitizers) allocates little.
  HaengeKopfAn(puffer_, kodierung_);
}

Textschreiber::~Textschreiber() { Verwerfen(); }

void Textschreiber::ErsteZeile(std::string_view utf8, std::size_t& anfang) {
  begonnen_ = true;
  if (SichereKodierung(utf8, kodierung_) == kodierung_) return;
  // Only the header stands before the first line: a 1252 file has none.
  kodierung_ = Kodierung::Utf8;
  std::string kopf;
  HaengeKopfAn(kopf, kodierung_);
  puffer_.insert(0, kopf);
  anfang += kopf.size();
}

void Textschreiber::Zeile(std::string_view utf8) {
  if (!begonnen_) {
    std::size_t anfang = puffer_.size();
    ErsteZeile(utf8, anfang);
  }
  HaengeZeileAn(puffer_, utf8, kodierung_);
  if (puffer_.size() >= kStueck) Leere();
}

void Textschreiber::Bytes(std::string_view bytes) {
  begonnen_ = true;
  puffer_.append(bytes);
  if (puffer_.size() >= kStueck) Leere();
}

void Textschreiber::ZeileBeenden(std::size_t anfang) {
  if (!begonnen_) {
    const std::string ersteZeile = puffer_.substr(anfang);
    ErsteZeile(ersteZeile, anfang);
  }
  if (kodierung_ != Kodierung::Windows1252 || !NurAscii(std::string_view(puffer_).substr(anfang))) {
    umwandlung_.assign(puffer_, anfang);
    puffer_.resize(anfang);
    HaengeZeileAn(puffer_, umwandlung_, kodierung_);
  } else {
    puffer_.append("\r\n");
  }
  if (puffer_.size() >= kStueck) Leere();
}

void Textschreiber::Leere() {
  if (inGeraet_) return;  // kept until the end
  if (fehler_.empty() && fd_ >= 0) {
    geschrieben_ += puffer_.size();
    // A file the programs could not read back is not written at all.
    if (geschrieben_ > intern::Eingabegrenze()) {
      fehler_ = text::Fmt("Die Datei würde größer als %s und könnte nicht wieder gelesen werden",
                          intern::Groesse(intern::Eingabegrenze()));
    } else {
      fehler_ = intern::SchreibeInDatei(fd_, puffer_);
    }
  }
  puffer_.clear();
}

void Textschreiber::SichereAlteDatei(bool an) {
  sichern_ = an;
  // Checked now, so that a run learns before it computes anything that the
  // backup could not take its place.
  if (an && hatteDatei_ && !inGeraet_ && fehler_.empty()) {
    const std::string sicherung = ziel_ + std::string(kSicherungsendung);
    if (std::string grund = intern::WarumNichtErsetzbar(sicherung); !grund.empty()) {
      fehler_ = std::move(grund);
      fehlerpfad_ = sicherung;
    }
  }
}

void Textschreiber::Uebernehmen() {
  Vorbereiten();
  Tauschen();
}

void UebernehmeAlle(std::initializer_list<Textschreiber*> schreiber) {
  UebernehmeAlle(std::vector<Textschreiber*>(schreiber));
}

void UebernehmeAlle(const std::vector<Textschreiber*>& schreiber) {
  try {
    for (Textschreiber* s : schreiber)
      if (s != nullptr) s->Vorbereiten();
  } catch (const Dateifehler&) {
    for (Textschreiber* s : schreiber)
      if (s != nullptr) s->Verwerfen();
    throw;
  }
  for (Textschreiber* s : schreiber)
    if (s != nullptr) s->Tauschen();
}

void Textschreiber::Pruefe() {
  if (fertig_ || bereit_) return;
  Leere();
  if (fehler_.empty()) return;
  Verwerfen();
  WirfSchreibfehler(Fehlerpfad(), fehler_);
}

void PruefeAusgabe(const std::string& pfad) {
  Textschreiber probe(pfad);
  probe.Pruefe();
}

void SchreibeTextdatei(const std::string& pfad, const std::vector<std::string>& zeilen,
                       Kodierung kodierung, std::string* sicherung) {
  Textschreiber schreiber(pfad, kodierung);
  schreiber.SichereAlteDatei(sicherung != nullptr);
  for (const auto& z : zeilen) schreiber.Zeile(z);
  schreiber.Uebernehmen();
  if (sicherung != nullptr) *sicherung = schreiber.Sicherung();
}

std::string Sicherungsname(const std::string& pfad, const std::string& sicherung) {
  const std::filesystem::path p = Pfad(pfad);
  const std::filesystem::path s = Pfad(sicherung);
  if (s.parent_path() == p.parent_path() &&
      Utf8(s.filename()) == Utf8(p.filename()) + std::string(kSicherungsendung))
    return Utf8(s.filename());
  return sicherung;
}

void SchreibeBytes(const std::string& pfad, std::string_view bytes) {
  Textschreiber schreiber(pfad);
  schreiber.Bytes(bytes);
  schreiber.Uebernehmen();
}

}  // namespace dateien
