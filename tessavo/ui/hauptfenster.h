#pragma once
// Tessavo's main window: the point grid, the layout choice, the radius and
// file-name fields, the four command buttons and the report memo.

#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "gui/druck.h"
#include "gui/rueckfragen.h"
#include "gui/schreibkontrolle.h"
#include "gui/zeilenansicht.h"
#include "gui/zuletzt.h"
#include "tessavo/kugelbild_geometrie.h"

class QAction;
class QButtonGroup;
class QDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTabWidget;
class QTableView;
class QToolBar;
class QToolButton;

namespace gui {
class Druckausgabe;
class Genauigkeitsfeld;
class Hintergrundlauf;
class Suchleiste;
}  // namespace gui

namespace tessavo {
class Programm;
}  // namespace tessavo

namespace tessavo::ui {

class FensterHost;
class Kugelbild;
class Punktmodell;

class Hauptfenster : public QMainWindow {
  Q_OBJECT

 public:
  // Without `rueckfragen` the real dialogs are shown.
  explicit Hauptfenster(std::unique_ptr<gui::Rueckfragen> rueckfragen = nullptr,
                        QWidget* parent = nullptr);
  ~Hauptfenster() override;

  tessavo::Programm& programm() { return *programm_; }

  // Index of the selected layout in "Datenformat".
  int Datenformat() const;

  // A message box titled "Tessavo"; returns when it is closed.
  void ZeigeMeldung(const QString& text);

  // "Genauigkeit [mm]" in metres; the last valid entry while the field holds
  // no positive number.
  double Genauigkeit() const;
  // The file named on the command line replaces the remembered one.
  void SetzeStartdatei(const QString& datei);
  // Files dropped on the window: the first one fills the file-name field,
  // the rest are named in one message.
  void DateienAbgelegt(const QStringList& dateien);
  // True when a remembered window size and position was put back.
  bool LageGemerkt() const { return lageGemerkt_; }

  // True while "Rechne Datei" or "Polarauswertung" works off the GUI thread.
  bool Beschaeftigt() const;

  // What printing shows: the grid's rows as a table, the figure's block
  // when one is set, then the report.
  gui::Druckauftrag Druckinhalt() const;
  QString PdfVorschlag() const;
  // A figure printed in a block of `hoeheMm` between table and report;
  // an empty function leaves the block out.
  void SetzeDruckbild(std::function<void(QPainter&, const QRectF&)> zeichne, double hoeheMm);

 public slots:
  // The start-up example; runs only the first time.
  void ZeigeStartbeispiel();
  void Rechne();
  void Konvert();
  void RechneDatei();
  void Polarauswertung();
  void WaehleDatei();
  // Asks the running command to end; it writes nothing.
  void BrichAb();
  void Drucke();
  void SpeichereAlsPdf();
  // F1: what the window offers and its keys.
  void ZeigeHilfe();
  void ZuletztGewaehlt(int index);

 protected:
  void changeEvent(QEvent* ereignis) override;
  void closeEvent(QCloseEvent* ereignis) override;
  bool eventFilter(QObject* objekt, QEvent* ereignis) override;

 private:
  friend class FensterHost;

  // The window's parts, in the order they are made.
  void ErzeugeWerkzeugleiste();
  // With the background run's bar and "Abbrechen".
  void ErzeugeStatusleiste();
  void ErzeugeSeiten();
  // The file field, the grid, the layout choice, radius, accuracy and the
  // four command buttons.
  void ErzeugePunkteseite(const QFont& fett);
  // The report with the sphere's picture beside it.
  void ErzeugeBerichtseite();
  void SetzeTabfolge();
  void Benenne();
  void OrdneAn();
  void ErzeugeDruckaktionen();
  // Keys, file buttons and drops; the buttons before OrdneAn places them,
  // the rest after.
  void BaueDateiknoepfe();
  void RichteBedienungEin();
  // The remembered file, layout, "Zuletzt verwendet" and the window's place.
  void LeseEinstellungen();
  QStringList Zuletzteintrag() const;
  void MerkeFelder();
  void ErzeugeSuche();
  // The settings a command reads, from the fields as they are now.
  void NimmVorgaben();
  // Runs `befehl` on a worker thread; the window stays live meanwhile.
  // `name` heads the status line at its end, which says which of `dateien`
  // it wrote.
  void StarteImHintergrund(const QString& name, const QStringList& dateien,
                           std::function<int()> befehl);
  // `fehler` of an exception that ended the command.
  void BefehlFertig(const QString& fehler);
  // The four commands, while the lauf works on one of them or a printout.
  void SperreBefehle(bool sperren);
  // The picture beside the report only for one sphere; otherwise its
  // sentence in a line under the report.
  void ZeigeKugelbild(tessavo::Bilddaten bild);

