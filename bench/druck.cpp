// Lays out a long protocol as PDF, every twentieth line marked red and
// bold as Orbalin marks its centre lines, and prints what it took.
// Run it as `druck_bench [lines]` (default 100000); no display needed.

#include <sys/resource.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

#include "gui/druck.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  const int zeilen = argc > 1 ? std::stoi(argv[1]) : 100000;

  gui::Druckauftrag auftrag;
  auftrag.programm = QStringLiteral("Orbalin");
  auftrag.version = QStringLiteral("0");
  auftrag.datei = QStringLiteral("Messung.LST");
  QTextCharFormat rot;
  rot.setForeground(QColor(255, 0, 0));
  rot.setFontWeight(QFont::Bold);
  for (int i = 0; i < zeilen; ++i) {
    gui::Druckzeile z{
        QStringLiteral("K%1               RI  %2 DI    52.028 ZD 103.2989 RF 0.00 KUG")
            .arg(i % 997)
            .arg(i * 0.0137, 8, 'f', 4),
        {}};
    if (i % 20 == 0) z.formate.append({0, static_cast<int>(z.text.size()), rot});
    auftrag.zeilen.append(std::move(z));
  }
  QTemporaryDir ordner;
  const QString pfad = ordner.filePath(QStringLiteral("b.pdf"));
  QElapsedTimer uhr;
  uhr.start();
  const int seiten = gui::SchreibePdf(auftrag, pfad);
  const double sekunden = static_cast<double>(uhr.elapsed()) / 1000.0;
  rusage r{};
  getrusage(RUSAGE_SELF, &r);
  std::printf("%d Zeilen, %d Seiten: %.2f s, %.1f MB PDF, Spitze %.0f MB Speicher\n", zeilen,
              seiten, sekunden, static_cast<double>(QFileInfo(pfad).size()) / 1e6,
              static_cast<double>(r.ru_maxrss) / 1024.0);
  return 0;
}
