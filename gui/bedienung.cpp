#include "gui/bedienung.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QShortcut>
#include <QToolBar>
#include <QToolButton>
#include <QVariant>
#include <QWidget>

namespace gui {

QString MitTaste(const QString& text, const QKeySequence& taste) {
  QString name = taste.toString(QKeySequence::PortableText);
  name.replace(QStringLiteral("Ctrl+"), QStringLiteral("Strg+"));
  name.replace(QStringLiteral("Shift+"), QStringLiteral("Umschalt+"));
  return text + QStringLiteral(" (") + name + u')';
}

void SetzeTaste(QAction* aktion, const QKeySequence& taste) {
  aktion->setShortcut(taste);
  aktion->setToolTip(MitTaste(aktion->toolTip(), taste));
}

void WerkzeugknoepfeImTabweg(QToolBar* leiste, QWidget* danach) {
  QWidget* vorher = nullptr;
  for (QAction* a : leiste->actions()) {
    QWidget* knopf = leiste->widgetForAction(a);
    if (!knopf) continue;
    knopf->setFocusPolicy(Qt::TabFocus);
    if (vorher) QWidget::setTabOrder(vorher, knopf);
    vorher = knopf;
  }
  if (vorher && danach) QWidget::setTabOrder(vorher, danach);
}

QToolButton* Dateiknopf(QWidget* eltern, const char* name) {
  auto* k = new QToolButton(eltern);
  k->setObjectName(QLatin1String(name));
  k->setText(QStringLiteral("…"));
  k->setToolTip(MitTaste(QStringLiteral("Datei auswählen"), QKeySequence(Qt::CTRL | Qt::Key_O)));
  k->setFocusPolicy(Qt::StrongFocus);
  return k;
}

void KontextmenueMitUmschaltF10(QWidget* fenster) {
  auto* taste = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), fenster);
  taste->setContext(Qt::WindowShortcut);
  QObject::connect(taste, &QShortcut::activated, fenster, [fenster] {
    QWidget* ziel = fenster->focusWidget();
    if (!ziel) return;
    // Where the Menu key opens it: at the text cursor, else mid-widget.
    QPoint wo = ziel->rect().center();
    const QRect cursor = ziel->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    if (cursor.isValid()) wo = cursor.center();
    QContextMenuEvent ereignis(QContextMenuEvent::Keyboard, wo, ziel->mapToGlobal(wo));
    QApplication::sendEvent(ziel, &ereignis);
  });
}

}  // namespace gui
