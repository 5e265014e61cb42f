#pragma once
// The point grid's cells as plain texts: what the user types and the
// commands write. Grid row r >= 1 is model row r - 1; the grid's header row
// is the model's horizontal header. Column 0 labels the rows and is not
// edited.

#include <QAbstractTableModel>
#include <QBrush>
#include <QString>
#include <array>
#include <vector>

#include "tessavo/programm.h"

namespace tessavo::ui {

class Punktmodell : public QAbstractTableModel {
  Q_OBJECT

 public:
  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& eltern = {}) const override;
  int columnCount(const QModelIndex& eltern = {}) const override;
  QVariant data(const QModelIndex& index, int rolle) const override;
  bool setData(const QModelIndex& index, const QVariant& wert, int rolle) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int spalte, Qt::Orientation richtung, int rolle) const override;

  // Rows below the header; new ones are empty.
  void SetzeZeilenzahl(int zeilen);
  // Out of range: empty, or ignored.
  QString Zelle(int spalte, int zeile) const;
  void SetzeZelle(int spalte, int zeile, const QString& text);
  QString Kopf(int spalte) const;
  void SetzeKopf(int spalte, const QString& text);
  // Every cell empty; rows and header stay.
  void Leeren();
  // The rows as "Rechne" reads them; the radius is left to the window.
  Gittereingabe Eingabe() const;
  // The ground of the label column.
  void SetzeBeschriftungsgrund(const QBrush& grund) { beschriftungsgrund_ = grund; }

 private:
  using Zeile = std::array<QString, kSpalten>;
  std::array<QString, kSpalten> kopf_;
  std::vector<Zeile> zeilen_;
  QBrush beschriftungsgrund_;
};

}  // namespace tessavo::ui
