// Tessavo's printing and PDF: the point table and the report.

#include <QAction>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolBar>

#include "gui/druckausgabe.h"
#include "gui/druckdialog.h"
#include "gui/hintergrundlauf.h"
#include "projekt_version.h"
#include "tessavo/ui/hauptfenster.h"
#include "tessavo/ui/kugelbild.h"
#include "tessavo/ui/punktmodell.h"

namespace tessavo::ui {

// The toolbar has to exist already, since the two actions are laid out on it.
void Hauptfenster::ErzeugeDruckaktionen() {
  const gui::Druckaktionen a = gui::LegeDruckaktionenAn(werkzeugleiste_);
  druckenAktion_ = a.drucken;
  pdfAktion_ = a.pdf;
  connect(druckenAktion_, &QAction::triggered, this, &Hauptfenster::Drucke);
  connect(pdfAktion_, &QAction::triggered, this, &Hauptfenster::SpeichereAlsPdf);
}

// Only stores the figure; Druckinhalt copies it into each job, where it takes precedence over the
// sphere.
void Hauptfenster::SetzeDruckbild(std::function<void(QPainter&, const QRectF&)> zeichne,
                                  double hoeheMm) {
  druckbild_.zeichne = std::move(zeichne);
  druckbild_.hoeheMm = hoeheMm;
}

// Collects the job from the widgets as they stand at the call. The order of the steps fixes the
// order on paper: table, picture, report.
gui::Druckauftrag Hauptfenster::Druckinhalt() const {
  gui::Druckauftrag auftrag;
  auftrag.programm = QStringLiteral("Tessavo");
  auftrag.version = QStringLiteral(PROJEKT_VERSION);
  auftrag.datei = eingabeFeld_->text();

  QList<QStringList> tabelle;
  QStringList kopf;
  for (int c = 0; c < tessavo::kSpalten; ++c) kopf.append(punkte_->Kopf(c));
  // The header is always row 0, so a size of 1 further down means that no point row was filled.
  tabelle.append(kopf);
  for (int r = 0; r < punkte_->rowCount(); ++r) {
    QStringList zeile;
    bool leer = true;
    for (int c = 0; c < tessavo::kSpalten; ++c) {
      zeile.append(punkte_->Zelle(c, r));
      // The fixed first column only labels the row.
      if (c > 0 && !zeile.back().trimmed().isEmpty()) leer = false;
    }
    // Rows holding nothing but their label are dropped: with rows 1, 2 and 4 filled, row 3 is
    // missing from the printout and the others keep their labels.
    if (!leer) tabelle.append(zeile);
  }
  if (tabelle.size() > 1) {
    auftrag.zeilen = gui::Tabelle(tabelle);
    // A blank line to set the table off from what follows.
    auftrag.zeilen.append({QString(), {}});
  }
  auftrag.bild = druckbild_;
  // The sphere on screen goes into the printout as well, drawn afresh at
  // the printer's resolution.
  if (!auftrag.bild.zeichne && kugelbild_ && kugelbild_->Daten().zentriert) {
    // The lambda owns a copy of the picture's data, so a later calculation that changes the widget
    // does not alter a job already made.
    auftrag.bild.zeichne = [daten = kugelbild_->Daten()](QPainter& maler, const QRectF& flaeche) {
      ZeichneKugelbild(maler, flaeche, daten);
    };
    auftrag.bild.hoeheMm = 90;
  }
  // Taken before the report is appended, so that it points behind the table: with 4 lines so far
  // it is 4, and without a table it is 0.
  auftrag.bild.vorZeile = auftrag.zeilen.size();
  if (druckbild_.zeichne) auftrag.zeilen.append({QString(), {}});
  berichtAnsicht_->Dokument().HaengeDruckzeilenAn(auftrag);
  return auftrag;
}

// The suggestion follows the file field; when no name can be derived from it, a fixed one is used.
QString Hauptfenster::PdfVorschlag() const {
  const QString name = gui::PdfNameNeben(eingabeFeld_->text());
  return name.isEmpty() ? QStringLiteral("Tessavo.pdf") : name;
}

namespace {

// True when no job line and no report line has any text. Blank separator lines therefore don't
// count, and neither does a picture; one filled point row is enough, as it brings the table with
// it.
bool Leer(const gui::Druckauftrag& auftrag, const gui::Zeilenansicht& bericht) {
  for (const gui::Druckzeile& z : auftrag.zeilen)
    if (!z.text.isEmpty()) return false;
  const gui::Zeilenspeicher& zeilen = bericht.Zeilen();
  for (qsizetype i = 0; i < zeilen.size(); ++i)
    if (zeilen.Laenge(i) > 0) return false;
  return true;
}

}  // namespace

void Hauptfenster::Drucke() {
  const gui::Druckauftrag auftrag = Druckinhalt();
  if (Leer(auftrag, *berichtAnsicht_)) {
    ZeigeMeldung(QStringLiteral("Nichts zu drucken: keine Punkte und kein Bericht."));
    return;
  }
  // The commands are locked only if the output reports true; otherwise they stay as they were.
  if (druck_->Drucke(auftrag, PdfVorschlag())) SperreBefehle(true);
}

// Same sequence as Drucke, with the emptiness check ahead of the output, so an empty job never
// reaches druck_.
void Hauptfenster::SpeichereAlsPdf() {
  const gui::Druckauftrag auftrag = Druckinhalt();
  if (Leer(auftrag, *berichtAnsicht_)) {
    ZeigeMeldung(QStringLiteral("Nichts zu speichern: keine Punkte und kein Bericht."));
    return;
  }
  if (druck_->SpeichereAlsPdf(auftrag, PdfVorschlag())) SperreBefehle(true);
}

}  // namespace tessavo::ui
