#pragma once
// Orbalin's main window: the three file names, the run, the protocol and
// the two views in which the run marks what it added.

#include <QCheckBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "gui/druck.h"
#include "gui/rueckfragen.h"
#include "gui/schreibkontrolle.h"
#include "gui/zuletzt.h"
#include "orbalin/host.h"
#include "orbalin/lauf.h"
#include "orbalin/rohimport.h"
#include "orbalin/ui/uebersicht.h"

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QToolBar;
class QToolButton;
class QWidget;

#include "gui/zeilenspeicher.h"
namespace gui {
class Hintergrundlauf;
class Suchleiste;
class Zeilenansicht;
struct Zeilenmarke;
}  // namespace gui

namespace orbalin::ui {

// The protocol a run with output `ausgabe` writes beside it; empty without one.
QString Protokollname(const QString& ausgabe);

class Hilfefenster;

// One-line file-name field that reports a double-click.
class DateiEdit : public QLineEdit {
  Q_OBJECT

 public:
  using QLineEdit::QLineEdit;

 signals:
  void DoppelKlick();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* ereignis) override;
};

class Hauptfenster : public QMainWindow, public orbalin::Host {
  Q_OBJECT

 public:
  using Laufroutine = std::function<orbalin::Laufende(const std::string&, const std::string&,
                                                      const std::string&, orbalin::Host&)>;

  explicit Hauptfenster(Laufroutine lauf = &orbalin::KonvertiereUndRechne,
                        std::unique_ptr<gui::Rueckfragen> rueckfragen = nullptr,
                        QWidget* parent = nullptr);
  ~Hauptfenster() override;

  // Host
  // The run works on a thread of its own; these are called from there and
  // carried out in the window's thread, the modal boxes in the run's order.
  Antwort ZeigeMeldung(const std::string& text) override;
  void ZeigeFehler(const std::string& text) override;
  bool FrageBestaetigung(const std::string& text, const std::string& datei) override;
  void SetzeStatustext(const std::string& text) override;
  double Genauigkeit() const override;
  bool SicherungAnlegen() const override { return laufSicherung_; }
  bool RohkoordinatenUebernehmen() const override { return laufRohkoordinaten_; }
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

  // The files named on the command line replace the remembered fields:
  // input (also as output, as its dialog does) and coordinate file, each
  // recognised by its extension when only one is given.
  void SetzeStartdateien(const QStringList& dateien);
  // Files dropped on the window: the first *.DAT or raw file and the first
  // *.KOR are taken, the rest named in one message.
  void DateienAbgelegt(const QStringList& dateien);
  // True when a remembered window size and position was put back.
  bool LageGemerkt() const { return lageGemerkt_; }

  gui::Zeilenansicht* AktiveAnsicht() const { return aktivesEdit_; }
  // What printing shows now: the page in front (Messdaten, Koordinaten;
  // the protocol on every other page) with its marks, and the PDF name
  // suggested beside the protocol.
  gui::Druckauftrag Druckinhalt() const;
  QString PdfVorschlag() const;
  QString Titel() const;
  bool LaeuftGerade() const { return imLauf_; }

 public slots:
  void WaehleEingabe();
  void WaehleKoordinaten();
  // The output's "…": a save dialog, the run asks before it replaces.
  void WaehleAusgabe();
  void Rechne();
  void ZeigeHilfe();
  void Beende();
  void SeiteGewechselt(int index);
  void Abbrechen();
  void Drucke();
  void AlsPdfSpeichern();
  // After a printout or PDF started on the background run: the bar counts
  // its pages and "Abbrechen" withdraws it.
  void ZeigeBeschaeftigt();
  void DruckBegonnen();
  void DruckAbschliessen(const QString& fehler);
  // Ctrl+O: the dialog of the focused file field, else the input file's.
  void DateiOeffnen();
  void ZuletztGewaehlt(int index);
  // Protokoll at the sphere's section, Messdaten at its centre line.
  void ZeigeKugel(const orbalin::Kugelzeile& zeile);

 signals:
  // A run has ended and its results (or the empty views) are shown.
  void LaufBeendet();

 protected:
  void closeEvent(QCloseEvent* ereignis) override;

