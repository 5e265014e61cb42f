#include "tessavo/ui/punktmodell.h"

#include "gui/text.h"

namespace tessavo::ui {

namespace {

bool GueltigeSpalte(int spalte) { return spalte >= 0 && spalte < kSpalten; }

}  // namespace

int Punktmodell::rowCount(const QModelIndex& eltern) const {
  return eltern.isValid() ? 0 : static_cast<int>(zeilen_.size());
}

int Punktmodell::columnCount(const QModelIndex& eltern) const {
  return eltern.isValid() ? 0 : kSpalten;
}

QVariant Punktmodell::data(const QModelIndex& index, int rolle) const {
  if (!index.isValid()) return {};
  switch (rolle) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return Zelle(index.column(), index.row());
    case Qt::TextAlignmentRole:
      if (index.column() == 0) return {};
      return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
    case Qt::BackgroundRole:
      if (index.column() == 0 && beschriftungsgrund_.style() != Qt::NoBrush)
        return beschriftungsgrund_;
      return {};
    default:
      return {};
  }
}

bool Punktmodell::setData(const QModelIndex& index, const QVariant& wert, int rolle) {
  if (!index.isValid() || rolle != Qt::EditRole || index.column() == 0) return false;
  SetzeZelle(index.column(), index.row(), wert.toString());
  return true;
}

Qt::ItemFlags Punktmodell::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  // The label column is no input.
  if (index.column() == 0) return Qt::ItemIsEnabled;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

QVariant Punktmodell::headerData(int spalte, Qt::Orientation richtung, int rolle) const {
  // An empty header stays empty: no section numbers.
  if (richtung == Qt::Horizontal && rolle == Qt::DisplayRole) return Kopf(spalte);
  return QAbstractTableModel::headerData(spalte, richtung, rolle);
}

void Punktmodell::SetzeZeilenzahl(int zeilen) {
  const int neu = std::max(zeilen, 0);
  const int alt = rowCount();
  if (neu > alt) {
    beginInsertRows({}, alt, neu - 1);
    zeilen_.resize(static_cast<std::size_t>(neu));
    endInsertRows();
  } else if (neu < alt) {
    beginRemoveRows({}, neu, alt - 1);
    zeilen_.resize(static_cast<std::size_t>(neu));
    endRemoveRows();
  }
}

QString Punktmodell::Zelle(int spalte, int zeile) const {
  if (!GueltigeSpalte(spalte) || zeile < 0 || zeile >= rowCount()) return {};
  return zeilen_[static_cast<std::size_t>(zeile)][static_cast<std::size_t>(spalte)];
}

void Punktmodell::SetzeZelle(int spalte, int zeile, const QString& text) {
  if (!GueltigeSpalte(spalte) || zeile < 0 || zeile >= rowCount()) return;
  QString& zelle = zeilen_[static_cast<std::size_t>(zeile)][static_cast<std::size_t>(spalte)];
  if (zelle == text) return;
  zelle = text;
  const QModelIndex i = index(zeile, spalte);
  emit dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
}

QString Punktmodell::Kopf(int spalte) const {
  return GueltigeSpalte(spalte) ? kopf_[static_cast<std::size_t>(spalte)] : QString();
}

void Punktmodell::SetzeKopf(int spalte, const QString& text) {
  if (!GueltigeSpalte(spalte)) return;
  kopf_[static_cast<std::size_t>(spalte)] = text;
  emit headerDataChanged(Qt::Horizontal, spalte, spalte);
}

void Punktmodell::Leeren() {
  if (zeilen_.empty()) return;
  for (Zeile& z : zeilen_) z.fill(QString());
  emit dataChanged(index(0, 0), index(rowCount() - 1, kSpalten - 1));
}

Gittereingabe Punktmodell::Eingabe() const {
  Gittereingabe gitter;
  gitter.zeilen.resize(zeilen_.size());
  for (std::size_t r = 0; r < zeilen_.size(); ++r)
    for (std::size_t s = 0; s < zeilen_[r].size(); ++s) gitter.zeilen[r][s] = gui::S(zeilen_[r][s]);
  return gitter;
}

}  // namespace tessavo::ui
