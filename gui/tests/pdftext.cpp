#include "gui/tests/pdftext.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtGlobal>

namespace gui::test {

namespace {

bool Fuehre(const QString& programm, const QStringList& argumente, QByteArray* ausgabe) {
  QProcess p;
  p.start(programm, argumente);
  if (!p.waitForStarted() || !p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit ||
      p.exitCode() != 0) {
    qWarning("%s %s: %s %s", qPrintable(programm), qPrintable(argumente.join(u' ')),
             qPrintable(p.errorString()), p.readAllStandardError().constData());
    return false;
  }
  if (ausgabe) *ausgabe = p.readAllStandardOutput();
  return true;
}

}  // namespace

QString PdfText(const QString& pfad) {
  QByteArray text;
  if (!Fuehre(QStringLiteral("pdftotext"),
              {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), pfad,
               QStringLiteral("-")},
              &text))
    return {};
  return QString::fromUtf8(text);
}

int Seitenzahl(const QString& text) { return static_cast<int>(text.count(u'\f')); }

QImage ErsteSeite(const QString& pfad, int dpi) {
  QTemporaryDir ordner;
  const QString basis = ordner.filePath(QStringLiteral("seite"));
  if (!Fuehre(QStringLiteral("pdftoppm"),
              {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi),
               QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
               QStringLiteral("-singlefile"), pfad, basis},
              nullptr))
    return {};
  return QImage(basis + QStringLiteral(".png"));
}

int RotePunkte(const QImage& bild) {
  int n = 0;
  for (int y = 0; y < bild.height(); ++y)
    for (int x = 0; x < bild.width(); ++x) {
      const QColor c = bild.pixelColor(x, y);
      if (c.red() > 170 && c.green() < 110 && c.blue() < 110) ++n;
    }
  return n;
}

}  // namespace gui::test
