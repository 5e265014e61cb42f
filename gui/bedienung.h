#pragma once
// Keyboard helpers both windows share.

#include <QKeySequence>
#include <QString>

class QAction;
class QTabWidget;
class QToolBar;
class QToolButton;
class QWidget;

namespace gui {

// "Scannen und Rechnen (F5)": a command's text with its key in German
// ("Strg+O", "Umschalt+F10"), whatever translator is loaded.
QString MitTaste(const QString& text, const QKeySequence& taste);

// Sets the action's key and names it in the tooltip.
void SetzeTaste(QAction* aktion, const QKeySequence& taste);

// The tool bar's buttons join the tab chain, in their order, before
// `danach`; a click still leaves the focus where it was.
void WerkzeugknoepfeImTabweg(QToolBar* leiste, QWidget* danach);

// Ctrl+Tab and Ctrl+Shift+Tab (and Ctrl+PgDown, Ctrl+PgUp) turn the pages
// of `seiten` from anywhere in `fenster`, not only from inside the pages:
// after a run the focus may sit in the tool bar.
void SeitenMitStrgTab(QWidget* fenster, QTabWidget* seiten);

// The "…" button beside a file field; its tooltip names Ctrl+O.
QToolButton* Dateiknopf(QWidget* eltern, const char* name);

// Shift+F10 anywhere in `fenster` opens the focused widget's context menu,
// as the Menu key does.
void KontextmenueMitUmschaltF10(QWidget* fenster);

}  // namespace gui
