#pragma once
// The help window: shows HELP.RTF, read anew every time it opens.

#include <QDialog>
#include <QString>
#include <QStringList>

class QTextEdit;

namespace gui {
class Rueckfragen;
}

namespace orbalin::ui {

// Where HELP.RTF is looked for, in this order: the working directory, the
// program's folder, the installed data folder, share/orbalin beside the
// program's bin folder.
QStringList Hilfeorte();

class Hilfefenster : public QDialog {
  Q_OBJECT

 public:
  Hilfefenster(gui::Rueckfragen& rueckfragen, QWidget* parent = nullptr);

  // Loads the help file; on failure an error box names it and the window
  // keeps what it showed. True when the file was read.
  bool LadeHilfe();

  // Replaces the places searched (tests); empty restores the usual ones.
  void SetzeHilfeorte(const QStringList& orte) { orte_ = orte; }

 protected:
  void showEvent(QShowEvent* ereignis) override;

 private:
  gui::Rueckfragen& rueckfragen_;
  QStringList orte_;
  QTextEdit* hilfeText_;
};

}  // namespace orbalin::ui