  std::unique_ptr<gui::Rueckfragen> rueckfragen_;
  std::unique_ptr<FensterHost> host_;
  std::unique_ptr<tessavo::Programm> programm_;
  Punktmodell* punkte_ = nullptr;  // what the grid shows

  // The widgets carry their member's name, without the underscore, as
  // object name: tests and benchmarks find them by it.
  QToolBar* werkzeugleiste_ = nullptr;
  QAction* druckenAktion_ = nullptr;
  QAction* pdfAktion_ = nullptr;
  QAction* sicherungAktion_ = nullptr;  // "Sicherungskopie anlegen"
  QTabWidget* seiten_ = nullptr;
  QWidget* punkteSeite_ = nullptr;
  QWidget* berichtSeite_ = nullptr;
  QStatusBar* statusleiste_ = nullptr;
  QLineEdit* eingabeFeld_ = nullptr;
  QTableView* punkteTabelle_ = nullptr;
  QGroupBox* formatGruppe_ = nullptr;
  QButtonGroup* formatKnoepfe_ = nullptr;
  QLabel* radiusBeschriftung_ = nullptr;
  QLineEdit* radiusFeld_ = nullptr;
  QLabel* genauigkeitBeschriftung_ = nullptr;
  gui::Genauigkeitsfeld* genauigkeitFeld_ = nullptr;
  QPushButton* rechneKnopf_ = nullptr;
  QPushButton* konvertKnopf_ = nullptr;
  QPushButton* rechneDateiKnopf_ = nullptr;
  QPushButton* polarauswertungKnopf_ = nullptr;
  gui::Zeilenansicht* berichtAnsicht_ = nullptr;
  // Beside the report: the sphere of the last "Rechne" or "Rechne Datei".
  Kugelbild* kugelbild_ = nullptr;
  QLabel* bildHinweis_ = nullptr;          // under the report
  gui::Suchleiste* suchleiste_ = nullptr;  // under the report
  QToolButton* dateiWahlKnopf_ = nullptr;  // "…": the file dialog
  QToolButton* zuletztKnopf_ = nullptr;    // "Zuletzt verwendet"
  gui::ZuletztMenue* zuletztMenue_ = nullptr;
  QAction* rechnenAktion_ = nullptr;  // F5
  QAction* hilfeAktion_ = nullptr;    // F1
  QDialog* hilfeFenster_ = nullptr;   // made on first use
  QAction* oeffnenAktion_ = nullptr;  // Ctrl+O
  QAction* beendenAktion_ = nullptr;  // Ctrl+Q

  bool aktiviert_ = false;
  bool lageGemerkt_ = false;
  gui::ZuletztGemerkt zuletzt_{QStringLiteral("Tessavo")};
  int ergebnis_ = 0;     // the worker's tessavo::Status
  QStringList vermerk_;  // "Zuletzt verwendet" entry of the running command
  QString befehlName_;   // of the running command, for its status line
  gui::Schreibkontrolle befehlDateien_;
  gui::Druckbild druckbild_;
  std::unique_ptr<gui::Druckausgabe> druck_;
  // Last, so that the command stops before what it uses goes.
  std::unique_ptr<gui::Hintergrundlauf> lauf_;
};

}  // namespace tessavo::ui
