#pragma once
// The font of every view of file lines and reports: their columns line up
// only when every character is equally wide.

#include <QFont>

namespace gui {

// "Courier New" where the system has it with fixed pitch, else the
// system's fixed font; at the application font's point size.
QFont FesteSchrift();

// The same choice for a wished-for font: kept when it is laid out with
// fixed pitch, else replaced by the system's fixed font at its size.
QFont FesteSchrift(const QFont& wunsch);

}  // namespace gui
