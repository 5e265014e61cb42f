#include "gui/befehlszeile.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>
#include <string_view>

namespace gui {

Befehlszeile LiesBefehlszeile(const QStringList& argumente, int hoechstens) {
  Befehlszeile b;
  bool optionen = true;
  for (const QString& arg : argumente) {
    if (optionen && arg == QStringLiteral("--")) {
      optionen = false;
      continue;
    }
    if (optionen && (arg == QStringLiteral("--help") || arg == QStringLiteral("-h") ||
                     arg == QStringLiteral("--version"))) {
      continue;
    }
    if (optionen && arg.startsWith(u'-') && arg.size() > 1) {
      b.fehler = QStringLiteral("Unbekannte Option: %1").arg(arg);
      return b;
    }
    if (arg.isEmpty()) continue;
    b.dateien.append(QDir::toNativeSeparators(QFileInfo(arg).absoluteFilePath()));
  }
  if (b.dateien.size() > hoechstens) {
    b.fehler = QStringLiteral("Zu viele Dateien: höchstens %1 erwartet, %2 angegeben")
                   .arg(hoechstens)
                   .arg(b.dateien.size());
    b.dateien.clear();
  }
  return b;
}

bool HilfeGefragt(int argc, char** argv, const char* hilfe) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") return false;
    if (arg == "--help" || arg == "-h") {
      std::fputs(hilfe, stdout);
      return true;
    }
  }
  return false;
}

}  // namespace gui
