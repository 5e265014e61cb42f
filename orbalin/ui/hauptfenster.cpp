/*
 * Builds the main window from tool bar, tabbed pages, status bar and search bar, and carries a
 * calculation from the input fields to the views. Rechne copies the fields, prepares the host and
 * starts the worker; the background run's Fertig signal brings control back to LaufAbschliessen,
 * which fills the views from the result or empties them. Printing uses the same background run, so
 * the end of a job is offered to it first. During a run the views are left alone and the status
 * bar follows the host's newest text.
 */
#include "orbalin/ui/hauptfenster.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFont>
#include <QFontDatabase>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSettings>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include "core/genauigkeit.h"
#include "dateien/dateischutz.h"
#include "dateien/lesen.h"
#include "gui/anwendung.h"
#include "gui/druckausgabe.h"
#include "gui/genauigkeitsfeld.h"
#include "gui/hintergrundlauf.h"
#include "gui/schrift.h"
#include "gui/sicherung.h"
#include "gui/suchleiste.h"
#include "gui/text.h"
#include "gui/zeilenansicht.h"
#include "observations/beobachtung.h"
#include "orbalin/ui/anwendung.h"
#include "orbalin/ui/fensterhost.h"
#include "orbalin/ui/hilfefenster.h"
#include "projekt_version.h"
#include "text/texte.h"

