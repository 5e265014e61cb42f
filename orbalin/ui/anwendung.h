#pragma once
// Process-wide settings of Orbalin, made once right after QApplication.

class QApplication;

namespace orbalin::ui {

// Decimal point for every number, Qt's own German texts (standard buttons,
// file dialog), the program icon. True when the German texts were found.
bool RichteAnwendungEin(QApplication& app);

}  // namespace orbalin::ui
