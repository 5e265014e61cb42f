#include "tessavo/fenster.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSettings>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBlock>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/genauigkeit.h"
#include "gui/text.h"
#include "tessavo/programm.h"

namespace {

constexpr int kBreite = 561;  // client area as designed
constexpr int kHoehe = 345;
constexpr int kGitterBreite = 446;

using gui::Q;
using gui::S;

// The one remembered setting of the window.
QSettings Einstellungen() {
  return QSettings(QStringLiteral("Tessavo"), QStringLiteral("Tessavo"));
}
const QString kGenauigkeit = QStringLiteral("Genauigkeit");

// Number cells hold "%12.3f" texts whose leading blanks align them only in a
// fixed-pitch font; they are drawn right-aligned without them.
class ZahlDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QString displayText(const QVariant& wert, const QLocale& locale) const override {
    return QStyledItemDelegate::displayText(wert, locale).trimmed();
  }
};

}  // namespace

// The commands see the window through this: the grid's header row is the
// table's horizontal header, grid row r >= 1 is table row r - 1.
class FensterHost : public tessavo::Host {
 public:
  explicit FensterHost(TForm1& f) : f_(f) {}

  int Zeilenzahl() const override { return f_.StringGrid1->rowCount() + 1; }

  void SetzeZeilenzahl(int zeilen) override {
    QTableWidget* g = f_.StringGrid1;
    const int alt = g->rowCount();
    g->setRowCount(std::max(zeilen - 1, 0));
    for (int r = alt; r < g->rowCount(); ++r)
      for (int c = 0; c < tessavo::kSpalten; ++c) g->setItem(r, c, NeueZelle(c));
  }

  std::string Zelle(int spalte, int zeile) const override {
    const QTableWidgetItem* it = Item(spalte, zeile);
    return it ? S(it->text()) : std::string();
  }

  void SetzeZelle(int spalte, int zeile, const std::string& text) override {
    if (zeile == 0) {
      if (spalte >= 0 && spalte < tessavo::kSpalten)
        f_.StringGrid1->setHorizontalHeaderItem(spalte, new QTableWidgetItem(Q(text)));
      return;
    }
    if (QTableWidgetItem* it = Item(spalte, zeile)) it->setText(Q(text));
  }

  std::string Radius() const override { return S(f_.Edit1->text()); }
  void SetzeRadius(const std::string& text) override { f_.Edit1->setText(Q(text)); }

  void LeereMemo() override { f_.Memo1->clear(); }
  void MemoZeile(const std::string& zeile) override { f_.Memo1->appendPlainText(Q(zeile)); }
  std::vector<std::string> MemoZeilen() const override {
    std::vector<std::string> zeilen;
    const QTextDocument* d = f_.Memo1->document();
    if (d->isEmpty()) return zeilen;
    for (QTextBlock b = d->begin(); b.isValid(); b = b.next()) zeilen.push_back(S(b.text()));
    return zeilen;
  }

  void Meldung(const std::string& text) override { f_.ZeigeMeldung(Q(text)); }
  double Genauigkeit() const override { return f_.Genauigkeit(); }

 private:
  QTableWidgetItem* Item(int spalte, int zeile) const {
    QTableWidget* g = f_.StringGrid1;
    if (spalte < 0 || spalte >= tessavo::kSpalten || zeile < 0 || zeile > g->rowCount())
      return nullptr;
    if (zeile == 0) return g->horizontalHeaderItem(spalte);
    QTableWidgetItem* it = g->item(zeile - 1, spalte);
    if (!it) {
      it = NeueZelle(spalte);
      g->setItem(zeile - 1, spalte, it);
    }
    return it;
  }

