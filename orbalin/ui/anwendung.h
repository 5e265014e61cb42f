#pragma once
// Orbalin's program icon, for the process-wide set-up in gui/anwendung.h.

#include <QIcon>

namespace orbalin::ui {

QIcon Programmbild();

}  // namespace orbalin::ui
