#pragma once
// "Zuletzt verwendet": the last surveys worked on, newest first, kept in the
// settings. An entry is a list of file names; its first one, the survey's
// main file, tells entries apart.

#include <QList>
#include <QMenu>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

class QSettings;
class QToolButton;

namespace gui {

class ZuletztVerwendet {
 public:
  static constexpr int kHoechstens = 8;

  // The list kept under `schluessel` in `einstellungen`.
  void Lies(QSettings& einstellungen, const QString& schluessel);
  void Schreibe(QSettings& einstellungen, const QString& schluessel) const;

  // To the front; an older entry with the same main file goes, and so does
  // the oldest beyond eight. An empty main file is not kept.
  void Vermerke(const QStringList& dateien);
  void Entferne(int index);
  const QList<QStringList>& Eintraege() const { return eintraege_; }

 private:
  QList<QStringList> eintraege_;
};

// The message when an entry's main file is gone and the entry removed.
QString ZuletztFehlt(const QString& datei);

// A program's list, kept in its settings (gui::Einstellungen) under the one
// key both programs use: read at the start, written at each change.
class ZuletztGemerkt {
 public:
  explicit ZuletztGemerkt(QString programm) : programm_(std::move(programm)) {}

  void Lies();
  // Notes `dateien` in front and keeps the list; no entry without a main file.
  void Vermerke(const QStringList& dateien);
  // The entry at `index` while its main file is there. A gone one is
  // removed from the list and `fehlt` holds the message that says so.
  std::optional<QStringList> Waehle(int index, QString& fehlt);
  const ZuletztVerwendet& Liste() const { return liste_; }

 private:
  void Schreibe() const;

  QString programm_;
  ZuletztVerwendet liste_;
};

// The list as a menu: "&1 path" and so on; an entry whose main file is gone
// is drawn greyed but can still be chosen (to be removed). Built anew each
// time it opens, so that a file gone meanwhile shows.
class ZuletztMenue : public QMenu {
  Q_OBJECT

 public:
  explicit ZuletztMenue(const ZuletztVerwendet& liste, QWidget* eltern = nullptr);
  void Zeige(const ZuletztVerwendet& liste);

 signals:
  void Gewaehlt(int index);

 protected:
  void initStyleOption(QStyleOptionMenuItem* option, const QAction* aktion) const override;
};

// The small drop-down button beside a file field that opens `menue`.
QToolButton* ZuletztKnopf(QWidget* eltern, ZuletztMenue* menue);

}  // namespace gui
