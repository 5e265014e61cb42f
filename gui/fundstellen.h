#pragma once
// Finding a pattern in the lines of a view: the one loop behind the find
// bar's count, its steps and the highlight on screen.

#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <vector>

#include "gui/zeilenspeicher.h"
#include "gui/zeilenstelle.h"

namespace gui {

// Letter case removed unit by unit, so positions stay the same.
QString Falte(const QString& text);
// The same into `ziel`, whose buffer is reused.
void Falte(QStringView text, QString& ziel);
void Falte(QLatin1StringView text, QString& ziel);

// A match within one line: from `von` up to `bis`, not included.
struct Fundbereich {
  Spalte von;
  Spalte bis;
  bool operator==(const Fundbereich&) const = default;
};

class Suchmuster {
 public:
  Suchmuster() = default;
  Suchmuster(const QString& muster, Qt::CaseSensitivity fall);

  bool Leer() const { return muster_.isEmpty(); }
  qsizetype Laenge() const { return muster_.size(); }

  // Every match in line `zeile`, left to right, appended to `funde`. Each
  // search goes on behind the previous match, so none overlap, and none
  // reach across a line break. A Latin-1 line is looked through in its
  // stored bytes, or folded from them into a reused buffer: no string per
  // line.
  void Finde(const Zeilenspeicher& zeilen, Zeilennr zeile, std::vector<Fundbereich>& funde) const;
  // The same in one line's text.
  void Finde(QStringView text, std::vector<Fundbereich>& funde) const;
  // The same, each match handed to `jeder` as it is found: the count of a
  // million lines keeps no list per line.
  template <class Jeder>
  void Finde(const Zeilenspeicher& zeilen, Zeilennr zeile, Jeder&& jeder) const;

 private:
  template <class Text, class Jeder>
  void Sammle(Text text, Jeder& jeder) const {
    const qsizetype laenge = muster_.size();
    if (laenge == 0) return;
    for (qsizetype s = text.indexOf(muster_); s >= 0; s = text.indexOf(muster_, s + laenge))
      jeder(Fundbereich{Spalte(s), Spalte(s + laenge)});
  }

  QString muster_;  // folded unless the case counts
  Qt::CaseSensitivity fall_ = Qt::CaseSensitive;
  mutable QString gefaltet_;  // a line folded, kept for its buffer
};

template <class Jeder>
void Suchmuster::Finde(const Zeilenspeicher& zeilen, Zeilennr zeile, Jeder&& jeder) const {
  if (muster_.isEmpty()) return;
  const bool falten = fall_ == Qt::CaseInsensitive;
  // A Latin-1 line is looked through in its stored bytes, or folded
  // straight from them into the reused buffer: no string per line.
  if (zeilen.IstLatin1(zeile.wert)) {
    const QLatin1StringView roh = zeilen.Latin1(zeile.wert);
    if (!falten) return Sammle(roh, jeder);
    Falte(roh, gefaltet_);
  } else if (falten) {
    Falte(zeilen.Zeile(zeile.wert), gefaltet_);
  } else {
    return Sammle(QStringView(zeilen.Zeile(zeile.wert)), jeder);
  }
  Sammle(QStringView(gefaltet_), jeder);
}

}  // namespace gui
