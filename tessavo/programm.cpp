/*
 * Finds the centre of a sphere from measured surface points and hands the result to host_ as grid
 * cells, report lines, a picture and messages. Commands share the member Punkte: element 0 is the
 * centre, the surface points follow from 1, and in the grid Punkte[i] stands in row i + 1 below
 * the headers. The grid commands read their values, turn them into distances and height
 * differences, run Berechne through BerechneMitBild and write the grid back. gitterformat_
 * remembers the layout of the last file, so that Rechne reads the grid in the same quantities.
 * Polarauswertung centres many groups of one file instead, and Konvert only turns observations
 * into coordinates.
 */
#include "tessavo/programm.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>

#include "core/bericht.h"
#include "core/kugelform.h"
#include "core/numerik.h"
#include "core/polar.h"
#include "dateien/dateischutz.h"
#include "dateien/ersetzen.h"
#include "dateien/lesen.h"
#include "observations/beobachtung.h"
#include "observations/gruppenscan.h"
#include "observations/zeilenmeldung.h"
#include "tessavo/zahlen.h"
#include "text/format.h"
#include "text/texte.h"
#include "text/tokens.h"

namespace tessavo {

// The index is the layout number and has to match the order of kFormatTabelle. Layouts 0 and 1 are
// rectangular; from 2 on LiesFormat and RechneImFormat treat the values as polar.
const char* const kFormatnamen[kFormate] = {
    "Nr X Y Z R",   "Nr Y X Z R",   "Nr Ri S dH R", "Nr Ri S  Zd R",
    "Nr Ri Zd S R", "Nr Ri D dH R", "Nr Ri D Zd R", "Nr Ri ZD D R",
};

namespace {

using core::rho;
using core::TPunkt;

// Thrown when the user ends "Polarauswertung"; nothing has been written.
struct Abbruch {};

// Commands ask for a cancel and report progress once per this many lines:
// often enough for a live window, rarely enough to cost nothing.
constexpr std::size_t kTakt = 1024;

// Polar layouts use the same three slots: the distance goes into X, the direction into Y, the
// zenith distance or height difference into Z. The values also serve as indexes into Gelesen.
enum Slot { kX, kY, kZ };
// How Z becomes a height difference. With a slope distance X is reduced to
// the horizontal as well.
enum class Hoehe { WieGelesen, Kotangens, Schraegstrecke };
// What a grid column shows after "Rechne Datei": the quantity its header
// names, so that a row reads like a line of the file.
enum class Groesse { X, Y, Hoehe, Strecke, Schraegstrecke, Richtung, Zenitdistanz };

// File order and grid order are independent. In layout 4 the file gives Ri, Zd, S, which `slots`
// sends to Y, Z, X, while the grid shows S, Ri, Zd. `kopf` and `spalten` must agree column by
// column, because a cell typed under a header is stored by its `spalten` entry.
struct Format {
  Slot slots[3];        // where a, b and c go
  Hoehe hoehe;          // how Z is turned into a height difference
  const char* kopf[3];  // headers of grid columns 1..3
  Groesse spalten[3];   // what grid columns 1..3 show
};

// S in layouts 2 to 4 enters as the horizontal distance, as D does in 5;
// D in 6 and 7 is the slope distance.
const Format kFormatTabelle[kFormate] = {
    {{kX, kY, kZ}, Hoehe::WieGelesen, {"X", "Y", "Höhe"}, {Groesse::X, Groesse::Y, Groesse::Hoehe}},
    {{kY, kX, kZ}, Hoehe::WieGelesen, {"Y", "X", "Höhe"}, {Groesse::Y, Groesse::X, Groesse::Hoehe}},
    {{kY, kX, kZ},
     Hoehe::WieGelesen,
     {"S", "Ri", "dH"},
     {Groesse::Strecke, Groesse::Richtung, Groesse::Hoehe}},
    {{kY, kX, kZ},
     Hoehe::Kotangens,
     {"S", "Ri", "Zd"},
     {Groesse::Strecke, Groesse::Richtung, Groesse::Zenitdistanz}},
    {{kY, kZ, kX},
     Hoehe::Kotangens,
     {"S", "Ri", "Zd"},
     {Groesse::Strecke, Groesse::Richtung, Groesse::Zenitdistanz}},
    {{kY, kX, kZ},
     Hoehe::WieGelesen,
     {"D", "Ri", "dH"},
     {Groesse::Strecke, Groesse::Richtung, Groesse::Hoehe}},
    {{kY, kX, kZ},
     Hoehe::Schraegstrecke,
     {"D", "Ri", "Zd"},
     {Groesse::Schraegstrecke, Groesse::Richtung, Groesse::Zenitdistanz}},
    {{kY, kZ, kX},
     Hoehe::Schraegstrecke,
     {"D", "Ri", "Zd"},
     {Groesse::Schraegstrecke, Groesse::Richtung, Groesse::Zenitdistanz}},
};

// The slot a quantity was read into.
Slot SlotVon(Groesse g) {
  // The inverse view of the slots: both kinds of distance share kX with the coordinate X, since a
  // layout holds only one of them. No default, so that a compiler can warn when a new quantity is
  // not handled.
  switch (g) {
    case Groesse::Y:
    case Groesse::Richtung:
      return kY;
    case Groesse::Hoehe:
    case Groesse::Zenitdistanz:
      return kZ;
    case Groesse::X:
    case Groesse::Strecke:
    case Groesse::Schraegstrecke:
      break;
  }
  return kX;
}

// A rectangular centre in the quantity `g`.
double Wert(const core::Zentrum& m, const core::Polarwerte& polar, Groesse g) {
  // `polar` has to be computed from the same centre `m`. The horizontal distance is polar.D and
  // the slope distance polar.S. Heights come straight from m.Z in polar layouts too, because those
  // with dH show a height and not an angle.
  switch (g) {
    case Groesse::X:
      return m.X;
    case Groesse::Y:
      return m.Y;
    case Groesse::Hoehe:
      return m.Z;
    case Groesse::Strecke:
      return polar.D;
    case Groesse::Schraegstrecke:
      return polar.S;
    case Groesse::Richtung:
      return polar.Hz;
    case Groesse::Zenitdistanz:
      break;
  }
  return polar.z;
}

// Returns a reference, so that LiesFormat can read a number straight into the field its layout
// names.
double& Feld(TPunkt& p, Slot s) { return s == kX ? p.X : (s == kY ? p.Y : p.Z); }

// Turns the third value of points 1.. into a height difference as layout `f`
// asks (with a slope distance, X into the horizontal too). "" or the message
// for the first point that gives none, its place from `ort`.
std::string Hoehenunterschiede(const Format& f, std::vector<TPunkt>& punkte,
                               const std::function<std::string(std::size_t)>& ort) {
  // Rectangular layouts and those with dH already hold a height in Z and stay as they are.
  if (f.hoehe == Hoehe::WieGelesen) return {};
  // Element 0 is the centre, a result and not an input, so it is skipped.
  for (std::size_t i = 1; i < punkte.size(); ++i) {
    TPunkt& p = punkte[i];
    // Dividing by rho turns gon into the radians that std::sin and std::cos expect.
    const long double z = p.Z / rho;
    long double dh = 0;
    if (f.hoehe == Hoehe::Schraegstrecke) {
      long double sinZ = 0, cosZ = 0;
      core::SinCosGon(p.Z, sinZ, cosZ);
      // The height must be taken before X is overwritten on the next line, as both need the slope
      // distance. With D = 10 and Zd = 50 gon, dh and the new X both become 7.071.
      dh = p.X * cosZ;
      p.X = static_cast<double>(p.X * sinZ);
    } else {
      const long double sinus = std::sin(z);
      // A zenith distance of 0 or 200 gon has no cotangent; a sine rounded to
      // almost nothing would only give a height difference of no meaning.
      if (sinus == 0 || std::fmod(p.Z, 200.0) == 0)
        return text::Fmt(
            "%s: Die Zenitdistanz %s gon ergibt keinen Höhenunterschied (Kotangens nicht "
            "definiert).",
            ort(i), text::KurzeZahl(p.Z));
      // Here X is already horizontal and stays unchanged: S = 10 with Zd = 50 gon gives dh = 10,
      // with Zd = 100 gon it gives 0.
      dh = p.X * std::cos(z) / sinus;
    }
    // long double can hold more than double, so the size is checked before the cast below; NaN and
    // infinity are caught by isfinite.
    if (!std::isfinite(dh) || std::fabs(dh) > 1e300L)
      return text::Fmt("%s: Der Höhenunterschied ist zu groß.", ort(i));
    // Overwrites the zenith distance, so this function may run only once on a set of points.
    // Callers that want to show the values as read keep their own copy.
    p.Z = static_cast<double>(dh);
  }
  return {};
}

std::string Kopie255(std::string_view s) { return text::SchneideZeichen(s, text::kKapazitaet); }

// Reads the numbers of a layout or "Konvert" file and names the place of a
// bad one.
class Leser {
 public:
  Leser(const std::string& pfad, const std::vector<std::string>& zeilen)
      : pfad_(pfad), strom_(zeilen) {}

