#include "gui/druckdialog.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QKeySequence>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QPrinter>
#include <QPrinterInfo>
#include <QToolBar>
#include <memory>

#include "dateien/dateifehler.h"
#include "gui/hintergrundlauf.h"
#include "gui/text.h"
#include "observations/beobachtung.h"

namespace gui {

namespace {

// Without an icon theme the style has no printer and no PDF: both are
// drawn here, a sheet over a printer and a sheet marked in red.
QIcon Gezeichnet(bool drucker) {
  QPixmap bild(32, 32);
  bild.fill(Qt::transparent);
  QPainter p(&bild);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(QPen(QColor(60, 60, 60), 1.5));
  if (drucker) {
    p.setBrush(QColor(250, 250, 250));
    p.drawRect(QRectF(9, 3, 14, 12));
    p.setBrush(QColor(120, 120, 130));
    p.drawRoundedRect(QRectF(3, 13, 26, 11), 2, 2);
    p.setBrush(QColor(250, 250, 250));
    p.drawRect(QRectF(9, 20, 14, 9));
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.drawLine(QPointF(11, 23.5), QPointF(21, 23.5));
    p.drawLine(QPointF(11, 26), QPointF(19, 26));
  } else {
    p.setBrush(QColor(250, 250, 250));
    p.drawPolygon(QPolygonF(
        {QPointF(6, 2), QPointF(20, 2), QPointF(26, 8), QPointF(26, 30), QPointF(6, 30)}));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 30, 30));
    p.drawRect(QRectF(3, 15, 22, 10));
    p.setPen(Qt::white);
    QFont f;
    f.setPixelSize(9);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(3, 15, 22, 10), Qt::AlignCenter, QStringLiteral("PDF"));
  }
  p.end();
  return QIcon(bild);
}

QAction* Aktion(QToolBar* leiste, QAction* vor, const char* name, const QString& thema,
                bool drucker, const QString& text, const QKeySequence& taste,
                const QString& tasteDeutsch) {
  auto* a = new QAction(QIcon::fromTheme(thema, Gezeichnet(drucker)), text,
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

// Thrown between pages once the user asked the printout to end.
struct Druckabbruch {};

// The job with `lauf`'s progress and cancel between its pages; `vorher`
// runs before the throw, while the painter is still active.
Druckauftrag MitLauf(const Druckauftrag& auftrag, Hintergrundlauf& lauf,
                     std::function<void()> vorher = {}) {
  Druckauftrag a = auftrag;
  a.vorSeite = [&lauf, vorher = std::move(vorher)](int seite, int seiten) {
    if (lauf.AbbruchVerlangt()) {
      if (vorher) vorher();
      throw Druckabbruch{};
    }
    lauf.MeldeFortschritt(static_cast<std::size_t>(seite), static_cast<std::size_t>(seiten));
  };
  return a;
}

// The bar while a printout is laid out in the background.
QString Seitentext(std::size_t seite, std::size_t seiten) {
  return QStringLiteral("Seite %1 von %2").arg(seite).arg(seiten);
}

QString NimmtNichtAn(const QPrinter& drucker) {
  const QString ziel =
      drucker.outputFileName().isEmpty() ? drucker.printerName() : drucker.outputFileName();
  return QStringLiteral("Drucken nicht möglich: „%1“ nimmt keinen Auftrag an.").arg(ziel);
}

}  // namespace

Druckaktionen LegeDruckaktionenAn(QToolBar* leiste, QAction* vor) {
  return {
      Aktion(leiste, vor, "druckenAktion", QStringLiteral("document-print"), true,
             QStringLiteral("Drucken"), QKeySequence::Print, QStringLiteral("Strg+P")),
      Aktion(leiste, vor, "pdfAktion", QStringLiteral("application-pdf"), false,
             QStringLiteral("Als PDF speichern"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P),
             QStringLiteral("Strg+Umschalt+P"))};
}

bool DruckeMitDialog(QWidget* eltern, Rueckfragen& rueckfragen, const QString& titel,
                     const Druckauftrag& auftrag, const QString& pdfVorschlag,
                     Hintergrundlauf* lauf) {
  // The printer outlives this call when the job runs in the background.
  auto drucker = std::make_shared<QPrinter>(QPrinter::HighResolution);
  RichteSeiteEin(*drucker);
  // With no printer the dialog offers only a PDF file: the same name as
  // "Als PDF speichern" offers. A name would turn a real printer into a file.
  if (!pdfVorschlag.isEmpty() && QPrinterInfo::availablePrinters().isEmpty())
    drucker->setOutputFileName(QFileInfo(pdfVorschlag).absoluteFilePath());
  drucker->setDocName(auftrag.datei.isEmpty() ? auftrag.programm
                                              : QFileInfo(auftrag.datei).fileName());
  if (!rueckfragen.Druckdialog(eltern, *drucker)) return false;
  if (lauf && !lauf->Laeuft()) {
    const Druckauftrag a = MitLauf(auftrag, *lauf, [drucker] { drucker->abort(); });
    return lauf->Starte(
        [=, &rueckfragen] {
          int seiten = 0;
          try {
            seiten = Drucke(a, *drucker);
          } catch (const Druckabbruch&) {
            // A file the engine could not withdraw is half a printout.
            if (drucker->printerState() != QPrinter::Aborted &&
                !drucker->outputFileName().isEmpty())
              QFile::remove(drucker->outputFileName());
            return;
          }
          if (seiten == 0)
            lauf->Warte([&] { rueckfragen.Fehler(eltern, titel, NimmtNichtAn(*drucker)); });
        },
        &Seitentext);
  }
  int seiten = 0;
  {
    const Warten warten;
    seiten = Drucke(auftrag, *drucker);
  }
  if (seiten == 0) {
    rueckfragen.Fehler(eltern, titel, NimmtNichtAn(*drucker));
    return false;
  }
  return true;
}

QString SpeichereAlsPdf(QWidget* eltern, Rueckfragen& rueckfragen, const QString& titel,
                        const Druckauftrag& auftrag, const QString& vorschlag,
                        Hintergrundlauf* lauf, std::function<void(const QString&)> gespeichert) {
  const auto ziel =
      rueckfragen.WaehleSpeicherziel(eltern, QStringLiteral("PDF-Dateien (*.pdf)"), vorschlag);
  if (!ziel) return {};
  if (lauf && !lauf->Laeuft()) {
    const Druckauftrag a = MitLauf(auftrag, *lauf);
    const bool gestartet = lauf->Starte(
        [=, &rueckfragen, pfad = *ziel, gespeichert = std::move(gespeichert)] {
          try {
            SchreibePdf(a, pfad);
          } catch (const Druckabbruch&) {
            return;  // the PDF is written only whole
          } catch (const dateien::Dateifehler& e) {
            lauf->Warte([&] { rueckfragen.Fehler(eltern, titel, Q(e.what())); });
            return;
          }
          if (gespeichert) lauf->Schreibe([gespeichert, pfad] { gespeichert(pfad); });
        },
        &Seitentext);
    return gestartet ? *ziel : QString();
  }
  try {
    const Warten warten;
    SchreibePdf(auftrag, *ziel);
  } catch (const dateien::Dateifehler& e) {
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
