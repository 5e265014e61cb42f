#include "tessavo/ui/hauptfenster.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QThread>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <new>
#include <utility>

#include "core/genauigkeit.h"
#include "gui/anwendung.h"
#include "gui/druckausgabe.h"
#include "gui/genauigkeitsfeld.h"
#include "gui/hintergrundlauf.h"
#include "gui/schrift.h"
#include "gui/sicherung.h"
#include "gui/suchleiste.h"
#include "gui/text.h"
#include "observations/beobachtung.h"
#include "tessavo/programm.h"
#include "tessavo/ui/kugelbild.h"
#include "tessavo/ui/punktmodell.h"
#include "text/texte.h"

namespace tessavo::ui {

namespace {

constexpr int kBreite = 561;  // client area as designed
constexpr int kHoehe = 345;
constexpr int kAusnahme = -1;  // a background command ended by an exception

using gui::Q;
using gui::S;

QSettings Einstellungen() { return gui::Einstellungen(QStringLiteral("Tessavo")); }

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

// The commands' results reach the window through this: the grid's header
// row is the table's horizontal header, grid row r >= 1 is table row r - 1.
//
// A command on the worker thread reaches the widgets only through the
// window's background run: what it writes is queued, a message waits for
// the user. What it reads was taken from the widgets before it started. The
// memo's lines go over in batches of many lines.
class FensterHost : public tessavo::Host {
 public:
  explicit FensterHost(Hauptfenster& f) : f_(f) {}

  void SetzeZeilenzahl(int zeilen) override {
    Schreibe([this, zeilen] { f_.punkte_->SetzeZeilenzahl(zeilen - 1); });
  }

  void SetzeZelle(int spalte, int zeile, const std::string& text) override {
    Schreibe([this, spalte, zeile, t = Q(text)] {
      if (zeile == 0)
        f_.punkte_->SetzeKopf(spalte, t);
      else
        f_.punkte_->SetzeZelle(spalte, zeile - 1, t);
    });
  }

  void SetzeRadius(const std::string& text) override {
    Schreibe([this, t = Q(text)] { f_.radiusFeld_->setText(t); });
  }

  void LeereMemo() override {
    neueMemozeilen_.clear();
    gezeigt_ = 0;
    vorrat_ = 0;
    Schreibe([this] { f_.berichtAnsicht_->Leeren(); });
  }

  void MemoZeile(const std::string& zeile) override {
    if (!ImHintergrund()) {
      f_.berichtAnsicht_->Anhaengen(Q(zeile));
      return;
    }
    neueMemozeilen_.append(std::string_view(zeile));
    if (neueMemozeilen_.size() >= kStapel) Uebergib();
  }

  void Meldung(const std::string& text) override {
    Warte([this, t = Q(text)] {
      if (!f_.lauf_->AbbruchVerlangt()) f_.ZeigeMeldung(t);
      return 0;
    });
  }

  tessavo::Antwort Laufmeldung(const std::string& text) override {
    return Warte([this, t = Q(text)] {
      // Once the user has cancelled, no further box holds the end up.
      if (f_.lauf_->AbbruchVerlangt()) return tessavo::Antwort::kLaufAbbrechen;
      return f_.rueckfragen_->Laufmeldung(&f_, QStringLiteral("Tessavo"), t);
    });
  }

  void MeldeFortschritt(std::size_t zeile, std::size_t zeilen) override {
    f_.lauf_->MeldeFortschritt(zeile, zeilen);
  }

  bool AbbruchVerlangt() override { return f_.lauf_->AbbruchVerlangt(); }

  void SetzeStatustext(const std::string& text) override {
    Schreibe([this, t = Q(text)] { f_.statusleiste_->showMessage(t); });
  }

  void ZeigeBild(const tessavo::Bilddaten& bild) override {
    Schreibe([this, b = bild]() mutable { f_.ZeigeKugelbild(std::move(b)); });
  }

  // Hands the memo's lines gathered so far to the GUI thread.
  void Uebergib() { Memozeilen(); }

 private:
  static constexpr qsizetype kStapel = 4096;
  // Below this the report's list grows fast enough on the window's thread.
  static constexpr qsizetype kVorratAb = 1 << 17;

  bool ImHintergrund() const { return QThread::currentThread() != f_.thread(); }

