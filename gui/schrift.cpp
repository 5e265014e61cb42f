#include "gui/schrift.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QString>

namespace gui {

namespace {

QFont AlsFestbreit(QFont f, int punkte) {
  f.setPointSize(punkte);
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  return f;
}

}  // namespace

QFont WaehleFestbreit(int punkte, const std::function<bool(const QFont&)>& istFestbreit,
                      const QFont& systemFest) {
  const QFont wunsch = AlsFestbreit(QFont(QStringLiteral("Courier New")), punkte);
  if (istFestbreit(wunsch)) return wunsch;
  return AlsFestbreit(systemFest, punkte);
}

QFont Festbreit(int punkte) {
  return WaehleFestbreit(
      punkte, [](const QFont& f) { return QFontInfo(f).fixedPitch(); },
      QFontDatabase::systemFont(QFontDatabase::FixedFont));
}

}  // namespace gui
