#include "gui/druckdialog.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QIcon>
#include <QKeySequence>
#include <QPrinter>
#include <QStyle>
#include <QToolBar>

#include "gui/text.h"
#include "observations/beobachtung.h"
#include "observations/textdatei.h"

namespace gui {

namespace {

QAction* Aktion(QToolBar* leiste, QAction* vor, const char* name, const QString& thema,
                QStyle::StandardPixmap ersatz, const QString& text, const QKeySequence& taste,
                const QString& tasteDeutsch) {
  auto* a = new QAction(QIcon::fromTheme(thema, leiste->style()->standardIcon(ersatz)), text,
                        leiste->parentWidget() ? leiste->parentWidget() : leiste);
  a->setObjectName(QLatin1String(name));
  a->setShortcut(taste);
  a->setShortcutContext(Qt::WindowShortcut);
  a->setToolTip(text + QStringLiteral(" (") + tasteDeutsch + u')');
  leiste->insertAction(vor, a);
  return a;
}

// Keeps the wait cursor up while a long printout is laid out.
struct Warten {
  Warten() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~Warten() { QApplication::restoreOverrideCursor(); }
  Warten(const Warten&) = delete;
  Warten& operator=(const Warten&) = delete;
};

}  // namespace

Druckaktionen LegeDruckaktionenAn(QToolBar* leiste, QAction* vor) {
  return {
      Aktion(leiste, vor, "AktionDrucken", QStringLiteral("document-print"), QStyle::SP_FileIcon,
             QStringLiteral("Drucken"), QKeySequence::Print, QStringLiteral("Strg+P")),
      Aktion(leiste, vor, "AktionPdf", QStringLiteral("document-save-as"),
             QStyle::SP_DialogSaveButton, QStringLiteral("Als PDF speichern"),
             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), QStringLiteral("Strg+Umschalt+P"))};
}

bool DruckeMitDialog(QWidget* eltern, Rueckfragen& rueckfragen, const QString& titel,
                     const Druckauftrag& auftrag) {
  QPrinter drucker(QPrinter::HighResolution);
  RichteSeiteEin(drucker);
  drucker.setDocName(auftrag.datei.isEmpty() ? auftrag.programm
                                             : QFileInfo(auftrag.datei).fileName());
  if (!rueckfragen.Druckdialog(eltern, drucker)) return false;
  int seiten = 0;
  {
    const Warten warten;
    seiten = Drucke(auftrag, drucker);
  }
  if (seiten == 0) {
    const QString ziel =
        drucker.outputFileName().isEmpty() ? drucker.printerName() : drucker.outputFileName();
    rueckfragen.Fehler(
        eltern, titel,
        QStringLiteral("Drucken nicht möglich: „%1“ nimmt keinen Auftrag an.").arg(ziel));
    return false;
  }
  return true;
}

QString SpeichereAlsPdf(QWidget* eltern, Rueckfragen& rueckfragen, const QString& titel,
                        const Druckauftrag& auftrag, const QString& vorschlag) {
  const auto ziel =
      rueckfragen.WaehleSpeicherziel(eltern, QStringLiteral("PDF-Dateien (*.pdf)"), vorschlag);
  if (!ziel) return {};
  try {
    const Warten warten;
    SchreibePdf(auftrag, *ziel);
  } catch (const observations::Dateifehler& e) {
    rueckfragen.Fehler(eltern, titel, Q(e.what()));
    return {};
  }
  return *ziel;
}

QString PdfNameNeben(const QString& datei, const QString& zusatz) {
  if (datei.trimmed().isEmpty()) return {};
  // "OUT." from OUT.DAT; the dot is taken off again for the suffix.
  QString basis = Q(observations::Ausgabebasis(S(datei)));
  basis.chop(1);
  return basis + zusatz + QStringLiteral(".pdf");
}

}  // namespace gui