  bool Ende() const { return strom_.Ende(); }
  void UeberspringeZeile() { strom_.UeberspringeZeile(); }
  std::size_t Zeilennummer() const { return strom_.Zeilennummer(); }
  const std::string& Fehler() const { return fehler_; }

  // A missing value reads as 0 and counts as success; only a word that is no number fails. The
  // message is kept in fehler_ for the caller to show, so reading has to stop at the first failure
  // if it is to name the first bad value.
  bool Real(double& x) {
    const std::optional<std::string> w = strom_.NaechstesWort();
    if (!w) return x = 0, true;
    if (LiesZahl(*w, x)) return true;
    fehler_ = Fmt("Datei %s, Zeile %d: \"%s\" ist keine gültige Zahl.", text::Zitat(*w));
    return false;
  }

  // The range comes from the caller and also appears in the message: LiesFormat allows 0 to
  // 4294967295, Konvert the signed 32-bit range. As in Real, a missing number is 0.
  bool Ganzzahl(std::int64_t min, std::int64_t max, std::int64_t& x) {
    const std::optional<std::string> w = strom_.NaechstesWort();
    if (!w) return x = 0, true;
    if (LiesGanzzahl(*w, min, max, x)) return true;
    fehler_ =
        Fmt("Datei %s, Zeile %d: \"%s\" ist keine gültige Punktnummer (ganze Zahl von %s bis %s).",
            text::Zitat(*w), std::to_string(min), std::to_string(max));
    return false;
  }

  // Puts the path and the current line number in front of the other arguments, so each pattern has
  // to begin with a %s and a %d for them. Inside the class this name hides text::Fmt, which
  // therefore needs its qualifier.
  template <class... A>
  std::string Fmt(std::string_view muster, const A&... args) const {
    return text::Fmt(muster, pfad_, Zeilennummer(), args...);
  }

