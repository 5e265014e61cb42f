#pragma once
// The find bar under a window's views. Ctrl+F opens it on the view that is
// bound now, F3 and Shift+F3 step through the matches from anywhere in the
// window, Escape closes it.
//
// The first match is looked for line by line from where the search begins,
// so a view of millions of lines answers each key at once; all matches are
// counted afterwards in short slices between events; both, and the
// highlight on screen, go through one loop (gui/fundstellen.h). The
// highlight is drawn over the text and never changes it: the arts a run
// gave the lines stay.

#include <QPalette>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <compare>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "gui/fundstellen.h"
#include "gui/zeilenspeicher.h"
#include "gui/zeilenstelle.h"

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QTimer;
class QToolButton;

namespace gui {

// One kind of view as the bar sees it.
class Suchziel {
 public:
  virtual ~Suchziel() = default;
  virtual const Zeilenspeicher& Zeilen() const = 0;
  // What the field is filled with on opening: the selection, when it is one
  // line.
  virtual QString Auswahl() const = 0;
  // Where a new search begins: the caret or the top of the screen.
  virtual Stelle Ausgangspunkt() = 0;
  // Highlights the match at `aktuell` (found with `muster`) and, with
  // `rollen`, scrolls to it; the others on screen lighter. Nullptr: nothing
  // highlighted.
  virtual void Zeige(const Stelle* aktuell, const QString& muster, Qt::CaseSensitivity fall,
                     bool rollen) = 0;
};

class Suchleiste : public QWidget {
  Q_OBJECT

 public:
  explicit Suchleiste(QWidget* eltern = nullptr);
  ~Suchleiste() override;

  // Ctrl+F, F3 and Shift+F3 work anywhere in `fenster`.
  void Anmelden(QWidget* fenster);
  // The view to search now: a gui::Zeilenansicht; nullptr (or another
  // widget) for none, which hides the bar until a view is bound again.
  void Binde(QWidget* ansicht);
  // Runs before the bar opens or steps, e.g. to bring the view's page to
  // the front.
  void BeimOeffnen(std::function<void()> vorher) { vorher_ = std::move(vorher); }

  void Oeffnen();
  void Schliessen();
  void Weiter();
  void Zurueck();

  QAction* Suchaktion() const { return suchen_; }
  QLineEdit* Feld() const { return feld_; }
  QCheckBox* GrossKlein() const { return grossKlein_; }
  QToolButton* WeiterKnopf() const { return weiterKnopf_; }
  QToolButton* ZurueckKnopf() const { return zurueckKnopf_; }
  QToolButton* SchliessenKnopf() const { return schliessen_; }
  // "3 von 17", "Nicht gefunden", "Suche …" while counting, or empty.
  QString Zaehler() const;
  // Whether all matches are counted.
  bool Gezaehlt() const;
  // The matches counted so far.
  qsizetype Funde() const { return static_cast<qsizetype>(funde_.size()); }
  // Index of the current match, -1 for none or while still counting.
  qsizetype Aktueller() const;
  // Position of the current match in the view's text, lines joined by
  // '\n'; -1 for none.
  qsizetype AktuelleStelle() const;
  // The clock that cuts the count into slices, in nanoseconds; a test sets
  // one that it drives itself.
  void SetzeUhr(std::function<qint64()> nanosekunden) { uhr_ = std::move(nanosekunden); }

 protected:
  void keyPressEvent(QKeyEvent* ereignis) override;
  bool eventFilter(QObject* objekt, QEvent* ereignis) override;

 private:
  Suchziel* Ziel(QWidget* ansicht);
  Qt::CaseSensitivity Fall() const;
  // Counts anew; the current match is the first from `ausgang_` on.
  void Suche(bool rollen);
  // Counts on for a few milliseconds; the first match from `ausgang_` on
  // is shown when it is met.
  void Zaehle();
  // The matches in line `zeile`, appended to `funde`.
  void Finde(Zeilennr zeile, std::vector<Stelle>& funde) const;
  // The next match from `von` in `richtung`, round the end; none when
  // there is none.
  bool Naechster(Stelle von, int richtung, Stelle& fund) const;
  void Schritt(int richtung);
  // Highlights the current match, if any, and updates the count.
  void Zeige(bool rollen);
  void Anzeige();
  // Drops the matches and any count under way.
  void Vergessen();
  void Sichtbarkeit();

  QAction* suchen_;
  QAction* weiter_;
  QAction* zurueck_;
  QLineEdit* feld_;
  QToolButton* zurueckKnopf_;
  QToolButton* weiterKnopf_;
  QCheckBox* grossKlein_;
  QLabel* zaehler_;
  QToolButton* schliessen_;
  QTimer* nachzaehlen_;  // the view changed: count again, soon
  QTimer* zaehlen_;      // counting goes on
  QPalette feldfarben_;

  std::map<QObject*, std::unique_ptr<Suchziel>> ziele_;
  QWidget* ansicht_ = nullptr;
  Suchziel* ziel_ = nullptr;
  std::function<void()> vorher_;
  bool offen_ = false;
  Suchmuster muster_;
  // Counting runs from `ausgang_`'s line to the end, then from the top; the
  // list is in that order until `gezaehlt_` lines are done, then sorted.
  std::vector<Stelle> funde_;
  qsizetype gezaehlt_ = 0;
  qsizetype wende_ = 0;  // index in `funde_` where the lines from the top begin
  bool hatAktuellen_ = false;
  bool rollen_ = false;  // scroll to the current match once counting meets it
  Stelle aktuell_;
  Stelle ausgang_;  // where the search for the field's text began
  // Where the count under way began: stepping during the count moves
  // `ausgang_` but never the count's lines.
  Stelle zaehlbeginn_;
  std::function<qint64()> uhr_;
};

}  // namespace gui
