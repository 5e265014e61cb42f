#pragma once
// "Genauigkeit [mm]" of both windows: the accuracy of a sphere point for the
// hint on gross errors. A valid entry is kept in the program's settings for
// the next start; any other text gives way to the last valid one.

#include <QLineEdit>
#include <QString>

namespace gui {

class Genauigkeitsfeld : public QLineEdit {
 public:
  // `programm` names the settings (gui::Einstellungen).
  explicit Genauigkeitsfeld(QString programm, QWidget* eltern = nullptr);

  // In metres: the entry while it is valid, else the last valid one.
  double Wert() const;
  // Keeps a valid entry and shows it in its shortest form.
  void Uebernimm();

 private:
  QString programm_;
  double sigma_;  // m, the last valid entry
};

}  // namespace gui
