#pragma once
// Tessavo's commands, without a window.
//
// The window and tessavo-batch each hand in a Host that receives what the
// commands produce: grid cells, the radius field, memo lines, messages. What
// a command reads is taken before it starts: the user's settings in
// `vorgaben`, and for "Rechne" the grid as a plain Gittereingabe.
// The point list `Punkte` lives as long as the Programm: element 0 is the
// centre slot, elements 1..n the surface points.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "core/kugel.h"
#include "dateien/ersetzen.h"
#include "dateien/lesen.h"
#include "observations/zeilenmeldung.h"
#include "tessavo/kugelbild_geometrie.h"
#include "text/antwort.h"

namespace observations {
class Arbeitsliste;
}  // namespace observations

namespace tessavo {

// What the user answered to a message during "Polarauswertung".
using Antwort = text::Antwort;

inline constexpr int kSpalten = 5;

// What "Rechne" reads, as the user typed it: the grid's rows below the
// header (element 0 the centre row, element i point i) and the field
// "Reflektorhöhe".
struct Gittereingabe {
  std::vector<std::array<std::string, kSpalten>> zeilen;
  std::string radius;
};

// Where the commands' results go. Grid cells are addressed as (column,
// row); row 0 and column 0 are the headers.
class Host {
 public:
  virtual ~Host() = default;

  virtual void SetzeZeilenzahl(int zeilen) = 0;
  virtual void SetzeZelle(int spalte, int zeile, const std::string& text) = 0;

  // The field "Reflektorhöhe".
  virtual void SetzeRadius(const std::string& text) = 0;

  virtual void LeereMemo() = 0;
  virtual void MemoZeile(const std::string& zeile) = 0;

  // A modal message; returns once the user has closed it.
  virtual void Meldung(const std::string& text) = 0;

  // A message during "Polarauswertung", where the user may also silence the
  // rest or end the command.
  virtual Antwort Laufmeldung(const std::string& text) {
    Meldung(text);
    return Antwort::kOk;
  }
  // Now and then during "Polarauswertung" and "Rechne Datei": lines done of
  // all lines.
  virtual void MeldeFortschritt(std::size_t /*zeile*/, std::size_t /*zeilen*/) {}
  // Asked between lines; true ends the command before it writes anything.
  virtual bool AbbruchVerlangt() { return false; }
  virtual void SetzeStatustext(const std::string& /*text*/) {}
  // The sphere of "Rechne" or "Rechne Datei" for the picture; an empty one
  // (with its hint) when the report no longer shows one sphere.
  virtual void ZeigeBild(const Bilddaten& /*bild*/) {}
};

// The user's settings a command reads, set before it starts.
struct Vorgaben {
  // The a-priori standard deviation of a sphere point (m) for the blunder hint.
  double sigma = core::kStandardSigma;
  // Whether an observation or coordinate file that a command replaces
  // ("Polarauswertung"'s TXT file, "Konvert"'s output) is first kept as
  // NAME.bak beside it.
  bool sicherung = true;
};

// The grid and fields kept in memory: tessavo-batch and the tests.
class SpeicherHost : public Host {
 public:
  SpeicherHost();

  void SetzeZeilenzahl(int zeilen) override;
  void SetzeZelle(int spalte, int zeile, const std::string& text) override;
  void SetzeRadius(const std::string& text) override { radius_ = text; }
  void LeereMemo() override { memo_.clear(); }
  void MemoZeile(const std::string& zeile) override { memo_.push_back(zeile); }
  void Meldung(const std::string& text) override { meldungen.push_back(text); }
  void ZeigeBild(const Bilddaten& b) override { bild = b; }

  std::vector<std::string> meldungen;
  Bilddaten bild;

  // What was received, read back.
  int Zeilenzahl() const { return static_cast<int>(zellen_.size()); }
  std::string Zelle(int spalte, int zeile) const;
  std::string Radius() const { return radius_; }
  const std::vector<std::string>& MemoZeilen() const { return memo_; }
  // The grid and radius as "Rechne" reads them.
  Gittereingabe Eingabe() const;

 private:
  std::vector<std::vector<std::string>> zellen_;  // [row][column]
  std::string radius_ = "2.00";
  std::vector<std::string> memo_;
};

// The eight layouts of "Datenformat", by index.
inline constexpr int kFormate = 8;
extern const char* const kFormatnamen[kFormate];

// How a command ended. Only file and number errors count as failures; a
// failed centre computation is reported to the user but is not one.
// Abgebrochen: the user ended it; no file was written.
enum class Status { Ok, Dateifehler, Zahlfehler, Abgebrochen };

// Column 0 of the grid: "P%2d" of the index or the element's own name.
enum class Beschriftung { Index, Name };

// The fixed files of "Konvert".
struct Konvertpfade {
  std::string eingabe;  // *.beb
  std::string ausgabe;  // *.Kor, same folder and base name
};

// $HOME/Tessavo/Konvert.beb and $HOME/Tessavo/Konvert.Kor; without HOME the
// home folder the user database names, as a login would set HOME. Both ""
// when there is none.
Konvertpfade StandardKonvertpfade();

class Programm {
 public:
  explicit Programm(Host& host) : host_(host) {}

