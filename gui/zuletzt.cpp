/*
 * Keeps a list of at most eight entries, newest first, and offers it as a menu. ZuletztVerwendet
 * holds the list and ZuletztGemerkt ties it to a program's settings, writing it back after a
 * change. ZuletztMenue sends out only an index; Waehle turns that into the file names, or drops
 * the entry when its main file is gone. The index counts for the list as it stood when the menu
 * was last filled.
 */
#include "gui/zuletzt.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStyleOptionMenuItem>
#include <QToolButton>
#include <utility>

#include "gui/anwendung.h"

namespace gui {

namespace {

// The property by which Zeige marks an action and initStyleOption finds it again.
const char* const kFehlt = "fehlt";
const QString kSchluessel = QStringLiteral("Zuletzt");

// The same file however it was written (relative, with "..", separators).
QString Schluessel(const QString& datei) {
  // Works on the text of the path, so it need not exist: in /x, "a/../b.DAT" becomes "/x/b.DAT". A
  // relative name depends on the current folder.
  return QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(datei)).absoluteFilePath());
}

}  // namespace

void ZuletztVerwendet::Lies(QSettings& einstellungen, const QString& schluessel) {
  eintraege_.clear();
  const int n = einstellungen.beginReadArray(schluessel);
  // Skipped entries do not count towards the eight, so a valid one further back can still move up.
  for (int i = 0; i < n && eintraege_.size() < kHoechstens; ++i) {
    einstellungen.setArrayIndex(i);
    const QStringList dateien = einstellungen.value(QStringLiteral("Dateien")).toStringList();
    // Vermerke, Waehle and Zeige call first() on an entry without checking, so none may be an
    // empty list.
    if (!dateien.isEmpty() && !dateien.first().isEmpty()) eintraege_.append(dateien);
  }
  einstellungen.endArray();
}

void ZuletztVerwendet::Schreibe(QSettings& einstellungen, const QString& schluessel) const {
  // Without this, a list shrunk from eight to seven would leave the eighth entry's values behind
  // in the settings.
  einstellungen.remove(schluessel);
  einstellungen.beginWriteArray(schluessel, static_cast<int>(eintraege_.size()));
  for (int i = 0; i < eintraege_.size(); ++i) {
    einstellungen.setArrayIndex(i);
    einstellungen.setValue(QStringLiteral("Dateien"), eintraege_[i]);
  }
  einstellungen.endArray();
}

void ZuletztVerwendet::Vermerke(const QStringList& dateien) {
  if (dateien.isEmpty() || dateien.first().trimmed().isEmpty()) return;
  const QString neu = Schluessel(dateien.first());
  // Only the comparison uses the cleaned path; the entry keeps the names as given. `dateien` must
  // not refer into eintraege_, since removing could destroy it before it is put in front.
  eintraege_.removeIf([&](const QStringList& e) { return Schluessel(e.first()) == neu; });
  eintraege_.prepend(dateien);
  while (eintraege_.size() > kHoechstens) eintraege_.removeLast();
}

void ZuletztVerwendet::Entferne(int index) {
  if (index >= 0 && index < eintraege_.size()) eintraege_.removeAt(index);
}

QString ZuletztFehlt(const QString& datei) {
  return QStringLiteral(
             "Die Datei \"%1\" gibt es nicht mehr. Sie wird aus der Liste \"Zuletzt verwendet\" "
             "entfernt.")
      .arg(datei);
}

void ZuletztGemerkt::Lies() {
  // Opened for this call only; QSettings writes pending changes when it is destroyed.
  QSettings e = Einstellungen(programm_);
  liste_.Lies(e, kSchluessel);
}

void ZuletztGemerkt::Schreibe() const {
  QSettings e = Einstellungen(programm_);
  liste_.Schreibe(e, kSchluessel);
}

void ZuletztGemerkt::Vermerke(const QStringList& dateien) {
  // The list would refuse these too; checking here also spares writing unchanged settings.
  if (dateien.isEmpty() || dateien.first().trimmed().isEmpty()) return;
  liste_.Vermerke(dateien);
  Schreibe();
}

std::optional<QStringList> ZuletztGemerkt::Waehle(int index, QString& fehlt) {
  if (index < 0 || index >= liste_.Eintraege().size()) return std::nullopt;
  // A copy, because Entferne destroys the entry while the message still needs its name.
  const QStringList dateien = liste_.Eintraege()[index];
  if (!QFileInfo::exists(dateien.first())) {
    liste_.Entferne(index);
    Schreibe();
    // Set only in this case: an index out of range also gives nullopt but leaves `fehlt` as it
    // was.
    fehlt = ZuletztFehlt(dateien.first());
    return std::nullopt;
  }
  return dateien;
}

ZuletztMenue::ZuletztMenue(const ZuletztVerwendet& liste, QWidget* eltern)
    : QMenu(QStringLiteral("Zuletzt verwendet"), eltern) {
  setObjectName(QStringLiteral("zuletztMenue"));
  setToolTipsVisible(true);
  // The list is captured by reference and must outlive the menu.
  connect(this, &QMenu::aboutToShow, this, [this, &liste] { Zeige(liste); });
}

void ZuletztMenue::Zeige(const ZuletztVerwendet& liste) {
  clear();
  if (liste.Eintraege().isEmpty()) {
    addAction(QStringLiteral("(noch keine)"))->setEnabled(false);
    return;
  }
  for (int i = 0; i < liste.Eintraege().size(); ++i) {
    const QStringList& dateien = liste.Eintraege()[i];
    QString name = dateien.first();
    // The digit becomes the shortcut key, and a "&" in the path is doubled to show as itself:
    // "A&B.DAT" as first entry gives "&1 A&&B.DAT".
    QAction* a =
        addAction(QStringLiteral("&%1 ").arg(i + 1) + name.replace(u'&', QStringLiteral("&&")));
    QStringList hinweis;
    for (const QString& d : dateien) {
      if (!d.isEmpty()) hinweis.append(d);
    }
    const bool fehlt = !QFileInfo::exists(dateien.first());
    if (fehlt) hinweis.append(QStringLiteral("(Datei nicht mehr vorhanden)"));
    a->setToolTip(hinweis.join(u'\n'));
    a->setProperty(kFehlt, fehlt);
    connect(a, &QAction::triggered, this, [this, i] { emit Gewaehlt(i); });
  }
}

void ZuletztMenue::initStyleOption(QStyleOptionMenuItem* option, const QAction* aktion) const {
  QMenu::initStyleOption(option, aktion);
  // The base class has filled the palette by now, so the colours set below are not overwritten.
  if (!aktion || !aktion->property(kFehlt).toBool()) return;
  // Greyed like a disabled entry, yet it can be chosen.
  for (const QPalette::ColorRole rolle :
       {QPalette::Text, QPalette::WindowText, QPalette::ButtonText, QPalette::HighlightedText}) {
    option->palette.setColor(rolle, option->palette.color(QPalette::Disabled, rolle));
  }
}

QToolButton* ZuletztKnopf(QWidget* eltern, ZuletztMenue* menue) {
  auto* k = new QToolButton(eltern);
  k->setObjectName(QStringLiteral("zuletztKnopf"));
  k->setToolTip(QStringLiteral("Zuletzt verwendet"));
  k->setArrowType(Qt::DownArrow);
  k->setPopupMode(QToolButton::InstantPopup);
  // The arrow says it all; the style's extra menu mark only crowds it.
  k->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
  k->setFocusPolicy(Qt::StrongFocus);
  // The button does not take ownership of the menu; its parent or the caller keeps it.
  k->setMenu(menue);
  return k;
}

}  // namespace gui