  QTableWidgetItem* NeueZelle(int spalte) const {
    auto* it = new QTableWidgetItem();
    if (spalte == 0) {
      // The fixed column: a label, not an input.
      it->setFlags(Qt::ItemIsEnabled);
      it->setBackground(f_.StringGrid1->palette().button());
    } else {
      it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    return it;
  }

  TForm1& f_;
};

TForm1::TForm1(std::unique_ptr<gui::Rueckfragen> rueckfragen, QWidget* parent)
    : QMainWindow(parent),
      rueckfragen_(rueckfragen ? std::move(rueckfragen) : gui::StandardRueckfragen()) {
  setWindowTitle(QStringLiteral("Kugelmittelpunkt aus Punkten der Kugeloberfläche berechnen"));
  QFont schrift(QStringLiteral("Tahoma"));
  schrift.setPixelSize(11);
  setFont(schrift);
  QFont fett = schrift;
  fett.setBold(true);

  ToolBar1 = new QToolBar(this);
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1->setFixedHeight(29);
  ToolBar1->setMovable(false);
  ToolBar1->setFloatable(false);
  ToolBar1->toggleViewAction()->setVisible(false);
  addToolBar(Qt::TopToolBarArea, ToolBar1);
  setContextMenuPolicy(Qt::NoContextMenu);

  StatusBar1 = new QStatusBar(this);
  StatusBar1->setFixedHeight(19);
  setStatusBar(StatusBar1);

  PageControl1 = new QTabWidget(this);
  TabSheet1 = new QWidget;
  TabSheet2 = new QWidget;
  PageControl1->addTab(TabSheet1, QStringLiteral("TabSheet1"));
  PageControl1->addTab(TabSheet2, QStringLiteral("TabSheet2"));
  setCentralWidget(PageControl1);

  Label2 = new QLabel(TabSheet1);
  Label2->setFont(fett);
  Label2->setGeometry(0, 0, 0, 0);

  Edit2 = new QLineEdit(TabSheet1);
  Edit2->setFont(fett);
  Edit2->setGeometry(8, 8, 425, 21);
  Edit2->installEventFilter(this);

  StringGrid1 = new QTableWidget(TabSheet1);
  StringGrid1->setFont(fett);
  StringGrid1->setGeometry(3, 48, kGitterBreite, 113);
  StringGrid1->setColumnCount(tessavo::kSpalten);
  StringGrid1->verticalHeader()->setVisible(false);
  StringGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  StringGrid1->verticalHeader()->setDefaultSectionSize(20);
  StringGrid1->horizontalHeader()->setDefaultSectionSize(80);
  StringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  StringGrid1->horizontalHeader()->setHighlightSections(false);
  StringGrid1->horizontalHeader()->setSectionsClickable(false);
  StringGrid1->setShowGrid(true);
  StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  StringGrid1->setEditTriggers(QAbstractItemView::DoubleClicked |
                               QAbstractItemView::EditKeyPressed |
                               QAbstractItemView::AnyKeyPressed);
  StringGrid1->setTabKeyNavigation(false);
  StringGrid1->setItemDelegate(new ZahlDelegate(StringGrid1));
  {
    // Room for a coordinate of six integer digits in this system's bold font.
    const int noetig = QFontMetrics(fett).horizontalAdvance(QStringLiteral("888888.888")) + 10;
    for (int c = 1; c <= 3; ++c) StringGrid1->setColumnWidth(c, std::max(80, noetig));
  }

  RadioGroup1 = new QGroupBox(QStringLiteral("Datenformat"), TabSheet1);
  RadioGroup1->setGeometry(455, 3, 98, 131);
  auto* radios = new QVBoxLayout(RadioGroup1);
  radios->setContentsMargins(4, 2, 2, 2);
  radios->setSpacing(0);
  RadioGroup1Knoepfe = new QButtonGroup(this);
  for (int k = 0; k < tessavo::kFormate; ++k) {
    auto* knopf = new QRadioButton(Q(tessavo::kFormatnamen[k]), RadioGroup1);
    RadioGroup1Knoepfe->addButton(knopf, k);
    radios->addWidget(knopf);
  }
  RadioGroup1Knoepfe->button(0)->setChecked(true);

  Label1 = new QLabel(QStringLiteral("Reflektorhöhe"), TabSheet1);
  Label1->setGeometry(455, 140, 98, 16);

  Edit1 = new QLineEdit(QStringLiteral("2.00"), TabSheet1);
  Edit1->setFont(fett);
  Edit1->setGeometry(471, 159, 46, 21);

  Label3 = new QLabel(QStringLiteral("Genauigkeit [mm]"), TabSheet1);
  Edit3 = new QLineEdit(TabSheet1);
  Edit3->setFont(fett);
  Edit3->setToolTip(
      QStringLiteral("Genauigkeit eines Kugelpunkts für den Hinweis auf grobe Fehler"));
  sigma_ =
      core::GenauigkeitAusMillimetern(Einstellungen().value(kGenauigkeit).toString().toStdString())
          .value_or(core::kStandardSigma);
  Edit3->setText(Q(core::GenauigkeitInMillimetern(sigma_)));
  connect(Edit3, &QLineEdit::editingFinished, this, &TForm1::UebernimmGenauigkeit);

  const auto knopf = [this](const char* text, int x, int y) {
    auto* b = new QPushButton(Q(text), TabSheet1);
    b->setGeometry(x, y, 75, 25);
    return b;
  };
  Button1 = knopf("Rechne", 8, 184);
  Button2 = knopf("Konvert", 89, 184);
  Button3 = knopf("Rechne Datei", 8, 215);
  Button4 = knopf("Polarauswertung", 89, 215);
  connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
  connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
  connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
  connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);

  Memo1 = new QPlainTextEdit(TabSheet2);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  auto* seite2 = new QVBoxLayout(TabSheet2);
  seite2->setContentsMargins(0, 0, 0, 0);
  seite2->addWidget(Memo1);

