// Tessavo: one sphere centre from points on its surface.

#include <QApplication>
#include <QIcon>

#include "gui/anwendung.h"
#include "projekt_version.h"
#include "tessavo/fenster.h"

int main(int argc, char** argv) {
  if (ProjektVersionGefragt("Tessavo", argc, argv)) return 0;
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tessavo"));
  QApplication::setDesktopFileName(QStringLiteral("tessavo"));
  gui::RichteAnwendungEin(app, QIcon::fromTheme(QStringLiteral("tessavo")));

  TForm1 Form1;
  Form1.show();
  // Without a window manager nothing would activate the window, and the
  // start-up example would never be computed.
  Form1.activateWindow();
  return app.exec();
}
