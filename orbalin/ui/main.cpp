#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QStyle>
#include <QTranslator>
#include <clocale>

#include "orbalin/ui/hauptfenster.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Numbers are read and written with a decimal point whatever the desktop says.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setWindowIcon(QIcon(QStringLiteral(":/orbalin/icons/orbalin.svg")));

  // The interface is German throughout, the standard buttons too.
  QTranslator qtDeutsch;
  if (qtDeutsch.load(QStringLiteral("qtbase_de"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&qtDeutsch);
  }
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

  orbalin::ui::TForm1 Form1;
  if (const QScreen* bildschirm = QGuiApplication::primaryScreen()) {
    Form1.setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, Form1.size(),
                                          bildschirm->availableGeometry()));
  }
  Form1.show();
  return app.exec();
}
