#pragma once
// Orbalin's main window: the three file names, the run, the protocol and
// the two views in which the run marks what it added.

#include <QLineEdit>
#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>

#include "gui/rueckfragen.h"
#include "orbalin/host.h"
#include "orbalin/lauf.h"
#include "orbalin/ui/markierung.h"

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QStatusBar;
class QTabWidget;
class QToolBar;
class QWidget;

namespace orbalin::ui {

class TFormHelp;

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

class TForm1 : public QMainWindow, public orbalin::Host {
  Q_OBJECT

 public:
  using Laufroutine = std::function<orbalin::Laufende(const std::string&, const std::string&,
                                                      const std::string&, orbalin::Host&)>;

  explicit TForm1(Laufroutine lauf = &orbalin::ScanneUndRechne,
                  std::unique_ptr<gui::Rueckfragen> rueckfragen = nullptr,
                  QWidget* parent = nullptr);
  ~TForm1() override;

  void Markiere(RichEditAnsicht* AktEdit, const QString& s, Farbe farbe, unsigned stil);
  void MarkiereZeile(RichEditAnsicht* AktEdit, std::size_t row, Farbe farbe, unsigned stil);

  // Host
  Antwort ZeigeMeldung(const std::string& text) override;
  void ZeigeFehler(const std::string& text) override;
  bool FrageBestaetigung(const std::string& text) override;
  void SetzeStatustext(const std::string& text) override;
  double Genauigkeit() const override;
  void ProtokollLeeren() override;
  void ProtokollAnhaengen(const std::string& zeile) override;
  void MessdatenSetzen(const std::vector<std::string>& zeilen) override;
  void MessdatenEinfuegen(std::size_t index, const std::string& zeile) override;
  void MessdatenMarkieren(const std::string& text, Farbe farbe, unsigned stil) override;
  void KoordinatenSetzen(const std::vector<std::string>& zeilen) override;
  void KoordinatenZeileMarkieren(std::size_t zeile, Farbe farbe, unsigned stil) override;

  RichEditAnsicht* AktivesEdit() const { return aktivesEdit_; }
  QString Titel() const;

  // Controls, named as the handlers refer to them.
  QToolBar* ToolBar1;
  QAction* ToolButtonRechne;
  QAction* ToolButtonHelp;
  QAction* ToolButtonEnde;
  QTabWidget* PageControl1;
  QWidget* TabSheet1;
  QLabel* Label1;
  DateiEdit* EditEindat;
  QLabel* Label3;
  DateiEdit* EditAusdat;
  QLabel* Label4;
  DateiEdit* EditKoorDat;
  QLabel* LabelGenauigkeit;
  QLineEdit* EditGenauigkeit;
  QPlainTextEdit* Memo1;
  RichEditAnsicht* RichEditMessdat;
  RichEditAnsicht* RichEditKoo;
  QStatusBar* StatusBar1;
  QMenu* PopupMenuRichedit;
  QAction* Rckgngig1;
  QAction* Ausschneiden2;
  QAction* Ausschneiden1;
  QAction* Einfgen1;
  QAction* Lschen1;
  QAction* Allemarkieren1;
  TFormHelp* FormHelp;

 public slots:
  void EditEindatDblClick();
  void EditKoorDatDblClick();
  void ToolButtonRechneClick();
  void ToolButtonHelpClick();
  void ToolButtonEndeClick();
  void PageControl1Change(int index);
  void Rckgngig1Click();
  void Ausschneiden2Click();
  void Ausschneiden1Click();
  void Einfgen1Click();
  void Lschen1Click();
  void Allemarkieren1Click();

 private:
  void BaueFenster();
  void BaueMenue();
  void ZeigeKontextmenue(RichEditAnsicht* ansicht, QPoint wo);
  void ProtokollAnzeigen();
  // A valid entry in "Genauigkeit [mm]" is kept for the next start; any
  // other text gives way to the last valid one.
  void UebernimmGenauigkeit();

  Laufroutine lauf_;
  std::unique_ptr<gui::Rueckfragen> rueckfragen_;
  RichEditAnsicht* aktivesEdit_ = nullptr;
  // The protocol of a run, shown once the run has ended.
  QStringList protokoll_;
  bool protokollGeaendert_ = false;
  bool imLauf_ = false;
  double sigma_ = core::kStandardSigma;  // m
};

}  // namespace orbalin::ui
