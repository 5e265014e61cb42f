#pragma once
// A view of many text lines that lays out only what is visible: reports of
// hundreds of thousands of lines show at once, and adding lines costs no
// more than storing them. The lines stay as their producer gave them; a
// line may carry a mark (colour and style) that follows it through edits.
//
// Read-only (the default) a click selects a whole line; Ctrl+A and Ctrl+C
// select and copy. Editable, it is a plain line editor: a caret, selection
// across lines, typing, line breaks, cut, paste, delete and an undo stack.
// Long lines either scroll sideways or wrap at the right edge; wrapping
// counts characters (the views use a fixed-pitch font), so the rows of all
// lines are a running sum of lengths, not a layout.

#include <QAbstractScrollArea>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <compare>
#include <cstdint>
#include <vector>

#include "gui/zeilenspeicher.h"

class QMenu;
class QPainter;
class QUndoStack;

namespace gui {

struct Druckauftrag;

// The find highlight's colours, light enough to read the text on; the
// current match stands apart from the others and from a selection.
inline QColor Fundfarbe(bool aktuell) {
  return aktuell ? QColor(255, 150, 50) : QColor(255, 236, 139);
}

// How a marked line is drawn and printed.
struct Zeilenmarke {
  QColor farbe;
  bool fett = true;
  bool kursiv = false;
  bool unterstrichen = false;
  bool durchgestrichen = false;
  bool operator==(const Zeilenmarke&) const = default;
};

// The commands of an editor's edit menu.
enum class Bearbeitungsbefehl {
  kRueckgaengig,
  kWiederholen,
  kAusschneiden,
  kKopieren,
  kEinfuegen,
  kLoeschen,
  kAllesMarkieren
};

// A command's menu entry with the key the view answers it with, which the
// menu shows in its key column ("Rückgängig\tStrg+Z").
QString Menueeintrag(Bearbeitungsbefehl befehl);

class Zeilenansicht : public QAbstractScrollArea {
  Q_OBJECT

 public:
  // A place between characters: line and UTF-16 column.
  struct Stelle {
    qsizetype zeile = 0;
    qsizetype spalte = 0;
    auto operator<=>(const Stelle&) const = default;
  };

  explicit Zeilenansicht(QWidget* eltern = nullptr);
  ~Zeilenansicht() override;

  void Leeren();
  // Keeps the view at the end when it was there.
  void Anhaengen(const QStringList& zeilen);
  void Anhaengen(const QString& zeile) { Anhaengen(QStringList{zeile}); }
  // Lines of another store; their text is shared, not copied.
  void Anhaengen(const Zeilenspeicher& zeilen);
  // Room for more lines, allocated by the caller on another thread: the
  // lines move into it when it holds more than the view's own list, so a
  // list of a million lines is not reallocated on the window's thread.
  void NimmVorrat(Zeilenspeicher vorrat);
  // Replaces every line; marks, edits and the undo stack go with the old ones.
  void Setzen(Zeilenspeicher zeilen);
  void Setzen(QStringList zeilen);
  // A line in front of line `index` (at the end when beyond it), unmarked.
  void FuegeZeileEin(qsizetype index, const QString& zeile);

  const Zeilenspeicher& Zeilen() const { return zeilen_; }
  qsizetype Zeilenzahl() const { return zeilen_.size(); }
  // All lines, each but the last followed by '\n'.
  QString Text() const { return zeilen_.Text(); }

  void MarkiereZeile(qsizetype zeile, const Zeilenmarke& marke);
  // Nullptr for an unmarked line.
  const Zeilenmarke* Marke(qsizetype zeile) const;

  // Long lines wrap at the right edge instead of scrolling sideways.
  void SetzeUmbruch(bool umbruch);
  bool Umbruch() const { return umbruch_; }
  void SetzeBearbeitbar(bool bearbeitbar);
  bool Bearbeitbar() const { return bearbeitbar_; }
  // Whether the lines were edited since they were set.
  bool Bearbeitet() const { return bearbeitet_; }

  // The selection runs from the anchor to the caret; empty when they meet.
  Stelle Anker() const { return anker_; }
  Stelle Schreibmarke() const { return marke_; }
  Stelle Auswahlanfang() const { return std::min(anker_, marke_); }
  Stelle Auswahlende() const { return std::max(anker_, marke_); }
  bool HatAuswahl() const { return anker_ != marke_; }
  void SetzeAuswahl(Stelle anker, Stelle marke);
  QString Auswahltext() const;
  // The lines the selection touches, first and last included; none when
  // erste > letzte.
  qsizetype ErsteMarkierte() const;
  qsizetype LetzteMarkierte() const;

  // The edit menu. The editing ones do nothing on a read-only view.
  void MarkiereAlles();
  void Kopiere() const;
  void Ausschneiden();
  void Einfuegen();
  void Loesche();
  void Rueckgaengig();
  void Wiederholen();
  bool KannRueckgaengig() const;
  bool KannWiederholen() const;
  // Whether `befehl` would do anything now, as an edit menu greys it out.
  bool Kann(Bearbeitungsbefehl befehl) const;
  void Fuehre(Bearbeitungsbefehl befehl);
  // The edit menu's entries, each enabled as it can act now.
  void FuelleBearbeitenMenue(QMenu& menue);
  // Replaces the selection with `text` ('\n' breaks lines), as typing does.
  void Tippe(const QString& text);

