#pragma once
// Where the lines of a document wrap into rows. It counts characters (the
// views use a fixed-pitch font) and breaks a row after its last blank, so
// no number is split; a line's rows come from its own text alone, and the
// first rows of the lines are summed only as far as asked.

#include <vector>

#include "gui/zeilenstelle.h"

namespace gui {

class Zeilendokument;

class Umbruch {
 public:
  explicit Umbruch(const Zeilendokument& dokument) : dokument_(&dokument) {}

  // Off, every line is one row however long.
  bool An() const { return an_; }
  void SetzeAn(bool an);
  // Characters per row; true when it changed.
  qsizetype Spalten() const { return spalten_; }
  bool SetzeSpalten(qsizetype spalten);
  // The lines from `zeile` on changed; all of them, for Verwirf().
  void VerwirfAb(Zeilennr zeile);
  void Verwirf() { reihen_ = {Reihe(0)}; }

  qsizetype ReihenDer(Zeilennr zeile) const;
  // Where each row of line `zeile` starts.
  std::vector<Spalte> Reihenanfaenge(Zeilennr zeile) const;
  // The row within line `zeile` that holds `spalte`, from 0.
  qsizetype ReiheInZeile(Zeilennr zeile, Spalte spalte) const;
  // The first row of line `zeile`; the end of the document gives all rows.
  Reihe ReiheVon(Zeilennr zeile) const;
  qsizetype Reihenzahl() const;
  // The line that row `reihe` belongs to, the nearest for one outside.
  Zeilennr ZeileDerReihe(Reihe reihe) const;

 private:
  // Whether some line takes more than one row.
  bool Bricht() const;

  const Zeilendokument* dokument_;
  bool an_ = false;
  qsizetype spalten_ = 1;
  // First row of each line, known for a prefix of the lines; grows when
  // asked for and is cut back when lines or the width change.
  mutable std::vector<Reihe> reihen_{Reihe(0)};
};

}  // namespace gui