  template <class F>
  void Schreibe(F&& schritt) {
    if (!ImHintergrund()) {
      schritt();
      return;
    }
    Memozeilen();
    f_.lauf_->Schreibe(std::forward<F>(schritt));
  }

  // Keeps the memo's lines in order with the other steps.
  void Memozeilen() {
    if (neueMemozeilen_.isEmpty()) return;
    gezeigt_ += neueMemozeilen_.size();
    gui::Zeilenspeicher vorrat;
    if (gezeigt_ > vorrat_ && gezeigt_ > kVorratAb) {
      vorrat_ = 2 * gezeigt_;
      vorrat = gui::Zeilenspeicher::Vorrat(vorrat_);
    }
    f_.lauf_->Schreibe([this, zeilen = std::exchange(neueMemozeilen_, gui::Zeilenspeicher()),
                        vorrat = std::move(vorrat)]() mutable {
      if (vorrat.capacity() > 0) f_.berichtAnsicht_->NimmVorrat(std::move(vorrat));
      f_.berichtAnsicht_->Anhaengen(zeilen);
    });
  }

  template <class F>
  auto Warte(F&& frage) -> decltype(frage()) {
    if (!ImHintergrund()) return frage();
    Memozeilen();
    return f_.lauf_->Warte(std::forward<F>(frage));
  }

