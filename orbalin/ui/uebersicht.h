#pragma once
// The "Übersicht" page: one row per sphere group of the last run, sortable
// by every column, spheres with a problem tinted, and the CSV export.

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QString>
#include <QWidget>
#include <vector>

#include "orbalin/uebersicht.h"

class QLabel;
class QPushButton;
class QTableView;

namespace gui {
class Rueckfragen;
}

namespace orbalin::ui {

class Kugelmodell : public QAbstractTableModel {
  Q_OBJECT

 public:
  using QAbstractTableModel::QAbstractTableModel;

  // Replaces every row in one reset: a run's hundred thousand rows cost one
  // model reset, not one insertion each.
  void Setzen(std::vector<Kugelzeile> zeilen);
  void Anhaengen(const Kugelzeile& zeile);

  const std::vector<Kugelzeile>& Zeilen() const { return zeilen_; }
  const Kugelzeile& Zeile(int row) const { return zeilen_[static_cast<std::size_t>(row)]; }

  int rowCount(const QModelIndex& eltern = QModelIndex()) const override;
  int columnCount(const QModelIndex& eltern = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int rolle = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation richtung,
                      int rolle = Qt::DisplayRole) const override;

 private:
  std::vector<Kugelzeile> zeilen_;
};

// Sorts in the order of Vergleiche, straight on the rows: a hundred
// thousand of them sort without a cell text made per comparison.
class Kugelsortierung : public QSortFilterProxyModel {
  Q_OBJECT

 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

 protected:
  bool lessThan(const QModelIndex& links, const QModelIndex& rechts) const override;
};

class Uebersichtsseite : public QWidget {
  Q_OBJECT

 public:
  explicit Uebersichtsseite(gui::Rueckfragen& rueckfragen, QWidget* eltern = nullptr);

  Kugelmodell* Modell() const { return modell_; }
  QSortFilterProxyModel* Sortierung() const { return sortierung_; }
  QTableView* Tabelle() const { return tabelle_; }
  QLabel* Zaehlung() const { return zaehlung_; }
  QPushButton* ExportKnopf() const { return export_; }

  // Where the export dialog opens: a file name to offer.
  void SetzeVorschlag(const QString& pfad) { vorschlag_ = pfad; }
  void Exportiere();

 signals:
  // Double-click or Enter on a row.
  void KugelGewaehlt(const orbalin::Kugelzeile& zeile);
  // After the CSV export: the file written, or empty when none was.
  void Exportiert(const QString& pfad);

 private:
  void Nachfuehren();

  gui::Rueckfragen& rueckfragen_;
  Kugelmodell* modell_;
  Kugelsortierung* sortierung_;
  QTableView* tabelle_;
  QLabel* zaehlung_;
  QPushButton* export_;
  QString vorschlag_;
};

}  // namespace orbalin::ui
