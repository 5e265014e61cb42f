#pragma once
// A stand-in for the dialogs: answers from prepared lists, records what was
// shown.

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>

class QWidget;

#include "gui/rueckfragen.h"

namespace gui::test {

struct Antworten {
  std::deque<QString> dateien;            // an empty name cancels, as does an empty list
  std::deque<bool> fragen;                // an empty list answers No
  std::deque<Laufantwort> laufantworten;  // an empty list answers OK
  // Runs while a long command's message is open, before it is answered.
  std::function<void(const QString&)> beiLaufmeldung;
  // Runs while a question is open, before it is answered.
  std::function<void(const QString&)> beiFrage;
  QStringList filter;     // of every file dialog, in order
  QStringList starte;     // where every file dialog opened
  QStringList meldungen;  // plain messages and those during a long command
  QStringList fehler;
  QStringList gefragt;
  QStringList titel;  // of every message, error and question
  // Each save dialog takes the next name; an empty one or none cancels.
  std::deque<QString> speicherziele;
  QStringList vorschlaege;  // what every save dialog suggested
  // Each print dialog prints into the next PDF file; an empty name or none
  // cancels.
  std::deque<QString> druckdateien;
  int druckdialoge = 0;
  int fremdeThreads = 0;  // dialogs asked for outside the window's thread
};

class Vorgaben final : public Rueckfragen {
 public:
  explicit Vorgaben(Antworten& a) : a_(a) {}
  std::optional<QString> WaehleDatei(QWidget* eltern, const QString& filter,
                                     const QString& start) override;
  void Meldung(QWidget* eltern, const QString& titel, const QString& text) override;
  Laufantwort Laufmeldung(QWidget* eltern, const QString& titel, const QString& text) override;
  void Fehler(QWidget* eltern, const QString& titel, const QString& text) override;
  bool Frage(QWidget* eltern, const QString& titel, const QString& text) override;
  std::optional<QString> WaehleSpeicherziel(QWidget* eltern, const QString& filter,
                                            const QString& vorschlag) override;
  bool Druckdialog(QWidget* eltern, QPrinter& drucker) override;

 private:
  void Pruefe();
  Antworten& a_;
};

// Drags `dateien` onto `ziel` and drops them there; true when the drag was
// accepted.
bool LegeAb(QWidget* ziel, const QStringList& dateien);

// Settings of this test program in a folder of its own, so that test
// programs running side by side never see each other's fields. Call before
// the first QSettings is made.
void EigeneEinstellungen();

}  // namespace gui::test
