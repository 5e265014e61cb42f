#pragma once
// The window switch "Sicherungskopie anlegen": whether a command keeps the
// observation or coordinate file it replaces as NAME.bak beside it.

class QAction;
class QToolBar;

namespace gui {

// The remembered setting (QSettings key "Sicherung/Anlegen", on unless the
// user switched it off).
inline constexpr const char* kSicherungSchluessel = "Sicherung/Anlegen";

// A checkable action bound to the setting, shown in `leiste` as a check box
// (behind a separator when the bar holds buttons). The action belongs to
// the tool bar.
QAction* SicherungsSchalter(QToolBar* leiste);

}  // namespace gui
