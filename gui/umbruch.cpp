/*
 * Splits long lines into rows of spalten_ characters, blanks at the edge aside, and converts
 * between lines, columns and rows. Rows within a line are worked out from its text on each call;
 * the first rows of the lines are running sums in reihen_, which const methods extend on demand.
 * After lines change, VerwirfAb or Verwirf must run, or the sums go stale.
 */
#include "gui/umbruch.h"

#include <algorithm>

#include "gui/zeilendokument.h"

namespace gui {

namespace {

// The start of the row after the one starting at `von`: after the last
// blank that still fits, else after `spalten` characters. Blanks right at
// the edge stay on their row, past it, where they show nothing.
qsizetype NaechsterAnfang(const QString& text, qsizetype von, qsizetype spalten) {
  qsizetype grenze = von + spalten;
  if (grenze >= text.size()) return text.size();
  if (text[grenze] == u' ') {
    while (grenze < text.size() && text[grenze] == u' ') ++grenze;
    return grenze;
  }
  // With 5 columns, "P1 1.5 KUG" starts rows at 0, 3 and 7: column 5 falls inside 1.5, so the
  // break goes back to the blank at 2. The result is past `von` as long as `spalten` is at least
  // 1, which ends the callers' loops.
  for (qsizetype i = grenze - 1; i > von; --i)
    if (text[i] == u' ') return i + 1;
  return grenze;
}

}  // namespace

void Umbruch::SetzeAn(bool an) {
  an_ = an;
  Verwirf();
}

bool Umbruch::SetzeSpalten(qsizetype spalten) {
  spalten = std::max<qsizetype>(1, spalten);
  if (spalten == spalten_) return false;
  spalten_ = spalten;
  Verwirf();
  return true;
}

// The entry of `zeile` itself stays, because it sums only the lines before it.
void Umbruch::VerwirfAb(Zeilennr zeile) {
  if (static_cast<qsizetype>(reihen_.size()) > zeile.wert + 1)
    reihen_.resize(static_cast<std::size_t>(zeile.wert + 1));
}

bool Umbruch::Bricht() const { return an_ && dokument_->Breiteste() > spalten_; }

qsizetype Umbruch::ReihenDer(Zeilennr zeile) const {
  if (!an_ || dokument_->Laenge(zeile) <= spalten_) return 1;
  const QString text = dokument_->Zeile(zeile);
  qsizetype reihen = 0;
  for (qsizetype von = 0; von < text.size(); von = NaechsterAnfang(text, von, spalten_)) ++reihen;
  return reihen;
}

std::vector<Spalte> Umbruch::Reihenanfaenge(Zeilennr zeile) const {
  std::vector<Spalte> anfaenge{Spalte(0)};
  if (!an_ || dokument_->Laenge(zeile) <= spalten_) return anfaenge;
  const QString text = dokument_->Zeile(zeile);
  for (qsizetype von = NaechsterAnfang(text, 0, spalten_); von < text.size();
       von = NaechsterAnfang(text, von, spalten_))
    anfaenge.emplace_back(von);
  return anfaenge;
}

qsizetype Umbruch::ReiheInZeile(Zeilennr zeile, Spalte spalte) const {
  if (!an_) return 0;
  const std::vector<Spalte> anfaenge = Reihenanfaenge(zeile);
  // A column where a row starts belongs to that row: with starts 0, 3 and 7, column 3 gives row 1.
  const auto nach = std::upper_bound(anfaenge.begin(), anfaenge.end(), spalte);
  return std::max<qsizetype>(0, (nach - anfaenge.begin()) - 1);
}

Reihe Umbruch::ReiheVon(Zeilennr zeile) const {
  // While every line fits its row, rows are lines: nothing to sum.
  if (!Bricht()) return Reihe(zeile.wert);
  while (static_cast<qsizetype>(reihen_.size()) <= zeile.wert) {
    const Zeilennr i(static_cast<qsizetype>(reihen_.size()) - 1);
    reihen_.push_back(reihen_.back() + ReihenDer(i));
  }
  return reihen_[static_cast<std::size_t>(zeile.wert)];
}

qsizetype Umbruch::Reihenzahl() const { return ReiheVon(dokument_->Ende()).wert; }

Zeilennr Umbruch::ZeileDerReihe(Reihe reihe) const {
  const Zeilennr ende = dokument_->Ende();
  if (ende == Zeilennr(0)) return Zeilennr(0);
  if (!Bricht()) return std::clamp(Zeilennr(reihe.wert), Zeilennr(0), ende - 1);
  ReiheVon(ende);
  const auto schluss = reihen_.begin() + ende.wert + 1;
  const auto nach = std::upper_bound(reihen_.begin(), schluss, reihe);
  return std::clamp(Zeilennr(nach - reihen_.begin() - 1), Zeilennr(0), ende - 1);
}

}  // namespace gui
