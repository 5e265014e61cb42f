// Tessavo's window: keys, file buttons, dropped files, the command line's
// file and what the window remembers between starts.

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/ablage.h"
#include "gui/anwendung.h"
#include "gui/bedienung.h"
#include "gui/text.h"
#include "tessavo/programm.h"
#include "tessavo/ui/hauptfenster.h"

// The help lives in the library's resources, which a static library has to
// register itself.
static void LadeHilfeRessource() { Q_INIT_RESOURCE(tessavo); }

namespace tessavo::ui {

namespace {

// LeseEinstellungen and MerkeFelder both go through here, so they read and write the same store.
QSettings Einstellungen() { return gui::Einstellungen(QStringLiteral("Tessavo")); }

// The keys under which MerkeFelder saves and LeseEinstellungen looks up; renaming one makes the
// value a user already has stored unreachable.
const QString kDatei = QStringLiteral("Felder/Datei");
const QString kDatenformat = QStringLiteral("Felder/Datenformat");
const QString kLage = QStringLiteral("Fenster/Lage");
// The layout beside the file in a "Zuletzt verwendet" entry, readable in its
// tooltip: "Datenformat 6 (Nr Ri D Zd R)".
const QString kLayout = QStringLiteral("Datenformat %1 (%2)");

}  // namespace

// Needs punkteSeite_, which is handed to both buttons. The menu reports a choice only as an index,
// which ZuletztGewaehlt resolves through zuletzt_.
void Hauptfenster::BaueDateiknoepfe() {
  dateiWahlKnopf_ = gui::Dateiknopf(punkteSeite_, "dateiWahlKnopf");
  connect(dateiWahlKnopf_, &QToolButton::clicked, this, &Hauptfenster::WaehleDatei);
  zuletztMenue_ = new gui::ZuletztMenue(zuletzt_.Liste(), this);
  zuletztKnopf_ = gui::ZuletztKnopf(punkteSeite_, zuletztMenue_);
  connect(zuletztMenue_, &gui::ZuletztMenue::Gewaehlt, this, &Hauptfenster::ZuletztGewaehlt);
}

void Hauptfenster::RichteBedienungEin() {
  // addAction ties the action to the window; without it the shortcut would not fire, as these
  // actions sit in no menu here. `handler` is generic so that lambdas and member functions both
  // fit.
  auto aktion = [this](const QString& text, const QKeySequence& taste, auto handler) {
    auto* a = new QAction(text, this);
    a->setShortcut(taste);
    addAction(a);
    connect(a, &QAction::triggered, this, handler);
    return a;
  };
  // The key does not pass through the button, so the handler asks for the button's state itself;
  // otherwise F5 would start Rechne while the button is disabled.
  rechnenAktion_ = aktion(QStringLiteral("Rechne"), QKeySequence(Qt::Key_F5), [this] {
    if (rechneKnopf_->isEnabled()) Rechne();
  });
  rechneKnopf_->setToolTip(gui::MitTaste(QStringLiteral("Rechne"), rechnenAktion_->shortcut()));
  hilfeAktion_ =
      aktion(QStringLiteral("Hilfe"), QKeySequence(Qt::Key_F1), &Hauptfenster::ZeigeHilfe);
  oeffnenAktion_ = aktion(QStringLiteral("Datei auswählen"), QKeySequence(Qt::CTRL | Qt::Key_O),
                          &Hauptfenster::WaehleDatei);
  // Goes through close() so that closeEvent runs as it does for the window's own close button.
  beendenAktion_ =
      aktion(QStringLiteral("Beenden"), QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { close(); });
  gui::KontextmenueMitUmschaltF10(this);
  gui::SeitenMitStrgTab(this, seiten_);
  eingabeFeld_->setToolTip(
      gui::MitTaste(QStringLiteral("Datei: Auswahl mit Doppelklick"), oeffnenAktion_->shortcut()));

  // The first function tells whether the window can take files now. DateienAbgelegt asks
  // Beschaeftigt() again because it is public and can be called without a drop.
  new gui::DateiAblage(
      this, [this] { return !Beschaeftigt(); },
      [this](const QStringList& dateien) { DateienAbgelegt(dateien); });
}

// Needs the file field and the layout buttons in place. On a first start the field becomes empty,
// layout 0 is asked for and lageGemerkt_ stays false.
void Hauptfenster::LeseEinstellungen() {
  QSettings e = Einstellungen();
  eingabeFeld_->setText(e.value(kDatei).toString());
  // button() returns null for a number no layout has, so an outdated stored value leaves the
  // current choice alone.
  if (QAbstractButton* format = formatKnoepfe_->button(e.value(kDatenformat, 0).toInt())) {
    format->setChecked(true);
  }
  zuletzt_.Lies();
  // restoreGeometry returns false for an empty or unusable byte array, which is how a missing
  // position is noticed.
  lageGemerkt_ = restoreGeometry(e.value(kLage).toByteArray());
}

// Has to come after LeseEinstellungen, which would otherwise overwrite the text with the
// remembered file.
void Hauptfenster::SetzeStartdatei(const QString& datei) { eingabeFeld_->setText(datei); }

void Hauptfenster::DateienAbgelegt(const QStringList& dateien) {
  if (Beschaeftigt()) return;
  // One kind with index 0 is asked for: existing files belong to it, while folders and missing
  // paths get -1 and so belong to none.
  const gui::Verteilung v = gui::VerteileJeArt(
      dateien, 1, [](const QString& d) { return QFileInfo(d).isFile() ? 0 : -1; });
  if (!v.jeArt[0].isEmpty()) {
    eingabeFeld_->setText(v.jeArt[0]);
    // Brings the page with the file field forward, so the new name is visible even when the report
    // was showing.
    seiten_->setCurrentWidget(punkteSeite_);
  }
  if (!v.uebrig.isEmpty()) {
    ZeigeMeldung(gui::NichtUebernommen(QStringLiteral("Übernommen wird eine Datei."), v.uebrig));
  }
}

// The dialog is built on the first call and then reused; as a child of the window it is deleted
// with it. exec() returns once it is closed.
void Hauptfenster::ZeigeHilfe() {
  if (!hilfeFenster_) {
    // Must precede the opening of the ":/" path, which can't be found before the resource is
    // registered.
    LadeHilfeRessource();
    hilfeFenster_ = new QDialog(this);
    hilfeFenster_->setObjectName(QStringLiteral("hilfeFenster"));
    hilfeFenster_->setWindowTitle(QStringLiteral("Tessavo – Hilfe"));
    auto* text = new QTextBrowser(hilfeFenster_);
    text->setObjectName(QStringLiteral("hilfeText"));
    QFile datei(QStringLiteral(":/tessavo/hilfe.html"));
    // If the resource can't be opened, the dialog still appears, with an empty text.
    if (datei.open(QIODevice::ReadOnly)) text->setHtml(QString::fromUtf8(datei.readAll()));
    auto* spalte = new QVBoxLayout(hilfeFenster_);
    spalte->setContentsMargins(0, 0, 0, 0);
    spalte->addWidget(text);
    // A screenful of the help at once, on the smallest screens still in use.
    hilfeFenster_->resize(720, 560);
  }
  hilfeFenster_->exec();
}

QStringList Hauptfenster::Zuletzteintrag() const {
  const int format = Datenformat();
  // ZuletztGewaehlt parses the number back out of this text, so the wording of kLayout and that
  // parsing have to change together.
  return {eingabeFeld_->text(), kLayout.arg(format).arg(gui::Q(tessavo::kFormatnamen[format]))};
}

void Hauptfenster::ZuletztGewaehlt(int index) {
  QString fehlt;
  // `fehlt` and the result are checked separately: a message is shown whenever there is one, and
  // the fields change only when an entry came back.
  const std::optional<QStringList> eintrag = zuletzt_.Waehle(index, fehlt);
  if (!fehlt.isEmpty()) ZeigeMeldung(fehlt);
  if (!eintrag) return;
  eingabeFeld_->setText(eintrag->first());
  // Entries from before layouts were kept leave the choice as it is.
  const QString layout = eintrag->value(1);
  // The part of kLayout before the first "%" is "Datenformat ". An entry without a second element
  // yields an empty string here, fails the test and changes only the file.
  if (layout.startsWith(kLayout.section(u'%', 0, 0))) {
    bool zahl = false;
    // For "Datenformat 6 (Nr Ri D Zd R)" the piece between the first and second space is "6", so
    // button 6 gets checked. Text that is no number, or an unknown button, leaves the choice
    // unchanged.
    const int format = layout.section(u' ', 1, 1).toInt(&zahl);
    if (QAbstractButton* knopf = zahl ? formatKnoepfe_->button(format) : nullptr)
      knopf->setChecked(true);
  }
}

// The counterpart of LeseEinstellungen, except that the zuletzt_ list is not written here.
// QSettings writes out pending values at the latest when `e` is destroyed.
void Hauptfenster::MerkeFelder() {
  QSettings e = Einstellungen();
  e.setValue(kDatei, eingabeFeld_->text());
  e.setValue(kDatenformat, Datenformat());
  e.setValue(kLage, saveGeometry());
}

}  // namespace tessavo::ui