namespace orbalin::ui {

namespace {

using gui::Festbreit;
using gui::Q;
using gui::S;

// Read once when the check box is built and written on each toggle, so both places must use the
// same key.
const QString kRohkoordinaten = QStringLiteral("Rohdaten/Koordinaten");
// Which file dialog a remembered folder belongs to.
const QString kMessdaten = QStringLiteral("Messdaten");
const QString kKoordinaten = QStringLiteral("Koordinaten");

gui::Zeilenart ArtAus(Farbe farbe, unsigned stil) {
  gui::Zeilenart m;
  // The lowest byte is red, the next green, the third blue: 0x0000FF gives pure red, 0xFF0000 pure
  // blue. Higher bits are ignored.
  m.farbe = QColor(static_cast<int>(farbe & 0xFF), static_cast<int>((farbe >> 8) & 0xFF),
                   static_cast<int>((farbe >> 16) & 0xFF));
  // The style bits are tested one by one, so a line can be bold and underlined at once.
  m.fett = (stil & kFett) != 0;
  m.kursiv = (stil & kKursiv) != 0;
  m.unterstrichen = (stil & kUnterstrichen) != 0;
  m.durchgestrichen = (stil & kDurchgestrichen) != 0;
  return m;
}

// Starts from the application's font and swaps the family if Tahoma is installed; elsewhere the
// platform's own family stays, with the size and weight asked for.
QFont Fensterschrift(int punkte, bool fett = false) {
  QFont f = QApplication::font();
  if (QFontDatabase::hasFamily(QStringLiteral("Tahoma"))) f.setFamily(QStringLiteral("Tahoma"));
  f.setPointSize(punkte);
  f.setBold(fett);
  return f;
}

}  // namespace

// The base class goes first, so the usual selection by double click still happens before a
// listener opens a dialog. Other buttons emit nothing.
void DateiEdit::mouseDoubleClickEvent(QMouseEvent* ereignis) {
  QLineEdit::mouseDoubleClickEvent(ereignis);
  if (ereignis->button() == Qt::LeftButton) emit DoppelKlick();
}

// Takes over the dialog object it is given; with a null pointer it falls back to the standard one,
// so rueckfragen_ is set before the pages and helpers that take a reference to it are built.
Hauptfenster::Hauptfenster(Laufroutine lauf, std::unique_ptr<gui::Rueckfragen> rueckfragen,
                           QWidget* parent)
    : QMainWindow(parent),
      laufroutine_(std::move(lauf)),
      rueckfragen_(rueckfragen ? std::move(rueckfragen) : gui::StandardRueckfragen()) {
  // The order of these steps is binding. The tool bar needs the actions, the text pages go into
  // the tab widget made with the input page, the menus attach to the text views, and ErzeugeSuche
  // needs the tool bar, the help action and the finished central widget.
  LadeBilder();
  setObjectName(QStringLiteral("hauptfenster"));
  setFont(Fensterschrift(8));
  ErzeugeAktionen();
  ErzeugeWerkzeugleiste();
  ErzeugeEingabeseite();
  ErzeugeTextseiten();
  ErzeugeStatusleiste();
  ErzeugeMenues();
  ErzeugeDruckaktionen();
  ErzeugeSuche();
  hilfeFenster_ = new Hilfefenster(*rueckfragen_, this);
  setWindowTitle(QStringLiteral("Orbalin Ver ") + QStringLiteral(PROJEKT_VERSION));
  seiten_->setCurrentIndex(0);
  resize(642, 289);
  // Small enough for a half screen, large enough for every caption.
  setMinimumSize(420, 220);
  RichteBedienungEin();
  LeseEinstellungen();
}

// The background run goes first (the last member) and stops the work.
Hauptfenster::~Hauptfenster() = default;

QString Hauptfenster::Titel() const { return gui::Programmname(); }

void Hauptfenster::ErzeugeAktionen() {
  // The hint serves as the action's text and as its tool tip. The window is the parent and deletes
  // the actions with itself.
  auto aktion = [this](const char* name, const char* bild, const QString& hinweis) {
    auto* a =
        new QAction(QIcon(QStringLiteral(":/orbalin/icons/") + QLatin1String(bild)), hinweis, this);
    a->setObjectName(QLatin1String(name));
    a->setToolTip(hinweis);
    return a;
  };
  rechnenAktion_ = aktion("rechnenAktion", "rechnen.svg", QStringLiteral("Scannen und Rechnen"));
  hilfeAktion_ = aktion("hilfeAktion", "hilfe.svg", QStringLiteral("Hilfe"));
  beendenAktion_ = aktion("beendenAktion", "beenden.svg", QStringLiteral("Beenden"));
  connect(rechnenAktion_, &QAction::triggered, this, &Hauptfenster::Rechne);
  connect(hilfeAktion_, &QAction::triggered, this, &Hauptfenster::ZeigeHilfe);
  connect(beendenAktion_, &QAction::triggered, this, &Hauptfenster::Beende);
}

void Hauptfenster::ErzeugeWerkzeugleiste() {
  werkzeugleiste_ = addToolBar(QStringLiteral("werkzeugleiste"));
  werkzeugleiste_->setObjectName(QStringLiteral("werkzeugleiste"));
  werkzeugleiste_->setMovable(false);
  werkzeugleiste_->setFloatable(false);
  werkzeugleiste_->setIconSize(QSize(16, 16));
  werkzeugleiste_->setToolButtonStyle(Qt::ToolButtonIconOnly);
  werkzeugleiste_->setMinimumHeight(29);
  // Together with the switched-off context menu this keeps the user from hiding the tool bar,
  // which Qt's main window otherwise offers on a right click.
  werkzeugleiste_->toggleViewAction()->setVisible(false);
  setContextMenuPolicy(Qt::NoContextMenu);

  werkzeugleiste_->addActions({rechnenAktion_, hilfeAktion_, beendenAktion_});
  sicherungAktion_ = gui::SicherungsSchalter(werkzeugleiste_);
  sicherungAktion_->setObjectName(QStringLiteral("sicherungAktion"));
}

void Hauptfenster::ErzeugeEingabeseite() {
  seiten_ = new QTabWidget(this);
  seiten_->setObjectName(QStringLiteral("seiten"));
  seiten_->tabBar()->setFont(Fensterschrift(9));
  setCentralWidget(seiten_);

  eingabeSeite_ = new QWidget;
  eingabeSeite_->setObjectName(QStringLiteral("eingabeSeite"));
  auto feld = [this](const char* name, int hoehe, int punkte, const QString& hinweis) {
    auto* e = new DateiEdit(eingabeSeite_);
    e->setObjectName(QLatin1String(name));
    e->setFont(Fensterschrift(punkte, true));
    e->setToolTip(hinweis);
    // The height passed in is a lower bound: with 21 asked for and a size hint of 24 the field
    // gets 24, so a larger font is not cut off.
    e->setMinimumHeight(std::max(hoehe, e->sizeHint().height()));
    e->setMinimumWidth(240);
    return e;
  };
  auto beschriftung = [this](const char* name, const QString& text) {
    auto* l = new QLabel(text, eingabeSeite_);
    l->setObjectName(QLatin1String(name));
    return l;
  };
  eingabeBeschriftung_ =
      beschriftung("eingabeBeschriftung", QStringLiteral("Eingabedatei Beobachtungen"));
  eingabeFeld_ = feld("eingabeFeld", 21, 8, QStringLiteral("Eingabedatei Auswahl mit Doppelklick"));
  ausgabeBeschriftung_ =
      beschriftung("ausgabeBeschriftung", QStringLiteral("Ausgabedatei Beobachtungen"));
  ausgabeFeld_ = feld("ausgabeFeld", 21, 8, QStringLiteral("Ausgabedateiname"));
  koordinatenBeschriftung_ =
      beschriftung("koordinatenBeschriftung", QStringLiteral("Koordinatendatei"));
  koordinatenFeld_ =
      feld("koordinatenFeld", 21, 8, QStringLiteral("Koordinatendatei Auswahl mit Doppelklick"));
  genauigkeitBeschriftung_ =
      beschriftung("genauigkeitBeschriftung", QStringLiteral("Genauigkeit [mm]"));
  genauigkeitFeld_ = new gui::Genauigkeitsfeld(QStringLiteral("Orbalin"), eingabeSeite_);
  genauigkeitFeld_->setObjectName(QStringLiteral("genauigkeitFeld"));
  genauigkeitFeld_->setFont(Fensterschrift(8, true));
  genauigkeitFeld_->setFixedWidth(50);
  genauigkeitBeschriftung_->setBuddy(genauigkeitFeld_);
  eingabeBeschriftung_->setBuddy(eingabeFeld_);
  ausgabeBeschriftung_->setBuddy(ausgabeFeld_);
  koordinatenBeschriftung_->setBuddy(koordinatenFeld_);
  connect(eingabeFeld_, &DateiEdit::DoppelKlick, this, &Hauptfenster::WaehleEingabe);
  // An output left on the old input's name (or none) follows a new input,
  // so that a run on the new survey does not write over the old one.
  connect(eingabeFeld_, &QLineEdit::textChanged, this, [this](const QString& neu) {
    // Compared while eingabeVorher_ still holds the old name. With input and output both A,
    // choosing B sets both to B; with output C, C stays.
    if (ausgabeFeld_->text().isEmpty() || ausgabeFeld_->text() == eingabeVorher_)
      ausgabeFeld_->setText(neu);
    // Must come after the comparison. Since textChanged also fires for typed characters, the old
    // name follows each keystroke and an output that was equal keeps in step.
    eingabeVorher_ = neu;
  });
  connect(koordinatenFeld_, &DateiEdit::DoppelKlick, this, &Hauptfenster::WaehleKoordinaten);

  // Labels and fields one under the other at the design's distances; the
  // fields take two thirds of the page's width (425 of 642 at the start).
  auto* raster = new QGridLayout(eingabeSeite_);
  raster->setContentsMargins(3, 16, 3, 3);
  raster->setHorizontalSpacing(0);
  raster->setVerticalSpacing(0);
  raster->setColumnStretch(0, 425);
  raster->setColumnStretch(1, 214);
  int reihe = 0;
  // One pair uses four grid rows: label, a gap of 3, field, and the gap below. The gaps are empty
  // rows with a minimum height, as the grid's own spacing is zero. Three pairs fill rows 0 to 11,
  // and reihe then stands at 12.
  auto paar = [&](QLabel* l, DateiEdit* e, int abstandUnter) {
    raster->addWidget(l, reihe++, 0);
    raster->setRowMinimumHeight(reihe++, 3);
    raster->addWidget(e, reihe++, 0);
    raster->setRowMinimumHeight(reihe++, abstandUnter);
  };
  paar(eingabeBeschriftung_, eingabeFeld_, 6);
  paar(ausgabeBeschriftung_, ausgabeFeld_, 6);
  paar(koordinatenBeschriftung_, koordinatenFeld_, 0);
  raster->setRowMinimumHeight(reihe++, 6);
  auto* genauigkeit = new QHBoxLayout;
  genauigkeit->setSpacing(8);
  genauigkeit->addWidget(genauigkeitBeschriftung_);
  genauigkeit->addWidget(genauigkeitFeld_);
  genauigkeit->addStretch(1);
  raster->addLayout(genauigkeit, reihe++, 0);
  rohkoordinatenKasten_ = new QCheckBox(
      QStringLiteral("Koordinaten aus Rohdaten in die Koordinatendatei übernehmen"), eingabeSeite_);
  rohkoordinatenKasten_->setObjectName(QStringLiteral("rohkoordinatenKasten"));
  rohkoordinatenKasten_->setToolTip(
      QStringLiteral("Ist die Eingabe die Rohdatei eines Tachymeters, kommen ihre Festpunkte und "
                     "Standpunkte vor dem Rechnen in die Koordinatendatei (wie orbalin-import "
                     "--kor)"));
  // Set before the signal is connected, so restoring the stored value does not write it back.
  // Without a stored value the box is off.
  rohkoordinatenKasten_->setChecked(Einstellungen().value(kRohkoordinaten, false).toBool());
  connect(rohkoordinatenKasten_, &QCheckBox::toggled, this,
          [](bool an) { Einstellungen().setValue(kRohkoordinaten, an); });
  raster->setRowMinimumHeight(reihe++, 6);
  raster->addWidget(rohkoordinatenKasten_, reihe++, 0);
  // The row after the last widget takes the spare height, so the fields stay together at the top
  // when the window grows.
  raster->setRowStretch(reihe, 1);
  seiten_->addTab(eingabeSeite_, QStringLiteral("Eingabe"));
}

void Hauptfenster::ErzeugeTextseiten() {
  // Wraps a view in a page of its own. The layout makes that page the view's parent, which is why
  // other methods reach the tab through parentWidget(). The order of the calls below fixes the tab
  // numbers: Eingabe is 0, Protokoll 1, Messdaten 2, Koordinaten 3 and Übersicht 4;
  // SeiteGewechselt depends on 2 and 3.
  auto seite = [this](const char* name, QWidget* inhalt, const QString& titel) {
    auto* s = new QWidget;
    s->setObjectName(QLatin1String(name));
    auto* layout = new QVBoxLayout(s);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(inhalt);
    seiten_->addTab(s, titel);
  };

  protokollAnsicht_ = new gui::Zeilenansicht;
  protokollAnsicht_->setObjectName(QStringLiteral("protokollAnsicht"));
  protokollAnsicht_->setFont(Festbreit(9));
  protokollAnsicht_->SetzeUmbruch(true);
  protokollAnsicht_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  protokollAnsicht_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  seite("protokollSeite", protokollAnsicht_, QStringLiteral("Protokoll"));

  messdatenAnsicht_ = new gui::Zeilenansicht;
  messdatenAnsicht_->SetzeBearbeitbar(true);
  messdatenAnsicht_->setObjectName(QStringLiteral("messdatenAnsicht"));
  messdatenAnsicht_->setFont(Festbreit(9));
  seite("messdatenSeite", messdatenAnsicht_, QStringLiteral("Messdaten"));

  koordinatenAnsicht_ = new gui::Zeilenansicht;
  koordinatenAnsicht_->SetzeBearbeitbar(true);
  koordinatenAnsicht_->setObjectName(QStringLiteral("koordinatenAnsicht"));
  koordinatenAnsicht_->setFont(Festbreit(9));
  seite("koordinatenSeite", koordinatenAnsicht_, QStringLiteral("Koordinaten"));

  kugelUebersicht_ = new Uebersichtsseite(*rueckfragen_);
  kugelUebersicht_->setObjectName(QStringLiteral("kugelUebersicht"));
  seite("uebersichtSeite", kugelUebersicht_, QStringLiteral("Übersicht"));
  connect(kugelUebersicht_, &Uebersichtsseite::KugelGewaehlt, this, &Hauptfenster::ZeigeKugel);
  connect(kugelUebersicht_, &Uebersichtsseite::Exportiert, this, [this](const QString& pfad) {
    // An empty path is the signal's way of saying that nothing was saved.
    statusleiste_->showMessage(pfad.isEmpty() ? QStringLiteral("CSV nicht gespeichert")
                                              : QStringLiteral("CSV gespeichert: ") + pfad);
  });

  connect(seiten_, &QTabWidget::currentChanged, this, &Hauptfenster::SeiteGewechselt);
  // An edited view says so on its tab; a new run's lines take the word away.
  for (gui::Zeilenansicht* ansicht : {messdatenAnsicht_, koordinatenAnsicht_}) {
    connect(ansicht, &gui::Zeilenansicht::BearbeitetGeaendert, this, [this, ansicht](bool ja) {
      // The tab is looked up by its page when the signal arrives, so this handler does not depend
      // on the tab numbers.
      const int index = seiten_->indexOf(ansicht->parentWidget());
      const QString titel = ansicht == messdatenAnsicht_ ? QStringLiteral("Messdaten")
                                                         : QStringLiteral("Koordinaten");
      // The title is rebuilt from the plain word each time, so the suffix cannot pile up and
      // disappears when ja is false.
      seiten_->setTabText(index, ja ? titel + QStringLiteral(" (bearbeitet)") : titel);
    });
  }
}

void Hauptfenster::ErzeugeStatusleiste() {
  statusleiste_ = statusBar();
  statusleiste_->setObjectName(QStringLiteral("statusleiste"));
  statusleiste_->setMinimumHeight(19);
  // Comes before the host and the print output, because both are handed a reference to it.
  lauf_ = std::make_unique<gui::Hintergrundlauf>(*this, *rueckfragen_, Titel());
  lauf_->ZeigeIn(*statusleiste_);
  host_ = std::make_unique<FensterHost>(*this, *rueckfragen_, *lauf_, Titel());
  druck_ =
      std::make_unique<gui::Druckausgabe>(*this, *rueckfragen_, Titel(), *lauf_, *statusleiste_);
  // Progress reports double as the clock for the status text: each one fetches the newest text the
  // worker has left in the host.
  connect(lauf_.get(), &gui::Hintergrundlauf::Fortschritt, this, &Hauptfenster::Nachfuehren);
  connect(lauf_.get(), &gui::Hintergrundlauf::Fertig, this, [this](const QString& fehler) {
    // Printing and calculating end in the same signal. If the print output claims the end, the
    // calculate action is released and the views stay untouched; taking the host's result here
    // would empty the views or add to them without a run.
    if (druck_->Abschliessen(fehler)) {
      rechnenAktion_->setEnabled(true);
      return;
    }
    LaufAbschliessen(host_->Uebernimm(), fehler);
  });
}

void Hauptfenster::ErzeugeMenues() {
  bearbeitenMenue_ = new QMenu(this);
  bearbeitenMenue_->setObjectName(QStringLiteral("bearbeitenMenue"));
  using B = gui::Bearbeitungsbefehl;
  auto eintrag = [this](const char* name, B befehl) {
    QAction* a = bearbeitenMenue_->addAction(gui::Menueeintrag(befehl));
    a->setObjectName(QLatin1String(name));
    // The entry keeps its command but looks up the view when it is triggered, so one menu serves
    // both editable views. Without an active view it does nothing.
    connect(a, &QAction::triggered, this, [this, befehl] {
      if (aktivesEdit_) aktivesEdit_->Fuehre(befehl);
    });
    return a;
  };
  rueckgaengigAktion_ = eintrag("rueckgaengigAktion", B::kRueckgaengig);
  wiederholenAktion_ = eintrag("wiederholenAktion", B::kWiederholen);
  bearbeitenMenue_->addSeparator()->setObjectName(QStringLiteral("nachRueckgaengigTrenner"));
  ausschneidenAktion_ = eintrag("ausschneidenAktion", B::kAusschneiden);
  kopierenAktion_ = eintrag("kopierenAktion", B::kKopieren);
  einfuegenAktion_ = eintrag("einfuegenAktion", B::kEinfuegen);
  loeschenAktion_ = eintrag("loeschenAktion", B::kLoeschen);
  bearbeitenMenue_->addSeparator()->setObjectName(QStringLiteral("vorAllesMarkierenTrenner"));
  allesMarkierenAktion_ = eintrag("allesMarkierenAktion", B::kAllesMarkieren);
  // Greyed out as any editor's: what would do nothing now.
  connect(bearbeitenMenue_, &QMenu::aboutToShow, this, [this] {
    const std::pair<QAction*, B> eintraege[] = {
        {rueckgaengigAktion_, B::kRueckgaengig},    {wiederholenAktion_, B::kWiederholen},
        {ausschneidenAktion_, B::kAusschneiden},    {kopierenAktion_, B::kKopieren},
        {einfuegenAktion_, B::kEinfuegen},          {loeschenAktion_, B::kLoeschen},
        {allesMarkierenAktion_, B::kAllesMarkieren}};
    // Worked out afresh at each opening, because selection, clipboard and undo history change in
    // between. With no active view each entry is grey.
    for (const auto& [aktion, befehl] : eintraege)
      aktion->setEnabled(aktivesEdit_ && aktivesEdit_->Kann(befehl));
  });

  for (gui::Zeilenansicht* ansicht : {messdatenAnsicht_, koordinatenAnsicht_}) {
    ansicht->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the click relative to its viewport, so the point is mapped from there;
    // mapping from the view itself would shift the menu by the frame.
    connect(ansicht, &QWidget::customContextMenuRequested, this, [this, ansicht](QPoint wo) {
      ZeigeKontextmenue(ansicht, ansicht->viewport()->mapToGlobal(wo));
    });
  }
}

void Hauptfenster::ErzeugeSuche() {
  suchleiste_ = new gui::Suchleiste;
  suchleiste_->setObjectName(QStringLiteral("suchleiste"));
  suchleiste_->Anmelden(this);
  werkzeugleiste_->insertAction(hilfeAktion_, suchleiste_->Suchaktion());
  auto* mitte = new QWidget;
  auto* spalte = new QVBoxLayout(mitte);
  spalte->setContentsMargins(0, 0, 0, 0);
  spalte->setSpacing(0);
  // takeCentralWidget releases the tab widget without deleting it. Setting the new central widget
  // directly would make Qt delete the old one, and the pages with it.
  spalte->addWidget(takeCentralWidget(), 1);
  spalte->addWidget(suchleiste_);
  setCentralWidget(mitte);
  // The text view of the page in front, if it has one.
  connect(seiten_, &QTabWidget::currentChanged, this, [this] {
    QWidget* seite = seiten_->currentWidget();
    // Finds the view by type among the page's children; the input page and the overview hand over
    // a null pointer unless they contain such a view.
    suchleiste_->Binde(seite ? seite->findChild<gui::Zeilenansicht*>() : nullptr);
  });
}

void Hauptfenster::ZeigeKontextmenue(gui::Zeilenansicht* ansicht, QPoint wo) {
  // The menu acts on the view it was opened on.
  aktivesEdit_ = ansicht;
  bearbeitenMenue_->popup(wo);
}

// Relies on the order in which the tabs were added. Pages other than 2 and 3 leave the last active
// view as it was, so the edit menu keeps its target.
void Hauptfenster::SeiteGewechselt(int index) {
  if (index == 2) aktivesEdit_ = messdatenAnsicht_;
  if (index == 3) aktivesEdit_ = koordinatenAnsicht_;
}

void Hauptfenster::WaehleEingabe() {
  QString rohdaten;
  for (const std::string& endung : rohdaten::RohdatenEndungen()) {
    const QString e = Q(endung);
    // Adds each ending in the given spelling and in capitals, for file systems that tell them
    // apart: "abc" becomes " *.abc *.ABC". The leading blank of the first entry is dropped by
    // mid(1) below.
    rohdaten += QStringLiteral(" *.") + e + QStringLiteral(" *.") + e.toUpper();
  }
  const auto datei =
      rueckfragen_->WaehleDatei(this,
                                QStringLiteral("Messdaten (*.DAT *.dat);;Rohdaten (") +
                                    rohdaten.mid(1) + QStringLiteral(");;Alle Dateien (*)"),
                                Startordner(eingabeFeld_->text(), kMessdaten));
  // A cancelled dialog changes neither the field nor the remembered folder.
  if (!datei) return;
  MerkeOrdner(kMessdaten, *datei);
  SetzeEingabe(*datei);
}

void Hauptfenster::WaehleAusgabe() {
  // A blank output name falls back to the input's name as the suggestion. The trimming is for this
  // test; a name that is not blank is offered as typed.
  const QString vorschlag =
      ausgabeFeld_->text().trimmed().isEmpty() ? eingabeFeld_->text() : ausgabeFeld_->text();
  const auto datei =
      rueckfragen_->WaehleSpeicherziel(this, QStringLiteral("Messdaten (*.DAT *.dat)"), vorschlag);
  if (!datei) return;
  ausgabeFeld_->setText(*datei);
}

void Hauptfenster::WaehleKoordinaten() {
  const auto datei = rueckfragen_->WaehleDatei(this, QString::fromUtf8(text::kKoordinatenfilter),
                                               Startordner(koordinatenFeld_->text(), kKoordinaten));
  if (!datei) return;
  MerkeOrdner(kKoordinaten, *datei);
  koordinatenFeld_->setText(*datei);
}

bool Hauptfenster::LaeuftGerade() const { return lauf_->Laeuft(); }

// The background run is also busy while printing, so that case is taken out here.
bool Hauptfenster::RechnetGerade() const { return LaeuftGerade() && !druck_->Laeuft(); }

void Hauptfenster::Rechne() {
  // A print job blocks a calculation as well, since both need the one background run.
  if (lauf_->Laeuft()) return;
  // A tool button takes no focus, so the field may not have finished its edit.
  genauigkeitFeld_->Uebernimm();
  // Noted now, as the fields may change while the run works. LaufAbschliessen enters it in
  // zuletzt_ when the run finished or was cancelled, but not after an error.
  vermerk_ = {eingabeFeld_->text(), ausgabeFeld_->text(), koordinatenFeld_->text()};
  // The values follow the member order of Laufvorgaben: accuracy, backup, raw coordinates. The
  // last two are both bool, so swapping them would still compile.
  host_->Beginne({genauigkeitFeld_->Wert(), sicherungAktion_->isChecked(),
                  rohkoordinatenKasten_->isChecked()});
  // The run sets it only when it centres a sphere.
  statusleiste_->clearMessage();
  ZeigeBeschaeftigt();

  // The paths are copied into strings here and captured by value, so the worker does not have to
  // touch the widgets, which belong to the window's thread.
  const std::string ein = S(eingabeFeld_->text());
  const std::string aus = S(ausgabeFeld_->text());
  const std::string koord = S(koordinatenFeld_->text());
  // Covers output, protocol and coordinate file. It is set up before the worker starts and asked
  // for its report in LaufAbschliessen, so it spans the whole run.
  laufdateien_ = gui::Schreibkontrolle(
      {ausgabeFeld_->text(), Protokollname(ausgabeFeld_->text()), koordinatenFeld_->text()});
  lauf_->Starte(
      [this, ein, aus, koord] {
        // A second control for the output alone, living on the worker around the routine. If it
        // finds nothing written, Schliesse gets an empty path and skips reading the file back.
        const gui::Schreibkontrolle ausgabe({Q(aus)});
        const Laufende ende = laufroutine_(ein, aus, koord, *host_);
        // Messdaten shows the file as the run wrote it; without one written it
        // shows what the run handed over.
        host_->Schliesse(ende, ausgabe.Geschrieben().isEmpty() ? std::string() : aus);
      },
      [host = host_.get()](std::size_t zeile, std::size_t zeilen) {
        // Gives for example "120 von 400 Zeilen, 7 Kugeln". The sphere count comes from the host,
        // as the background run passes on just the two line numbers.
        return QStringLiteral("%1 von %2 Zeilen, %3 Kugeln")
            .arg(zeile)
            .arg(zeilen)
            .arg(host->Kugeln());
      });
}

// Ends a calculation on the window's side. An error from the background run outranks the run's own
// ending, and an empty reason means success. On success the views take over the result, otherwise
// they are emptied; either way the calculate action is released at the end.
void Hauptfenster::LaufAbschliessen(Laufergebnis ergebnis, const QString& fehler) {
  // One last fetch: a text set after the final progress report would otherwise be missing from the
  // summary, which is built on the current message.
  Nachfuehren();

  QString grund;
  if (!fehler.isEmpty()) {
    grund = fehler;
  } else if (ergebnis.ende == Laufende::kAbgebrochen) {
    grund = QStringLiteral("auf Wunsch, keine Datei geschrieben");
  } else if (ergebnis.ende == Laufende::kDateifehler) {
    grund =
        ergebnis.letzterFehler.empty() ? QStringLiteral("Dateifehler") : Q(ergebnis.letzterFehler);
  }
  if (grund.isEmpty()) {
    // If the run cleared the protocol, its lines replace the old ones; if not, they are added
    // below what the view already holds.
    if (ergebnis.protokollGeleert) {
      protokollAnsicht_->Setzen(std::move(ergebnis.protokoll));
    } else {
      protokollAnsicht_->Anhaengen(ergebnis.protokoll);
    }
    // Has to come before the file's content: the insertions bring the view to the line count that
    // ZeigeGeschriebeneMessdaten compares with, and they supply the marks it carries over. Here
    // marks are inserted as new lines; for the coordinates below they style lines already there.
    Uebertrage(messdatenAnsicht_, ergebnis.messdaten, true);
    ZeigeGeschriebeneMessdaten(std::move(ergebnis.messdatenDatei));
    Uebertrage(koordinatenAnsicht_, ergebnis.koordinaten, false);
    kugelUebersicht_->Modell()->Setzen(std::move(ergebnis.uebersicht));
    const std::string aus = S(ausgabeFeld_->text());
    // Without an output name the overview keeps the suggestion it had.
    if (!aus.empty()) kugelUebersicht_->SetzeVorschlag(Q(observations::Ausgabebasis(aus) + "csv"));
    // One line on what the run did and wrote, and the page that answers it:
    // the spheres, or the protocol that says why there are none.
    const bool kugeln = kugelUebersicht_->Modell()->rowCount() > 0;
    QString was = statusleiste_->currentMessage();
    if (was.isEmpty()) was = QStringLiteral("Lauf beendet: keine Kugel zentriert");
    statusleiste_->showMessage(was + QStringLiteral(" – ") + laufdateien_.Bericht());
    seiten_->setCurrentWidget(kugeln ? kugelUebersicht_->parentWidget()
                                     : protokollAnsicht_->parentWidget());
    // The keys act on that page, not on the tool bar the run was started from.
    if (kugeln)
      kugelUebersicht_->setFocus(Qt::OtherFocusReason);
    else
      protokollAnsicht_->setFocus(Qt::OtherFocusReason);
  } else {
    // Nothing of a failed run stays on screen, so nothing stale is taken
    // for its result.
    protokollAnsicht_->Leeren();
    messdatenAnsicht_->Leeren();
    koordinatenAnsicht_->Leeren();
    // An empty list also takes the spheres of an earlier run out of the overview.
    kugelUebersicht_->Modell()->Setzen({});
    statusleiste_->showMessage(QStringLiteral("Lauf abgebrochen: ") + grund);
  }

  // An input refused (missing, binary, no survey) is nothing to come back to.
  if (fehler.isEmpty() && ergebnis.ende != Laufende::kDateifehler) zuletzt_.Vermerke(vermerk_);
  // Released on success and failure alike. The signal follows last, so its listeners find the
  // views and the status line in their final state.
  rechnenAktion_->setEnabled(true);
  emit LaufBeendet();
}

// Swaps the lines of the Messdaten view for those of the written file and keeps the marks. The
// counts must agree, insertions included: with 100 lines set and 3 inserted the view holds 103,
// and a file of 100 lines is passed over.
void Hauptfenster::ZeigeGeschriebeneMessdaten(gui::Zeilenspeicher datei) {
  // The run's lines stand line for line in the file, so the marks keep
  // their rows; a file that does not match (another writer) is not shown.
  if (datei.isEmpty() || datei.size() != messdatenAnsicht_->Zeilenzahl()) return;
  gui::Zeilendokument& dokument = messdatenAnsicht_->Dokument();
  // The styles are gathered before Setzen replaces the lines they belong to. The text stays empty,
  // because kArtSetzen marks existing lines and inserts none.
  std::vector<gui::Zeilendokument::Zusatz> arten;
  for (gui::Zeilennr i(0); i < dokument.Ende(); ++i)
    if (const gui::Zeilenart* art = dokument.Art(i)) arten.push_back({i, {}, *art});
  dokument.Setzen(std::move(datei), arten, gui::Zeilendokument::Zusatzweise::kArtSetzen);
}

// Brings one view up to date from what the run left for it and empties that state. With einfuegen
// each mark adds a line of its own, otherwise it styles the line at its index.
void Hauptfenster::Uebertrage(gui::Zeilenansicht* ansicht, Ansichtsstand& stand, bool einfuegen) {
  // A run that never touched this view leaves its content standing.
  if (!stand.gesetzt && stand.marken.empty()) return;
  gui::Zeilendokument& dokument = ansicht->Dokument();
  // Moved when the run set the lines anew; the view's own otherwise.
  gui::Zeilenspeicher zeilen;
  // Setzen takes lines and marks together, so a run that gave marks alone needs the view's present
  // lines as their base.
  if (stand.gesetzt)
    zeilen = std::move(stand.zeilen);
  else
    zeilen = dokument.Zeilen();
  std::vector<gui::Zeilendokument::Zusatz> zusaetze;
  zusaetze.reserve(stand.marken.size());
  for (Markenzeile& m : stand.marken)
    zusaetze.push_back({gui::Zeilennr(static_cast<qsizetype>(m.index)), std::move(m.text),
                        ArtAus(m.farbe, m.stil)});
  using Weise = gui::Zeilendokument::Zusatzweise;
  dokument.Setzen(std::move(zeilen), zusaetze, einfuegen ? Weise::kEinfuegen : Weise::kArtSetzen);
  // Lines and texts have been moved out by now; the reset leaves a defined empty state instead of
  // moved-from parts.
  stand = {};
}

// Called on each progress report and once at the end. Without a new text the message in the status
// bar stays.
void Hauptfenster::Nachfuehren() {
  if (const std::optional<QString> status = host_->NeuerStatus())
    statusleiste_->showMessage(*status);
}

void Hauptfenster::BrichAb() { lauf_->Abbrechen(); }

void Hauptfenster::closeEvent(QCloseEvent* ereignis) {
  // During a run: "Lauf abbrechen?", and the window closes once it has ended.
  if (!lauf_->DarfSchliessen()) {
    // Ignoring the event keeps the window open; the fields are then not stored either, as that
    // happens on the way to a real close.
    ereignis->ignore();
    return;
  }
  MerkeFelder();
  QMainWindow::closeEvent(ereignis);
}

void Hauptfenster::ZeigeHilfe() { hilfeFenster_->exec(); }

void Hauptfenster::Beende() { close(); }

void Hauptfenster::ZeigeKugel(const Kugelzeile& zeile) {
  seiten_->setCurrentWidget(protokollAnsicht_->parentWidget());
  // Both views are moved to the sphere although the protocol is in front, so Messdaten already
  // stands at the right line when the user turns to it.
  messdatenAnsicht_->ZeigeZeile(gui::Zeilennr(static_cast<qsizetype>(zeile.messdatenzeile)), 2);
  protokollAnsicht_->ZeigeZeile(gui::Zeilennr(static_cast<qsizetype>(zeile.protokollzeile)), 0);
  protokollAnsicht_->setFocus();
}

}  // namespace orbalin::ui