  std::vector<core::TPunkt> Punkte;
  Vorgaben vorgaben;

  // Grid rows 2.. into Punkte as rectangular X, Y, Z; names stay.
  Status PunkteAusGitter(const Gittereingabe& gitter);

  // Layout file into Punkte (centre slot kept). R is the last line's radius;
  // Polar is true for layouts 2 to 7.
  Status LiesFormatDatei(const std::string& pfad, int format, double& R, bool& Polar);

  // Punkte into grid rows 1..n+1; row count and header row stay.
  void PunkteInsGitter(Beschriftung art);

  // The example points, computed once when the window first shows.
  void Startbeispiel();

  // "Rechne": grid and radius field. After "Rechne Datei" the grid is read
  // in the quantities of that layout (its headers), converted as the file
  // was, and shown again in them; otherwise as X, Y, Z.
  Status Rechne(const Gittereingabe& gitter);
  // "Rechne Datei": layout file `pfad` in layout `format`.
  Status RechneDatei(const std::string& pfad, int format);
  // "Konvert": layout-4 observations into local coordinates (station at
  // 100/100/100). A backup of the old output is named in the memo.
  Status Konvert(const std::string& eingabe, const std::string& ausgabe);
  Status Konvert();
  // "Polarauswertung": writes `pfad` less 3 characters + "TXT" and "LST";
  // a backup of the old TXT file is named at the end of the report.
  Status Polarauswertung(const std::string& pfad);

 private:
  // Reads a file; a file that cannot be read is reported and gives false.
  bool Lade(const std::string& pfad, dateien::Textpuffer& inhalt);
  // A memo line; during "Polarauswertung" it also goes to the LST file.
  void Memo(const std::string& zeile);
  // A layout line's three values as read, by slot (X, Y, Z).
  using Gelesen = std::array<double, 3>;
  // `gelesen`, when given, gets every element's values before Z is turned
  // into a height difference.
  Status LiesFormat(const std::string& pfad, int format, double& R, bool& Polar, bool leereMemo,
                    std::vector<Gelesen>* gelesen);
  // Punkte[1..n] computed (read as polar values where `polar`), the report
  // to the memo, the result into Punkte (in polar values again on success).
  int Berechne(bool polar, double R, core::Kugelloesung* loesung = nullptr);
  // Punkte[1..n] as the computation takes them.
  std::vector<core::TPunkt>& Oberflaechenpunkte();
  // The same, and the sphere to the picture; Punkte as they were read.
  // `mitte` gets the centre in rectangular coordinates.
  int BerechneMitBild(bool polar, double R, Beschriftung art, core::Zentrum* mitte = nullptr);
  // "Rechne Datei"'s grid rows in the layout's own terms: the points as
  // read, the centre (when there is one) in the same quantities.
  void FormatInsGitter(int format, const std::vector<Gelesen>& gelesen, const core::Zentrum* mitte);
  // The radius field; a value that is no number is reported.
  bool LiesRadius(const std::string& feld, double& R);
  // "Rechne" on a grid that shows layout `format`.
  Status RechneImFormat(const Gittereingabe& gitter, int format);
  // The steps of "Polarauswertung". Returns true when the group was centred.
  bool ZentriereGruppe(observations::Arbeitsliste& liste, std::size_t n);
  // A message of "Polarauswertung": a box, or only the memo once the user
  // asked for no further boxes.
  void Melde(const std::string& text);

  Host& host_;
  text::Meldungslenker meldungen_;
  dateien::Textschreiber* lst_ = nullptr;
  std::string feldpuffer_;
  std::vector<core::TPunkt> oberflaeche_;  // keeps its room from sphere to sphere
  std::string dateiname_;                  // of "Polarauswertung"'s input, for its messages
  int gitterformat_ = -1;                  // the layout the grid shows; -1: X, Y, Z
  std::vector<std::size_t> herkunft_;      // file line of each point of the last layout file
  int zentriert_ = 0;                      // "Polarauswertung"'s centred groups
  int keineKugel_ = 0;                     // ... and those that cannot carry a sphere
  observations::Zeilenfehler zeilenfehler_;
};

}  // namespace tessavo
