#pragma once
// Tessavo's main window: the point grid, the layout choice, the radius and
// file-name fields, the four command buttons and the report memo.

#include <QMainWindow>
#include <QString>
#include <memory>

#include "gui/rueckfragen.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStatusBar;
class QTabWidget;
class QTableWidget;
class QToolBar;

namespace tessavo {
class Programm;
}

class FensterHost;

class TForm1 : public QMainWindow {
  Q_OBJECT

 public:
  // Without `rueckfragen` the real dialogs are shown.
  explicit TForm1(std::unique_ptr<gui::Rueckfragen> rueckfragen = nullptr,
                  QWidget* parent = nullptr);
  ~TForm1() override;

  tessavo::Programm& programm() { return *programm_; }

  // Index of the selected layout in "Datenformat".
  int Datenformat() const;

  // A message box titled "Tessavo"; returns when it is closed.
  void ZeigeMeldung(const QString& text);

  // "Genauigkeit [mm]" in metres; the last valid entry while the field holds
  // no positive number.
  double Genauigkeit() const;

  QToolBar* ToolBar1 = nullptr;
  QTabWidget* PageControl1 = nullptr;
  QWidget* TabSheet1 = nullptr;
  QWidget* TabSheet2 = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  QLabel* Label2 = nullptr;
  QLineEdit* Edit2 = nullptr;
  QTableWidget* StringGrid1 = nullptr;
  QGroupBox* RadioGroup1 = nullptr;
  QButtonGroup* RadioGroup1Knoepfe = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* Edit1 = nullptr;
  QLabel* Label3 = nullptr;
  QLineEdit* Edit3 = nullptr;  // "Genauigkeit [mm]"
  QPushButton* Button1 = nullptr;
  QPushButton* Button2 = nullptr;
  QPushButton* Button3 = nullptr;
  QPushButton* Button4 = nullptr;
  QPlainTextEdit* Memo1 = nullptr;

 public slots:
  // The start-up example; runs only the first time.
  void FormActivate();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();
  void Edit2DblClick();

 protected:
  void changeEvent(QEvent* ereignis) override;
  void resizeEvent(QResizeEvent* ereignis) override;
  bool eventFilter(QObject* objekt, QEvent* ereignis) override;

 private:
  void OrdneAn();
  // Keeps a valid entry for the next start and shows it in its shortest form.
  void UebernimmGenauigkeit();

  std::unique_ptr<gui::Rueckfragen> rueckfragen_;
  std::unique_ptr<FensterHost> host_;
  std::unique_ptr<tessavo::Programm> programm_;
  bool aktiviert_ = false;
  int gitterRand_ = 0;  // window width not covered by the grid
  double sigma_ = 0;    // m
};
