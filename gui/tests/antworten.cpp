/*
 * Plays the user for windows under test: each dialog call is logged in the shared `Antworten` and
 * answered at once from the front of a queue, so nothing waits for a click. An answer is used up
 * when given, so a test queues answers in the order in which the dialogs will come. The log is
 * filled before the queue is looked at, so cancelled dialogs show up in it too. Two free functions
 * drop files on a widget through Qt events and move the program's settings into a temporary
 * folder.
 */
#include "gui/tests/antworten.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QPrinter>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <QWidget>

namespace gui::test {

// Only counts a call from a foreign thread; the dialog is still answered, so a test has to look at
// the count itself. Needs a living application object.
void Vorgaben::Pruefe() {
  if (QThread::currentThread() != QCoreApplication::instance()->thread()) ++a_.fremdeThreads;
}

std::optional<QString> Vorgaben::WaehleDatei(QWidget*, const QString& filter,
                                             const QString& start) {
  Pruefe();
  a_.filter.append(filter);
  a_.starte.append(start);
  if (a_.dateien.empty()) return std::nullopt;
  const QString d = a_.dateien.front();
  a_.dateien.pop_front();
  // The empty name is already off the queue: with "" and "/a" queued, the first dialog is
  // cancelled and the second gets "/a".
  if (d.isEmpty()) return std::nullopt;
  return d;
}

void Vorgaben::Meldung(QWidget*, const QString& titel, const QString& text) {
  Pruefe();
  a_.titel.append(titel);
  a_.meldungen.append(text);
}

Laufantwort Vorgaben::Laufmeldung(QWidget*, const QString& titel, const QString& text) {
  Pruefe();
  a_.titel.append(titel);
  a_.meldungen.append(text);
  // Runs before the queue is looked at, so the callback can still queue the answer to this very
  // message.
  if (a_.beiLaufmeldung) a_.beiLaufmeldung(text);
  if (a_.laufantworten.empty()) return Laufantwort::kOk;
  const Laufantwort antwort = a_.laufantworten.front();
  a_.laufantworten.pop_front();
  return antwort;
}

void Vorgaben::Fehler(QWidget*, const QString& titel, const QString& text) {
  Pruefe();
  a_.titel.append(titel);
  a_.fehler.append(text);
}

bool Vorgaben::Frage(QWidget*, const QString& titel, const QString& text) {
  Pruefe();
  a_.titel.append(titel);
  a_.gefragt.append(text);
  if (a_.beiFrage) a_.beiFrage(text);
  if (a_.fragen.empty()) return false;
  const bool ja = a_.fragen.front();
  a_.fragen.pop_front();
  return ja;
}

std::optional<QString> Vorgaben::WaehleSpeicherziel(QWidget*, const QString& filter,
                                                    const QString& vorschlag) {
  Pruefe();
  a_.filter.append(filter);
  a_.vorschlaege.append(vorschlag);
  if (a_.speicherziele.empty()) return std::nullopt;
  const QString d = a_.speicherziele.front();
  a_.speicherziele.pop_front();
  if (d.isEmpty()) return std::nullopt;
  return d;
}

bool Vorgaben::Druckdialog(QWidget*, QPrinter& drucker) {
  Pruefe();
  ++a_.druckdialoge;
  if (a_.druckdateien.empty()) return false;
  const QString d = a_.druckdateien.front();
  a_.druckdateien.pop_front();
  if (d.isEmpty()) return false;
  drucker.setOutputFormat(QPrinter::PdfFormat);
  drucker.setOutputFileName(d);
  return true;
}

bool LegeAb(QWidget* ziel, const QStringList& dateien) {
  QMimeData daten;
  QList<QUrl> urls;
  for (const QString& d : dateien) urls.append(QUrl::fromLocalFile(d));
  daten.setUrls(urls);
  QDragEnterEvent hinein(QPoint(5, 5), Qt::CopyAction, &daten, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(ziel, &hinein);
  QDropEvent ab(QPointF(5, 5), Qt::CopyAction, &daten, Qt::LeftButton, Qt::NoModifier);
  // Sent even when the drag was refused; the result tells of the drag alone. Both events only
  // point to `daten`, which must outlive them.
  QApplication::sendEvent(ziel, &ab);
  return hinein.isAccepted();
}

void EigeneEinstellungen() {
  QStandardPaths::setTestModeEnabled(true);
  // Static, so the folder lasts until the program ends and is then removed.
  static QTemporaryDir ordner(QDir::tempPath() + QStringLiteral("/qttest_einstellungen_XXXXXX"));
  for (const auto format : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(format, QSettings::UserScope, ordner.path());
}

}  // namespace gui::test
