#include "orbalin/ui/hilfefenster.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "gui/anwendung.h"
#include "gui/rueckfragen.h"
#include "orbalin/ui/rtf.h"

#ifndef ORBALIN_DATENORDNER
#define ORBALIN_DATENORDNER "/usr/local/share/orbalin"
#endif

namespace orbalin::ui {

namespace {
const QString kHilfedatei = QStringLiteral("HELP.RTF");
}

QStringList Hilfeorte() {
  const QDir programm(QCoreApplication::applicationDirPath());
  // The last place also finds an installation that was moved to another prefix.
  return {QDir::current().absoluteFilePath(kHilfedatei), programm.absoluteFilePath(kHilfedatei),
          QDir(QStringLiteral(ORBALIN_DATENORDNER)).absoluteFilePath(kHilfedatei),
          QDir::cleanPath(programm.absoluteFilePath(QStringLiteral("../share/orbalin/")) + u'/' +
                          kHilfedatei)};
}

Hilfefenster::Hilfefenster(gui::Rueckfragen& rueckfragen, QWidget* parent)
    : QDialog(parent), rueckfragen_(rueckfragen) {
  setObjectName(QStringLiteral("hilfeFenster"));
  setWindowTitle(QStringLiteral("Hilfe"));
  // A screenful of the help at once, on the smallest screens still in use.
  resize(720, 560);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  hilfeText_ = new QTextEdit(this);
  hilfeText_->setObjectName(QStringLiteral("hilfeText"));
  hilfeText_->setAcceptRichText(true);
  hilfeText_->setLineWrapMode(QTextEdit::WidgetWidth);
  hilfeText_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  hilfeText_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  layout->addWidget(hilfeText_);
}

void Hilfefenster::showEvent(QShowEvent* ereignis) {
  QDialog::showEvent(ereignis);
  // After the window is on screen, so that an error box stands in front of it.
  QTimer::singleShot(0, this, [this] { LadeHilfe(); });
}

bool Hilfefenster::LadeHilfe() {
  const QStringList orte = orte_.isEmpty() ? Hilfeorte() : orte_;
  QString pfad;
  for (const QString& ort : orte) {
    if (QFileInfo(ort).isFile()) {
      pfad = ort;
      break;
    }
  }
  if (pfad.isEmpty()) {
    rueckfragen_.Fehler(
        this, gui::Programmname(),
        QStringLiteral("Die Hilfedatei \"%1\" wurde nicht gefunden.\nGesucht in:\n%2")
            .arg(kHilfedatei, orte.join(u'\n')));
    return false;
  }
  QFile datei(pfad);
  if (!datei.open(QIODevice::ReadOnly)) {
    rueckfragen_.Fehler(this, gui::Programmname(),
                        QStringLiteral("Die Hilfedatei \"%1\" kann nicht gelesen werden:\n%2")
                            .arg(QDir::toNativeSeparators(pfad), datei.errorString()));
    return false;
  }
  // The help file is small; a cap keeps a wrong file from filling the memory.
  constexpr qint64 kHoechstens = qint64{16} * 1024 * 1024;
  const QByteArray inhalt = datei.read(kHoechstens);
  if (datei.error() != QFileDevice::NoError) {
    rueckfragen_.Fehler(this, gui::Programmname(),
                        QStringLiteral("Die Hilfedatei \"%1\" kann nicht gelesen werden:\n%2")
                            .arg(QDir::toNativeSeparators(pfad), datei.errorString()));
    return false;
  }
  QTextDocument* doc = hilfeText_->document();
  doc->setUndoRedoEnabled(false);
  LiesRtf(inhalt, *doc);
  doc->setUndoRedoEnabled(true);
  hilfeText_->moveCursor(QTextCursor::Start);
  return true;
}

}  // namespace orbalin::ui
