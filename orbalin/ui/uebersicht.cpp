#include "orbalin/ui/uebersicht.h"

#include <QBrush>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTextBlock>
#include <QVBoxLayout>
#include <algorithm>

#include "dateien/dateifehler.h"
#include "gui/rueckfragen.h"
#include "gui/text.h"

namespace orbalin::ui {

namespace {

using gui::Q;
using gui::S;

// Light enough that the text stays readable in either tint.
const QColor kVerdachtGrund(0xFF, 0xE0, 0xB2);
const QColor kOrientierungGrund(0xFF, 0xF3, 0xB0);
const QColor kFehlerGrund(0xFF, 0xCD, 0xD2);
// Left alone or unchecked: worth a look, nothing wrong.
const QColor kHinweisGrund(0xE3, 0xEE, 0xF8);

Spalte Spaltenart(int spalte) { return static_cast<Spalte>(spalte); }

bool IstZahlenspalte(Spalte s) {
  return s != Spalte::kPunkt && s != Spalte::kStation && s != Spalte::kKoordiniert &&
         s != Spalte::kZustand;
}

}  // namespace

void Kugelmodell::Setzen(std::vector<Kugelzeile> zeilen) {
  beginResetModel();
  zeilen_ = std::move(zeilen);
  endResetModel();
}

void Kugelmodell::Anhaengen(const Kugelzeile& zeile) {
  const int neu = static_cast<int>(zeilen_.size());
  beginInsertRows(QModelIndex(), neu, neu);
  zeilen_.push_back(zeile);
  endInsertRows();
}

int Kugelmodell::rowCount(const QModelIndex& eltern) const {
  return eltern.isValid() ? 0 : static_cast<int>(zeilen_.size());
}

int Kugelmodell::columnCount(const QModelIndex& eltern) const {
  return eltern.isValid() ? 0 : kSpalten;
}

QVariant Kugelmodell::data(const QModelIndex& index, int rolle) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const Kugelzeile& z = Zeile(index.row());
  const Spalte s = Spaltenart(index.column());
  switch (rolle) {
    case Qt::DisplayRole:
      return Q(Zelltext(z, s));
    case Qt::ToolTipRole:
      return HatProblem(z) ? QVariant(Q(Zustandstext(z))) : QVariant();
    case Qt::TextAlignmentRole:
      return IstZahlenspalte(s) ? QVariant(Qt::AlignRight | Qt::AlignVCenter)
                                : QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::BackgroundRole:
      // Two determinations that disagree beyond their precision.
      if (s == Spalte::kAbweichung && z.abweichungAuffaellig) return QBrush(kVerdachtGrund);
      switch (z.zustand) {
        case Kugelzustand::kOk:
          // Computed without an unreadable line: worth a look.
          return z.ausgelassen.empty() ? QVariant() : QVariant(QBrush(kHinweisGrund));
        case Kugelzustand::kOhneKontrolle:
        case Kugelzustand::kKeineKugel:
          return QBrush(kHinweisGrund);
        case Kugelzustand::kNichtOrientiert:
          return QBrush(kOrientierungGrund);
        case Kugelzustand::kVerdacht:
          return QBrush(kVerdachtGrund);
        case Kugelzustand::kNichtKonvergiert:
        case Kugelzustand::kFehler:
          return QBrush(kFehlerGrund);
      }
      return {};
    default:
      return {};
  }
}

QVariant Kugelmodell::headerData(int section, Qt::Orientation richtung, int rolle) const {
  if (richtung != Qt::Horizontal || section < 0 || section >= kSpalten) return {};
  if (rolle == Qt::DisplayRole) return Q(Spaltenkopf(Spaltenart(section)));
  return {};
}

bool Kugelsortierung::lessThan(const QModelIndex& links, const QModelIndex& rechts) const {
  const auto* modell = static_cast<const Kugelmodell*>(sourceModel());
  // Rows alike in this column keep the run's order: the sort is stable.
  return Vergleiche(modell->Zeile(links.row()), modell->Zeile(rechts.row()),
                    Spaltenart(links.column())) < 0;
}

