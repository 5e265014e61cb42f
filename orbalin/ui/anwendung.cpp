#include "orbalin/ui/anwendung.h"

#include "gui/anwendung.h"

// Outside any namespace: the resource's registration function is global.
static void LadeRessource() { Q_INIT_RESOURCE(orbalin); }

namespace orbalin::ui {

void LadeBilder() { LadeRessource(); }

QIcon Programmbild() {
  LadeBilder();
  return QIcon(QStringLiteral(":/orbalin/icons/orbalin.svg"));
}

QSettings Einstellungen() { return gui::Einstellungen(QStringLiteral("Orbalin")); }

}  // namespace orbalin::ui
