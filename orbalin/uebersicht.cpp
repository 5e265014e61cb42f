/*
 * Turns the result of one sphere computation into a table row and renders such rows as cell texts,
 * sort orders, totals and a semicolon-separated file. ErfasseKugel must build the row first;
 * MarkiereOhneOrientierung may then change its state, and the other functions only read it.
 * Zellwert decides whether a figure exists, and both Zelltext and Vergleiche rely on it, so an
 * empty cell is also one that sorts as empty. The file export goes through Spaltenkopf and
 * Zelltext, column by column in the order of the Spalte enumerators. Nothing is shared between
 * calls; what a row knows is in its own fields.
 */
#include "orbalin/uebersicht.h"

#include <cmath>

#include "dateien/ersetzen.h"
#include "text/format.h"

namespace orbalin {

namespace {

std::string Millimeter(double mm) { return text::Fmt("%.1f", mm); }

// A spreadsheet reads a field with a separator, a quote or a line end only
// when it is quoted, its quotes doubled.
void HaengeFeldAn(std::string& zeile, std::string_view feld) {
  if (feld.find_first_of(";\"\r\n") == std::string_view::npos) {
    zeile += feld;
    return;
  }
  zeile += '"';
  for (char c : feld) {
    // A quote goes out twice, a separator as it is: a"b;c becomes "a""b;c".
    if (c == '"') zeile += '"';
    zeile += c;
  }
  zeile += '"';
}

}  // namespace

// Point, n and R are set before the result code is looked at, so a failed sphere still shows these
// three. It returns early with hatZahlen and hatM0 false, which keeps its other figures blank in
// the table.
Kugelzeile ErfasseKugel(const std::string& punkt, int n, const core::Kugelloesung& l) {
  Kugelzeile z;
  z.punkt = punkt;
  z.n = n;
  z.R = l.R;
  if (l.code != core::kErfolg) {
    z.zustand =
        l.code == core::kNichtKonvergiert ? Kugelzustand::kNichtKonvergiert : Kugelzustand::kFehler;
    z.grund = l.grund;
    return z;
  }
  // Suspicion is asked first: a sphere from three positions that is under suspicion counts as
  // kVerdacht, not as kOhneKontrolle.
  z.zustand = l.GrobeFehlerVerdacht() ? Kugelzustand::kVerdacht
              : n == 3                ? Kugelzustand::kOhneKontrolle
                                      : Kugelzustand::kOk;
  z.hatZahlen = true;
  // With n = 3 the residual columns are filled but m0 and the centre's mean errors stay blank,
  // though their fields are assigned below. Readers must test the flags, not the values.
  z.hatM0 = n > 3;
  // The solution is in metres, the row in millimetres: 0.0012 becomes 1.2.
  z.m0 = l.m0 * 1000;
  z.mXM = l.mittel.X * 1000;
  z.mYM = l.mittel.Y * 1000;
  z.mZM = l.mittel.Z * 1000;
  for (std::size_t i = 0; i < l.v.size(); ++i) {
    const double v = std::fabs(l.v[i]) * 1000;
    // Position 0 means that nothing has been taken yet, so the first residual is accepted even
    // when it is zero. Later ones must be strictly larger, so a tie keeps the earlier observation:
    // 0.4, -1.2, 1.2 mm gives vMax 1.2 at position 2. Without residuals the position stays 0.
    if (z.vMaxPosition == 0 || v > z.vMax) {
      z.vMax = v;
      z.vMaxPosition = static_cast<int>(i) + 1;
    }
  }
  return z;
}

// The flag is set whatever the state, but only kOk gives way to kNichtOrientiert. A graver or
// unchecked state is kept, and Zustandswort adds the missing orientation to the text of
// kOhneKontrolle and kVerdacht. Call it after ErfasseKugel, which returns a fresh row with the
// flag cleared.
void MarkiereOhneOrientierung(Kugelzeile& z) {
  z.ohneOrientierung = true;
  if (z.zustand == Kugelzustand::kOk) z.zustand = Kugelzustand::kNichtOrientiert;
}

// Stricter than the state alone: an "ok" sphere still counts when lines of its group were left out
// or its deviation stands out. A centre from three points counts as well.
bool HatProblem(const Kugelzeile& z) {
  return z.zustand != Kugelzustand::kOk || !z.ausgelassen.empty() || z.abweichungAuffaellig;
}

namespace {

std::string Zustandswort(const Kugelzeile& z) {
  switch (z.zustand) {
    case Kugelzustand::kOk:
      return "ok";
    case Kugelzustand::kOhneKontrolle:
      return z.ohneOrientierung ? "ohne Kontrolle, nicht orientiert" : "ohne Kontrolle";
    case Kugelzustand::kNichtOrientiert:
      return "nicht orientiert";
    case Kugelzustand::kKeineKugel:
      return "keine Kugel";
    case Kugelzustand::kVerdacht:
      return z.ohneOrientierung ? "Verdacht auf groben Fehler, nicht orientiert"
                                : "Verdacht auf groben Fehler";
    case Kugelzustand::kNichtKonvergiert:
      return "nicht konvergiert";
    case Kugelzustand::kFehler:
      return "Fehler: " + z.grund;
  }
  return {};
}

}  // namespace

std::string Zustandstext(const Kugelzeile& z) {
  std::string t = Zustandswort(z);
  // Appended to any state, so a good sphere can read "ok, ohne Zeile 15 (nicht lesbar)".
  if (!z.ausgelassen.empty()) t += ", ohne " + z.ausgelassen + " (nicht lesbar)";
  return t;
}

Kugelzaehlung Zaehle(const std::vector<Kugelzeile>& zeilen) {
  Kugelzaehlung z;
  z.kugeln = zeilen.size();
  for (const Kugelzeile& k : zeilen) {
    // Counted from the flag, independently of the state, so a suspect sphere without orientation
    // appears under both headings. The totals therefore need not add up to the number of spheres.
    if (k.ohneOrientierung) ++z.ohneOrientierung;
    switch (k.zustand) {
      case Kugelzustand::kOk:
        ++z.ok;
        break;
      case Kugelzustand::kOhneKontrolle:
        ++z.ohneKontrolle;
        break;
      // Has no counter of its own; MarkiereOhneOrientierung sets the flag along with this state,
      // and the flag has been counted above.
      case Kugelzustand::kNichtOrientiert:
        break;
      case Kugelzustand::kKeineKugel:
        ++z.keineKugel;
        break;
      case Kugelzustand::kVerdacht:
        ++z.verdacht;
        break;
      case Kugelzustand::kNichtKonvergiert:
      case Kugelzustand::kFehler:
        ++z.fehler;
        break;
    }
  }
  return z;
}

// The first four figures are written even when zero; the remaining ones appear only when there is
// something to report.
std::string Zaehlungstext(const Kugelzaehlung& z) {
  std::string t = text::Fmt("%d %s, %d ok, %d Verdacht, %d Fehler", z.kugeln,
                            z.kugeln == 1 ? "Kugel" : "Kugeln", z.ok, z.verdacht, z.fehler);
  if (z.ohneKontrolle > 0) t += text::Fmt(", %d ohne Kontrolle", z.ohneKontrolle);
  if (z.keineKugel > 0) t += text::Fmt(", %d keine Kugel", z.keineKugel);
  if (z.ohneOrientierung > 0) t += text::Fmt(", %d ohne Orientierung", z.ohneOrientierung);
  return t;
}

std::string_view Spaltenkopf(Spalte s) {
  switch (s) {
    case Spalte::kPunkt:
      return "Punkt";
    case Spalte::kStation:
      return "Standpunkt";
    case Spalte::kN:
      return "n";
    case Spalte::kR:
      return "R [m]";
    case Spalte::kM0:
      return "m0 [mm]";
    case Spalte::kVMax:
      return "max |v| [mm]";
    case Spalte::kVMaxPosition:
      return "bei Beobachtung";
    case Spalte::kMXM:
      return "mXM [mm]";
    case Spalte::kMYM:
      return "mYM [mm]";
    case Spalte::kMZM:
      return "mZM [mm]";
    case Spalte::kKoordiniert:
      return "Koordinaten";
    case Spalte::kAbweichung:
      return "Abweichung [mm]";
    case Spalte::kZustand:
      return "Zustand";
  }
  return {};
}

std::string Zelltext(const Kugelzeile& z, Spalte s) {
  switch (s) {
    case Spalte::kPunkt:
      return z.punkt;
    case Spalte::kStation:
      return z.station;
    case Spalte::kN:
      return text::Fmt("%d", z.n);
    case Spalte::kR:
      return text::Fmt("%.3f", z.R);
    case Spalte::kKoordiniert:
      return z.koordiniert ? "ja" : "nein";
    case Spalte::kZustand:
      return Zustandstext(z);
    default:
      break;
  }
  // What is left are the figures that may be missing, plus the deviation; Zellwert returns nothing
  // for a missing one and the cell becomes an empty string rather than "0.0".
  const std::optional<double> wert = Zellwert(z, s);
  if (!wert) return {};
  // The position is an ordinal and gets no decimals: 3, not 3.0.
  return s == Spalte::kVMaxPosition ? text::Fmt("%d", z.vMaxPosition) : Millimeter(*wert);
}

std::optional<double> Zellwert(const Kugelzeile& z, Spalte s) {
  switch (s) {
    case Spalte::kN:
      return z.n;
    case Spalte::kR:
      return z.R;
    case Spalte::kM0:
      if (z.hatM0) return z.m0;
      return std::nullopt;
    case Spalte::kVMax:
      if (z.hatZahlen) return z.vMax;
      return std::nullopt;
    case Spalte::kVMaxPosition:
      if (z.hatZahlen) return z.vMaxPosition;
      return std::nullopt;
    // The centre's mean errors come from m0: none without it.
    case Spalte::kMXM:
      if (z.hatM0) return z.mXM;
      return std::nullopt;
    case Spalte::kMYM:
      if (z.hatM0) return z.mYM;
      return std::nullopt;
    case Spalte::kMZM:
      if (z.hatM0) return z.mZM;
      return std::nullopt;
    case Spalte::kAbweichung:
      return z.abweichung;
    default:
      return std::nullopt;
  }
}

// Walks both texts with separate indices, because runs of digits may differ in length through
// leading zeros. For "K2" and "K10" the K's match, then a run of one digit meets a run of two, so
// K2 comes first. Numbers are never converted, so long digit runs cannot overflow.
int VergleicheNatuerlich(std::string_view a, std::string_view b) {
  const auto ziffer = [](char c) { return c >= '0' && c <= '9'; };
  const auto klein = [](char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (ziffer(a[i]) && ziffer(b[j])) {
      // Leading zeros aside, the longer run of digits is the larger number.
      while (i < a.size() && a[i] == '0') ++i;
      while (j < b.size() && b[j] == '0') ++j;
      std::size_t ei = i, ej = j;
      while (ei < a.size() && ziffer(a[ei])) ++ei;
      while (ej < b.size() && ziffer(b[ej])) ++ej;
      if (ei - i != ej - j) return ei - i < ej - j ? -1 : 1;
      // Runs of equal length without leading zeros compare as text just as they would by value. A
      // number of zeros only leaves an empty run, so "0" and "00" tie here.
      const int c = a.substr(i, ei - i).compare(b.substr(j, ej - j));
      if (c != 0) return c;
      i = ei;
      j = ej;
      continue;
    }
    // Unsigned, so that bytes above 127, as in UTF-8 umlauts, sort after ASCII whether or not char
    // is signed.
    const auto x = static_cast<unsigned char>(klein(a[i]));
    const auto y = static_cast<unsigned char>(klein(b[j]));
    if (x != y) return x < y ? -1 : 1;
    ++i;
    ++j;
  }
  // One text is used up and the other goes on: the shorter comes first.
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  // Separates names that differ only in case or leading zeros, so 0 is returned for identical
  // texts alone: "007" comes before "7".
  return a.compare(b);
}

namespace {

// The rank used for sorting by state. A new state needs its place here, otherwise it falls through
// to 0 and sorts with the good ones.
int Schwere(Kugelzustand z) {
  switch (z) {
    case Kugelzustand::kOk:
      return 0;
    case Kugelzustand::kOhneKontrolle:
      return 1;
    case Kugelzustand::kNichtOrientiert:
      return 2;
    case Kugelzustand::kKeineKugel:
      return 3;
    case Kugelzustand::kVerdacht:
      return 4;
    case Kugelzustand::kNichtKonvergiert:
      return 5;
    case Kugelzustand::kFehler:
      return 6;
  }
  return 0;
}

}  // namespace

int Vergleiche(const Kugelzeile& a, const Kugelzeile& b, Spalte s) {
  switch (s) {
    case Spalte::kPunkt:
      return VergleicheNatuerlich(a.punkt, b.punkt);
    case Spalte::kStation:
      return VergleicheNatuerlich(a.station, b.station);
    case Spalte::kKoordiniert:
      return static_cast<int>(a.koordiniert) - static_cast<int>(b.koordiniert);
    case Spalte::kZustand:
      if (Schwere(a.zustand) != Schwere(b.zustand)) return Schwere(a.zustand) - Schwere(b.zustand);
      // Within one state the reason decides, which puts failures with the same reason next to each
      // other.
      return a.grund.compare(b.grund);
    default:
      break;
  }
  const std::optional<double> x = Zellwert(a, s);
  const std::optional<double> y = Zellwert(b, s);
  // Exactly one cell is empty, and it comes first; two empty cells are equal and end at the next
  // line.
  if (x.has_value() != y.has_value()) return x.has_value() ? 1 : -1;
  if (!x || *x == *y) return 0;
  return *x < *y ? -1 : 1;
}

void SchreibeUebersicht(const std::string& pfad, const std::vector<Kugelzeile>& zeilen) {
  dateien::Textschreiber datei(pfad, dateien::Kodierung::Utf8);
  SchreibeUebersicht(datei, zeilen);
  // Reached only when all lines were written; an exception on the way skips it, and the file is
  // not taken over.
  datei.Uebernehmen();
}

// Leaves Uebernehmen to the caller, so these lines can take effect together with other output.
void SchreibeUebersicht(dateien::Textschreiber& datei, const std::vector<Kugelzeile>& zeilen) {
  std::string zeile;
  // The cast relies on the enumerators running from 0 without gaps and on kSpalten matching their
  // number. A column added without raising kSpalten would be missing from the file.
  for (int s = 0; s < kSpalten; ++s) {
    if (s > 0) zeile += ';';
    HaengeFeldAn(zeile, Spaltenkopf(static_cast<Spalte>(s)));
  }
  datei.Zeile(zeile);
  for (const Kugelzeile& k : zeilen) {
    zeile.clear();
    for (int s = 0; s < kSpalten; ++s) {
      if (s > 0) zeile += ';';
      HaengeFeldAn(zeile, Zelltext(k, static_cast<Spalte>(s)));
    }
    datei.Zeile(zeile);
  }
}

}  // namespace orbalin
