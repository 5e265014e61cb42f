// Orbalin's main window: keys, file buttons, dropped files, the command
// line's files and what the window remembers between starts.

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QSettings>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

#include "gui/ablage.h"
#include "gui/anwendung.h"
#include "gui/bedienung.h"
#include "gui/genauigkeitsfeld.h"
#include "gui/text.h"
#include "orbalin/rohimport.h"
#include "orbalin/ui/anwendung.h"
#include "orbalin/ui/hauptfenster.h"

namespace orbalin::ui {

namespace {

// LeseEinstellungen and MerkeFelder share these keys; renaming one makes the value stored under
// the old name unreachable.
const QString kEingabe = QStringLiteral("Felder/Eingabe");
const QString kAusgabe = QStringLiteral("Felder/Ausgabe");
const QString kKoordinatendatei = QStringLiteral("Felder/Koordinaten");
const QString kLage = QStringLiteral("Fenster/Lage");

// The values index the result of VerteileJeArt, and kArten, being last, is their number. A new
// kind belongs before it.
enum Art { kBeobachtungen, kKoordinatendateien, kArten };

// A raw file by its content, as the run knows it, whatever its name; the
// others by their name (a file named on the command line may not exist yet).
int ArtDerDatei(const QString& datei) {
  // Upper case, so that "netz.dat" and "NETZ.DAT" are treated alike.
  const QString endung = QFileInfo(datei).suffix().toUpper();
  // Stands before the test for KOR, so a raw file counts as observations even when its name ends
  // in .kor. The name is asked first, and a *.DAT needs no look at its content.
  if (endung == QStringLiteral("DAT") || orbalin::IstRohdatei(gui::S(datei))) return kBeobachtungen;
  if (endung == QStringLiteral("KOR")) return kKoordinatendateien;
  return -1;
}

// Unlike a name from the command line, a dropped item must be an existing file; a folder called
// "alt.DAT" yields -1.
int ArtDerAbgelegten(const QString& datei) {
  return QFileInfo(datei).isFile() ? ArtDerDatei(datei) : -1;
}

}  // namespace

// Needs the actions, the pages, the tool bar and the input fields to exist already, since it
// attaches keys and buttons to them and places the buttons by the fields' cells.
void Hauptfenster::RichteBedienungEin() {
  rechnenAktion_->setShortcutContext(Qt::WindowShortcut);
  gui::SetzeTaste(rechnenAktion_, QKeySequence(Qt::Key_F5));
  gui::SetzeTaste(hilfeAktion_, QKeySequence(Qt::Key_F1));
  gui::SetzeTaste(beendenAktion_, QKeySequence(Qt::CTRL | Qt::Key_Q));
  oeffnenAktion_ = new QAction(QStringLiteral("Datei auswählen"), this);
  oeffnenAktion_->setObjectName(QStringLiteral("oeffnenAktion"));
  oeffnenAktion_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  // A shortcut works only for an action that belongs to a widget; adding it to the window makes
  // Ctrl+O work without a menu entry or tool button.
  addAction(oeffnenAktion_);
  connect(oeffnenAktion_, &QAction::triggered, this, &Hauptfenster::DateiOeffnen);
  gui::KontextmenueMitUmschaltF10(this);
  gui::SeitenMitStrgTab(this, seiten_);

  // The file buttons sit right beside their fields.
  eingabeWahlKnopf_ = gui::Dateiknopf(eingabeSeite_, "eingabeWahlKnopf");
  koordinatenWahlKnopf_ = gui::Dateiknopf(eingabeSeite_, "koordinatenWahlKnopf");
  ausgabeWahlKnopf_ = gui::Dateiknopf(eingabeSeite_, "ausgabeWahlKnopf");
  ausgabeWahlKnopf_->setToolTip(QStringLiteral("Ausgabedatei wählen"));
  connect(ausgabeWahlKnopf_, &QToolButton::clicked, this, &Hauptfenster::WaehleAusgabe);
  connect(eingabeWahlKnopf_, &QToolButton::clicked, this, &Hauptfenster::WaehleEingabe);
  connect(koordinatenWahlKnopf_, &QToolButton::clicked, this, &Hauptfenster::WaehleKoordinaten);
  zuletztMenue_ = new gui::ZuletztMenue(zuletzt_.Liste(), this);
  zuletztMenue_->setObjectName(QStringLiteral("zuletztMenue"));
  zuletztKnopf_ = gui::ZuletztKnopf(eingabeSeite_, zuletztMenue_);
  zuletztKnopf_->setObjectName(QStringLiteral("zuletztKnopf"));
  connect(zuletztMenue_, &gui::ZuletztMenue::Gewaehlt, this, &Hauptfenster::ZuletztGewaehlt);
  // With any other layout the cast gives null and the buttons are not placed in a row beside their
  // fields.
  if (auto* raster = qobject_cast<QGridLayout*>(eingabeSeite_->layout())) {
    // Looks up the field's cell and puts the buttons into the next column of the same row. The
    // field must be in this grid and take up a single column, as the column span is not
    // considered.
    auto neben = [raster](QWidget* feld, std::initializer_list<QWidget*> knoepfe) {
      int reihe = 0, spalte = 0, hoehe = 0, breite = 0;
      raster->getItemPosition(raster->indexOf(feld), &reihe, &spalte, &hoehe, &breite);
      auto* zeile = new QHBoxLayout;
      zeile->setSpacing(0);
      for (QWidget* k : knoepfe) {
        // Takes the field's minimum height, which must be set by then; later changes are not
        // followed.
        k->setFixedHeight(feld->minimumHeight());
        zeile->addWidget(k);
      }
      // Takes up the spare width, so the buttons stay close to the field.
      zeile->addStretch(1);
      raster->addLayout(zeile, reihe, spalte + 1);
    };
    neben(eingabeFeld_, {eingabeWahlKnopf_, zuletztKnopf_});
    neben(ausgabeFeld_, {ausgabeWahlKnopf_});
    neben(koordinatenFeld_, {koordinatenWahlKnopf_});
  }
  gui::WerkzeugknoepfeImTabweg(werkzeugleiste_, eingabeFeld_);
  // Each call puts the second widget right after the first, so the chain has to be built from
  // front to back. A new field needs its link here, between its neighbours.
  setTabOrder(eingabeFeld_, eingabeWahlKnopf_);
  setTabOrder(eingabeWahlKnopf_, zuletztKnopf_);
  setTabOrder(zuletztKnopf_, ausgabeFeld_);
  setTabOrder(ausgabeFeld_, ausgabeWahlKnopf_);
  setTabOrder(ausgabeWahlKnopf_, koordinatenFeld_);
  setTabOrder(koordinatenFeld_, koordinatenWahlKnopf_);
  setTabOrder(koordinatenWahlKnopf_, genauigkeitFeld_);
  // The focus starts where the work starts, and shows there.
  eingabeFeld_->setFocus(Qt::OtherFocusReason);

  new gui::DateiAblage(
      this, [this] { return !RechnetGerade(); },
      [this](const QStringList& dateien) { DateienAbgelegt(dateien); });
}

// A key not yet stored gives an empty text. The output name is set directly rather than through
// SetzeEingabe, which would replace the remembered one by a derived name.
void Hauptfenster::LeseEinstellungen() {
  QSettings e = Einstellungen();
  eingabeFeld_->setText(e.value(kEingabe).toString());
  ausgabeFeld_->setText(e.value(kAusgabe).toString());
  koordinatenFeld_->setText(e.value(kKoordinatendatei).toString());
  zuletzt_.Lies();
  // False when no position was stored or it could not be restored, as on a first start.
  lageGemerkt_ = restoreGeometry(e.value(kLage).toByteArray());
}

// A single coordinate file goes into its own field and leaves the input empty; otherwise the place
// in the list decides, input first and coordinates second. value() gives an empty text for a
// missing entry, so old field contents are cleared, and names after the second are ignored.
void Hauptfenster::SetzeStartdateien(const QStringList& dateien) {
  QString eingabe, koordinaten;
  if (dateien.size() == 1 && ArtDerDatei(dateien[0]) == kKoordinatendateien) {
    koordinaten = dateien[0];
  } else {
    eingabe = dateien.value(0);
    koordinaten = dateien.value(1);
  }
  SetzeEingabe(eingabe);
  koordinatenFeld_->setText(koordinaten);
}

// The output name follows the input and overwrites what stood there. For a raw file it is the name
// from DatZurRohdatei; for other files it is the input's own path.
void Hauptfenster::SetzeEingabe(const QString& datei) {
  eingabeFeld_->setText(datei);
  ausgabeFeld_->setText(
      orbalin::IstRohdatei(gui::S(datei)) ? gui::Q(orbalin::DatZurRohdatei(gui::S(datei))) : datei);
}

void Hauptfenster::DateienAbgelegt(const QStringList& dateien) {
  // Asked again here, besides the condition given to DateiAblage, so that the fields do not change
  // during a run.
  if (RechnetGerade()) return;
  const gui::Verteilung v = gui::VerteileJeArt(dateien, kArten, ArtDerAbgelegten);
  // Each kind changes its field only when a file of it was dropped; a lone *.KOR leaves input and
  // output as they are.
  if (const QString& dat = v.jeArt[kBeobachtungen]; !dat.isEmpty()) SetzeEingabe(dat);
  if (const QString& kor = v.jeArt[kKoordinatendateien]; !kor.isEmpty()) {
    koordinatenFeld_->setText(kor);
  }
  // Goes to the first page only if a field was filled; a drop with nothing usable leaves the
  // current page showing.
  if (!v.jeArt[kBeobachtungen].isEmpty() || !v.jeArt[kKoordinatendateien].isEmpty()) {
    seiten_->setCurrentIndex(0);
  }
  // Reported after the usable files have been taken, so one unsuitable file does not spoil the
  // whole drop.
  if (!v.uebrig.isEmpty()) {
    rueckfragen_->Meldung(
        this, Titel(),
        gui::NichtUebernommen(QStringLiteral("Übernommen wird je eine Beobachtungsdatei (*.DAT) "
                                             "oder Rohdatei und eine Koordinatendatei "
                                             "(*.KOR)."),
                              v.uebrig));
  }
}

// One shortcut serves several file dialogs, chosen by the window's focus widget. The input file is
// the fallback when the focus is on none of the widgets named here.
void Hauptfenster::DateiOeffnen() {
  QWidget* fokus = focusWidget();
  if (fokus == koordinatenFeld_ || fokus == koordinatenWahlKnopf_) {
    WaehleKoordinaten();
  } else if (fokus == ausgabeWahlKnopf_) {
    WaehleAusgabe();
  } else {
    WaehleEingabe();
  }
}

// A filled field wins and is returned whole, file name included; the remembered folder serves only
// for an empty or blank one. The key must be formed as in MerkeOrdner.
QString Hauptfenster::Startordner(const QString& feld, const QString& art) const {
  if (!feld.trimmed().isEmpty()) return feld;
  return Einstellungen().value(QStringLiteral("Ordner/") + art).toString();
}

// Keeps the folder without the file name, one per kind: "/netz/a.dat" is stored as "/netz" where
// the slash is the native separator.
void Hauptfenster::MerkeOrdner(const QString& art, const QString& datei) {
  Einstellungen().setValue(QStringLiteral("Ordner/") + art,
                           QDir::toNativeSeparators(QFileInfo(datei).absolutePath()));
}

void Hauptfenster::ZuletztGewaehlt(int index) {
  QString fehlt;
  const std::optional<QStringList> dateien = zuletzt_.Waehle(index, fehlt);
  // Independent of the result: a message may come with files that are still filled in. Only a
  // missing result leaves the fields untouched.
  if (!fehlt.isEmpty()) rueckfragen_->Meldung(this, Titel(), fehlt);
  if (!dateien) return;
  // The entry holds input, output and coordinates in this order, and whatever stores entries must
  // keep to it. The output is taken from the entry, not derived anew.
  eingabeFeld_->setText(dateien->value(0));
  ausgabeFeld_->setText(dateien->value(1));
  koordinatenFeld_->setText(dateien->value(2));
}

// The counterpart of LeseEinstellungen; a field to be remembered needs a line in both.
// saveGeometry gives the bytes that restoreGeometry reads there.
void Hauptfenster::MerkeFelder() {
  QSettings e = Einstellungen();
  e.setValue(kEingabe, eingabeFeld_->text());
  e.setValue(kAusgabe, ausgabeFeld_->text());
  e.setValue(kKoordinatendatei, koordinatenFeld_->text());
  e.setValue(kLage, saveGeometry());
}

}  // namespace orbalin::ui
