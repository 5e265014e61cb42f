#pragma once
// Orbalin's main window: the three file names, the run, the protocol and
// the two views in which the run marks what it added.

#include <QCheckBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>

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
class QStatusBar;
class QTabWidget;
class QToolBar;
class QToolButton;
class QWidget;

namespace gui {
class Druckausgabe;
class Genauigkeitsfeld;
class Hintergrundlauf;
class Suchleiste;
class Zeilenansicht;
class Zeilenspeicher;
struct Zeilenmarke;
}  // namespace gui

namespace orbalin::ui {

// The protocol a run with output `ausgabe` writes beside it; empty without one.
QString Protokollname(const QString& ausgabe);

class FensterHost;
class Hilfefenster;
struct Ansichtsstand;
struct Laufergebnis;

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

class Hauptfenster : public QMainWindow {
  Q_OBJECT

 public:
  using Laufroutine = std::function<orbalin::Laufende(const std::string&, const std::string&,
                                                      const std::string&, orbalin::Host&)>;

  explicit Hauptfenster(Laufroutine lauf = &orbalin::KonvertiereUndRechne,
                        std::unique_ptr<gui::Rueckfragen> rueckfragen = nullptr,
                        QWidget* parent = nullptr);
  ~Hauptfenster() override;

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
  // True while a run or a printout works in the background.
  bool LaeuftGerade() const;

 public slots:
  void WaehleEingabe();
  void WaehleKoordinaten();
  // The output's "…": a save dialog, the run asks before it replaces.
  void WaehleAusgabe();
  void Rechne();
  void ZeigeHilfe();
  void Beende();
  void SeiteGewechselt(int index);
  // Asks the run or printout under way to end; it writes nothing.
  void BrichAb();
  void Drucke();
  void SpeichereAlsPdf();
  // A run or a printout is under way: no new run meanwhile.
  void ZeigeBeschaeftigt();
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
  gui::Genauigkeitsfeld* genauigkeitFeld_;
  QCheckBox* rohkoordinatenKasten_;
  gui::Zeilenansicht* protokollAnsicht_;
  gui::Zeilenansicht* messdatenAnsicht_;
  gui::Zeilenansicht* koordinatenAnsicht_;
  Uebersichtsseite* kugelUebersicht_;
  QStatusBar* statusleiste_;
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

  // Shows what the run left; `fehler` of an exception that ended it.
  void LaufAbschliessen(Laufergebnis ergebnis, const QString& fehler);
  // Messdaten as the output file stands, the run's marks on their lines.
  void ZeigeGeschriebeneMessdaten(gui::Zeilenspeicher datei);
  // The run's newest status text, now and then while it works.
  void Nachfuehren();
  // Inserted lines at rising indexes are merged in one pass.
  static void Uebertrage(gui::Zeilenansicht* ansicht, Ansichtsstand& stand, bool einfuegen);
  // The window's parts, in the order they are made.
  void ErzeugeAktionen();
  void ErzeugeWerkzeugleiste();
  void ErzeugeEingabeseite();
  // Protokoll, Messdaten, Koordinaten and Übersicht.
  void ErzeugeTextseiten();
  // With the background run's bar and "Abbrechen", and the run's host.
  void ErzeugeStatusleiste();
  void ErzeugeMenues();
  void ErzeugeDruckaktionen();
  // The view printing shows, and its name in messages.
  const gui::Zeilenansicht* Druckansicht(QString* name = nullptr) const;
  void ErzeugeSuche();
  void ZeigeKontextmenue(gui::Zeilenansicht* ansicht, QPoint wo);
  void ProtokollAnzeigen();
  // Keys, file buttons and drops.
  void RichteBedienungEin();
  // The remembered fields, "Zuletzt verwendet" and the window's place.
  void LeseEinstellungen();
  // The folder a file dialog opens in: the field's file, else where that
  // dialog was last.
  QString Startordner(const QString& feld, const QString& art) const;
  void MerkeOrdner(const QString& art, const QString& datei);
  void MerkeFelder();
  // The input file and the output that goes with it: the same file, for a
  // raw file the observation file it is converted into.
  void SetzeEingabe(const QString& datei);
  // A run, not a printout, works in the background.
  bool RechnetGerade() const;

  Laufroutine laufroutine_;
  std::unique_ptr<gui::Rueckfragen> rueckfragen_;
  gui::Zeilenansicht* aktivesEdit_ = nullptr;
  bool lageGemerkt_ = false;
  gui::ZuletztGemerkt zuletzt_{QStringLiteral("Orbalin")};
  QStringList vermerk_;                // the running run's files for "Zuletzt verwendet"
  QString eingabeVorher_;              // the input field's text before its last change
  gui::Schreibkontrolle laufdateien_;  // the run's files as they stood before it

  // Shared with the run's thread while it works.
  std::unique_ptr<FensterHost> host_;
  std::unique_ptr<gui::Druckausgabe> druck_;
  // Last, so that it stops the work before anything the work uses goes.
  std::unique_ptr<gui::Hintergrundlauf> lauf_;
};

}  // namespace orbalin::ui
