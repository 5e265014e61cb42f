#include "gui/batchpdf.h"

#include <QGuiApplication>
#include <clocale>
#include <memory>

#include "gui/druck.h"
#include "gui/text.h"

namespace gui {

int SchreibeZeilenAlsPdf(const std::string& pfad, const std::vector<std::string>& zeilen,
                         const std::string& programm, const std::string& version,
                         const std::string& datei) {
  // Qt sets the C locale from the environment; the console program's
  // numbers must not follow it.
  const char* jetzt = std::setlocale(LC_ALL, nullptr);
  const std::string locale = jetzt ? jetzt : "C";
  // Qt's own notes (a missing runtime folder, the offscreen platform) are
  // no messages of the run: stderr keeps only those.
  struct Still {
    QtMessageHandler vorher =
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    ~Still() { qInstallMessageHandler(vorher); }
  } still;
  std::unique_ptr<QGuiApplication> app;
  if (!QCoreApplication::instance()) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
      qputenv("QT_QPA_PLATFORM", QByteArrayLiteral("offscreen"));
    // Qt keeps the arguments' addresses for the application's life.
    static int argc = 1;
    static std::string name;
    static char* argv[2] = {};
    name = programm;
    argv[0] = name.data();
    app = std::make_unique<QGuiApplication>(argc, argv);
  }
  Druckauftrag auftrag;
  auftrag.programm = Q(programm);
  auftrag.version = Q(version);
  auftrag.datei = Q(datei);
  auftrag.zeilen = Druckzeilen(Zeilenliste(zeilen));
  struct Zurueck {
    std::string locale;
    ~Zurueck() { std::setlocale(LC_ALL, locale.c_str()); }
  } zurueck{locale};
  return SchreibePdf(auftrag, Q(pfad));
}

}  // namespace gui
