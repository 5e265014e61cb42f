#pragma once
// The fixed-pitch font of every view of file lines and reports: columns of
// the data files only line up in it.

#include <QFont>
#include <functional>

namespace gui {

// "Courier New" when the font database reports it as fixed-pitch; otherwise
// `systemFest` (the desktop's fixed font). Either way at `punkte` points and
// asking the matcher for fixed pitch.
QFont WaehleFestbreit(int punkte, const std::function<bool(const QFont&)>& istFestbreit,
                      const QFont& systemFest);

// The same with what this machine's font database says.
QFont Festbreit(int punkte);

}  // namespace gui
