#pragma once
// What is selected in a line view: from the anchor, where it began, to the
// caret, where it ends now. A plain value; the view keeps one.

#include <algorithm>
#include <optional>

#include "gui/zeilenstelle.h"

namespace gui {

struct Auswahl {
  Stelle anker;
  Stelle schreibmarke;

  // Nothing selected, the caret at `s`.
  static Auswahl Bei(Stelle s) { return {s, s}; }

  Stelle Anfang() const { return std::min(anker, schreibmarke); }
  Stelle Ende() const { return std::max(anker, schreibmarke); }
  bool Leer() const { return anker == schreibmarke; }
  // The lines the selection touches, first and last included; none when
  // nothing is selected. A selection ending at a line's start holds only
  // the break before it, not that line.
  std::optional<Zeilennr> ErsteZeile() const {
    if (Leer()) return std::nullopt;
    return Anfang().zeile;
  }
  std::optional<Zeilennr> LetzteZeile() const {
    if (Leer()) return std::nullopt;
    const Stelle a = Anfang(), e = Ende();
    return e.spalte == Spalte(0) && e.zeile > a.zeile ? e.zeile - 1 : e.zeile;
  }
  bool operator==(const Auswahl&) const = default;
};

}  // namespace gui
