#include "orbalin/ui/anwendung.h"

// The icon lives in this static library; a reference keeps the linker from
// dropping it.
static void LadeProgrammbild() { Q_INIT_RESOURCE(orbalin); }

namespace orbalin::ui {

QIcon Programmbild() {
  LadeProgrammbild();
  return QIcon(QStringLiteral(":/orbalin/icons/orbalin.svg"));
}

}  // namespace orbalin::ui