  setTabOrder(Edit2, StringGrid1);
  setTabOrder(StringGrid1, Button1);
  setTabOrder(Button1, Edit1);
  setTabOrder(Edit1, Edit3);
  setTabOrder(Edit3, Button3);
  setTabOrder(Button3, Button2);
  setTabOrder(Button2, RadioGroup1Knoepfe->button(0));
  setTabOrder(RadioGroup1Knoepfe->button(0), Button4);

  OrdneAn();

  host_ = std::make_unique<FensterHost>(*this);
  programm_ = std::make_unique<tessavo::Programm>(*host_);
  host_->SetzeZeilenzahl(2);
  for (int c = 0; c < tessavo::kSpalten; ++c) host_->SetzeZelle(c, 0, "");
  PageControl1->setCurrentIndex(0);

  // The designed client size; the tool and status bars come on top of the
  // page control's share.
  resize(kBreite, kHoehe);
  move(0, 0);
}

TForm1::~TForm1() = default;

int TForm1::Datenformat() const { return std::max(RadioGroup1Knoepfe->checkedId(), 0); }

void TForm1::ZeigeMeldung(const QString& text) {
  rueckfragen_->Meldung(this, QStringLiteral("Tessavo"), text);
}

double TForm1::Genauigkeit() const {
  return core::GenauigkeitAusMillimetern(Edit3->text().toStdString()).value_or(sigma_);
}

void TForm1::UebernimmGenauigkeit() {
  if (const double wert = Genauigkeit(); wert != sigma_) {
    sigma_ = wert;
    Einstellungen().setValue(kGenauigkeit, Q(core::GenauigkeitInMillimetern(sigma_)));
  }
  Edit3->setText(Q(core::GenauigkeitInMillimetern(sigma_)));
}

void TForm1::FormActivate() {
  if (aktiviert_) return;
  aktiviert_ = true;
  programm_->Startbeispiel();
}

void TForm1::Button1Click() { programm_->Rechne(); }

void TForm1::Button2Click() { programm_->Konvert(); }

void TForm1::Button3Click() { programm_->RechneDatei(S(Edit2->text()), Datenformat()); }

void TForm1::Button4Click() { programm_->Polarauswertung(S(Edit2->text())); }

void TForm1::Edit2DblClick() {
  const auto datei = rueckfragen_->WaehleDatei(this, QString(), Edit2->text());
  if (datei && !datei->isEmpty()) Edit2->setText(*datei);
}

void TForm1::changeEvent(QEvent* ereignis) {
  QMainWindow::changeEvent(ereignis);
  if (ereignis->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TForm1::OrdneAn() {
  // The designed places and sizes, widened where the font on this system
  // needs more room than they give, so that no caption is cut.
  const auto breite = [](QWidget* w) {
    w->ensurePolished();
    return w->sizeHint().width();
  };
  const int links = std::max({75, breite(Button1), breite(Button3)});
  const int rechts = std::max({75, breite(Button2), breite(Button4)});
  Button1->setGeometry(8, 184, links, 25);
  Button3->setGeometry(8, 215, links, 25);
  Button2->setGeometry(8 + links + 6, 184, rechts, 25);
  Button4->setGeometry(8 + links + 6, 215, rechts, 25);

  RadioGroup1->ensurePolished();
  const QSize gruppe = RadioGroup1->sizeHint().expandedTo(QSize(98, 131));
  const int gruppeLinks = std::min(455, 553 - gruppe.width());
  RadioGroup1->setGeometry(gruppeLinks, 3, gruppe.width(), gruppe.height());
  const int unten = 3 + gruppe.height();
  Label1->setGeometry(gruppeLinks, unten + 6, gruppe.width(), 16);
  Edit1->setGeometry(gruppeLinks + 16, unten + 25, 46, 21);
  Label3->setGeometry(gruppeLinks, unten + 52, gruppe.width(), 16);
  Edit3->setGeometry(gruppeLinks + 16, unten + 71, 46, 21);

  gitterRand_ = kBreite - (gruppeLinks - 6);
  StringGrid1->setGeometry(3, 48, kBreite - gitterRand_ - 3, 113);
}

void TForm1::resizeEvent(QResizeEvent* ereignis) {
  QMainWindow::resizeEvent(ereignis);
  // The grid follows the window's width; everything else keeps its place.
  StringGrid1->resize(std::max(ereignis->size().width() - gitterRand_ - 3, 40),
                      StringGrid1->height());
}

bool TForm1::eventFilter(QObject* objekt, QEvent* ereignis) {
  if (objekt == Edit2 && ereignis->type() == QEvent::MouseButtonDblClick) {
    Edit2DblClick();
    return true;
  }
  return QMainWindow::eventFilter(objekt, ereignis);
}