Uebersichtsseite::Uebersichtsseite(gui::Rueckfragen& rueckfragen, QWidget* eltern)
    : QWidget(eltern), rueckfragen_(rueckfragen) {
  modell_ = new Kugelmodell(this);
  sortierung_ = new Kugelsortierung(this);
  sortierung_->setSourceModel(modell_);

  zaehlung_ = new QLabel(this);
  zaehlung_->setObjectName(QStringLiteral("kugelZaehlung"));
  export_ = new QPushButton(QStringLiteral("Als CSV exportieren…"), this);
  export_->setObjectName(QStringLiteral("csvExportKnopf"));
  export_->setToolTip(QStringLiteral("Die Übersicht als CSV-Datei für eine Tabellenkalkulation"));
  connect(export_, &QPushButton::clicked, this, &Uebersichtsseite::Exportiere);

  tabelle_ = new QTableView(this);
  setFocusProxy(tabelle_);
  tabelle_->setObjectName(QStringLiteral("kugelTabelle"));
  tabelle_->setModel(sortierung_);
  tabelle_->setSelectionBehavior(QAbstractItemView::SelectRows);
  tabelle_->setSelectionMode(QAbstractItemView::SingleSelection);
  tabelle_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tabelle_->setAlternatingRowColors(false);
  tabelle_->setWordWrap(false);
  tabelle_->verticalHeader()->hide();
  // Fixed row heights keep a hundred thousand rows from being measured.
  tabelle_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  tabelle_->verticalHeader()->setDefaultSectionSize(tabelle_->fontMetrics().height() + 4);
  tabelle_->horizontalHeader()->setStretchLastSection(true);
  tabelle_->horizontalHeader()->setHighlightSections(false);
  // No sort until a head is clicked: the rows stand in the run's order.
  tabelle_->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  tabelle_->setSortingEnabled(true);
  const QFontMetrics schrift = tabelle_->fontMetrics();
  for (int s = 0; s < kSpalten; ++s) {
    const int breite = schrift.horizontalAdvance(Q(Spaltenkopf(Spaltenart(s)))) + 28;
    tabelle_->setColumnWidth(s, std::max(breite, s == 0 ? 90 : 60));
  }
  connect(tabelle_, &QTableView::activated, this, [this](const QModelIndex& index) {
    const QModelIndex quelle = sortierung_->mapToSource(index);
    if (quelle.isValid()) emit KugelGewaehlt(modell_->Zeile(quelle.row()));
  });

  auto* kopf = new QHBoxLayout;
  kopf->setContentsMargins(6, 4, 6, 4);
  kopf->addWidget(zaehlung_, 1);
  kopf->addWidget(export_);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addLayout(kopf);
  layout->addWidget(tabelle_, 1);

  connect(modell_, &QAbstractItemModel::modelReset, this, &Uebersichtsseite::Nachfuehren);
  connect(modell_, &QAbstractItemModel::rowsInserted, this, &Uebersichtsseite::Nachfuehren);
  Nachfuehren();
}

void Uebersichtsseite::Nachfuehren() {
  if (modell_->Zeilen().empty()) {
    zaehlung_->setText(QStringLiteral("Keine Kugeln gerechnet"));
  } else {
    zaehlung_->setText(Q(Zaehlungstext(Zaehle(modell_->Zeilen()))));
  }
  export_->setEnabled(!modell_->Zeilen().empty());
}

void Uebersichtsseite::Exportiere() {
  if (modell_->Zeilen().empty()) return;
  const auto ziel =
      rueckfragen_.WaehleSpeicherziel(this, QStringLiteral("CSV-Dateien (*.csv)"), vorschlag_);
  if (!ziel) return;
  try {
    SchreibeUebersicht(S(*ziel), modell_->Zeilen());
  } catch (const dateien::Dateifehler& fehler) {
    rueckfragen_.Fehler(this, QCoreApplication::applicationName(), Q(fehler.what()));
    emit Exportiert({});
    return;
  }
  vorschlag_ = *ziel;
  emit Exportiert(*ziel);
}

}  // namespace orbalin::ui
