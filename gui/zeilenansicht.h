#pragma once
// The widget of a line view: it shows a document (gui/zeilendokument.h)
// and lays out only what is visible, so reports of hundreds of thousands
// of lines show at once, and adding lines costs no more than storing them.
//
// Read-only (the default) a click selects a whole line; Ctrl+A and Ctrl+C
// select and copy. Editable, it is a plain line editor: a caret, selection
// across lines, typing, line breaks, cut, paste, delete and an undo stack.
// Long lines either scroll sideways or wrap at the right edge
// (gui/umbruch.h).

#include <QAbstractScrollArea>
#include <QColor>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

#include "gui/auswahl.h"
#include "gui/fundstellen.h"
#include "gui/umbruch.h"
#include "gui/zeilendokument.h"
#include "gui/zeilenstelle.h"

class QMenu;
class QPainter;

namespace gui {

// The find highlight's colours, light enough to read the text on; the
// current match stands apart from the others and from a selection.
inline QColor Fundfarbe(bool aktuell) {
  return aktuell ? QColor(255, 150, 50) : QColor(255, 236, 139);
}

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
  // With a document of its own.
  explicit Zeilenansicht(QWidget* eltern = nullptr);
  // Showing `dokument`, which must outlive the view.
  explicit Zeilenansicht(Zeilendokument& dokument, QWidget* eltern = nullptr);
  ~Zeilenansicht() override;

  Zeilendokument& Dokument() { return *dokument_; }
  const Zeilendokument& Dokument() const { return *dokument_; }
  // The document's, for short.
  void Leeren() { dokument_->Leeren(); }
  void Anhaengen(const QStringList& zeilen) { dokument_->Anhaengen(zeilen); }
  void Anhaengen(const QString& zeile) { dokument_->Anhaengen(zeile); }
  void Anhaengen(const Zeilenspeicher& zeilen) { dokument_->Anhaengen(zeilen); }
  void NimmVorrat(Zeilenspeicher vorrat) { dokument_->NimmVorrat(std::move(vorrat)); }
  void Setzen(Zeilenspeicher zeilen) { dokument_->Setzen(std::move(zeilen)); }
  void Setzen(const QStringList& zeilen) { dokument_->Setzen(zeilen); }
  const Zeilenspeicher& Zeilen() const { return dokument_->Zeilen(); }
  qsizetype Zeilenzahl() const { return dokument_->Zeilenzahl(); }
  QString Text() const { return dokument_->Text(); }
  bool Bearbeitet() const { return dokument_->Bearbeitet(); }

  // Long lines wrap at the right edge instead of scrolling sideways.
  void SetzeUmbruch(bool umbruch);
  bool Umbruch() const { return umbruch_.An(); }
  void SetzeBearbeitbar(bool bearbeitbar);
  bool Bearbeitbar() const { return bearbeitbar_; }

  const gui::Auswahl& Auswahl() const { return auswahl_; }
  Stelle Schreibmarke() const { return auswahl_.schreibmarke; }
  Stelle Auswahlanfang() const { return auswahl_.Anfang(); }
  bool HatAuswahl() const { return !auswahl_.Leer(); }
  void SetzeAuswahl(Stelle anker, Stelle schreibmarke);
  QString Auswahltext() const;

  // The edit menu. The editing ones do nothing on a read-only view.
  void WaehleAlles();
  void Kopiere() const;
  void Ausschneiden();
  void Einfuegen();
  void Loesche();
  void Rueckgaengig();
  void Wiederholen();
  bool KannRueckgaengig() const { return dokument_->KannRueckgaengig(); }
  bool KannWiederholen() const { return dokument_->KannWiederholen(); }
  // Whether `befehl` would do anything now, as an edit menu greys it out.
  bool Kann(Bearbeitungsbefehl befehl) const;
  void Fuehre(Bearbeitungsbefehl befehl);
  // The edit menu's entries, each enabled as it can act now.
  void FuelleBearbeitenMenue(QMenu& menue);
  // Replaces the selection with `text` ('\n' breaks lines), as typing does.
  void Tippe(const QString& text);

  // A find highlight painted behind the text, never part of it: every
  // match of the pattern in the lines on screen, the one starting at
  // `aktuell` stronger. An empty pattern paints none.
  void SetzeHervorhebung(const QString& muster, Qt::CaseSensitivity fall, Stelle aktuell);
  void LoescheHervorhebung() { SetzeHervorhebung(QString(), Qt::CaseSensitive, {}); }
  // Scrolls just enough to show `laenge` characters from `stelle`; a line
  // out of view comes to the middle.
  void ZeigeStelle(Stelle stelle, qsizetype laenge);
  // Line `zeile` selected whole, `davor` lines above it on screen where
  // there are that many.
  void ZeigeZeile(Zeilennr zeile, qsizetype davor);
  // Whether line `zeile` is wholly on screen.
  bool ZeileSichtbar(Zeilennr zeile) const;
  // The line at the top of the screen.
  Zeilennr ObersteZeile() const;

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
  void Verbinde();
  // The document's news.
  void Ersetzt();
  void Angehaengt();
  void Veraendert(Zeilennr ab);
  void Umgeschrieben(Zeilennr ab, const gui::Auswahl& danach);

  int Zeilenhoehe() const;
  qreal Zeichenbreite() const;
  int SichtbareReihen() const;
  // Characters per row when wrapping, measured anew on a change of width
  // or font; true when it changed.
  bool MissSpalten();
  void Bereiche();
  Stelle StelleBei(QPoint punkt) const;
  void MaleSegment(QPainter& maler, Zeilennr zeile, Spalte von, Spalte bis, int x, int y) const;
  void MaleFunde(QPainter& maler, Zeilennr zeile, const QString& text, Spalte von, Spalte bis,
                 int x, int y) const;
  int X(const QString& text, Spalte von, Spalte bis) const;
  void SetzeSchreibmarke(Stelle stelle, bool erweitern);
  void HalteSichtbar(Stelle stelle);
  void Bearbeite(const QString& text);
  void Mittig(Reihe reihe);
  Reihe ReiheDer(Stelle stelle) const;

  Zeilendokument* dokument_;
  gui::Umbruch umbruch_;
  bool bearbeitbar_ = false;
  gui::Auswahl auswahl_;
  Suchmuster muster_;
  Stelle fund_{Zeilennr(-1), Spalte(-1)};  // the current match of the find highlight
  // A line to show that was asked for while hidden: the size is known only
  // once the view is shown.
  std::optional<Zeilennr> zeigen_;
  qsizetype zeigenDavor_ = 0;
};

}  // namespace gui