 private:
  // Only a reference: the path passed to the constructor must outlive the reader.
  const std::string& pfad_;
  Zahlenstrom strom_;
  std::string fehler_;
};

}  // namespace

// Two rows are the least the grid needs: the headers in row 0 and the centre in row 1.
SpeicherHost::SpeicherHost() { SetzeZeilenzahl(2); }

void SpeicherHost::SetzeZeilenzahl(int zeilen) {
  // A negative count becomes 0. Rows that remain keep their texts and new ones get kSpalten empty
  // cells, so checking a column against kSpalten is enough for every row.
  zellen_.resize(static_cast<std::size_t>(std::max(zeilen, 0)), std::vector<std::string>(kSpalten));
}

std::string SpeicherHost::Zelle(int spalte, int zeile) const {
  if (zeile < 0 || spalte < 0 || zeile >= Zeilenzahl() || spalte >= kSpalten) return {};
  return zellen_[static_cast<std::size_t>(zeile)][static_cast<std::size_t>(spalte)];
}

Gittereingabe SpeicherHost::Eingabe() const {
  Gittereingabe gitter;
  gitter.radius = radius_;
  // Starts below the headers, so that gitter.zeilen[0] is the centre's row and gitter.zeilen[i]
  // belongs to Punkte[i].
  for (std::size_t r = 1; r < zellen_.size(); ++r) {
    std::array<std::string, kSpalten>& zeile = gitter.zeilen.emplace_back();
    std::copy(zellen_[r].begin(), zellen_[r].end(), zeile.begin());
  }
  return gitter;
}

void SpeicherHost::SetzeZelle(int spalte, int zeile, const std::string& text) {
  // Writing outside the grid is silently dropped, so SetzeZeilenzahl has to come before the cells
  // of a larger table are filled.
  if (zeile < 0 || spalte < 0 || zeile >= Zeilenzahl() || spalte >= kSpalten) return;
  zellen_[static_cast<std::size_t>(zeile)][static_cast<std::size_t>(spalte)] = text;
}

Status Programm::Konvert() {
  const Konvertpfade p = StandardKonvertpfade();
  if (p.eingabe.empty()) {
#ifdef _WIN32
    host_.Meldung(
        "Konvert: kein Benutzerordner bekannt (USERPROFILE ist kein vollständiger Pfad und Windows "
        "nennt keinen Profilordner), daher gibt es kein Tessavo\\Konvert.beb. Es wurde nichts "
        "geschrieben.");
#else
    host_.Meldung(
        "Konvert: kein Benutzerordner bekannt (HOME ist nicht gesetzt und die Benutzerdatenbank "
        "nennt keinen), daher gibt es kein Tessavo/Konvert.beb. Es wurde nichts geschrieben.");
#endif
    return Status::Dateifehler;
  }
  return Konvert(p.eingabe, p.ausgabe);
}

Status Programm::PunkteAusGitter(const Gittereingabe& gitter) {
  const std::size_t zeilen = gitter.zeilen.size();
  // At least the centre's element always exists. Resizing keeps the old elements, the centre's
  // name among them, which is why Rechne clears that name afterwards.
  Punkte.resize(std::max<std::size_t>(zeilen, 1));
  static const char* const kSpaltenname[] = {"", "X", "Y", "Z"};
  for (std::size_t i = 1; i < zeilen; ++i) {
    TPunkt& p = Punkte[i];
    // `ziel` and kSpaltenname are indexed by grid column; column 0 holds the label and is not
    // read, so its entries are only fillers.
    double* ziel[] = {nullptr, &p.X, &p.Y, &p.Z};
    for (std::size_t s = 1; s <= 3; ++s) {
      const std::string& zelle = gitter.zeilen[i][s];
      if (!LiesZelle(zelle, *ziel[s])) {
        host_.Meldung(text::Fmt("\"%s\" ist kein gültiger Gleitkommawert (Zeile P%2d, Spalte %s).",
                                text::Zitat(zelle), i, kSpaltenname[s]));
        return Status::Zahlfehler;
      }
    }
    // Clears the residual of an earlier computation, which would otherwise survive the resize.
    p.v = 0;
  }
  return Status::Ok;
}

// Turns the reader's exception into a message and false, so that callers only have to return
// Status::Dateifehler.
bool Programm::Lade(const std::string& pfad, dateien::Textpuffer& inhalt) {
  try {
    inhalt = dateien::LiesTextpuffer(pfad);
    return true;
  } catch (const dateien::Dateifehler& e) {
    host_.Meldung(e.what());
    return false;
  }
}

// The plain form: it leaves the report and the picture alone and does not keep the values as read.
Status Programm::LiesFormatDatei(const std::string& pfad, int format, double& R, bool& Polar) {
  return LiesFormat(pfad, format, R, Polar, false, nullptr);
}

Status Programm::LiesFormat(const std::string& pfad, int format, double& R, bool& Polar,
                            bool leereMemo, std::vector<Gelesen>* gelesen) {
  // An unknown layout number falls back to 0 instead of indexing outside the table.
  if (format < 0 || format >= kFormate) format = 0;
  const Format& f = kFormatTabelle[format];
  dateien::Textpuffer inhalt;
  if (!Lade(pfad, inhalt)) return Status::Dateifehler;
  // Only after the file could be read, so that a wrong path leaves the earlier report and picture
  // standing.
  if (leereMemo) {
    host_.LeereMemo();
    host_.ZeigeBild(Bilddaten{});
  }
  const std::vector<std::string> zeilen = inhalt.Zeilen();

  Punkte.resize(1);
  R = 0;
  Polar = format >= 2;
  Leser leser(pfad, zeilen);
  std::vector<std::size_t>& herkunft = herkunft_;  // file line of each element
  // Element 0 is a filler for the centre, so that herkunft[i] is the line of Punkte[i]. A file
  // without points leaves just this one, which RechneDatei recognises by the size before it names
  // any lines.
  herkunft.assign(1, 0);
  while (!leser.Ende()) {
    // The size counts the centre too, so the first check comes after 1023 points.
    if (Punkte.size() % kTakt == 0) {
      if (host_.AbbruchVerlangt()) return Status::Abgebrochen;
      host_.MeldeFortschritt(leser.Zeilennummer(), inhalt.size());
    }
    Punkte.emplace_back();
    TPunkt& p = Punkte.back();
    std::int64_t nr = 0;
    bool gut = leser.Ganzzahl(0, 4294967295LL, nr);
    herkunft.push_back(leser.Zeilennummer());
    // `gut` ends the reading at the first bad value, so leser.Fehler() still names that one.
    for (int k = 0; gut && k < 3; ++k) gut = leser.Real(Feld(p, f.slots[k]));
    // Each line overwrites R, so the last line's radius holds for the whole sphere: 0.10 followed
    // by 0.15 gives 0.15, and a last line without a radius gives 0.
    if (gut) gut = leser.Real(R);
    if (!gut) {
      host_.Meldung(leser.Fehler());
      return Status::Zahlfehler;
    }
    leser.UeberspringeZeile();
    p.PktNr = std::to_string(nr);
  }

  // Must happen before Hoehenunterschiede, which replaces Z and with a slope distance X as well.
  // The grid is later filled from this copy, so that it shows the file's own values. The centre's
  // element is copied too, which keeps the indexes equal to those of Punkte.
  if (gelesen != nullptr) {
    gelesen->clear();
    gelesen->reserve(Punkte.size());
    for (const TPunkt& p : Punkte) gelesen->push_back({p.X, p.Y, p.Z});
  }
  const std::string fehler = Hoehenunterschiede(
      f, Punkte, [&](std::size_t i) { return text::Fmt("Datei %s, Zeile %d", pfad, herkunft[i]); });
  if (!fehler.empty()) {
    host_.Meldung(fehler);
    return Status::Zahlfehler;
  }
  return Status::Ok;
}

// Expects rectangular or already converted values in Punkte and writes them as X, Y, Z. Punkte[3]
// goes to row 4 with the label "P 3" or its own name. The centre has no residual, so its last
// column is not written.
void Programm::PunkteInsGitter(Beschriftung art) {
  for (std::size_t i = 0; i < Punkte.size(); ++i) {
    const TPunkt& p = Punkte[i];
    const int zeile = static_cast<int>(i) + 1;
    host_.SetzeZelle(0, zeile,
                     art == Beschriftung::Index ? text::Fmt("P%2d", i) : Kopie255(p.PktNr));
    host_.SetzeZelle(1, zeile, text::Fmt("%12.3f", p.X));
    host_.SetzeZelle(2, zeile, text::Fmt("%12.3f", p.Y));
    host_.SetzeZelle(3, zeile, text::Fmt("%12.3f", p.Z));
    if (i >= 1) host_.SetzeZelle(4, zeile, text::Fmt("%12.4f", p.v));
  }
}

// Returns a working copy without the centre, where element i is Punkte[i + 1]. The reference
// points into oberflaeche_ and the next call overwrites its contents; BerechneMitBild relies on
// finding the computed points there after Berechne.
std::vector<TPunkt>& Programm::Oberflaechenpunkte() {
  if (Punkte.empty()) Punkte.resize(1);
  oberflaeche_.assign(Punkte.begin() + 1, Punkte.end());
  return oberflaeche_;
}

// Computes the centre from Punkte, writes the report and enters the result in Punkte. Z must
// already be a height, so polar input has to pass through Hoehenunterschiede first. Returns the
// solver's code and, if asked, the whole solution.
int Programm::Berechne(bool polar, double R, core::Kugelloesung* loesung) {
  std::vector<TPunkt>& punkte = Oberflaechenpunkte();
  // With fewer than three points the polar conversion and the copy back are skipped, but the
  // solver still runs, so that its code and reason reach the report.
  const bool genug = punkte.size() >= 3;
  if (polar && genug) core::AusPolar(punkte);
  core::Kugelloesung l = core::BerechneKugelmittelpunkt(punkte, R, vorgaben.sigma);
  const core::Bericht bericht{core::Berichtsart::Tessavo,
                              [this](const std::string& z) { Memo(z); }};
  core::BerichteKugel(bericht, Punkte[0].PktNr, punkte, l);
  // The grid shows the points as they were computed, and after a success
  // all of them, centre included, in the layout's polar values again.
  if (polar && genug) {
    // AusPolar worked on the copy, so X and Y are carried back here, shifted by one past the
    // centre.
    for (std::size_t i = 0; i < punkte.size(); ++i) {
      Punkte[i + 1].X = punkte[i].X;
      Punkte[i + 1].Y = punkte[i].Y;
    }
  }
  // Has to come before ZuPolar, which then converts the centre together with the points. Without a
  // success Punkte stays rectangular.
  core::TrageEin(l, Punkte);
  if (polar && l.code == core::kErfolg) core::ZuPolar(Punkte);
  const int code = l.code;
  if (loesung != nullptr) *loesung = std::move(l);
  return code;
}

// Sends a picture in either case: the points with their residuals, or a hint with the solver's
// reason. `mitte` is filled after a failure too, so callers must look at the returned code before
// using it.
int Programm::BerechneMitBild(bool polar, double R, Beschriftung art, core::Zentrum* mitte) {
  Bilddaten bild;
  bild.R = R;
  core::Kugelloesung loesung;
  const int ergebnis = Berechne(polar, R, &loesung);
  if (mitte != nullptr) *mitte = loesung.mitte;
  if (ergebnis == core::kErfolg) {
    // The points as computed: rectangular also for polar layouts.
    bild.punkte = oberflaeche_;
    for (std::size_t i = 0; i < bild.punkte.size(); ++i) {
      if (art == Beschriftung::Index) bild.punkte[i].PktNr = "P" + std::to_string(i + 1);
      // loesung.v runs parallel to the surface points and starts at 0, without an entry for the
      // centre.
      bild.punkte[i].v = loesung.v[i];
    }
    bild.zentriert = true;
    bild.mitte = loesung.mitte;
    // The solution counts the suspicious point from 1 and uses 0 for none, while the picture wants
    // an index: 3 becomes 2, and 0 leaves the optional empty.
    if (loesung.verdaechtig > 0) bild.verdaechtig = loesung.verdaechtig - 1;
  } else {
    bild.hinweis = "Kein Kugelmittelpunkt: " + loesung.grund;
  }
  host_.ZeigeBild(bild);
  return ergebnis;
}

void Programm::Startbeispiel() {
  static const double kBeispiel[4][3] = {
      {802192.254, 585697.677, 71.443},
      {802192.620, 585697.595, 71.435},
      {802192.646, 585697.951, 71.484},
      {802192.316, 585697.904, 71.477},
  };
  const double R = 3.642;
  Punkte.resize(5);
  for (std::size_t i = 1; i <= 4; ++i) {
    Punkte[i].X = kBeispiel[i - 1][0];
    Punkte[i].Y = kBeispiel[i - 1][1];
    Punkte[i].Z = kBeispiel[i - 1][2];
  }
  host_.SetzeRadius(text::KurzeZahl(R));
  // One row for the headers, one for the centre and four for the points.
  host_.SetzeZeilenzahl(6);
  // The same headers as layout 0, which reads X, Y, Z as the grid does.
  static const char* const kKopf[kSpalten] = {"Punkt", "X", "Y", "Höhe", "vdH"};
  // -1 means plain X, Y, Z, so that a following Rechne takes the grid through PunkteAusGitter and
  // not through a file's layout.
  gitterformat_ = -1;
  for (int s = 0; s < kSpalten; ++s) host_.SetzeZelle(s, 0, kKopf[s]);
  if (BerechneMitBild(false, R, Beschriftung::Index) != core::kErfolg)
    host_.Meldung("Kugelmittelnpunkt Fehler");
  PunkteInsGitter(Beschriftung::Index);
}

// Status::Ok says that the input could be read; when no centre comes out, only the message and the
// picture tell so.
Status Programm::Rechne(const Gittereingabe& gitter) {
  if (gitterformat_ >= 0) return RechneImFormat(gitter, gitterformat_);
  const Status s = PunkteAusGitter(gitter);
  if (s != Status::Ok) return s;
  // The grid has no centre name; one left by "Polarauswertung" is another
  // sphere's.
  Punkte[0].PktNr.clear();
  double R = 0;
  if (!LiesRadius(gitter.radius, R)) return Status::Zahlfehler;
  if (BerechneMitBild(false, R, Beschriftung::Index) != core::kErfolg)
    host_.Meldung("Kugelmittelnpunkt Fehler");
  PunkteInsGitter(Beschriftung::Index);
  return Status::Ok;
}

bool Programm::LiesRadius(const std::string& feld, double& R) {
  // Typed like a value of the observation files: a decimal comma is welcome.
  if (text::tessavo::LiesReal(text::Trimme(feld), R)) return true;
  host_.Meldung(
      text::Fmt("\"%s\" ist kein gültiger Gleitkommawert (Reflektorhöhe).", text::Zitat(feld)));
  return false;
}

// `format` indexes the table directly and must be valid; RechneDatei limits it before storing it
// in gitterformat_. The points are built in local vectors, so a bad cell or radius returns with
// Punkte as it was.
Status Programm::RechneImFormat(const Gittereingabe& gitter, int format) {
  const Format& f = kFormatTabelle[format];
  const std::size_t zeilen = gitter.zeilen.size();
  // The rows as the grid shows them: column k holds the quantity its header
  // names, read into the slot the layout reads it into.
  std::vector<Gelesen> gelesen(std::max<std::size_t>(zeilen, 1), Gelesen{});
  std::vector<TPunkt> punkte(std::max<std::size_t>(zeilen, 1));
  for (std::size_t i = 1; i < zeilen; ++i) {
    for (int k = 0; k < 3; ++k) {
      const std::string& zelle = gitter.zeilen[i][static_cast<std::size_t>(k) + 1];
      double wert = 0;
      if (!LiesZelle(zelle, wert)) {
        host_.Meldung(text::Fmt("\"%s\" ist kein gültiger Gleitkommawert (Zeile P%2d, Spalte %s).",
                                text::Zitat(zelle), i, f.kopf[k]));
        return Status::Zahlfehler;
      }
      // The header decides the slot, not the column number: in layout 3 column 1 is S and goes to
      // kX, column 2 is Ri and goes to kY.
      gelesen[i][SlotVon(f.spalten[k])] = wert;
    }
    TPunkt& p = punkte[i];
    p.PktNr = Kopie255(text::Getrimmt(gitter.zeilen[i][0]));
    p.X = gelesen[i][kX];
    p.Y = gelesen[i][kY];
    p.Z = gelesen[i][kZ];
  }
  const std::string fehler =
      Hoehenunterschiede(f, punkte, [](std::size_t i) { return text::Fmt("Zeile P%2d", i); });
  if (!fehler.empty()) {
    host_.Meldung(fehler);
    return Status::Zahlfehler;
  }
  double R = 0;
  if (!LiesRadius(gitter.radius, R)) return Status::Zahlfehler;
  // The centre keeps the name it had in Punkte, not a text typed into its grid row. It has to be
  // fetched before the next line replaces Punkte.
  punkte[0].PktNr = Punkte.empty() ? std::string() : Punkte[0].PktNr;
  Punkte = std::move(punkte);
  core::Zentrum mitte;
  const bool zentriert =
      BerechneMitBild(format >= 2, R, Beschriftung::Name, &mitte) == core::kErfolg;
  if (!zentriert) host_.Meldung(text::kKugelFehler);
  FormatInsGitter(format, gelesen, zentriert ? &mitte : nullptr);
  return Status::Ok;
}

Status Programm::RechneDatei(const std::string& pfad, int format) {
  // Repeats the limit inside LiesFormat, because the number is used again below for the headers
  // and stored in gitterformat_.
  if (format < 0 || format >= kFormate) format = 0;
  double R = 0;
  bool polar = false;
  std::vector<Gelesen> gelesen;
  const Status s = LiesFormat(pfad, format, R, polar, true, &gelesen);
  if (s != Status::Ok) return s;
  // A new file, a new sphere: no name from an earlier one.
  Punkte[0].PktNr.clear();
  // Puts the file's radius into the input field, where a later Rechne reads it back.
  host_.SetzeRadius(text::KurzeZahl(R));
  core::Zentrum mitte;
  const bool zentriert = BerechneMitBild(polar, R, Beschriftung::Name, &mitte) == core::kErfolg;
  // The message names the file's lines the points came from.
  if (!zentriert)
    host_.Meldung(herkunft_.size() > 1 ? observations::KugelFehlerMeldung(
                                             Punkte[0].PktNr, herkunft_[1], herkunft_.back())
                                       : std::string(text::kKugelFehler));
  const int n = static_cast<int>(Punkte.size()) - 1;
  // Room for the headers and the centre besides the n points: four points need six rows.
  host_.SetzeZeilenzahl(n + 2);
  const Format& f = kFormatTabelle[format];
  host_.SetzeZelle(0, 0, "Punkt");
  for (int k = 0; k < 3; ++k) host_.SetzeZelle(k + 1, 0, f.kopf[k]);
  host_.SetzeZelle(4, 0, "vdH");
  // "Rechne" reads the grid in these quantities from now on.
  gitterformat_ = format;
  // No centre from this file: the centre row shows none rather than an
  // earlier one under this layout's headers.
  FormatInsGitter(format, gelesen, zentriert ? &mitte : nullptr);
  return Status::Ok;
}

// Fills the grid from `gelesen` rather than Punkte, whose values Berechne may have changed; only
// names and residuals come from Punkte. `mitte` is null when there is no centre, and its three
// cells are then overwritten with empty text.
void Programm::FormatInsGitter(int format, const std::vector<Gelesen>& gelesen,
                               const core::Zentrum* mitte) {
  const Format& f = kFormatTabelle[format];
  const core::Polarwerte polar =
      mitte != nullptr ? core::ZumPunkt(mitte->X, mitte->Y, mitte->Z) : core::Polarwerte{};
  for (std::size_t i = 0; i < Punkte.size(); ++i) {
    const int zeile = static_cast<int>(i) + 1;
    host_.SetzeZelle(0, zeile, Kopie255(Punkte[i].PktNr));
    for (int k = 0; k < 3; ++k) {
      std::string zelle;
      if (i == 0) {
        if (mitte != nullptr) zelle = text::Fmt("%12.3f", Wert(*mitte, polar, f.spalten[k]));
      } else if (i < gelesen.size()) {
        zelle = text::Fmt("%12.3f", gelesen[i][SlotVon(f.spalten[k])]);
      }
      host_.SetzeZelle(k + 1, zeile, zelle);
    }
    if (i >= 1) host_.SetzeZelle(4, zeile, text::Fmt("%12.4f", Punkte[i].v));
  }
}

Status Programm::Konvert(const std::string& eingabe, const std::string& ausgabe) {
  dateien::Textpuffer inhalt;
  if (!Lade(eingabe, inhalt)) return Status::Dateifehler;
  const std::vector<std::string> eingabezeilen = inhalt.Zeilen();
  std::vector<std::string> zeilen;
  Leser leser(eingabe, eingabezeilen);
  std::string fehler;
  while (!leser.Ende()) {
    std::int64_t nr = 0;
    double a = 0, b = 0, c = 0, R = 0;
    // The && stops at the first bad value, so leser.Fehler() belongs to that one.
    const bool gut = leser.Ganzzahl(-2147483648LL, 2147483647LL, nr) && leser.Real(a) &&
                     leser.Real(b) && leser.Real(c) && leser.Real(R);
    if (!gut) {
      fehler = leser.Fehler();
      break;
    }
    leser.UeberspringeZeile();
    // Direction a, zenith distance b, slope distance c.
    const core::Lokalpunkt lokal = core::AusBeobachtung(a, c, b);
    // The instrument's own position gets the coordinates 100, 100, 100, so a distance of 0 yields
    // exactly these.
    const long double X = 100 + lokal.X;
    const long double Y = 100 + lokal.Y;
    const long double Z = 100 + lokal.Z;
    // Ends the conversion like a bad number does: the lines before it are still written.
    if (!std::isfinite(X) || !std::isfinite(Y) || !std::isfinite(Z)) {
      fehler = leser.Fmt("Datei %s, Zeile %d: Die Werte ergeben keine Koordinaten.");
      break;
    }
    zeilen.push_back(text::Fmt("%5d %12.3f %12.3f %12.3f %10.3f", nr, static_cast<double>(X),
                               static_cast<double>(Y), static_cast<double>(Z), R));
  }
  // Lines converted before a bad value are kept; the message comes after.
  std::string sicherung;
  try {
    const std::string ersetzt = dateien::ErsetzteDatei(ausgabe);
    std::vector<dateien::Ausgabe> ausgaben = {{"die Ausgabedatei", ausgabe}};
    // The backup counts as an output only when one is wanted and there is an old file to save.
    if (vorgaben.sicherung && dateien::DateiExistiert(ersetzt))
      ausgaben.push_back({"die Sicherungskopie", ersetzt + ".bak"});
    // Checked before anything is written, so that neither the output nor its backup can land on
    // the input. Throwing here leads to the same handling as a failed write.
    if (const std::string konflikt = dateien::Dateikonflikt(eingabe, ausgaben); !konflikt.empty())
      throw dateien::Dateifehler(konflikt);
    dateien::SchreibeTextdatei(ausgabe, zeilen, dateien::Kodierung::Windows1252,
                               vorgaben.sicherung ? &sicherung : nullptr);
  } catch (const dateien::Dateifehler& e) {
    // Both messages are shown, the bad line first, as the write error would otherwise hide it.
    if (!fehler.empty()) host_.Meldung(fehler);
    host_.Meldung(e.what());
    return Status::Dateifehler;
  }
  if (!sicherung.empty()) {
    const std::string zeile =
        text::Fmt(text::kSicherungGeschrieben, dateien::Sicherungsname(ausgabe, sicherung));
    host_.MemoZeile(zeile);
    host_.SetzeStatustext(zeile);
  }
  // The output exists by now, but it ends before the bad line, so the status is still Zahlfehler.
  if (!fehler.empty()) {
    host_.Meldung(fehler);
    return Status::Zahlfehler;
  }
  return Status::Ok;
}

Status Programm::Polarauswertung(const std::string& pfad) {
  host_.LeereMemo();
  Bilddaten keinBild;
  keinBild.hinweis = "Die Polarauswertung rechnet viele Kugeln: ihre Ergebnisse stehen im Bericht.";
  host_.ZeigeBild(keinBild);
  // The dispatcher for messages and both counters are members and would otherwise carry on from
  // the previous run.
  meldungen_ = text::Meldungslenker{};
  zentriert_ = 0;
  keineKugel_ = 0;
  const std::string basis = Kopie255(observations::Ausgabebasis(pfad));
  try {
    // Both outputs and the possible backup of the TXT file are compared with the input before
    // anything is read or written. The log gets no backup and so adds only itself.
    std::vector<dateien::Ausgabe> ausgaben = {{"die TXT-Ausgabe", basis + "TXT"},
                                              {"das Protokoll", basis + "LST"}};
    if (const std::string txt = dateien::ErsetzteDatei(basis + "TXT");
        vorgaben.sicherung && dateien::DateiExistiert(txt))
      ausgaben.push_back({"die Sicherungskopie", txt + ".bak"});
    const std::string konflikt = dateien::Dateikonflikt(pfad, ausgaben);
    if (!konflikt.empty()) throw dateien::Dateifehler(konflikt);
  } catch (const dateien::Dateifehler& e) {
    host_.Meldung(e.what());
    return Status::Dateifehler;
  }
  dateien::Textpuffer eingabe;
  if (!Lade(pfad, eingabe)) return Status::Dateifehler;
  const std::size_t zeilen = eingabe.size();
  dateiname_ = observations::Dateiname(pfad);

  // Both files are written while the scan goes and replace the old ones
  // only at the end, as one set; a cancelled command drops them. Where one
  // could not take its place, nothing is computed.
  dateien::Textschreiber txt(basis + "TXT", eingabe.kodierung());
  txt.SichereAlteDatei(vorgaben.sicherung);
  dateien::Textschreiber lst(basis + "LST", dateien::Kodierung::Windows1252);
  try {
    txt.Pruefe();
    lst.Pruefe();
  } catch (const dateien::Dateifehler& e) {
    host_.Meldung(e.what());
    return Status::Dateifehler;
  }
  // Resets lst_ on every way out of the function, exceptions included. lst_ points to the local
  // `lst`, and a later Memo would otherwise write through a dangling pointer. Declared after
  // `lst`, it is destroyed before it.
  struct Protokollziel {
    dateien::Textschreiber*& ziel;
    ~Protokollziel() { ziel = nullptr; }
  } protokollziel{lst_};
  lst_ = &lst;

  observations::Arbeitsliste liste(eingabe, false, [&](std::string_view z) { txt.Zeile(z); });
  observations::Gruppenscan scan;
  scan.schluesselzeichen = text::kKapazitaet;
  std::size_t geprueft = 0;
  // Called during the scan. It can return no status, so a cancel leaves the scan as an exception
  // that is caught around ScanneGruppen.
  scan.pruefe = [&](observations::Arbeitsliste& l) {
    if (++geprueft % kTakt == 0) {
      if (host_.AbbruchVerlangt()) throw Abbruch{};
      host_.MeldeFortschritt(zeilen - l.Rest(), zeilen);
    }
  };
  scan.zentriere = [this](observations::Arbeitsliste& l, std::size_t n) {
    return ZentriereGruppe(l, n);
  };
  try {
    observations::ScanneGruppen(liste, scan);
    // Catches a cancel that came after the last regular check, which can lie up to 1023 calls
    // back.
    if (host_.AbbruchVerlangt()) throw Abbruch{};
  } catch (const Abbruch&) {
    return Status::Abgebrochen;
  }
  liste.Abschliessen();
  // From here on Memo reaches only the host; the line about the backup below is therefore written
  // to `lst` directly.
  lst_ = nullptr;
  host_.MeldeFortschritt(zeilen, zeilen);
  {
    std::string status = text::Fmt(text::kPunkteZentriert, zentriert_);
    if (keineKugel_ > 0) status += text::Fmt(", %d keine Kugel", keineKugel_);
    if (meldungen_.Still() > 0)
      status += text::Fmt(meldungen_.Still() == 1 ? ", %d weitere Meldung nur im Protokoll"
                                                  : ", %d weitere Meldungen nur im Protokoll",
                          meldungen_.Still());
    host_.SetzeStatustext(status);
  }
  try {
    // An evaluation that changes nothing leaves the file, and its backup,
    // as they are.
    if (txt.GleichWieAlteDatei()) {
      // The log is still replaced, since it describes this run even when the observations stay the
      // same.
      txt.Verwerfen();
      dateien::UebernehmeAlle({&lst});
      return Status::Ok;
    }
    // Must come before the files are taken over: only then is the backup's name known, and the log
    // can still receive a line about it.
    txt.Vorbereiten();
    if (!txt.Sicherung().empty()) {
      const std::string zeile = text::Fmt(text::kSicherungGeschrieben,
                                          dateien::Sicherungsname(basis + "TXT", txt.Sicherung()));
      host_.MemoZeile(zeile);
      lst.Zeile(zeile);
    }
    // Cancelled at the last moment: neither file is replaced.
    if (host_.AbbruchVerlangt()) return Status::Abgebrochen;
    dateien::UebernehmeAlle({&txt, &lst});
  } catch (const dateien::Dateifehler& e) {
    host_.Meldung(e.what());
    return Status::Dateifehler;
  }
  return Status::Ok;
}

// lst_ is set only while Polarauswertung scans, so the other commands write to the host's report
// alone.
void Programm::Memo(const std::string& zeile) {
  host_.MemoZeile(zeile);
  if (lst_ != nullptr) lst_->Zeile(zeile);
}

// May throw Abbruch, which only Polarauswertung catches, so it must be called only from within its
// scan.
void Programm::Melde(const std::string& text) {
  // Once the user asked to stop, no further box stands in the way.
  if (host_.AbbruchVerlangt()) throw Abbruch{};
  // The dispatcher either shows the text in a box or passes it to the report alone. False means
  // that the run is to end, and the exception carries that out through the scan.
  if (!meldungen_.Melde(
          text, [this](const std::string& t) { return host_.Laufmeldung(t); },
          [this](const std::string& t) { Memo(t); }))
    throw Abbruch{};
}

// Tries to centre the first n lines of the list as one sphere. On success the lines used are
// marked with a star, the centre's line is inserted and true is returned; otherwise the list stays
// unchanged.
bool Programm::ZentriereGruppe(observations::Arbeitsliste& liste, std::size_t n) {
  // One message per line with its place; the second message of each bad
  // field (the rest of the line after it) says nothing the whole line does
  // not.
  const text::Meldungsziel melde = [this](const std::string& m) {
    if (!m.starts_with("-> ")) zeilenfehler_.Sammle(m);
  };
  Punkte.assign(n + 1, TPunkt{});
  // A line with an unreadable number is no part of the centre.
  std::vector<std::size_t> unlesbar;
  std::vector<char> genutzt(n, 0);
  std::size_t m = 0;
  double R = 0;
  for (std::size_t i = 0; i < n; ++i) {
    TPunkt& p = Punkte[m + 1];
    std::string& zeile = feldpuffer_;  // keeps its capacity from line to line
    zeile.assign(text::ErsteZeichen(liste.Zeile(i), text::kKapazitaet));
    p.PktNr = Kopie255(text::tessavo::HoleWort(zeile));
    // HoleWort and HoleReal each take their field off the front of `zeile`, so the order of these
    // calls is the order of the columns: name, direction, slope distance, zenith distance, radius.
    const double Ri = text::tessavo::HoleReal(zeile, melde);
    const double S = text::tessavo::HoleReal(zeile, melde);
    const double Zd = text::tessavo::HoleReal(zeile, melde);
    // Asked before the radius is read, so that it covers just the three measured values.
    bool lesbar = zeilenfehler_.Leer();
    // A missing radius reads as 0; only a field that is no number spoils.
    const bool ohneRadius = text::Getrimmt(zeile).empty();
    const double r = text::tessavo::HoleReal(zeile, melde);
    if (!ohneRadius && !zeilenfehler_.Leer()) lesbar = false;
    if (!zeilenfehler_.Leer()) {
      // The collector has to be empty again for the next line, because Leer() decides there
      // whether that line is readable. The line number counts from 1 in the input file.
      Melde(observations::Zeilenmeldung(zeilenfehler_.Nimm(), dateiname_,
                                        liste.Eingabeposition() + i + 1, liste.Zeile(i)));
    }
    if (!lesbar) {
      unlesbar.push_back(i);
      continue;
    }
    // The last readable line's radius holds for the whole group.
    R = r;
    const core::Lokalpunkt lokal = core::AusBeobachtung(Ri, S, Zd);
    p.X = static_cast<double>(lokal.X);
    p.Y = static_cast<double>(lokal.Y);
    p.Z = static_cast<double>(lokal.Z);
    genutzt[i] = 1;
    ++m;
  }
  Punkte.resize(m + 1);
  {
    // The centre takes the name of the group's first line, even when that line itself was
    // unreadable and not used.
    std::string zeile(text::ErsteZeichen(liste.Zeile(0), text::kKapazitaet));
    Punkte[0].PktNr = Kopie255(text::tessavo::HoleWort(zeile));
  }
  const std::string nichtLesbar = observations::Zeilennummern(liste.Eingabeposition(), unlesbar);
  // With fewer than three points no shape can be judged; Berechne then reports the failure.
  if (m >= 3) {
    const core::Kugelform form = core::PruefeKugelform(Oberflaechenpunkte(), R, vorgaben.sigma);
    if (form.art != core::Kugelform::Art::kKugel) {
      // Points that form no sphere are noted in the report and counted, but raise no message box.
      Memo(core::KeineKugelText(form, Punkte[0].PktNr, static_cast<int>(m), R));
      if (!nichtLesbar.empty()) Memo(std::string(text::kNichtVerwendet) + nichtLesbar);
      ++keineKugel_;
      return false;
    }
  }
  // Not polar: AusBeobachtung has already made the points rectangular above.
  const bool zentriert = Berechne(false, R) == core::kErfolg;
  if (!nichtLesbar.empty()) Memo(std::string(text::kNichtVerwendet) + nichtLesbar);
  if (!zentriert) {
    Melde(observations::KugelFehlerMeldung(Punkte[0].PktNr, liste.Eingabeposition() + 1,
                                           liste.Eingabeposition() + n));
    return false;
  }
  ++zentriert_;

  for (std::size_t i = 0; i < n; ++i) {
    // Lines that could not be read took no part in the centre and keep their text without a star.
    if (!genutzt[i]) continue;
    std::string kommentiert = "*";
    kommentiert.append(liste.Zeile(i));
    liste.Ersetze(i, std::move(kommentiert));
  }
  const TPunkt& mitte = Punkte[0];
  const core::Polarwerte polar = core::ZumPunkt(mitte.X, mitte.Y, mitte.Z);
  const std::string rest = observations::Zeilenrest(Kopie255(liste.Zeile(0)));
  // The fields follow the order in which observation lines are read above, with 0.00 as the
  // radius, so the inserted line is itself a readable observation of the centre.
  const std::string mittelpunkt = Kopie255(text::Fmt(
      "%s  %10.4f  %10.3f  %10.4f     0.00 %s", mitte.PktNr, polar.Hz, polar.S, polar.z, rest));
  liste.Einfuegen(mittelpunkt);
  Memo("Polarkoordinaten des Kugelmittelpunktes");
  Memo(mittelpunkt);
  return true;
}

}  // namespace tessavo
