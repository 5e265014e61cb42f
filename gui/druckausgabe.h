#pragma once
// A window's "Drucken" and "Als PDF speichern" on its background run: starts
// them (at once while the run works on something else), and says in the
// status line what became of them.

#include <QString>

#include "gui/druck.h"

class QStatusBar;
class QWidget;

namespace gui {

class Hintergrundlauf;
class Rueckfragen;

class Druckausgabe {
 public:
  // `titel` heads the boxes.
  Druckausgabe(QWidget& fenster, Rueckfragen& rueckfragen, QString titel, Hintergrundlauf& lauf,
               QStatusBar& statusleiste);

  // True when the printout or PDF went to the background run.
  bool Drucke(const Druckauftrag& auftrag, const QString& pdfVorschlag);
  bool SpeichereAlsPdf(const Druckauftrag& auftrag, const QString& vorschlag);
  // When the background run has ended: true when it was a printout or PDF
  // (the status line then says how it went), false for the window's own
  // command.
  bool Abschliessen(const QString& fehler);
  bool Laeuft() const { return laeuft_; }

 private:
  QWidget& fenster_;
  Rueckfragen& rueckfragen_;
  QString titel_;
  Hintergrundlauf& lauf_;
  QStatusBar& statusleiste_;
  bool laeuft_ = false;       // a printout or PDF on the background run
  bool pdf_ = false;          // the one under way is a PDF
  bool gespeichert_ = false;  // and it was written
};

}  // namespace gui
