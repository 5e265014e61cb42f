#pragma once
// Orbalin's pictures: the program icon and the tool buttons' images.

#include <QIcon>
#include <QSettings>

namespace orbalin::ui {

// Makes the pictures compiled into this static library available; a
// reference keeps the linker from dropping them. Any number of calls.
void LadeBilder();

// The program icon, for the process-wide set-up in gui/anwendung.h.
QIcon Programmbild();

// Orbalin's remembered settings.
QSettings Einstellungen();

}  // namespace orbalin::ui
