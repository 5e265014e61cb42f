#pragma once
// Line, column and row of the line view as types of their own: a row of a
// wrapped line passed where a line is meant, or a column where a row is,
// does not compile.

#include <QtGlobal>
#include <compare>

namespace gui {

// A count of one kind. Adding a distance gives the same kind; two of a
// kind differ by a plain distance.
template <class Art>
struct Nummer {
  qsizetype wert = 0;

  constexpr Nummer() = default;
  constexpr explicit Nummer(qsizetype w) : wert(w) {}
  auto operator<=>(const Nummer&) const = default;

  constexpr Nummer& operator++() {
    ++wert;
    return *this;
  }
  constexpr Nummer& operator+=(qsizetype d) {
    wert += d;
    return *this;
  }
  friend constexpr Nummer operator+(Nummer n, qsizetype d) { return Nummer(n.wert + d); }
  friend constexpr Nummer operator-(Nummer n, qsizetype d) { return Nummer(n.wert - d); }
  friend constexpr qsizetype operator-(Nummer a, Nummer b) { return a.wert - b.wert; }
};

// A line of the document, from 0.
using Zeilennr = Nummer<struct ZeilennrArt>;
// A place between characters of a line, in UTF-16 units from its start.
using Spalte = Nummer<struct SpalteArt>;
// A row on screen: a line that wraps takes several.
using Reihe = Nummer<struct ReiheArt>;

// A place between characters of the document.
struct Stelle {
  Zeilennr zeile;
  Spalte spalte;
  auto operator<=>(const Stelle&) const = default;
};

}  // namespace gui
