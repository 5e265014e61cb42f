#include "observations/koordinaten.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "dateien/lesen.h"
#include "dateien/pfad.h"
#include "observations/zeilenmeldung.h"
#include "text/format.h"

namespace observations {

std::optional<std::size_t> Koordinatenliste::Finde(const std::string& nr) const {
  const auto it = erster_.find(nr);
  if (it == erster_.end()) return std::nullopt;
  return it->second;
}

std::size_t Koordinatenliste::Anhaengen(TKoord eintrag) {
  const std::size_t index = eintraege_.size();
  // An earlier entry of the same number stays the one that lookups find.
  erster_.try_emplace(eintrag.NR, index);
  eintraege_.push_back(std::move(eintrag));
  return index;
}

void Koordinatenliste::SetzeKoordinaten(std::size_t i, double Y, double X, double Z) {
  TKoord& k = eintraege_.at(i);
  k.Y = Y;
  k.X = X;
  k.Z = Z;
}

std::size_t Koordinatenliste::Uebernehmen(TKoord eintrag) {
  const double Y = eintrag.Y, X = eintrag.X, Z = eintrag.Z;
  const std::string nr = eintrag.NR;
  const std::size_t index = FindeOderHaengeAn(nr, [&] { return std::move(eintrag); });
  SetzeKoordinaten(index, Y, X, Z);
  return index;
}

void Koordinatenliste::Leeren() {
  eintraege_.clear();
  erster_.clear();
}

namespace {

// Not found also when a part of the path is no folder, as stat's ENOTDIR.
bool Fehlt(const std::string& pfad) {
  std::error_code ec;
  return std::filesystem::status(dateien::Pfad(pfad), ec).type() ==
         std::filesystem::file_type::not_found;
}

}  // namespace

std::optional<dateien::Kodierung> LiesKoordinatendatei(const std::string& pfad,
                                                       Koordinatenliste& liste,
                                                       const text::Meldungsziel& melde) {
  if (pfad.empty()) return std::nullopt;
  // Only a file that is not there counts as "no coordinate file"; one that is
  // there but cannot be read is an error for the reader to report.
  if (Fehlt(pfad)) return std::nullopt;

  dateien::Textinhalt inhalt = dateien::LiesTextdatei(pfad);
  liste.Leeren();
  const std::string name = Dateiname(pfad);
  Zeilenfehler fehler;
  for (std::size_t nummer = 1; nummer <= inhalt.zeilen.size(); ++nummer) {
    const std::string& roh = inhalt.zeilen[nummer - 1];
    // Only a "*" in the very first column makes a comment: the writer
    // right-aligns point numbers, so an entry "*K3" (a centre of a commented
    // group) stands behind blanks and must stay an entry.
    if (!roh.empty() && roh[0] == '*') continue;
    std::string zeile = text::Trimme(roh);
    TKoord k;
    k.NR = text::orbalin::HoleWort(zeile);
    k.Y = text::orbalin::HoleReal(zeile, fehler.Ziel());
    k.X = text::orbalin::HoleReal(zeile, fehler.Ziel());
    k.Z = text::orbalin::HoleReal(zeile, fehler.Ziel());
    if (!fehler.Leer()) {
      const std::string saetze = fehler.Nimm();
      if (melde) melde(Zeilenmeldung(saetze, name, nummer, roh));
    }
    k.Code = text::orbalin::HoleWort(zeile);
    // Every word after the code: a remark cut to its first word would be
    // lost at the first run that writes the file back.
    k.Bem = text::SchneideZeichen(zeile, text::kKapazitaet);
    liste.Anhaengen(std::move(k));
  }
  return inhalt.kodierung;
}

void FormatiereKoordinate(std::string& ziel, const TKoord& k) {
  const std::size_t anfang = ziel.size();
  text::FmtAn(ziel, "%16s  %12.3f  %12.3f  %10.3f %s ", k.NR, k.Y, k.X, k.Z, k.Code);
  // The line keeps to kKapazitaet characters by cutting the remark, but
  // never into its first word.
  const std::size_t vorn = text::ZaehleZeichen(std::string_view(ziel).substr(anfang));
  const std::size_t platz = vorn < text::kKapazitaet ? text::kKapazitaet - vorn : 0;
  std::string_view bem = k.Bem;
  if (text::ZaehleZeichen(bem) > platz) {
    const std::size_t erstesWort = std::min(bem.find(' '), bem.size());
    bem = text::ErsteZeichen(bem, std::max(platz, text::ZaehleZeichen(bem.substr(0, erstesWort))));
    bem = text::Getrimmt(bem);
  }
  ziel += bem;
  // A point number of 16 characters or more gets no padding; one that
  // begins with "*" would then read back as a comment.
  if (ziel.size() > anfang && ziel[anfang] == '*') ziel.insert(anfang, 1, ' ');
}

std::vector<std::string> FormatiereKoordinaten(const Koordinatenliste& liste) {
  std::vector<std::string> zeilen;
  zeilen.reserve(liste.size() + 1);
  zeilen.emplace_back(kKoordinatenkopf);
  for (const TKoord& k : liste.Eintraege()) FormatiereKoordinate(zeilen.emplace_back(), k);
  return zeilen;
}

namespace {

// Asks when the file exists; false when nothing is to be written.
bool SollSchreiben(const std::string& pfad, const std::function<bool(const std::string&)>& frage) {
  if (dateien::DateiExistiert(pfad)) return frage("Koordinatendatei überschreiben");
  return !pfad.empty();
}

}  // namespace

void SchreibeKoordinaten(dateien::Textschreiber& schreiber, const Koordinatenliste& liste) {
  schreiber.Zeile(kKoordinatenkopf);
  for (const TKoord& k : liste.Eintraege())
    schreiber.FormatierteZeile([&](std::string& ziel) { FormatiereKoordinate(ziel, k); });
}

bool SchreibeKoordinatendatei(const std::string& pfad, const std::vector<std::string>& zeilen,
                              dateien::Kodierung kodierung,
                              const std::function<bool(const std::string&)>& frage,
                              std::string* sicherung) {
  if (sicherung != nullptr) sicherung->clear();
  if (!SollSchreiben(pfad, frage)) return false;
  dateien::SchreibeTextdatei(pfad, zeilen, kodierung, sicherung);
  return true;
}

bool SchreibeKoordinatendatei(const std::string& pfad, const Koordinatenliste& liste,
                              dateien::Kodierung kodierung,
                              const std::function<bool(const std::string&)>& frage,
                              std::string* sicherung) {
  if (sicherung != nullptr) sicherung->clear();
  if (!SollSchreiben(pfad, frage)) return false;
  dateien::Textschreiber schreiber(pfad, kodierung);
  schreiber.SichereAlteDatei(sicherung != nullptr);
  SchreibeKoordinaten(schreiber, liste);
  schreiber.Uebernehmen();
  if (sicherung != nullptr) *sicherung = schreiber.Sicherung();
  return true;
}

}  // namespace observations
