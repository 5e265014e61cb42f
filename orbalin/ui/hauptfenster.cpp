#include "orbalin/ui/hauptfenster.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QToolBar>
#include <QVBoxLayout>
#include <exception>

#include "core/genauigkeit.h"
#include "gui/text.h"
#include "orbalin/ui/anwendung.h"
#include "orbalin/ui/hilfefenster.h"
#include "projekt_version.h"
#include "text/texte.h"

namespace orbalin::ui {

namespace {

using gui::Q;
using gui::S;
using gui::Zeilenliste;

// The one remembered setting of the window.
QSettings Einstellungen() {
  return QSettings(QStringLiteral("Orbalin"), QStringLiteral("Orbalin"));
}
const QString kGenauigkeit = QStringLiteral("Genauigkeit");

// Fixed pitch keeps the columns of the data files and reports aligned.
QFont Festbreit(int punkte) {
  QFont f(QStringLiteral("Courier New"), punkte);
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  if (!QFontInfo(f).fixedPitch()) {
    f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPointSize(punkte);
  }
  return f;
}

QFont Fensterschrift(int punkte, bool fett = false) {
  QFont f = QApplication::font();
  if (QFontDatabase::hasFamily(QStringLiteral("Tahoma"))) f.setFamily(QStringLiteral("Tahoma"));
  f.setPointSize(punkte);
  f.setBold(fett);
  return f;
}

}  // namespace

void DateiEdit::mouseDoubleClickEvent(QMouseEvent* ereignis) {
  QLineEdit::mouseDoubleClickEvent(ereignis);
  if (ereignis->button() == Qt::LeftButton) emit DoppelKlick();
}

TForm1::TForm1(Laufroutine lauf, std::unique_ptr<gui::Rueckfragen> rueckfragen, QWidget* parent)
    : QMainWindow(parent),
      lauf_(std::move(lauf)),
      rueckfragen_(rueckfragen ? std::move(rueckfragen) : gui::StandardRueckfragen()) {
  LadeBilder();
  setObjectName(QStringLiteral("Form1"));
  setFont(Fensterschrift(8));
  BaueFenster();
  BaueMenue();
  FormHelp = new TFormHelp(*rueckfragen_, this);
  setWindowTitle(QStringLiteral("Orbalin Ver ") + QStringLiteral(PROJEKT_VERSION));
  PageControl1->setCurrentIndex(0);
  resize(642, 289);
}

TForm1::~TForm1() = default;

QString TForm1::Titel() const { return QCoreApplication::applicationName(); }

void TForm1::BaueFenster() {
  ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
  ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
  ToolBar1->setMovable(false);
  ToolBar1->setFloatable(false);
  ToolBar1->setIconSize(QSize(16, 16));
  ToolBar1->setToolButtonStyle(Qt::ToolButtonIconOnly);
  ToolBar1->setMinimumHeight(29);
  ToolBar1->toggleViewAction()->setVisible(false);
  setContextMenuPolicy(Qt::NoContextMenu);

  auto knopf = [this](const char* name, const char* bild, const QString& hinweis) {
    QAction* a = ToolBar1->addAction(
        QIcon(QStringLiteral(":/orbalin/icons/") + QLatin1String(bild)), hinweis);
    a->setObjectName(QLatin1String(name));
    a->setToolTip(hinweis);
    return a;
  };
  ToolButtonRechne =
      knopf("ToolButtonRechne", "rechnen.svg", QStringLiteral("Scannen und Rechnen"));
  ToolButtonHelp = knopf("ToolButtonHelp", "hilfe.svg", QStringLiteral("Hilfe"));
  ToolButtonEnde = knopf("ToolButtonEnde", "beenden.svg", QStringLiteral("Beenden"));
  connect(ToolButtonRechne, &QAction::triggered, this, &TForm1::ToolButtonRechneClick);
  connect(ToolButtonHelp, &QAction::triggered, this, &TForm1::ToolButtonHelpClick);
  connect(ToolButtonEnde, &QAction::triggered, this, &TForm1::ToolButtonEndeClick);

  PageControl1 = new QTabWidget(this);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  PageControl1->tabBar()->setFont(Fensterschrift(9));
  setCentralWidget(PageControl1);

  TabSheet1 = new QWidget;
  TabSheet1->setObjectName(QStringLiteral("TabSheet1"));
  auto feld = [this](const char* name, int x, int y, int breite, int hoehe, int punkte,
                     const QString& hinweis) {
    auto* e = new DateiEdit(TabSheet1);
    e->setObjectName(QLatin1String(name));
    e->setFont(Fensterschrift(punkte, true));
    e->setToolTip(hinweis);
    e->setGeometry(x, y, breite, std::max(hoehe, e->sizeHint().height()));
    return e;
  };
  auto beschriftung = [this](const char* name, const QString& text, int x, int y) {
    auto* l = new QLabel(text, TabSheet1);
    l->setObjectName(QLatin1String(name));
    l->move(x, y);
    l->adjustSize();
    return l;
  };
  Label1 = beschriftung("Label1", QStringLiteral("Eingabedatei Beobachtungen"), 3, 16);
  EditEindat =
      feld("EditEindat", 3, 35, 425, 21, 8, QStringLiteral("Eingabedatei Auswahl mit Doppelklick"));
  Label3 = beschriftung("Label3", QStringLiteral("Ausgabedatei Beobachtungen"), 3, 62);
  EditAusdat = feld("EditAusdat", 3, 81, 425, 21, 8, QStringLiteral("Ausgabedateiname"));
  Label4 = beschriftung("Label4", QStringLiteral("Koordinatendatei"), 3, 108);
  EditKoorDat = feld("EditKoorDat", 3, 128, 425, 22, 9,
                     QStringLiteral("Koordinatendatei Auswahl mit Doppelklick"));
  LabelGenauigkeit = beschriftung("LabelGenauigkeit", QStringLiteral("Genauigkeit [mm]"), 3, 158);
  EditGenauigkeit = new QLineEdit(TabSheet1);
  EditGenauigkeit->setObjectName(QStringLiteral("EditGenauigkeit"));
  EditGenauigkeit->setFont(Fensterschrift(8, true));
  EditGenauigkeit->setToolTip(
      QStringLiteral("Genauigkeit eines Kugelpunkts für den Hinweis auf grobe Fehler"));
  EditGenauigkeit->setGeometry(LabelGenauigkeit->geometry().right() + 8, 155, 50,
                               std::max(21, EditGenauigkeit->sizeHint().height()));
  LabelGenauigkeit->setBuddy(EditGenauigkeit);
  sigma_ = core::GenauigkeitAusMillimetern(S(Einstellungen().value(kGenauigkeit).toString()))
               .value_or(core::kStandardSigma);
  EditGenauigkeit->setText(Q(core::GenauigkeitInMillimetern(sigma_)));
  connect(EditGenauigkeit, &QLineEdit::editingFinished, this, &TForm1::UebernimmGenauigkeit);
  Label1->setBuddy(EditEindat);
  Label3->setBuddy(EditAusdat);
  Label4->setBuddy(EditKoorDat);
  connect(EditEindat, &DateiEdit::DoppelKlick, this, &TForm1::EditEindatDblClick);
  connect(EditKoorDat, &DateiEdit::DoppelKlick, this, &TForm1::EditKoorDatDblClick);
  PageControl1->addTab(TabSheet1, QStringLiteral("Eingabe"));

  auto seite = [this](const char* name, QWidget* inhalt, const QString& titel) {
    auto* s = new QWidget;
    s->setObjectName(QLatin1String(name));
    auto* layout = new QVBoxLayout(s);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(inhalt);
    PageControl1->addTab(s, titel);
  };

  Memo1 = new QPlainTextEdit;
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setFont(Festbreit(9));
  Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  seite("TabSheet2", Memo1, QStringLiteral("Protokoll"));

  RichEditMessdat = new RichEditAnsicht;
  RichEditMessdat->setObjectName(QStringLiteral("RichEditMessdat"));
  RichEditMessdat->setFont(Festbreit(9));
  seite("TabSheet3", RichEditMessdat, QStringLiteral("Messdaten"));

  RichEditKoo = new RichEditAnsicht;
  RichEditKoo->setObjectName(QStringLiteral("RichEditKoo"));
  RichEditKoo->setFont(Festbreit(9));
  seite("TabSheet4", RichEditKoo, QStringLiteral("Koordinaten"));

  connect(PageControl1, &QTabWidget::currentChanged, this, &TForm1::PageControl1Change);

  StatusBar1 = statusBar();
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setMinimumHeight(19);
}

void TForm1::BaueMenue() {
  PopupMenuRichedit = new QMenu(this);
  PopupMenuRichedit->setObjectName(QStringLiteral("PopupMenuRichedit"));
  auto eintrag = [this](const char* name, const QString& text, void (TForm1::*handler)()) {
    QAction* a = PopupMenuRichedit->addAction(text);
    a->setObjectName(QLatin1String(name));
    connect(a, &QAction::triggered, this, handler);
    return a;
  };
  Rckgngig1 = eintrag("Rckgngig1", QStringLiteral("Rückgängig"), &TForm1::Rckgngig1Click);
  PopupMenuRichedit->addSeparator()->setObjectName(QStringLiteral("N1"));
  Ausschneiden2 =
      eintrag("Ausschneiden2", QStringLiteral("Ausschneiden"), &TForm1::Ausschneiden2Click);
  Ausschneiden1 = eintrag("Ausschneiden1", QStringLiteral("Kopieren"), &TForm1::Ausschneiden1Click);
  Einfgen1 = eintrag("Einfgen1", QStringLiteral("Einfügen"), &TForm1::Einfgen1Click);
  Lschen1 = eintrag("Lschen1", QStringLiteral("Löschen"), &TForm1::Lschen1Click);
  PopupMenuRichedit->addSeparator()->setObjectName(QStringLiteral("N2"));
  Allemarkieren1 =
      eintrag("Allemarkieren1", QStringLiteral("Alles markieren"), &TForm1::Allemarkieren1Click);

  connect(RichEditMessdat, &RichEditAnsicht::KontextmenueAngefordert, this,
          &TForm1::ZeigeKontextmenue);
  connect(RichEditKoo, &RichEditAnsicht::KontextmenueAngefordert, this, &TForm1::ZeigeKontextmenue);
}

void TForm1::ZeigeKontextmenue(RichEditAnsicht* ansicht, QPoint wo) {
  // The menu acts on the view it was opened on.
  aktivesEdit_ = ansicht;
  PopupMenuRichedit->popup(wo);
}

void TForm1::PageControl1Change(int index) {
  if (index == 2) aktivesEdit_ = RichEditMessdat;
  if (index == 3) aktivesEdit_ = RichEditKoo;
}

void TForm1::Rckgngig1Click() {
  if (aktivesEdit_) aktivesEdit_->undo();
}

void TForm1::Ausschneiden2Click() {
  if (aktivesEdit_) aktivesEdit_->cut();
}

void TForm1::Ausschneiden1Click() {
  if (aktivesEdit_) aktivesEdit_->copy();
}

void TForm1::Einfgen1Click() {
  if (aktivesEdit_) aktivesEdit_->paste();
}

void TForm1::Lschen1Click() {
  if (!aktivesEdit_) return;
  QTextCursor c = aktivesEdit_->textCursor();
  c.removeSelectedText();
  aktivesEdit_->setTextCursor(c);
}

void TForm1::Allemarkieren1Click() {
  if (aktivesEdit_) aktivesEdit_->selectAll();
}

void TForm1::EditEindatDblClick() {
  const auto datei =
      rueckfragen_->WaehleDatei(this, QStringLiteral("Messdaten (*.DAT *.dat)"), QString());
  if (!datei) return;
  EditEindat->setText(*datei);
  EditAusdat->setText(EditEindat->text());
}

void TForm1::EditKoorDatDblClick() {
  const auto datei =
      rueckfragen_->WaehleDatei(this, QString::fromUtf8(text::kKoordinatenfilter), QString());
  if (!datei) return;
  EditKoorDat->setText(*datei);
}

void TForm1::UebernimmGenauigkeit() {
  const auto wert = core::GenauigkeitAusMillimetern(S(EditGenauigkeit->text()));
  if (wert && *wert != sigma_) {
    sigma_ = *wert;
    Einstellungen().setValue(kGenauigkeit, Q(core::GenauigkeitInMillimetern(sigma_)));
  }
  EditGenauigkeit->setText(Q(core::GenauigkeitInMillimetern(sigma_)));
}

double TForm1::Genauigkeit() const { return sigma_; }

void TForm1::ToolButtonRechneClick() {
  if (imLauf_) return;
  // A tool button takes no focus, so the field may not have finished its edit.
  UebernimmGenauigkeit();
  imLauf_ = true;
  protokoll_.clear();
  protokollGeaendert_ = false;
  RichEditMessdat->BeginneStapel();
  RichEditKoo->BeginneStapel();
  QString fehler;
  try {
    lauf_(S(EditEindat->text()), S(EditAusdat->text()), S(EditKoorDat->text()), *this);
  } catch (const std::exception& e) {
    fehler = Q(e.what());
  } catch (...) {
    fehler = QStringLiteral("Unbekannter Fehler");
  }
  imLauf_ = false;
  // Whatever the run did until then is shown, and the window stays usable.
  RichEditMessdat->BeendeStapel();
  RichEditKoo->BeendeStapel();
  ProtokollAnzeigen();
  if (!fehler.isEmpty()) rueckfragen_->Fehler(this, Titel(), fehler);
}

void TForm1::ToolButtonHelpClick() { FormHelp->exec(); }

void TForm1::ToolButtonEndeClick() { close(); }

void TForm1::Markiere(RichEditAnsicht* AktEdit, const QString& s, Farbe farbe, unsigned stil) {
  if (AktEdit) AktEdit->Markiere(s, farbe, stil);
}

void TForm1::MarkiereZeile(RichEditAnsicht* AktEdit, std::size_t row, Farbe farbe, unsigned stil) {
  if (AktEdit) AktEdit->MarkiereZeile(row, farbe, stil);
}

Antwort TForm1::ZeigeMeldung(const std::string& text) {
  rueckfragen_->Meldung(this, Titel(), Q(text));
  return Antwort::kOk;
}

void TForm1::ZeigeFehler(const std::string& text) { rueckfragen_->Fehler(this, Titel(), Q(text)); }

bool TForm1::FrageBestaetigung(const std::string& text) {
  return rueckfragen_->Frage(this, Titel(), Q(text));
}

void TForm1::SetzeStatustext(const std::string& text) { StatusBar1->showMessage(Q(text)); }

void TForm1::ProtokollLeeren() {
  protokoll_.clear();
  protokollGeaendert_ = true;
  if (!imLauf_) ProtokollAnzeigen();
}

void TForm1::ProtokollAnhaengen(const std::string& zeile) {
  if (!imLauf_) {
    Memo1->appendPlainText(Q(zeile));
    return;
  }
  if (!protokollGeaendert_) {
    protokoll_ = Memo1->toPlainText().split(u'\n');
    if (Memo1->document()->isEmpty()) protokoll_.clear();
    protokollGeaendert_ = true;
  }
  protokoll_.append(Q(zeile));
}

void TForm1::ProtokollAnzeigen() {
  if (!protokollGeaendert_) return;
  Memo1->setPlainText(protokoll_.join(u'\n'));
  protokoll_.clear();
  protokollGeaendert_ = false;
}

void TForm1::MessdatenSetzen(const std::vector<std::string>& zeilen) {
  RichEditMessdat->Setzen(Zeilenliste(zeilen));
}

void TForm1::MessdatenEinfuegen(std::size_t index, const std::string& zeile) {
  RichEditMessdat->Einfuegen(index, Q(zeile));
}

void TForm1::MessdatenMarkieren(const std::string& text, Farbe farbe, unsigned stil) {
  Markiere(RichEditMessdat, Q(text), farbe, stil);
}

void TForm1::KoordinatenSetzen(const std::vector<std::string>& zeilen) {
  RichEditKoo->Setzen(Zeilenliste(zeilen));
}

void TForm1::KoordinatenZeileMarkieren(std::size_t zeile, Farbe farbe, unsigned stil) {
  MarkiereZeile(RichEditKoo, zeile, farbe, stil);
}

}  // namespace orbalin::ui
