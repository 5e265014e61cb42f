#include "gui/anwendung.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <clocale>

namespace gui {

bool RichteAnwendungEin(QApplication& app, const QIcon& programmbild) {
  // Qt sets the numeric locale from the environment; the files and reports
  // are written with a decimal point, and nothing else in the process should
  // see a decimal comma either.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setWindowIcon(programmbild);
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

}  // namespace gui
