// The help window's rich-text reader: any bytes give some document.

#include <QGuiApplication>
#include <QTextDocument>

#include "fuzz/hilfe.h"
#include "orbalin/ui/rtf.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QGuiApplication anwendung(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  QTextDocument dokument;
  orbalin::ui::LiesRtf(
      QByteArray(reinterpret_cast<const char*>(daten), static_cast<qsizetype>(groesse)), dokument);
  return 0;
}
