#pragma once
// The run's host on the window's side. On the worker it fills one result;
// the window takes it over whole once the run has ended. Boxes go through
// the window's background run, in the run's order.

#include <QString>
#include <atomic>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "gui/zeilenspeicher.h"
#include "orbalin/host.h"
#include "orbalin/lauf.h"

class QWidget;

namespace gui {
class Hintergrundlauf;
class Rueckfragen;
}  // namespace gui

namespace orbalin::ui {

// A line the run put into a view, with its mark.
struct Markenzeile {
  std::size_t index = 0;
  QString text;  // empty for a mark of a line already there
  Farbe farbe = 0;
  unsigned stil = 0;
};

// What a run gives one view: the lines, when it set them, then its
// insertions or marks in their order.
struct Ansichtsstand {
  bool gesetzt = false;
  gui::Zeilenspeicher zeilen;
  std::vector<Markenzeile> marken;
};

// What one run leaves for the window.
struct Laufergebnis {
  Laufende ende = Laufende::kFertig;
  std::string letzterFehler;  // the last file error the run reported
  // Converted as they come, on the worker: the window only sets its views.
  gui::Zeilenspeicher protokoll;
  bool protokollGeleert = false;
  Ansichtsstand messdaten;
  gui::Zeilenspeicher messdatenDatei;  // the output as written, when the run wrote it
  Ansichtsstand koordinaten;
  std::vector<Kugelzeile> uebersicht;
};

// What the run reads of the window's fields, taken when it starts.
struct Laufvorgaben {
  double sigma = core::kStandardSigma;  // m
  bool sicherung = true;
  bool rohkoordinaten = false;
};

class FensterHost : public orbalin::Host {
 public:
  // `fenster` owns the boxes, `titel` heads them.
  FensterHost(QWidget& fenster, gui::Rueckfragen& rueckfragen, gui::Hintergrundlauf& lauf,
              QString titel);

  // On the window's thread, before the run starts: an empty result.
  void Beginne(const Laufvorgaben& vorgaben);
  // On the worker, when the run has returned `ende`: with the output file
  // written, Messdaten shows it as it stands, read back here.
  void Schliesse(Laufende ende, const std::string& geschriebeneAusgabe);
  // On the window's thread, once the run has ended.
  Laufergebnis Uebernimm();
  // On the window's thread during the run: the newest status text, once.
  std::optional<QString> NeuerStatus();
  // Spheres centred so far, for the progress bar.
  std::size_t Kugeln() const { return kugeln_; }

  Antwort ZeigeMeldung(const std::string& text) override;
  void ZeigeFehler(const std::string& text) override;
  bool FrageBestaetigung(const std::string& text, const std::string& datei) override;
  void SetzeStatustext(const std::string& text) override;
  double Genauigkeit() const override { return vorgaben_.sigma; }
  bool SicherungAnlegen() const override { return vorgaben_.sicherung; }
  bool RohkoordinatenUebernehmen() const override { return vorgaben_.rohkoordinaten; }
  void MeldeFortschritt(std::size_t zeile, std::size_t zeilen, std::size_t kugeln) override;
  bool AbbruchVerlangt() override;
  void KugelErfasst(const Kugelzeile& zeile) override;
  void ProtokollLeeren() override;
  void ProtokollAnhaengen(const std::string& zeile) override;
  void MessdatenSetzen(const std::vector<std::string>& zeilen) override;
  void MessdatenEinfuegen(std::size_t index, const std::string& zeile, Farbe farbe,
                          unsigned stil) override;
  void KoordinatenSetzen(const std::vector<std::string>& zeilen) override;
  void KoordinatenZeileMarkieren(std::size_t zeile, Farbe farbe, unsigned stil) override;

 private:
  QWidget& fenster_;
  gui::Rueckfragen& rueckfragen_;
  gui::Hintergrundlauf& lauf_;
  QString titel_;
  Laufvorgaben vorgaben_;
  Laufergebnis ergebnis_;  // the worker's while the run works
  std::atomic<std::size_t> kugeln_{0};
  // Once per sphere: the window shows the latest now and then.
  std::mutex statusSperre_;
  QString status_;
  bool statusNeu_ = false;
};

}  // namespace orbalin::ui
