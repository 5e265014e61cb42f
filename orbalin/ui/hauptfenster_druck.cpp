// Orbalin's printing and PDF: the view in front, with its marks.

#include <QAction>
#include <QFileInfo>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>
#include <utility>

#include "gui/druckausgabe.h"
#include "gui/druckdialog.h"
#include "gui/hintergrundlauf.h"
#include "gui/text.h"
#include "gui/zeilenansicht.h"
#include "observations/beobachtung.h"
#include "orbalin/ui/hauptfenster.h"
#include "projekt_version.h"

namespace orbalin::ui {

QString Protokollname(const QString& ausgabe) {
  if (ausgabe.trimmed().isEmpty()) return {};
  return gui::Q(observations::Ausgabebasis(gui::S(ausgabe))) + QStringLiteral("LST");
}

void Hauptfenster::ErzeugeDruckaktionen() {
  const gui::Druckaktionen a = gui::LegeDruckaktionenAn(werkzeugleiste_, hilfeAktion_);
  druckenAktion_ = a.drucken;
  pdfAktion_ = a.pdf;
  druckenAktion_->setObjectName(QStringLiteral("druckenAktion"));
  pdfAktion_->setObjectName(QStringLiteral("pdfAktion"));
  connect(druckenAktion_, &QAction::triggered, this, &Hauptfenster::Drucke);
  connect(pdfAktion_, &QAction::triggered, this, &Hauptfenster::SpeichereAlsPdf);
}

const gui::Zeilenansicht* Hauptfenster::Druckansicht(QString* name) const {
  const QWidget* vorne = seiten_->currentWidget();
  const gui::Zeilenansicht* ansicht = protokollAnsicht_;
  QString titel = QStringLiteral("Protokoll");
  if (vorne && vorne->isAncestorOf(messdatenAnsicht_)) {
    ansicht = messdatenAnsicht_;
    titel = QStringLiteral("Messdaten");
  } else if (vorne && vorne->isAncestorOf(koordinatenAnsicht_)) {
    ansicht = koordinatenAnsicht_;
    titel = QStringLiteral("Koordinaten");
  }
  if (name) *name = titel;
  return ansicht;
}

gui::Druckauftrag Hauptfenster::Druckinhalt() const {
  gui::Druckauftrag auftrag;
  auftrag.programm = QStringLiteral("Orbalin");
  auftrag.version = QStringLiteral(PROJEKT_VERSION);
  const gui::Zeilenansicht* ansicht = Druckansicht();
  const QString ausgabe =
      ausgabeFeld_->text().trimmed().isEmpty() ? eingabeFeld_->text() : ausgabeFeld_->text();
  // Messdaten shows the centre lines in their display form, not as the file
  // holds them: the header names the view, and any edit made in it.
  const QString bearbeitet = ansicht->Bearbeitet() ? QStringLiteral(", bearbeitet") : QString();
  if (ansicht == messdatenAnsicht_) {
    auftrag.datei = QStringLiteral("Messdaten (Ansicht von %1%2)").arg(ausgabe, bearbeitet);
  } else if (ansicht == koordinatenAnsicht_) {
    auftrag.datei = bearbeitet.isEmpty() ? koordinatenFeld_->text()
                                         : QStringLiteral("Koordinaten (Ansicht von %1%2)")
                                               .arg(koordinatenFeld_->text(), bearbeitet);
  } else {
    auftrag.datei = Protokollname(ausgabe);
  }
  ansicht->Dokument().HaengeDruckzeilenAn(auftrag);
  return auftrag;
}

QString Hauptfenster::PdfVorschlag() const {
  const gui::Zeilenansicht* ansicht = Druckansicht();
  const QString ausgabe =
      ausgabeFeld_->text().trimmed().isEmpty() ? eingabeFeld_->text() : ausgabeFeld_->text();
  // All three beside the protocol, the views told apart by their names.
  QString zusatz;
  if (ansicht == messdatenAnsicht_) zusatz = QStringLiteral("_Messdaten");
  if (ansicht == koordinatenAnsicht_) zusatz = QStringLiteral("_Koordinaten");
  const QString name = gui::PdfNameNeben(Protokollname(ausgabe), zusatz);
  return name.isEmpty() ? QStringLiteral("Protokoll") + zusatz + QStringLiteral(".pdf") : name;
}

void Hauptfenster::Drucke() {
  QString name;
  if (Druckansicht(&name)->Zeilenzahl() == 0) {
    rueckfragen_->Meldung(this, Titel(),
                          QStringLiteral("Nichts zu drucken: „%1“ ist leer.").arg(name));
    return;
  }
  if (druck_->Drucke(Druckinhalt(), PdfVorschlag())) ZeigeBeschaeftigt();
}

void Hauptfenster::SpeichereAlsPdf() {
  QString name;
  if (Druckansicht(&name)->Zeilenzahl() == 0) {
    rueckfragen_->Meldung(this, Titel(),
                          QStringLiteral("Nichts zu speichern: „%1“ ist leer.").arg(name));
    return;
  }
  if (druck_->SpeichereAlsPdf(Druckinhalt(), PdfVorschlag())) ZeigeBeschaeftigt();
}

void Hauptfenster::ZeigeBeschaeftigt() { rechnenAktion_->setEnabled(false); }

}  // namespace orbalin::ui
