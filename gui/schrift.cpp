#include "gui/schrift.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>

namespace gui {

QFont FesteSchrift(const QFont& wunsch) {
  QFont f = wunsch;
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  if (QFontInfo(f).fixedPitch()) return f;
  // fontconfig may map the name to a proportional face; the request for
  // fixed pitch has to survive the replacement, or the matcher forgets it.
  QFont ersatz = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  if (wunsch.pixelSize() > 0)
    ersatz.setPixelSize(wunsch.pixelSize());
  else if (wunsch.pointSizeF() > 0)
    ersatz.setPointSizeF(wunsch.pointSizeF());
  ersatz.setBold(wunsch.bold());
  ersatz.setStyleHint(QFont::TypeWriter);
  ersatz.setFixedPitch(true);
  return ersatz;
}

QFont FesteSchrift() {
  QFont f(QStringLiteral("Courier New"));
  f.setPointSizeF(QApplication::font().pointSizeF());
  return FesteSchrift(f);
}

}  // namespace gui