  // A find highlight painted behind the text, never part of it: every
  // occurrence of the pattern in the lines on screen, the one starting at
  // (zeile, spalte) stronger. An empty pattern paints none.
  void SetzeHervorhebung(const QString& muster, Qt::CaseSensitivity fall, qsizetype zeile,
                         qsizetype spalte);
  void LoescheHervorhebung() { SetzeHervorhebung(QString(), Qt::CaseSensitive, -1, -1); }
  // Scrolls just enough to show `laenge` characters from (zeile, spalte);
  // a line out of view comes to the middle.
  void ZeigeStelle(qsizetype zeile, qsizetype spalte, qsizetype laenge);
  // Line `zeile` selected whole, `davor` lines above it on screen where
  // there are that many.
  void ZeigeZeile(qsizetype zeile, qsizetype davor);
  // Whether line `zeile` is wholly on screen.
  bool ZeileSichtbar(qsizetype zeile) const;
  // The line at the top of the screen.
  qsizetype ObersteZeile() const;

  // The lines with their marks, for printing.
  void HaengeDruckzeilenAn(Druckauftrag& auftrag) const;

 signals:
  // The lines have changed.
  void Geaendert();
  void BearbeitetGeaendert(bool bearbeitet);

 protected:
  void paintEvent(QPaintEvent* ereignis) override;
  void resizeEvent(QResizeEvent* ereignis) override;
  void mousePressEvent(QMouseEvent* ereignis) override;
  void mouseMoveEvent(QMouseEvent* ereignis) override;
  void mouseDoubleClickEvent(QMouseEvent* ereignis) override;
  void keyPressEvent(QKeyEvent* ereignis) override;
  void inputMethodEvent(QInputMethodEvent* ereignis) override;
  void contextMenuEvent(QContextMenuEvent* ereignis) override;
  void changeEvent(QEvent* ereignis) override;
  void focusInEvent(QFocusEvent* ereignis) override;
  void focusOutEvent(QFocusEvent* ereignis) override;
  void showEvent(QShowEvent* ereignis) override;

 private:
  // One edit: at `von`, `entfernt` gave way to `eingefuegt`; the marks of
  // the lines it replaced come back with an undo.
  struct Bearbeitung {
    Stelle von;
    QString entfernt;
    QString eingefuegt;
    std::vector<std::uint8_t> marken;
  };

  int Zeilenhoehe() const;
  qreal Zeichenbreite() const;
  int SichtbareReihen() const;
  // Characters per row when wrapping, measured anew on a change of width
  // or font; true when it changed.
  qsizetype Spalten() const { return spalten_; }
  bool MissSpalten();
  qsizetype ReihenDer(qsizetype zeile) const;
  // Where each row of line `zeile` starts: at word boundaries, so that no
  // number is split across rows; a word longer than a row is cut.
  std::vector<qsizetype> Reihenanfaenge(qsizetype zeile) const;
  // The row within line `zeile` that holds column `spalte`.
  qsizetype ReiheInZeile(qsizetype zeile, qsizetype spalte) const;
  // The first row of line `zeile`; `zeile` == Zeilenzahl() gives all rows.
  qsizetype ReiheVon(qsizetype zeile) const;
  qsizetype Reihenzahl() const { return ReiheVon(zeilen_.size()); }
  // The line that row `reihe` belongs to.
  qsizetype ZeileDerReihe(qsizetype reihe) const;
  void VerwerfeReihenAb(qsizetype zeile);
  void Bereiche();
  Stelle StelleBei(QPoint punkt) const;
  void MaleSegment(QPainter& maler, qsizetype zeile, qsizetype von, qsizetype bis, int x,
                   int y) const;
  void MaleFunde(QPainter& maler, qsizetype zeile, qsizetype von, qsizetype bis, int x,
                 int y) const;
  int X(const QString& text, qsizetype von, qsizetype bis) const;
  void Veraendert();
  void SetzeMarke(Stelle marke, bool erweitern);
  void HalteSichtbar(Stelle stelle);
  // Replaces the text from `von` to `bis`; returns where the new text ends.
  Stelle Ersetze(Stelle von, Stelle bis, const QString& text);
  void Bearbeite(const QString& text);
  // An edit done again, or taken back, with the caret where it leaves off.
  void FuehreAus(const Bearbeitung& b);
  void NimmZurueck(const Bearbeitung& b);
  class Schritt;
  Stelle Begrenzt(Stelle s) const;
  Stelle Nach(Stelle s, int schritt) const;
  void Mittig(qsizetype reihe);

  Zeilenspeicher zeilen_;
  // Each line's mark: 0 none, else 1 + its index in marken_. Empty while no
  // line is marked.
  std::vector<std::uint8_t> markeJeZeile_;
  std::vector<Zeilenmarke> marken_;
  qsizetype breiteste_ = 0;  // characters of the longest line
  bool umbruch_ = false;
  qsizetype spalten_ = 1;
  bool bearbeitbar_ = false;
  bool bearbeitet_ = false;
  // First row of each line, known for a prefix of the lines; grows when
  // asked for and is cut back when lines or the width change.
  mutable std::vector<qsizetype> reihen_{0};
  Stelle anker_;
  Stelle marke_;
  QUndoStack* rueckgaengig_;
  QString muster_;  // folded when the case does not matter
  Qt::CaseSensitivity fall_ = Qt::CaseSensitive;
  qsizetype fundZeile_ = -1;  // the current match of the find highlight
  qsizetype fundSpalte_ = -1;
  // A line to show that was asked for while hidden: the size is known only
  // once the view is shown.
  qsizetype zeigen_ = -1;
  qsizetype zeigenDavor_ = 0;
};

}  // namespace gui
