#include "orbalin/lauf.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/kugel.h"
#include "core/polar.h"
#include "dateien/dateischutz.h"
#include "dateien/ersetzen.h"
#include "dateien/lesen.h"
#include "observations/beobachtung.h"
#include "observations/gruppenscan.h"
#include "observations/koordinaten.h"
#include "observations/zeilenmeldung.h"
#include "orbalin/kugelgruppe.h"
#include "orbalin/stationierung.h"
#include "text/format.h"
#include "text/texte.h"
#include "text/tokens.h"

namespace orbalin {

namespace {

// Coordinate entries made room for ahead at most (see Ausfuehren).
constexpr std::size_t kReserveEintraege = std::size_t{1} << 20;

// Thrown when the user ends the run; the temporary files are dropped and no
// file is replaced.
struct Abbruch {};

// The protocol's name; "" without an output or when the output is a pipe
// or device (written into, it has no place beside it for a protocol).
std::string Protokollname(const std::string& ausgabedatei) {
  if (ausgabedatei.empty() || dateien::ErsetzteDatei(ausgabedatei).empty()) return {};
  return observations::Ausgabebasis(ausgabedatei) + "LST";
}

class Lauf {
 public:
  Lauf(Host& host, const Laufoptionen& optionen, unsigned threads)
      : host_(host),
        optionen_(optionen),
        threads_(threads),
        vorspann_(optionen.vorspann),
        melde_([this](const std::string& t) { Melde(t); }),
        // A host without views would only drop what the run builds for them.
        mitAnsichten_(dynamic_cast<HostOhneAnsichten*>(&host) == nullptr),
        mitProtokoll_(mitAnsichten_ ||
                      static_cast<HostOhneAnsichten&>(host).ProtokollGewuenscht()) {}

  bool Ausfuehren(const std::string& eingabedatei, const std::string& ausgabedatei,
                  const std::string& koordinatendatei);

 private:
  void Protokoll(std::string_view zeile) {
    if (protokoll_) protokoll_->Zeile(zeile);
    if (mitProtokoll_) host_.ProtokollAnhaengen(std::string(zeile));
    ++protokollzeilen_;
  }
  void Melde(const std::string& text);
  std::string Statustext() const;
  void Pruefe(std::string_view zeile, std::size_t nummer);
  // Shows the message held back for the last examined line.
  void MeldeOffene();
  // Returns true when the sphere was centred.
  bool Zentriere(observations::Arbeitsliste& liste, std::size_t n);
  // What a computed group changes in the run; the group's texts went out
  // before, its report from protocol line `kopfzeile` on.
  bool Anwenden(observations::Arbeitsliste& liste, Kugelgruppe& g, std::size_t kopfzeile);
  // Throws Dateifehler when two files of the run would lead to one, or one
  // of them could not be written; nothing is computed then.
  void PruefeNamen(const std::string& eingabedatei, const std::string& ausgabedatei,
                   const std::string& koordinatendatei, bool sichern) const;
  bool SchreibeAusgaben(const std::string& ausgabedatei, const std::string& koordinatendatei);
  // The coordinate file's lines into its writer; false when it is not to be
  // replaced (then named in `unveraendert` when it would not change).
  bool SchreibeKoordinaten(const std::string& koordinatendatei,
                           std::vector<std::string>& unveraendert);
  // A centre that replaced entry `index` (coordinates `alt` before): the
  // difference of the two determinations, in the protocol and the row.
  void VergleicheMitErsetzter(const observations::TKoord& alt, bool ersetzt, std::size_t index,
                              Kugelzeile& uebersicht);
  // The protocol line for a backup made of `datei`; none for "".
  void ProtokolliereSicherung(const std::string& datei, const std::string& sicherung);

