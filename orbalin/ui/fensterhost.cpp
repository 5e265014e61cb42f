/*
 * Collects what a run produces into one result and passes the run's questions and errors on to the
 * dialogs. Beginne has to come before the run, Schliesse completes the result on the worker, and
 * Uebernimm moves it out afterwards. The result has no lock and relies on that order; the status
 * text and the sphere count are read while the run works, so the text sits behind a mutex and the
 * count is atomic.
 */
#include "orbalin/ui/fensterhost.h"

#include <utility>

#include "dateien/dateischutz.h"
#include "dateien/lesen.h"
#include "gui/hintergrundlauf.h"
#include "gui/rueckfragen.h"
#include "gui/text.h"

namespace orbalin::ui {

using gui::Q;

FensterHost::FensterHost(QWidget& fenster, gui::Rueckfragen& rueckfragen,
                         gui::Hintergrundlauf& lauf, QString titel)
    : fenster_(fenster), rueckfragen_(rueckfragen), lauf_(lauf), titel_(std::move(titel)) {}

void FensterHost::Beginne(const Laufvorgaben& vorgaben) {
  vorgaben_ = vorgaben;
  ergebnis_ = {};
  kugeln_ = 0;
  std::lock_guard<std::mutex> sperre(statusSperre_);
  status_.clear();
  statusNeu_ = false;
}

void FensterHost::Schliesse(Laufende ende, const std::string& geschriebeneAusgabe) {
  ergebnis_.ende = ende;
  // An empty messdatenDatei tells the window that there is no file content to show.
  if (ende != Laufende::kFertig || geschriebeneAusgabe.empty()) return;
  try {
    const dateien::Textpuffer datei = dateien::LiesTextpuffer(geschriebeneAusgabe);
    gui::Zeilenspeicher zeilen;
    zeilen.reserve(static_cast<qsizetype>(datei.size()));
    for (std::size_t i = 0; i < datei.size(); ++i) zeilen.append(datei.Zeile(i));
    // Assigned after the last line is copied, so an exception on the way leaves the member empty,
    // not half filled.
    ergebnis_.messdatenDatei = std::move(zeilen);
  } catch (const dateien::Dateifehler&) {
    // Gone or changed meanwhile: the view keeps the run's lines.
  }
}

Laufergebnis FensterHost::Uebernimm() { return std::exchange(ergebnis_, {}); }

std::optional<QString> FensterHost::NeuerStatus() {
  std::lock_guard<std::mutex> sperre(statusSperre_);
  // Reading clears the flag under the writer's lock; of several texts set between two calls, the
  // last one arrives.
  if (!std::exchange(statusNeu_, false)) return std::nullopt;
  return status_;
}

Antwort FensterHost::ZeigeMeldung(const std::string& text) {
  // A run given up answers every box at once.
  if (lauf_.AbbruchVerlangt()) return Antwort::kLaufAbbrechen;
  // Asked again inside, as the run may be given up before Warte gets to the box.
  return lauf_.Warte([&] {
    if (lauf_.AbbruchVerlangt()) return Antwort::kLaufAbbrechen;
    return rueckfragen_.Laufmeldung(&fenster_, titel_, Q(text));
  });
}

void FensterHost::ZeigeFehler(const std::string& text) {
  // Kept before the box is considered, so LaufAbschliessen can name the error even if no box
  // appeared.
  ergebnis_.letzterFehler = text;
  // A run given up shows no more boxes.
  lauf_.Warte([&] {
    if (!lauf_.AbbruchVerlangt()) rueckfragen_.Fehler(&fenster_, titel_, Q(text));
  });
}

bool FensterHost::FrageBestaetigung(const std::string& text, const std::string& datei) {
  const QString frage = Q(text + "\n\n" + dateien::DateiUndOrdner(datei));
  if (lauf_.AbbruchVerlangt()) return false;
  return lauf_.Warte(
      [&] { return !lauf_.AbbruchVerlangt() && rueckfragen_.Frage(&fenster_, titel_, frage); });
}

void FensterHost::SetzeStatustext(const std::string& text) {
  std::lock_guard<std::mutex> sperre(statusSperre_);
  status_ = Q(text);
  statusNeu_ = true;
}

void FensterHost::MeldeFortschritt(std::size_t zeile, std::size_t zeilen, std::size_t kugeln) {
  // Stored before the report, because the progress text reads it through Kugeln().
  kugeln_ = kugeln;
  lauf_.MeldeFortschritt(zeile, zeilen);
}

bool FensterHost::AbbruchVerlangt() { return lauf_.AbbruchVerlangt(); }

void FensterHost::KugelErfasst(const Kugelzeile& zeile) { ergebnis_.uebersicht.push_back(zeile); }

void FensterHost::ProtokollLeeren() {
  ergebnis_.protokoll.clear();
  ergebnis_.protokollGeleert = true;
}

void FensterHost::ProtokollAnhaengen(const std::string& zeile) {
  ergebnis_.protokoll.append(std::string_view(zeile));
}

void FensterHost::MessdatenSetzen(const std::vector<std::string>& zeilen) {
  // Replaces the whole state: marks gathered earlier go too, as their indices belonged to the old
  // lines.
  ergebnis_.messdaten = {true, gui::Zeilenspeicher(zeilen), {}};
}

void FensterHost::MessdatenEinfuegen(std::size_t index, const std::string& zeile, Farbe farbe,
                                     unsigned stil) {
  ergebnis_.messdaten.marken.push_back({index, Q(zeile), farbe, stil});
}

void FensterHost::KoordinatenSetzen(const std::vector<std::string>& zeilen) {
  ergebnis_.koordinaten = {true, gui::Zeilenspeicher(zeilen), {}};
}

void FensterHost::KoordinatenZeileMarkieren(std::size_t zeile, Farbe farbe, unsigned stil) {
  ergebnis_.koordinaten.marken.push_back({zeile, {}, farbe, stil});
}

}  // namespace orbalin::ui