 private:
  // The controls, by their role; each carries the same object name.
  QToolBar* werkzeugleiste_;
  QAction* rechnenAktion_;
  QAction* hilfeAktion_;
  QAction* beendenAktion_;
  QAction* druckenAktion_;
  QAction* pdfAktion_;
  QAction* sicherungAktion_;  // "Sicherungskopie anlegen"
  QTabWidget* seiten_;
  QWidget* eingabeSeite_;
  QLabel* eingabeBeschriftung_;
  DateiEdit* eingabeFeld_;
  QLabel* ausgabeBeschriftung_;
  DateiEdit* ausgabeFeld_;
  QLabel* koordinatenBeschriftung_;
  DateiEdit* koordinatenFeld_;
  QLabel* genauigkeitBeschriftung_;
  QLineEdit* genauigkeitFeld_;
  QCheckBox* rohkoordinatenKasten_;
  gui::Zeilenansicht* protokollAnsicht_;
  gui::Zeilenansicht* messdatenAnsicht_;
  gui::Zeilenansicht* koordinatenAnsicht_;
  Uebersichtsseite* kugelUebersicht_;
  QStatusBar* statusleiste_;
  QProgressBar* fortschrittsbalken_;  // lines scanned of all lines, while a run works
  QPushButton* abbrechenKnopf_;
  QMenu* bearbeitenMenue_;
  QAction* rueckgaengigAktion_;
  QAction* wiederholenAktion_;
  QAction* ausschneidenAktion_;
  QAction* kopierenAktion_;
  QAction* einfuegenAktion_;
  QAction* loeschenAktion_;
  QAction* allesMarkierenAktion_;
  Hilfefenster* hilfeFenster_;
  QToolButton* eingabeWahlKnopf_;      // "…": the input file's dialog
  QToolButton* zuletztKnopf_;          // "Zuletzt verwendet"
  QToolButton* koordinatenWahlKnopf_;  // "…": the coordinate file's dialog
  QToolButton* ausgabeWahlKnopf_;      // "…": where the output goes
  gui::ZuletztMenue* zuletztMenue_;
  QAction* oeffnenAktion_;       // Ctrl+O
  gui::Suchleiste* suchleiste_;  // under the pages; searches the view in front

  // A line the run put into a view, with its mark, kept until the run ends.
  struct Markenzeile {
    std::size_t index = 0;
    QString text;  // empty for a mark of a line already there
    Farbe farbe = 0;
    unsigned stil = 0;
  };
  // What a run gives one view, kept until it ends: the lines, when it set
  // them, then its insertions or marks in their order.
  struct Ansichtsstand {
    bool gesetzt = false;
    gui::Zeilenspeicher zeilen;
    std::vector<Markenzeile> marken;
  };

  void LaufAbschliessen();
  // Messdaten as the output file stands, the run's marks on their lines.
  void ZeigeGeschriebeneMessdaten();
  void Nachfuehren();
  // Inserted lines at rising indexes are merged in one pass.
  static void Uebertrage(gui::Zeilenansicht* ansicht, Ansichtsstand& stand, bool einfuegen);
  void BaueFenster();
  void BaueMenue();
  void BaueDruck();
  // The view printing shows, and its name in messages.
  const gui::Zeilenansicht* Druckansicht(QString* name = nullptr) const;
  void BaueSuche();
  void ZeigeKontextmenue(gui::Zeilenansicht* ansicht, QPoint wo);
  void ProtokollAnzeigen();
  // A valid entry in "Genauigkeit [mm]" is kept for the next start; any
  // other text gives way to the last valid one.
  void UebernimmGenauigkeit();
  // Keys, file buttons, drops and the remembered fields and window.
  void RichteBedienungEin();
  // The folder a file dialog opens in: the field's file, else where that
  // dialog was last.
  QString Startordner(const QString& feld, const QString& art) const;
  void MerkeOrdner(const QString& art, const QString& datei);
  // The run's files, once the run has taken its input.
  void VermerkeZuletzt(const QStringList& dateien);
  void MerkeFelder();
  // The input file and the output that goes with it: the same file, for a
  // raw file the observation file it is converted into.
  void SetzeEingabe(const QString& datei);

  Laufroutine lauf_;
  std::unique_ptr<gui::Rueckfragen> rueckfragen_;
  gui::Zeilenansicht* aktivesEdit_ = nullptr;
  bool imLauf_ = false;
  bool druckLaeuft_ = false;                 // a printout or PDF on the background run
  double sigma_ = core::kStandardSigma;      // m
  double laufSigma_ = core::kStandardSigma;  // the field's value when the run began
  bool laufSicherung_ = true;                // the backup switch when the run began
  bool laufRohkoordinaten_ = false;          // ... and the raw coordinates' switch
  bool lageGemerkt_ = false;
  gui::ZuletztVerwendet zuletzt_;
  QStringList vermerk_;                // the running run's files for "Zuletzt verwendet"
  QString eingabeVorher_;              // the input field's text before its last change
  gui::Schreibkontrolle laufdateien_;  // the run's files as they stood before it
  bool pdfLaeuft_ = false;             // the printout under way is a PDF
  bool pdfGespeichert_ = false;        // and it was written

  // Written by the run's thread; read by the window once it has ended.
  orbalin::Laufende laufende_ = orbalin::Laufende::kFertig;
  QString ausnahme_;
  std::string letzterFehler_;
  // Converted as they come, on the run's thread: the window's thread only
  // fills the views at the end.
  gui::Zeilenspeicher protokoll_;
  bool protokollGeleert_ = false;
  Ansichtsstand messdaten_;
  gui::Zeilenspeicher messdatenDatei_;  // the output as written, when the run wrote it
  Ansichtsstand koordinaten_;
  std::vector<Kugelzeile> uebersicht_;

  // Shared with the run's thread while it works.
  std::atomic<std::size_t> fZeile_{0};
  std::atomic<std::size_t> fZeilen_{0};
  std::atomic<std::size_t> fKugeln_{0};
  std::mutex statusSperre_;
  QString status_;
  bool statusNeu_ = false;

  // Last, so that it stops the work before anything the work uses goes.
  std::unique_ptr<gui::Hintergrundlauf> hintergrund_;
};

}  // namespace orbalin::ui
