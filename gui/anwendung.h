#pragma once
// Process-wide settings of both programs, made once right after QApplication.

class QApplication;
class QIcon;

namespace gui {

// Decimal point for every number whatever the desktop says, Qt's own German
// texts (standard buttons, file dialog), German as the default locale, and
// the program icon. True when the German texts were found.
bool RichteAnwendungEin(QApplication& app, const QIcon& programmbild);

}  // namespace gui
