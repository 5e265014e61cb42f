#include "gui/bedienung.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QShortcut>
#include <QTabWidget>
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
    // A separator is no stop: the focus would vanish on it.
    if (!knopf || a->isSeparator() || !a->isVisible()) continue;
    knopf->setFocusPolicy(Qt::TabFocus);
    if (vorher) QWidget::setTabOrder(vorher, knopf);
    vorher = knopf;
  }
  if (vorher && danach) QWidget::setTabOrder(vorher, danach);
}

void SeitenMitStrgTab(QWidget* fenster, QTabWidget* seiten) {
  const auto blaettern = [fenster, seiten](const QList<QKeySequence>& tasten, int schritt) {
    for (const QKeySequence& taste : tasten) {
      auto* kurz = new QShortcut(taste, fenster);
      kurz->setContext(Qt::WindowShortcut);
      QObject::connect(kurz, &QShortcut::activated, seiten, [seiten, schritt] {
        const int n = seiten->count();
        if (n == 0) return;
        int i = seiten->currentIndex();
        // Past pages that cannot be shown now.
        for (int k = 0; k < n; ++k) {
          i = (i + schritt + n) % n;
          if (seiten->isTabEnabled(i) && seiten->isTabVisible(i)) break;
        }
        seiten->setCurrentIndex(i);
      });
    }
  };
  blaettern({QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)}, 1);
  blaettern({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab),
             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
             QKeySequence(Qt::CTRL | Qt::Key_PageUp)},
            -1);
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
