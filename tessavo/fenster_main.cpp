// Tessavo: one sphere centre from points on its surface.

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QTranslator>
#include <clocale>

#include "projekt_version.h"
#include "tessavo/fenster.h"

int main(int argc, char** argv) {
  if (ProjektVersionGefragt("Tessavo", argc, argv)) return 0;
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tessavo"));
  QApplication::setDesktopFileName(QStringLiteral("tessavo"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("tessavo")));
  // Qt sets the numeric locale from the environment; the report is locale-free,
  // but nothing else in the process should see a decimal comma either.
  std::setlocale(LC_NUMERIC, "C");

  // German standard buttons and dialogs ("Ja", "Nein", "Abbrechen", "Öffnen").
  QTranslator qtDeutsch;
  if (qtDeutsch.load(QStringLiteral("qtbase_de"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QApplication::installTranslator(&qtDeutsch);

  TForm1 Form1;
  Form1.show();
  // Without a window manager nothing would activate the window, and the
  // start-up example would never be computed.
  Form1.activateWindow();
  return app.exec();
}
