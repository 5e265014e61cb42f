#include "gui/sicherung.h"

#include <QAction>
#include <QCheckBox>
#include <QSettings>
#include <QToolBar>

namespace gui {

QAction* SicherungsSchalter(QToolBar* leiste) {
  const QString schluessel = QLatin1String(kSicherungSchluessel);
  auto* aktion = new QAction(QStringLiteral("Sicherungskopie anlegen"), leiste);
  aktion->setObjectName(QStringLiteral("sicherungAktion"));
  aktion->setCheckable(true);
  aktion->setChecked(QSettings().value(schluessel, true).toBool());
  aktion->setToolTip(
      QStringLiteral("Eine Beobachtungs- oder Koordinatendatei, die ersetzt wird, bleibt als "
                     "NAME.bak daneben erhalten (eine Generation)"));
  QObject::connect(aktion, &QAction::toggled,
                   [schluessel](bool an) { QSettings().setValue(schluessel, an); });

  // A check box says plainly that this is a switch; a tool button would
  // look like a command.
  auto* kasten = new QCheckBox(aktion->text(), leiste);
  kasten->setObjectName(QStringLiteral("sicherungKasten"));
  kasten->setToolTip(aktion->toolTip());
  kasten->setChecked(aktion->isChecked());
  QObject::connect(kasten, &QCheckBox::toggled, aktion, &QAction::setChecked);
  QObject::connect(aktion, &QAction::toggled, kasten, &QCheckBox::setChecked);
  if (!leiste->actions().isEmpty()) leiste->addSeparator();
  leiste->addWidget(kasten);
  return aktion;
}

}  // namespace gui
