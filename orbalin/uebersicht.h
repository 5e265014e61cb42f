#pragma once
// One row per sphere group of a run: what the "Übersicht" page lists and
// the summary file holds. Cell texts, column heads and the CSV layout live
// here so that the window and the batch program write the same.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/kugel.h"
#include "dateien/ersetzen.h"

namespace orbalin {

// From good to bad. kOhneKontrolle: a centre from exactly three points,
// which nothing checks. kNichtOrientiert: a sound centre whose coordinates
// were placed from an unoriented station. kKeineKugel: a run of
// observations that cannot carry a sphere, left as it stands.
enum class Kugelzustand {
  kOk,
  kOhneKontrolle,
  kNichtOrientiert,
  kKeineKugel,
  kVerdacht,
  kNichtKonvergiert,
  kFehler
};

struct Kugelzeile {
  std::string punkt;
  std::string station;  // of the last station line before the group; empty before any
  int n = 0;            // positions observed
  double R = 0;         // reflector height, m
  // The figures below are in mm; a sphere without them (three positions, or
  // a failed one) has hatZahlen false.
  bool hatZahlen = false;
  bool hatM0 = false;  // false for three positions: no redundancy
  double m0 = 0;
  double vMax = 0;       // largest |v|
  int vMaxPosition = 0;  // its observation, 1..n
  double mXM = 0;
  double mYM = 0;
  double mZM = 0;
  bool koordiniert = false;       // coordinates of the centre went into the list
  bool ohneOrientierung = false;  // ... from a station that no target oriented
  Kugelzustand zustand = Kugelzustand::kOk;
  std::string grund;  // why it failed
  // Lines of the group left out for an unreadable number ("Zeile 15").
  std::string ausgelassen;
  // Distance to the coordinates the centre replaced, mm; with `auffaellig`
  // when it exceeds what both determinations and the accuracy allow.
  std::optional<double> abweichung;
  bool abweichungAuffaellig = false;
  // Where the sphere stands: the protocol line that opens its section, and
  // the observation view's line of its inserted centre (of its first
  // observation when it failed).
  std::size_t protokollzeile = 0;
  std::size_t messdatenzeile = 0;
};

// Marks the row's coordinates as placed from an unoriented station.
void MarkiereOhneOrientierung(Kugelzeile& z);

// The row of the computation of sphere `punkt` from n points. Station,
// coordinates and the two line numbers are the caller's to add.
Kugelzeile ErfasseKugel(const std::string& punkt, int n, const core::Kugelloesung& l);

bool HatProblem(const Kugelzeile& z);

// "ok", "ohne Kontrolle", "nicht orientiert", "keine Kugel", "Verdacht auf
// groben Fehler" (with ", nicht orientiert" where that holds too), "nicht
// konvergiert" or "Fehler: <reason>"; a centre computed without unreadable
// lines says which.
std::string Zustandstext(const Kugelzeile& z);

struct Kugelzaehlung {
  std::size_t kugeln = 0;
  std::size_t ok = 0;
  std::size_t verdacht = 0;
  std::size_t fehler = 0;            // not converged included
  std::size_t ohneOrientierung = 0;  // of any state
  std::size_t ohneKontrolle = 0;
  std::size_t keineKugel = 0;
};
Kugelzaehlung Zaehle(const std::vector<Kugelzeile>& zeilen);
// "412 Kugeln, 409 ok, 2 Verdacht, 1 Fehler", then ", 3 ohne Kontrolle",
// ", 2 keine Kugel" and ", 3 ohne Orientierung" where there are such.
std::string Zaehlungstext(const Kugelzaehlung& z);

enum class Spalte {
  kPunkt,
  kStation,
  kN,
  kR,
  kM0,
  kVMax,
  kVMaxPosition,
  kMXM,
  kMYM,
  kMZM,
  kKoordiniert,
  kAbweichung,
  kZustand
};
inline constexpr int kSpalten = 13;

std::string_view Spaltenkopf(Spalte s);
// The cell as shown and exported; empty where the sphere has no such figure.
std::string Zelltext(const Kugelzeile& z, Spalte s);
// The number a numeric column sorts by; nothing for text columns and for
// empty cells.
std::optional<double> Zellwert(const Kugelzeile& z, Spalte s);

// Text before text, digits by their value, ASCII letters without case:
// "K2" < "K10" < "k11". Equal but for case or leading zeros: byte order.
int VergleicheNatuerlich(std::string_view a, std::string_view b);

// The order of the table's sort: numbers by value with empty cells before
// every number, point and station names naturally, the state from good to
// bad. Negative, 0 or positive.
int Vergleiche(const Kugelzeile& a, const Kugelzeile& b, Spalte s);

// Semicolon-separated, decimal point, a head row, UTF-8 with byte-order
// mark and CR LF, written whole or not at all. Throws
// dateien::Dateifehler.
void SchreibeUebersicht(const std::string& pfad, const std::vector<Kugelzeile>& zeilen);
// The lines into a writer of UTF-8 that the caller replaces (with a run's
// files, say).
void SchreibeUebersicht(dateien::Textschreiber& datei, const std::vector<Kugelzeile>& zeilen);

}  // namespace orbalin
