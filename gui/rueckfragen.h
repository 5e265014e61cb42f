#pragma once
// Every modal dialog the windows open, behind one seam so that tests can
// answer them.

#include <QString>
#include <memory>
#include <optional>

#include "text/antwort.h"

class QWidget;

namespace gui {

// What the user answered to a message during a long command.
using Laufantwort = text::Antwort;

class Rueckfragen {
 public:
  virtual ~Rueckfragen() = default;

  // Open-file dialog titled "Öffnen"; the full path of the chosen file,
  // nothing on cancel. An empty `filter` shows every file; `start` is the
  // folder or file the dialog opens at (empty: where it last was).
  virtual std::optional<QString> WaehleDatei(QWidget* eltern, const QString& filter,
                                             const QString& start) = 0;
  // Message without icon, OK only.
  virtual void Meldung(QWidget* eltern, const QString& titel, const QString& text) = 0;
  // Message with the buttons "OK", "Keine weiteren Meldungen" and "Lauf
  // abbrechen"; closing it answers OK.
  virtual Laufantwort Laufmeldung(QWidget* eltern, const QString& titel, const QString& text) = 0;
  // The standard error box.
  virtual void Fehler(QWidget* eltern, const QString& titel, const QString& text) = 0;
  // Question icon, Yes and No; true only for Yes.
  virtual bool Frage(QWidget* eltern, const QString& titel, const QString& text) = 0;
  // Save dialog titled "Speichern unter", opened at `vorschlag` (a path);
  // asks before an existing file is replaced. Nothing on cancel.
  virtual std::optional<QString> WaehleSpeicherziel(QWidget* eltern, const QString& filter,
                                                    const QString& vorschlag) = 0;
};

// The real dialogs.
std::unique_ptr<Rueckfragen> StandardRueckfragen();

}  // namespace gui
