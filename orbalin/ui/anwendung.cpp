#include "orbalin/ui/anwendung.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <clocale>

static void LadeProgrammbild() { Q_INIT_RESOURCE(orbalin); }

namespace orbalin::ui {

bool RichteAnwendungEin(QApplication& app) {
  // Numbers are read and written with a decimal point whatever the desktop says.
  std::setlocale(LC_NUMERIC, "C");
  LadeProgrammbild();
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/orbalin/icons/orbalin.svg")));
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  auto* deutsch = new QTranslator(&app);
  if (!deutsch->load(QStringLiteral("qtbase_de"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete deutsch;
    return false;
  }
  QApplication::installTranslator(deutsch);
  return true;
}

}  // namespace orbalin::ui
