#include "gui/druckausgabe.h"

#include <QStatusBar>
#include <utility>

#include "gui/druckdialog.h"
#include "gui/hintergrundlauf.h"

namespace gui {

Druckausgabe::Druckausgabe(QWidget& fenster, Rueckfragen& rueckfragen, QString titel,
                           Hintergrundlauf& lauf, QStatusBar& statusleiste)
    : fenster_(fenster),
      rueckfragen_(rueckfragen),
      titel_(std::move(titel)),
      lauf_(lauf),
      statusleiste_(statusleiste) {}

bool Druckausgabe::Drucke(const Druckauftrag& auftrag, const QString& pdfVorschlag) {
  // During a command the printout is made at once, as before.
  const bool imHintergrund = !lauf_.Laeuft();
  DruckeMitDialog(&fenster_, rueckfragen_, titel_, auftrag, pdfVorschlag, &lauf_);
  laeuft_ = imHintergrund && lauf_.Laeuft();
  return laeuft_;
}

bool Druckausgabe::SpeichereAlsPdf(const Druckauftrag& auftrag, const QString& vorschlag) {
  const bool imHintergrund = !lauf_.Laeuft();
  gespeichert_ = false;
  const auto gespeichert = [this](const QString& pfad) {
    gespeichert_ = true;
    statusleiste_.showMessage(QStringLiteral("PDF gespeichert: ") + pfad);
  };
  const QString pfad = gui::SpeichereAlsPdf(&fenster_, rueckfragen_, titel_, auftrag, vorschlag,
                                            &lauf_, gespeichert);
  if (!imHintergrund && !pfad.isEmpty()) gespeichert(pfad);
  if (!imHintergrund || !lauf_.Laeuft()) return false;
  // The line of an earlier export is no news about this one.
  statusleiste_.showMessage(QStringLiteral("PDF wird gespeichert: ") + pfad);
  laeuft_ = true;
  pdf_ = true;
  return true;
}

bool Druckausgabe::Abschliessen(const QString& fehler) {
  if (!std::exchange(laeuft_, false)) return false;
  const bool pdf = std::exchange(pdf_, false);
  if (pdf && gespeichert_) return true;  // said so when it was written
  const QString was =
      pdf ? QStringLiteral("PDF nicht gespeichert: ") : QStringLiteral("Drucken abgebrochen: ");
  if (!fehler.isEmpty())
    statusleiste_.showMessage(was + fehler);
  else if (lauf_.Abgebrochen())
    statusleiste_.showMessage(was + QStringLiteral("auf Wunsch"));
  else if (pdf)
    statusleiste_.showMessage(was + QStringLiteral("Dateifehler"));
  else
    statusleiste_.showMessage(QStringLiteral("Ausdruck an den Drucker übergeben"));
  return true;
}

}  // namespace gui
