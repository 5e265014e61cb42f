#include "orbalin/ui/anwendung.h"

// Outside any namespace: the resource's registration function is global.
static void LadeRessource() { Q_INIT_RESOURCE(orbalin); }

namespace orbalin::ui {

void LadeBilder() { LadeRessource(); }

QIcon Programmbild() {
  LadeBilder();
  return QIcon(QStringLiteral(":/orbalin/icons/orbalin.svg"));
}

}  // namespace orbalin::ui