  Host& host_;
  const Laufoptionen& optionen_;
  unsigned threads_;
  const std::vector<std::string>& vorspann_;
  text::Meldungsziel melde_;
  bool mitAnsichten_;
  bool mitProtokoll_;
  // Written while the run goes; replaced at the end, dropped on failure.
  std::optional<dateien::Textschreiber> beobachtungen_;
  std::optional<dateien::Textschreiber> protokoll_;
  std::optional<dateien::Textschreiber> koordinatenschreiber_;
  std::vector<std::unique_ptr<dateien::Textschreiber>> zusatz_;
  observations::Koordinatenliste koordinaten_;
  std::optional<dateien::Kodierung> koordinatenkodierung_;
  Stationierung station_;
  // Standard deviation per axis of the entries this run placed, m.
  std::unordered_map<std::size_t, double> eigeneGenauigkeit_;
  // Coordinate rows to mark, with their colour, in the order of placing.
  std::vector<std::pair<std::size_t, Farbe>> markierteZeilen_;
  double sigma_ = core::kStandardSigma;
  Vorausrechnung* voraus_ = nullptr;           // while the scan goes, with more than one thread
  std::unique_ptr<Kugelgruppe> eigeneGruppe_;  // for groups the run computes itself
  int zentriert_ = 0;
  int verdaechtig_ = 0;       // centred spheres with a blunder hint
  int ohneKontrolle_ = 0;     // centred from exactly three points
  int keineKugel_ = 0;        // groups that cannot carry a sphere, left alone
  int gruppen_ = 0;           // groups centred or failed
  int ohneOrientierung_ = 0;  // centres placed from an unoriented station
  text::Meldungslenker meldungen_;
  std::size_t zeilen_ = 0;
  std::size_t gescannt_ = 0;
  std::size_t protokollzeilen_ = 0;
  std::string standpunkt_;  // of the last station line, for the overview
  std::string dateiname_;   // of the input, for the messages
  observations::Zeilenfehler zeilenfehler_;
  // The number errors of the last examined line, held back until it is
  // known to begin no group: a group reports its lines itself, all fields.
  std::string offen_;
};

std::string Lauf::Statustext() const {
  std::string status = text::Fmt(text::kPunkteZentriert, zentriert_);
  if (verdaechtig_ > 0) status += text::Fmt(", %d mit Verdacht auf groben Fehler", verdaechtig_);
  if (ohneKontrolle_ > 0) status += text::Fmt(", %d ohne Kontrolle", ohneKontrolle_);
  if (keineKugel_ > 0) status += text::Fmt(", %d keine Kugel", keineKugel_);
  if (ohneOrientierung_ > 0) status += text::Fmt(", %d ohne Orientierung", ohneOrientierung_);
  if (meldungen_.Still() > 0)
    status += text::Fmt(meldungen_.Still() == 1 ? ", %d weitere Meldung nur im Protokoll"
                                                : ", %d weitere Meldungen nur im Protokoll",
                        meldungen_.Still());
  return status;
}

void Lauf::Melde(const std::string& text) {
  if (!meldungen_.Melde(
          text, [this](const std::string& t) { return host_.ZeigeMeldung(t); },
          [this](const std::string& t) { Protokoll(t); }))
    throw Abbruch{};
}

bool Lauf::Ausfuehren(const std::string& eingabedatei, const std::string& ausgabedatei,
                      const std::string& koordinatendatei) {
  host_.ProtokollLeeren();
  const bool sichern = host_.SicherungAnlegen();
  PruefeNamen(eingabedatei, ausgabedatei, koordinatendatei, sichern);
  // Held from reading the coordinate file to replacing it.
  std::optional<dateien::Dateisperre> sperre;
  if (!koordinatendatei.empty()) {
    sperre.emplace(koordinatendatei, dateien::Dateisperre::StandardFrist(), [this] {
      host_.SetzeStatustext(text::kKoordinatendateiGesperrt);
      if (host_.AbbruchVerlangt()) throw Abbruch{};
    });
  }
  dateien::Textpuffer gelesen;
  if (!optionen_.eingabe) gelesen = dateien::LiesTextpuffer(eingabedatei);
  const dateien::Textpuffer& eingabe = optionen_.eingabe ? *optionen_.eingabe : gelesen;
  observations::PruefeBeobachtungsdatei(eingabedatei, eingabe.size(),
                                        [&eingabe](std::size_t i) { return eingabe.Zeile(i); });
  koordinatenkodierung_ =
      observations::LiesKoordinatendatei(koordinatendatei, koordinaten_, melde_);
  std::size_t neu = 0;
  std::size_t aktualisiert = 0;
  if (!koordinatendatei.empty()) {
    for (const observations::TKoord& k : optionen_.zusatzkoordinaten) {
      ++(koordinaten_.Finde(k.NR) ? aktualisiert : neu);
      koordinaten_.Uebernehmen(k);
    }
  }
  // A centre per group of three lines at most. Room never touched costs no
  // memory, only address space: that is capped for huge surveys.
  if (!koordinaten_.empty())
    koordinaten_.Reserviere(koordinaten_.size() + std::min(eingabe.size() / 3, kReserveEintraege));
  if (mitAnsichten_) host_.MessdatenSetzen(eingabe.Zeilen());
  // Without a name there is neither an output file nor a protocol name; the
  // run still goes on for its messages and views.
  // Every target is checked before anything is computed.
  if (!ausgabedatei.empty()) {
    beobachtungen_.emplace(ausgabedatei, eingabe.kodierung());
    beobachtungen_->SichereAlteDatei(sichern);
    beobachtungen_->Pruefe();
    if (const std::string name = Protokollname(ausgabedatei); !name.empty()) {
      protokoll_.emplace(name, dateien::Kodierung::Windows1252);
      protokoll_->Pruefe();
    }
    if (!koordinatendatei.empty()) {
      koordinatenschreiber_.emplace(
          koordinatendatei, koordinatenkodierung_.value_or(dateien::Kodierung::Windows1252));
      koordinatenschreiber_->SichereAlteDatei(sichern);
      koordinatenschreiber_->Pruefe();
    }
    for (const Zusatzdatei& z : optionen_.zusatzdateien) {
      zusatz_.push_back(std::make_unique<dateien::Textschreiber>(z.ausgabe.name, z.kodierung));
      zusatz_.back()->SichereAlteDatei(z.sichern);
      zusatz_.back()->Pruefe();
    }
  }
  for (const std::string& zeile : vorspann_) Protokoll(zeile);
  if (neu + aktualisiert > 0)
    Protokoll(text::Fmt("Koordinaten der Rohdaten übernommen: %d Punkte neu, %d aktualisiert", neu,
                        aktualisiert));

  zeilen_ = eingabe.size();
  dateiname_ = observations::Dateiname(eingabedatei);
  sigma_ = host_.Genauigkeit();
  // Its threads read the input: as a local after it, it ends (and joins
  // them) before the input goes, also when the scan throws.
  std::optional<Vorausrechnung> voraus;
  if (threads_ > 1) voraus_ = &voraus.emplace(eingabe, sigma_, threads_);
  observations::Arbeitsliste liste(eingabe, true, [this](std::string_view zeile) {
    if (beobachtungen_) beobachtungen_->Zeile(zeile);
  });
  observations::Gruppenscan scan;
  scan.pruefe = [this](observations::Arbeitsliste& l) {
    // The scan examines about one line in five; asking every 1024 of them
    // keeps the window's progress bar and its cancel button live.
    if ((++gescannt_ & 1023u) == 0) {
      if (host_.AbbruchVerlangt()) throw Abbruch{};
      host_.MeldeFortschritt(zeilen_ - l.Rest(), zeilen_, static_cast<std::size_t>(zentriert_));
    }
    Pruefe(l.Zeile(0), l.Eingabeposition() + 1);
  };
  scan.zentriere = [this](observations::Arbeitsliste& l, std::size_t n) { return Zentriere(l, n); };
  observations::ScanneGruppen(liste, scan);
  MeldeOffene();
  voraus_ = nullptr;
  voraus.reset();
  host_.MeldeFortschritt(zeilen_, zeilen_, static_cast<std::size_t>(zentriert_));
  if (host_.AbbruchVerlangt()) throw Abbruch{};
  if (meldungen_.Still() > 0) host_.SetzeStatustext(Statustext());
  liste.Abschliessen();
  return SchreibeAusgaben(ausgabedatei, koordinatendatei);
}

void Lauf::PruefeNamen(const std::string& eingabedatei, const std::string& ausgabedatei,
                       const std::string& koordinatendatei, bool sichern) const {
  std::vector<dateien::Ausgabe> ausgaben = {{"die Ausgabedatei", ausgabedatei},
                                            {"die Koordinatendatei", koordinatendatei},
                                            {"das Protokoll", Protokollname(ausgabedatei)}};
  for (const Zusatzdatei& z : optionen_.zusatzdateien) {
    ausgaben.push_back(z.ausgabe);
    const std::string ersetzt = dateien::ErsetzteDatei(z.ausgabe.name);
    if (z.sichern && dateien::DateiExistiert(ersetzt))
      ausgaben.push_back(
          {"die Sicherungskopie", ersetzt + std::string(dateien::kSicherungsendung)});
  }
  ausgaben.insert(ausgaben.end(), optionen_.weitereAusgaben.begin(),
                  optionen_.weitereAusgaben.end());
  if (sichern) {
    for (const auto& [rolle, name] :
         {std::pair<const char*, const std::string&>{"die Sicherungskopie der Ausgabedatei",
                                                     ausgabedatei},
          {"die Sicherungskopie der Koordinatendatei", koordinatendatei}}) {
      const std::string ersetzt = dateien::ErsetzteDatei(name);
      if (dateien::DateiExistiert(ersetzt))
        ausgaben.push_back({rolle, ersetzt + std::string(dateien::kSicherungsendung)});
    }
  }
  // An input converted in memory was read from a file of `geschuetzt`.
  std::string konflikt =
      optionen_.eingabe ? std::string() : dateien::Dateikonflikt(eingabedatei, ausgaben);
  for (const dateien::Ausgabe& g : optionen_.geschuetzt)
    if (konflikt.empty()) konflikt = dateien::Dateikonflikt(g.name, g.rolle, false, ausgaben);
  if (!konflikt.empty()) throw dateien::Dateifehler(konflikt);
  // Every output, the caller's too, before anything is computed or locked.
  if (ausgabedatei.empty()) return;
  for (const dateien::Ausgabe& a : ausgaben)
    if (!a.name.empty()) dateien::PruefeAusgabe(a.name);
}

void Lauf::MeldeOffene() {
  if (offen_.empty()) return;
  const std::string text = std::move(offen_);
  offen_.clear();
  Melde(text);
}

void Lauf::Pruefe(std::string_view zeile, std::size_t nummer) {
  MeldeOffene();
  observations::Beobachtungsfelder felder;
  felder.iH = station_.iH;
  const observations::Zeilenart art =
      observations::ZerlegeBeobachtung(zeile, felder, zeilenfehler_.Ziel());
  const bool lesbar = zeilenfehler_.Leer();
  if (!lesbar)
    offen_ = observations::Zeilenmeldung(zeilenfehler_.Nimm(), dateiname_, nummer, zeile);
  if (art == observations::Zeilenart::Standpunkt) standpunkt_ = felder.punktnummer;
  if (!koordinaten_.empty()) {
    AktualisiereStationierung(station_, koordinaten_, art, felder.punktnummer, felder.Hz, felder.S,
                              felder.z, felder.iH, lesbar);
  }
}

bool Lauf::Zentriere(observations::Arbeitsliste& liste, std::size_t n) {
  // The group reads its first line again and reports it whole.
  offen_.clear();
  std::unique_ptr<Kugelgruppe> g;
  // A group beginning at a replaced line was never met ahead.
  if (voraus_ && !liste.Ersetzt(0)) g = voraus_->Hole(liste.Eingabeposition(), n);
  const bool geholt = g != nullptr;
  if (!geholt) {
    if (!eigeneGruppe_) eigeneGruppe_ = std::make_unique<Kugelgruppe>();
    g = std::move(eigeneGruppe_);
    g->anfang = liste.Eingabeposition();
    g->n = n;
    g->zeilen.resize(n);
    for (std::size_t i = 0; i < n; ++i) g->zeilen[i] = liste.Zeile(i);
    RechneKugelgruppe(*g, sigma_);
  }
  // Messages and protocol lines in the order the group gave them; a
  // message may end the run here. The overview finds the sphere at its
  // report's first line with text.
  std::size_t kopfzeile = std::string::npos;
  std::size_t a = 0;
  for (const Kugelgruppe::Text& t : g->folge) {
    const std::string_view text(g->texte.data() + a, t.ende - a);
    a = t.ende;
    if (t.meldung) {
      Melde(observations::Zeilenmeldung(text, dateiname_, liste.Eingabeposition() + t.zeile + 1,
                                        liste.Zeile(t.zeile)));
    } else {
      if (kopfzeile == std::string::npos && !text.empty()) kopfzeile = protokollzeilen_;
      Protokoll(text);
    }
  }
  const bool erfolg = Anwenden(liste, *g, kopfzeile);
  if (geholt) {
    voraus_->Zurueck(std::move(g));
  } else {
    eigeneGruppe_ = std::move(g);
  }
  return erfolg;
}

bool Lauf::Anwenden(observations::Arbeitsliste& liste, Kugelgruppe& g, std::size_t kopfzeile) {
  Kugelzeile& uebersicht = g.uebersicht;
  uebersicht.station = standpunkt_;
  uebersicht.protokollzeile = kopfzeile == std::string::npos ? protokollzeilen_ : kopfzeile;
  uebersicht.messdatenzeile = liste.Position();
  if (!g.keineKugel) ++gruppen_;
  if (g.keineKugel) {
    host_.KugelErfasst(uebersicht);
    ++keineKugel_;
    host_.SetzeStatustext(Statustext());
    return false;
  }
  if (!g.erfolg) {
    host_.KugelErfasst(uebersicht);
    Melde(observations::KugelFehlerMeldung(g.name, liste.Eingabeposition() + 1,
                                           liste.Eingabeposition() + g.n));
    return false;
  }
  const std::size_t n = g.n;
  const bool verdacht = g.loesung.GrobeFehlerVerdacht();
  ++zentriert_;
  if (verdacht) ++verdaechtig_;
  if (uebersicht.zustand == Kugelzustand::kOhneKontrolle) ++ohneKontrolle_;
  host_.SetzeStatustext(Statustext());
  // Copied, not moved: the group's strings and the list's keep their room.
  for (std::size_t i = 0; i < n; ++i) liste.Ersetze(i, std::string_view(g.auskommentiert[i]));

  const std::string& punktnummer = g.name;
  const core::Polarwerte& polar = g.polar;
  const std::string& rest = g.rest;
  const std::string& anzeige = g.anzeige;

  const std::size_t index = liste.Position();
  liste.Einfuegen(g.dateizeile);
  host_.MessdatenEinfuegen(index, anzeige, verdacht ? kOrange : kRot, kFett);

  Protokoll("Polarkoordinaten des Kugelmittelpunktes");
  Protokoll(anzeige);
  if (!koordinaten_.empty()) {
    const std::optional<std::size_t> vorher = koordinaten_.Finde(punktnummer);
    const observations::TKoord alt = vorher ? koordinaten_[*vorher] : observations::TKoord{};
    if (auto zeile =
            KoordiniereMittelpunkt(station_, koordinaten_, punktnummer, polar.Hz, polar.S, polar.z,
                                   rest, [this](const std::string& t) { Protokoll(t); })) {
      uebersicht.koordiniert = true;
      VergleicheMitErsetzter(alt, vorher == zeile, *zeile, uebersicht);
      // Kept, since an instrument oriented in the field makes o = 0 right,
      // but marked wherever the centre is shown, as a suspect one is.
      if (station_.orientiert) {
        markierteZeilen_.emplace_back(*zeile, kRot);
      } else {
        markierteZeilen_.emplace_back(*zeile, kOrange);
        MarkiereOhneOrientierung(uebersicht);
        ++ohneOrientierung_;
        host_.SetzeStatustext(Statustext());
      }
    }
  }
  host_.KugelErfasst(uebersicht);
  return true;
}

void Lauf::VergleicheMitErsetzter(const observations::TKoord& alt, bool ersetzt, std::size_t index,
                                  Kugelzeile& uebersicht) {
  // Per axis: the centre's mean errors where m0 gives them, never better
  // than a point's accuracy; an entry from the file has that accuracy.
  double neu = sigma_;
  if (uebersicht.hatM0) {
    const double mm = std::sqrt((uebersicht.mXM * uebersicht.mXM + uebersicht.mYM * uebersicht.mYM +
                                 uebersicht.mZM * uebersicht.mZM) /
                                3) /
                      1000;
    neu = std::max(neu, mm);
  }
  const auto frueher = eigeneGenauigkeit_.find(index);
  const double vorher = frueher != eigeneGenauigkeit_.end() ? frueher->second : sigma_;
  eigeneGenauigkeit_[index] = neu;
  if (!ersetzt) return;
  const observations::TKoord& jetzt = koordinaten_[index];
  const long double dY = static_cast<long double>(jetzt.Y) - alt.Y;
  const long double dX = static_cast<long double>(jetzt.X) - alt.X;
  const long double dZ = static_cast<long double>(jetzt.Z) - alt.Z;
  const double d = static_cast<double>(std::sqrt(dY * dY + dX * dX + dZ * dZ));
  // d^2 / (s1^2 + s2^2) is chi-square with 3 degrees of freedom: 4.03 is
  // the root of its 0.1 % bound.
  const double grenze = 4.03 * std::sqrt(neu * neu + vorher * vorher);
  uebersicht.abweichung = d * 1000;
  uebersicht.abweichungAuffaellig = !(d <= grenze);
  std::string zeile = text::Fmt(
      "Abweichung zur ersetzten Koordinate %s: dY %.1f dX %.1f dZ %.1f mm, Strecke %.1f mm",
      jetzt.NR, static_cast<double>(dY * 1000), static_cast<double>(dX * 1000),
      static_cast<double>(dZ * 1000), d * 1000);
  if (uebersicht.abweichungAuffaellig)
    zeile += text::Fmt(" (mehr als %.1f mm: Bestimmungen prüfen)", grenze * 1000);
  Protokoll(zeile);
}

bool Lauf::SchreibeAusgaben(const std::string& ausgabedatei, const std::string& koordinatendatei) {
  if (ausgabedatei.empty()) {
    host_.ZeigeFehler(
        "Keine Ausgabedatei angegeben: Beobachtungsdatei, Protokoll und Koordinatendatei wurden "
        "nicht geschrieben.");
    return false;
  }
  // A file that would not change is left as it is, and so is its backup:
  // a second run must not turn the backup of the field file into a copy of
  // the output.
  std::vector<std::string> unveraendert;
  dateien::Textschreiber* beobachtungen = &*beobachtungen_;
  if (beobachtungen_->GleichWieAlteDatei()) {
    beobachtungen_->Verwerfen();
    beobachtungen = nullptr;
    unveraendert.emplace_back("Beobachtungsdatei");
  } else if (!optionen_.ausgabeBeantwortet && dateien::DateiExistiert(ausgabedatei) &&
             !host_.FrageBestaetigung("Beobachtungsdatei überschreiben", ausgabedatei)) {
    beobachtungen_->Verwerfen();
    beobachtungen = nullptr;
  }
  dateien::Textschreiber* koordinaten =
      SchreibeKoordinaten(koordinatendatei, unveraendert) ? &*koordinatenschreiber_ : nullptr;
  dateien::Textschreiber* protokoll = protokoll_ ? &*protokoll_ : nullptr;
  // Without a sphere group the protocol would say nothing the last one
  // does not: an existing one stays.
  const bool ohneGruppe = gruppen_ == 0;
  if (protokoll != nullptr && ohneGruppe && dateien::DateiExistiert(Protokollname(ausgabedatei))) {
    protokoll->Verwerfen();
    protokoll = nullptr;
    unveraendert.emplace_back("Protokoll");
  }
  std::vector<dateien::Textschreiber*> satz = {beobachtungen, koordinaten};
  for (std::size_t i = 0; i < zusatz_.size(); ++i) {
    optionen_.zusatzdateien[i].fuelle(*zusatz_[i]);
    satz.push_back(zusatz_[i].get());
  }
  // The files are replaced as one set: everything is written out and every
  // backup prepared before the first rename, and only renames follow.
  try {
    for (dateien::Textschreiber* s : satz)
      if (s != nullptr) s->Vorbereiten();
    // The protocol names the backups the renames are about to put in place.
    if (beobachtungen != nullptr) ProtokolliereSicherung(ausgabedatei, beobachtungen->Sicherung());
    if (koordinaten != nullptr) ProtokolliereSicherung(koordinatendatei, koordinaten->Sicherung());
    for (std::size_t i = 0; i < zusatz_.size(); ++i)
      ProtokolliereSicherung(optionen_.zusatzdateien[i].ausgabe.name, zusatz_[i]->Sicherung());
  } catch (const dateien::Dateifehler&) {
    for (dateien::Textschreiber* s : satz)
      if (s != nullptr) s->Verwerfen();
    if (protokoll != nullptr) protokoll->Verwerfen();
    throw;
  }
  satz.push_back(protokoll);
  // Cancelled while it was asked about the files: none is replaced.
  if (host_.AbbruchVerlangt()) throw Abbruch{};
  dateien::UebernehmeAlle(satz);
  std::string status = ohneGruppe ? std::string(text::kKeineKugelgruppe) : Statustext();
  // Runs that are no sphere are counted also when they are all there is.
  if (ohneGruppe && keineKugel_ > 0) status += text::Fmt(", %d keine Kugel", keineKugel_);
  for (std::size_t i = 0; i < unveraendert.size(); ++i)
    status += (i == 0 ? "; unverändert: " : ", ") + unveraendert[i];
  host_.SetzeStatustext(status);
  return true;
}

bool Lauf::SchreibeKoordinaten(const std::string& koordinatendatei,
                               std::vector<std::string>& unveraendert) {
  std::vector<std::string> koordinatenzeilen;
  if (mitAnsichten_) {
    koordinatenzeilen = observations::FormatiereKoordinaten(koordinaten_);
    host_.KoordinatenSetzen(koordinatenzeilen);
    for (const auto& [index, farbe] : markierteZeilen_)
      host_.KoordinatenZeileMarkieren(index + 1, farbe, kFett);
  }
  if (!koordinatenschreiber_) return false;
  // Written to its temporary file first, so that an unchanged list is
  // neither asked about nor replaced.
  if (mitAnsichten_) {
    for (const std::string& z : koordinatenzeilen) koordinatenschreiber_->Zeile(z);
  } else {
    observations::SchreibeKoordinaten(*koordinatenschreiber_, koordinaten_);
  }
  if (koordinatenschreiber_->GleichWieAlteDatei()) {
    koordinatenschreiber_->Verwerfen();
    unveraendert.emplace_back("Koordinatendatei");
    return false;
  }
  if (dateien::DateiExistiert(koordinatendatei) &&
      !host_.FrageBestaetigung("Koordinatendatei überschreiben", koordinatendatei)) {
    koordinatenschreiber_->Verwerfen();
    return false;
  }
  return true;
}

void Lauf::ProtokolliereSicherung(const std::string& datei, const std::string& sicherung) {
  if (sicherung.empty()) return;
  Protokoll(text::Fmt(text::kSicherungGeschrieben, dateien::Sicherungsname(datei, sicherung)));
}

}  // namespace

Laufende ScanneUndRechne(const std::string& eingabedatei, const std::string& ausgabedatei,
                         const std::string& koordinatendatei, Host& host) {
  return ScanneUndRechneMit(eingabedatei, ausgabedatei, koordinatendatei, host, Laufoptionen{});
}

Laufende ScanneUndRechneMit(const std::string& eingabedatei, const std::string& ausgabedatei,
                            const std::string& koordinatendatei, Host& host,
                            const Laufoptionen& optionen) {
  unsigned threads = optionen.threads;
  // The run's own thread keeps about half the work (reading, station,
  // coordinates, writing), so more than a few threads only wait.
  if (threads == 0) threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMeisteThreads);
  Lauf lauf(host, optionen, threads);
  try {
    return lauf.Ausfuehren(eingabedatei, ausgabedatei, koordinatendatei) ? Laufende::kFertig
                                                                         : Laufende::kDateifehler;
  } catch (const dateien::Dateifehler& fehler) {
    host.ZeigeFehler(fehler.what());
    return Laufende::kDateifehler;
  } catch (const Abbruch&) {
    return Laufende::kAbgebrochen;
  } catch (const std::bad_alloc&) {
    host.ZeigeFehler(text::kKeinSpeicher);
    return Laufende::kDateifehler;
  }
}

}  // namespace orbalin
