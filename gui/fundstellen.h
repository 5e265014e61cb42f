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

 private:
  QString muster_;  // folded unless the case counts
  Qt::CaseSensitivity fall_ = Qt::CaseSensitive;
  mutable QString gefaltet_;  // a line folded, kept for its buffer
};

}  // namespace gui