  Hauptfenster& f_;
  // Worker side: the memo's newest lines, gathered into one step.
  gui::Zeilenspeicher neueMemozeilen_;
  // Worker side: lines handed to the report, and the room given it so far.
  qsizetype gezeigt_ = 0;
  qsizetype vorrat_ = 0;
};

Hauptfenster::Hauptfenster(std::unique_ptr<gui::Rueckfragen> rueckfragen, QWidget* parent)
    : QMainWindow(parent),
      rueckfragen_(rueckfragen ? std::move(rueckfragen) : gui::StandardRueckfragen()) {
  setWindowTitle(QStringLiteral("Kugelmittelpunkt aus Punkten der Kugeloberfläche berechnen"));
  QFont schrift(QStringLiteral("Tahoma"));
  schrift.setPixelSize(11);
  setFont(schrift);
  QFont fett = schrift;
  fett.setBold(true);

  ErzeugeWerkzeugleiste();
  ErzeugeStatusleiste();
  ErzeugeSeiten();
  ErzeugePunkteseite(fett);
  ErzeugeBerichtseite();
  ErzeugeSuche();
  // The switch after the commands' buttons.
  sicherungAktion_ = gui::SicherungsSchalter(werkzeugleiste_);

  SetzeTabfolge();

  OrdneAn();
  ErzeugeDruckaktionen();

  host_ = std::make_unique<FensterHost>(*this);
  programm_ = std::make_unique<tessavo::Programm>(*host_);
  host_->SetzeZeilenzahl(2);
  for (int c = 0; c < tessavo::kSpalten; ++c) host_->SetzeZelle(c, 0, "");
  seiten_->setCurrentIndex(0);

  // The designed client size; the tool and status bars come on top of the
  // page control's share.
  resize(QSize(kBreite, kHoehe).expandedTo(minimumSizeHint()));
  RichteBedienungEin();
  LeseEinstellungen();
  if (!lageGemerkt_) gui::Zentriere(*this);
  Benenne();
}

void Hauptfenster::ErzeugeWerkzeugleiste() {
  werkzeugleiste_ = new QToolBar(this);
  werkzeugleiste_->setFixedHeight(29);
  werkzeugleiste_->setMovable(false);
  werkzeugleiste_->setFloatable(false);
  werkzeugleiste_->toggleViewAction()->setVisible(false);
  addToolBar(Qt::TopToolBarArea, werkzeugleiste_);
  setContextMenuPolicy(Qt::NoContextMenu);
}

void Hauptfenster::ErzeugeStatusleiste() {
  statusleiste_ = new QStatusBar(this);
  statusleiste_->setMinimumHeight(19);
  setStatusBar(statusleiste_);
  lauf_ = std::make_unique<gui::Hintergrundlauf>(*this, *rueckfragen_, QStringLiteral("Tessavo"));
  lauf_->ZeigeIn(*statusleiste_);
  druck_ = std::make_unique<gui::Druckausgabe>(*this, *rueckfragen_, QStringLiteral("Tessavo"),
                                               *lauf_, *statusleiste_);
  connect(lauf_.get(), &gui::Hintergrundlauf::Fertig, this, &Hauptfenster::BefehlFertig);
}

void Hauptfenster::ErzeugeSeiten() {
  seiten_ = new QTabWidget(this);
  punkteSeite_ = new QWidget;
  berichtSeite_ = new QWidget;
  seiten_->addTab(punkteSeite_, QStringLiteral("Punkte"));
  seiten_->addTab(berichtSeite_, QStringLiteral("Bericht"));
  setCentralWidget(seiten_);
}

void Hauptfenster::ErzeugePunkteseite(const QFont& fett) {
  eingabeFeld_ = new QLineEdit(punkteSeite_);
  eingabeFeld_->setFont(fett);
  eingabeFeld_->installEventFilter(this);

  punkteTabelle_ = new QTableView(punkteSeite_);
  punkteTabelle_->setFont(fett);
  punkte_ = new tessavo::ui::Punktmodell(this);
  punkte_->SetzeBeschriftungsgrund(punkteTabelle_->palette().button());
  punkteTabelle_->setModel(punkte_);
  punkteTabelle_->verticalHeader()->setVisible(false);
  punkteTabelle_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  punkteTabelle_->verticalHeader()->setDefaultSectionSize(20);
  punkteTabelle_->horizontalHeader()->setDefaultSectionSize(80);
  punkteTabelle_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
  punkteTabelle_->horizontalHeader()->setHighlightSections(false);
  punkteTabelle_->horizontalHeader()->setSectionsClickable(false);
  punkteTabelle_->setShowGrid(true);
  punkteTabelle_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  punkteTabelle_->setEditTriggers(QAbstractItemView::DoubleClicked |
                                  QAbstractItemView::EditKeyPressed |
                                  QAbstractItemView::AnyKeyPressed);
  punkteTabelle_->setTabKeyNavigation(false);
  punkteTabelle_->setItemDelegate(new ZahlDelegate(punkteTabelle_));
  {
    // Room for "%12.3f" of a seven-digit coordinate in this system's bold
    // font; the residuals, small by nature, take what is left.
    const QFontMetrics m(fett);
    const int rand = 8;  // the delegate's margins
    const int koordinate = m.horizontalAdvance(QStringLiteral("-8888888.888")) + rand;
    for (int c = 1; c <= 3; ++c) punkteTabelle_->setColumnWidth(c, std::max(80, koordinate));
    punkteTabelle_->setColumnWidth(4, m.horizontalAdvance(QStringLiteral("-88.8888")) + rand);
  }

  formatGruppe_ = new QGroupBox(QStringLiteral("Datenformat"), punkteSeite_);
  auto* radios = new QVBoxLayout(formatGruppe_);
  radios->setContentsMargins(4, 2, 2, 2);
  radios->setSpacing(0);
  formatKnoepfe_ = new QButtonGroup(this);
  for (int k = 0; k < tessavo::kFormate; ++k) {
    auto* knopf = new QRadioButton(Q(tessavo::kFormatnamen[k]), formatGruppe_);
    formatKnoepfe_->addButton(knopf, k);
    radios->addWidget(knopf);
  }
  formatKnoepfe_->button(0)->setChecked(true);

  radiusBeschriftung_ = new QLabel(QStringLiteral("Reflektorhöhe"), punkteSeite_);

  radiusFeld_ = new QLineEdit(QStringLiteral("2.00"), punkteSeite_);
  radiusFeld_->setFont(fett);

  genauigkeitBeschriftung_ = new QLabel(QStringLiteral("Genauigkeit [mm]"), punkteSeite_);
  genauigkeitFeld_ = new gui::Genauigkeitsfeld(QStringLiteral("Tessavo"), punkteSeite_);
  genauigkeitFeld_->setFont(fett);

  const auto knopf = [this](const char* text) { return new QPushButton(Q(text), punkteSeite_); };
  rechneKnopf_ = knopf("Rechne");
  konvertKnopf_ = knopf("Konvert");
  rechneDateiKnopf_ = knopf("Rechne Datei");
  polarauswertungKnopf_ = knopf("Polarauswertung");
  connect(rechneKnopf_, &QPushButton::clicked, this, &Hauptfenster::Rechne);
  connect(konvertKnopf_, &QPushButton::clicked, this, &Hauptfenster::Konvert);
  connect(rechneDateiKnopf_, &QPushButton::clicked, this, &Hauptfenster::RechneDatei);
  connect(polarauswertungKnopf_, &QPushButton::clicked, this, &Hauptfenster::Polarauswertung);
  BaueDateiknoepfe();
}

void Hauptfenster::ErzeugeBerichtseite() {
  // A report of a whole survey has hundreds of thousands of lines.
  berichtAnsicht_ = new gui::Zeilenansicht(berichtSeite_);
  berichtAnsicht_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  berichtAnsicht_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  QFont bericht = gui::Festbreit(QApplication::font().pointSize());
  bericht.setPixelSize(12);
  berichtAnsicht_->setFont(bericht);
  kugelbild_ = new Kugelbild(berichtSeite_);
  auto* teiler = new QSplitter(Qt::Horizontal, berichtSeite_);
  teiler->setChildrenCollapsible(false);
  teiler->addWidget(berichtAnsicht_);
  teiler->addWidget(kugelbild_);
  // The report keeps the width of its lines; the picture takes what the
  // window has beyond that.
  teiler->setStretchFactor(0, 0);
  teiler->setStretchFactor(1, 1);
  // The report's longest lines have 78 characters.
  const int spalten = QFontMetrics(bericht).horizontalAdvance(QString(80, QLatin1Char('8'))) +
                      berichtAnsicht_->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                      2 * berichtAnsicht_->frameWidth();
  teiler->setSizes({spalten, kugelbild_->sizeHint().width()});
  // Where there is no one sphere to draw, its sentence takes a line and the
  // report the whole width.
  bildHinweis_ = new QLabel(berichtSeite_);
  bildHinweis_->setWordWrap(true);
  bildHinweis_->setContentsMargins(4, 2, 4, 2);
  bildHinweis_->hide();
  auto* seite2 = new QVBoxLayout(berichtSeite_);
  seite2->setContentsMargins(0, 0, 0, 0);
  seite2->setSpacing(0);
  seite2->addWidget(teiler, 1);
  seite2->addWidget(bildHinweis_);
}

void Hauptfenster::SetzeTabfolge() {
  setTabOrder(eingabeFeld_, dateiWahlKnopf_);
  setTabOrder(dateiWahlKnopf_, zuletztKnopf_);
  setTabOrder(zuletztKnopf_, punkteTabelle_);
  setTabOrder(punkteTabelle_, rechneKnopf_);
  setTabOrder(rechneKnopf_, radiusFeld_);
  setTabOrder(radiusFeld_, genauigkeitFeld_);
  setTabOrder(genauigkeitFeld_, rechneDateiKnopf_);
  setTabOrder(rechneDateiKnopf_, konvertKnopf_);
  setTabOrder(konvertKnopf_, formatKnoepfe_->button(0));
  setTabOrder(formatKnoepfe_->button(0), polarauswertungKnopf_);
}

// The widgets carry their member's name, without the underscore, as object
// name: tests and benchmarks find them by it.
void Hauptfenster::Benenne() {
  const std::pair<QObject*, const char*> namen[] = {
      {werkzeugleiste_, "werkzeugleiste"},
      {druckenAktion_, "druckenAktion"},
      {pdfAktion_, "pdfAktion"},
      {sicherungAktion_, "sicherungAktion"},
      {seiten_, "seiten"},
      {punkteSeite_, "punkteSeite"},
      {berichtSeite_, "berichtSeite"},
      {statusleiste_, "statusleiste"},
      {eingabeFeld_, "eingabeFeld"},
      {punkteTabelle_, "punkteTabelle"},
      {formatKnoepfe_, "formatKnoepfe"},
      {formatGruppe_, "formatGruppe"},
      {radiusBeschriftung_, "radiusBeschriftung"},
      {radiusFeld_, "radiusFeld"},
      {genauigkeitBeschriftung_, "genauigkeitBeschriftung"},
      {genauigkeitFeld_, "genauigkeitFeld"},
      {rechneKnopf_, "rechneKnopf"},
      {konvertKnopf_, "konvertKnopf"},
      {rechneDateiKnopf_, "rechneDateiKnopf"},
      {polarauswertungKnopf_, "polarauswertungKnopf"},
      {berichtAnsicht_, "berichtAnsicht"},
      {kugelbild_, "kugelbild"},
      {bildHinweis_, "bildHinweis"},
      {suchleiste_, "suchleiste"},
      {dateiWahlKnopf_, "dateiWahlKnopf"},
      {zuletztKnopf_, "zuletztKnopf"},
      {zuletztMenue_, "zuletztMenue"},
      {rechnenAktion_, "rechnenAktion"},
      {hilfeAktion_, "hilfeAktion"},
      {oeffnenAktion_, "oeffnenAktion"},
      {beendenAktion_, "beendenAktion"},
  };
  for (const auto& [teil, name] : namen) teil->setObjectName(QLatin1String(name));
}

// Only when the program ends without a close event: the command is stopped
// before the host and logic it uses go.
Hauptfenster::~Hauptfenster() { lauf_.reset(); }

int Hauptfenster::Datenformat() const { return std::max(formatKnoepfe_->checkedId(), 0); }

void Hauptfenster::ZeigeMeldung(const QString& text) {
  rueckfragen_->Meldung(this, QStringLiteral("Tessavo"), text);
}

double Hauptfenster::Genauigkeit() const { return genauigkeitFeld_->Wert(); }

void Hauptfenster::NimmVorgaben() {
  programm_->vorgaben = {Genauigkeit(), sicherungAktion_->isChecked()};
}

void Hauptfenster::ZeigeStartbeispiel() {
  if (aktiviert_) return;
  aktiviert_ = true;
  NimmVorgaben();
  programm_->Startbeispiel();
}

// A command that runs out of memory ends with a message box; the window
// stays usable.
template <class Befehl>
void Sicher(Hauptfenster& fenster, Befehl befehl) {
  try {
    befehl();
  } catch (const std::bad_alloc&) {
    fenster.ZeigeMeldung(QString::fromUtf8(text::kKeinSpeicher));
  }
}

void Hauptfenster::Rechne() {
  Sicher(*this, [&] {
    tessavo::Gittereingabe gitter = punkte_->Eingabe();
    gitter.radius = S(radiusFeld_->text());
    NimmVorgaben();
    programm_->Rechne(gitter);
  });
}

void Hauptfenster::Konvert() {
  Sicher(*this, [&] {
    NimmVorgaben();
    // A *.beb in the file field is the one meant; else the fixed file.
    const QString feld = eingabeFeld_->text().trimmed();
    if (QFileInfo(feld).suffix().compare(QStringLiteral("beb"), Qt::CaseInsensitive) == 0) {
      const std::string pfad = S(feld);
      const tessavo::Status s = programm_->Konvert(pfad, observations::Ausgabebasis(pfad) + "Kor");
      if (s == tessavo::Status::Ok)
        statusleiste_->showMessage(
            QStringLiteral("Konvert beendet – geschrieben: ") +
            QFileInfo(Q(observations::Ausgabebasis(pfad) + "Kor")).fileName());
      return;
    }
    programm_->Konvert();
  });
}

void Hauptfenster::RechneDatei() {
  StarteImHintergrund(QStringLiteral("Rechne Datei"), {},
                      [this, pfad = S(eingabeFeld_->text()), format = Datenformat()] {
                        return static_cast<int>(programm_->RechneDatei(pfad, format));
                      });
}

void Hauptfenster::Polarauswertung() {
  const std::string pfad = S(eingabeFeld_->text());
  const QString basis = Q(observations::Ausgabebasis(pfad));
  StarteImHintergrund(QStringLiteral("Polarauswertung"),
                      {basis + QStringLiteral("TXT"), basis + QStringLiteral("LST")},
                      [this, pfad] { return static_cast<int>(programm_->Polarauswertung(pfad)); });
}

void Hauptfenster::StarteImHintergrund(const QString& name, const QStringList& dateien,
                                       std::function<int()> befehl) {
  if (lauf_->Laeuft()) return;
  befehlName_ = name;
  befehlDateien_ = gui::Schreibkontrolle(dateien);
  vermerk_ = Zuletzteintrag();
  NimmVorgaben();
  ergebnis_ = kAusnahme;
  statusleiste_->clearMessage();
  SperreBefehle(true);
  lauf_->Starte([this, befehl = std::move(befehl)] {
    // What the report got so far stays visible, with the message when the
    // command failed.
    try {
      ergebnis_ = befehl();
    } catch (...) {
      host_->Uebergib();
      throw;
    }
    host_->Uebergib();
  });
}

void Hauptfenster::SperreBefehle(bool sperren) {
  for (QPushButton* b : {rechneKnopf_, konvertKnopf_, rechneDateiKnopf_, polarauswertungKnopf_})
    b->setEnabled(!sperren);
}

void Hauptfenster::BefehlFertig(const QString& fehler) {
  SperreBefehle(false);
  // A printout ran on the same lauf.
  if (druck_->Abschliessen(fehler)) return;
  // A file refused (unreadable, binary, not in the layout) is no survey to
  // come back to.
  if (ergebnis_ == static_cast<int>(tessavo::Status::Ok) ||
      ergebnis_ == static_cast<int>(tessavo::Status::Abgebrochen))
    zuletzt_.Vermerke(vermerk_);
  if (ergebnis_ == static_cast<int>(tessavo::Status::Abgebrochen)) {
    statusleiste_->showMessage(QStringLiteral("Lauf abgebrochen: nichts geschrieben"));
  } else if (ergebnis_ == static_cast<int>(tessavo::Status::Ok)) {
    // What the command did and wrote, beside what it said on the way; the
    // report answers it.
    const QString unterwegs = statusleiste_->currentMessage();
    statusleiste_->showMessage(
        befehlName_ + QStringLiteral(" beendet – ") + befehlDateien_.Bericht() +
        (unterwegs.isEmpty() ? QString() : QStringLiteral("; ") + unterwegs));
    // The grid answers "Rechne Datei"; a whole survey's answer is the report.
    if (befehlDateien_.Geprueft() > 0) seiten_->setCurrentWidget(berichtSeite_);
  } else {
    statusleiste_->showMessage(befehlName_ + QStringLiteral(" nicht beendet – ") +
                               befehlDateien_.Bericht());
  }
}

void Hauptfenster::BrichAb() { lauf_->Abbrechen(); }

bool Hauptfenster::Beschaeftigt() const { return lauf_->Laeuft(); }

void Hauptfenster::closeEvent(QCloseEvent* ereignis) {
  // During a command: asks, and closes once the command has stopped.
  if (!lauf_->DarfSchliessen()) {
    ereignis->ignore();
    return;
  }
  MerkeFelder();
  QMainWindow::closeEvent(ereignis);
}

void Hauptfenster::WaehleDatei() {
  const QString start = eingabeFeld_->text().trimmed().isEmpty()
                            ? Einstellungen().value(QStringLiteral("Ordner/Datei")).toString()
                            : eingabeFeld_->text();
  const auto datei = rueckfragen_->WaehleDatei(this, QString(), start);
  if (!datei || datei->isEmpty()) return;
  eingabeFeld_->setText(*datei);
  Einstellungen().setValue(QStringLiteral("Ordner/Datei"),
                           QDir::toNativeSeparators(QFileInfo(*datei).absolutePath()));
}

void Hauptfenster::changeEvent(QEvent* ereignis) {
  QMainWindow::changeEvent(ereignis);
  if (ereignis->type() == QEvent::ActivationChange && isActiveWindow()) ZeigeStartbeispiel();
}

void Hauptfenster::ZeigeKugelbild(tessavo::Bilddaten bild) {
  const bool eineKugel = bild.zentriert;
  const QString hinweis = eineKugel ? QString() : Q(bild.hinweis);
  kugelbild_->Zeige(std::move(bild));
  kugelbild_->setVisible(eineKugel);
  bildHinweis_->setText(hinweis);
  bildHinweis_->setVisible(!hinweis.isEmpty());
}

void Hauptfenster::ErzeugeSuche() {
  suchleiste_ = new gui::Suchleiste(berichtSeite_);
  berichtSeite_->layout()->addWidget(suchleiste_);
  suchleiste_->Anmelden(this);
  suchleiste_->Binde(berichtAnsicht_);
  // The report is the one view: finding brings it to the front.
  suchleiste_->BeimOeffnen([this] { seiten_->setCurrentWidget(berichtSeite_); });
  werkzeugleiste_->addAction(suchleiste_->Suchaktion());
}

void Hauptfenster::OrdneAn() {
  // The designed places at the designed size: the file name over the grid,
  // the buttons below it, the layout choice and the radius on the right.
  // Growing, the grid takes the room; the rest keeps its size.
  auto* seite = new QHBoxLayout(punkteSeite_);
  seite->setContentsMargins(3, 3, 8, 8);
  seite->setSpacing(6);

  auto* links = new QVBoxLayout;
  links->setSpacing(0);
  auto* dateiZeile = new QHBoxLayout;
  dateiZeile->addSpacing(5);
  dateiZeile->addWidget(eingabeFeld_, 1);
  dateiZeile->addWidget(dateiWahlKnopf_);
  dateiZeile->addWidget(zuletztKnopf_);
  dateiZeile->addSpacing(16);
  links->addSpacing(5);
  links->addLayout(dateiZeile);
  links->addSpacing(19);
  links->addWidget(punkteTabelle_, 1);
  links->addSpacing(8);
  auto* knoepfe = new QGridLayout;
  knoepfe->setContentsMargins(5, 0, 0, 0);
  knoepfe->setHorizontalSpacing(6);
  knoepfe->setVerticalSpacing(6);
  knoepfe->addWidget(rechneKnopf_, 0, 0);
  knoepfe->addWidget(konvertKnopf_, 0, 1);
  knoepfe->addWidget(rechneDateiKnopf_, 1, 0);
  knoepfe->addWidget(polarauswertungKnopf_, 1, 1);
  knoepfe->setColumnStretch(2, 1);
  for (QPushButton* b : {rechneKnopf_, konvertKnopf_, rechneDateiKnopf_, polarauswertungKnopf_})
    b->setMinimumSize(75, 25);
  links->addLayout(knoepfe);
  links->addSpacing(19);
  seite->addLayout(links, 1);

  auto* rechts = new QVBoxLayout;
  rechts->setSpacing(0);
  formatGruppe_->setMinimumSize(98, 131);
  rechts->addWidget(formatGruppe_);
  rechts->addSpacing(6);
  rechts->addWidget(radiusBeschriftung_);
  rechts->addSpacing(3);
  auto* radius = new QHBoxLayout;
  radius->addSpacing(16);
  radiusFeld_->setMinimumWidth(46);
  radiusFeld_->setMaximumWidth(
      std::max(46, QFontMetrics(radiusFeld_->font()).horizontalAdvance("8888.888") + 12));
  radius->addWidget(radiusFeld_);
  radius->addStretch(1);
  rechts->addLayout(radius);
  rechts->addSpacing(6);
  rechts->addWidget(genauigkeitBeschriftung_);
  rechts->addSpacing(3);
  auto* genauigkeit = new QHBoxLayout;
  genauigkeit->addSpacing(16);
  genauigkeitFeld_->setMinimumWidth(46);
  genauigkeitFeld_->setMaximumWidth(radiusFeld_->maximumWidth());
  genauigkeit->addWidget(genauigkeitFeld_);
  genauigkeit->addStretch(1);
  rechts->addLayout(genauigkeit);
  rechts->addStretch(1);
  seite->addLayout(rechts);

  // The grid shows at least its header and three rows, and the label and
  // first coordinate columns, whatever the window's size; scroll bars may
  // come on top.
  const int leiste = punkteTabelle_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const int rahmen = 2 * punkteTabelle_->frameWidth();
  punkteTabelle_->setMinimumSize(
      rahmen + leiste + punkteTabelle_->columnWidth(0) + punkteTabelle_->columnWidth(1),
      rahmen + leiste + punkteTabelle_->horizontalHeader()->sizeHint().height() + 3 * 20);
}

bool Hauptfenster::eventFilter(QObject* objekt, QEvent* ereignis) {
  if (objekt == eingabeFeld_ && ereignis->type() == QEvent::MouseButtonDblClick) {
    WaehleDatei();
    return true;
  }
  return QMainWindow::eventFilter(objekt, ereignis);
}

}  // namespace tessavo::ui
