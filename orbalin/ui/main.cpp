#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>

#include "gui/anwendung.h"
#include "orbalin/ui/anwendung.h"
#include "orbalin/ui/hauptfenster.h"
#include "projekt_version.h"

int main(int argc, char** argv) {
  if (ProjektVersionGefragt("Orbalin", argc, argv)) return 0;
  QApplication app(argc, argv);
  gui::RichteAnwendungEin(app, orbalin::ui::Programmbild());

  orbalin::ui::TForm1 Form1;
  if (const QScreen* bildschirm = QGuiApplication::primaryScreen()) {
    Form1.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, Form1.size(),
                                          bildschirm->availableGeometry()));
  }
  Form1.show();
  return app.exec();
}
