#pragma once
// The lines behind a line view: the store, each line's art (colour and
// style, following the line through edits), edits with their undo stack,
// and the printout's copy. No widget: a view shows one, a test drives one
// alone.

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTextCharFormat>
#include <cstdint>
#include <vector>

#include "gui/auswahl.h"
#include "gui/zeilenspeicher.h"
#include "gui/zeilenstelle.h"

class QUndoStack;

namespace gui {

struct Druckauftrag;

// How a line stands out, on screen and on paper.
struct Zeilenart {
  QColor farbe;
  bool fett = true;
  bool kursiv = false;
  bool unterstrichen = false;
  bool durchgestrichen = false;
  bool operator==(const Zeilenart&) const = default;
};

// The characters' format of a line of art `art`; the screen and the
// printout both draw from it. What it leaves unset comes from the font.
QTextCharFormat Zeichenformat(const Zeilenart& art);

class Zeilendokument : public QObject {
  Q_OBJECT

 public:
  explicit Zeilendokument(QObject* eltern = nullptr);
  ~Zeilendokument() override;

  void Leeren();
  // Replaces every line; arts, edits and the undo stack go with the old ones.
  void Setzen(Zeilenspeicher zeilen);
  void Setzen(const QStringList& zeilen);
  void Anhaengen(const QStringList& zeilen);
  void Anhaengen(const QString& zeile) { Anhaengen(QStringList{zeile}); }
  // Lines of another store; their text is shared, not copied.
  void Anhaengen(const Zeilenspeicher& zeilen);
  // Room for more lines, allocated by the caller on another thread: the
  // lines move into it when it holds more than the document's own list, so
  // a list of a million lines is not reallocated on the window's thread.
  void NimmVorrat(Zeilenspeicher vorrat);
  // A line in front of line `zeile` (at the end when beyond it), plain.
  void FuegeZeileEin(Zeilennr zeile, const QString& text);

  // A line a producer adds or picks out once it has set the lines.
  struct Zusatz {
    Zeilennr zeile;
    QString text;  // the line to put in; unused where lines only get their art
    Zeilenart art;
  };
  enum class Zusatzweise { kEinfuegen, kArtSetzen };
  // Sets `zeilen`, then takes `zusaetze` in their order: each goes in front
  // of its line as the lines stand by then, or gives that line its art.
  // Insertions at rising lines are merged in one pass, so a million of
  // them cost no more than setting the lines.
  void Setzen(Zeilenspeicher zeilen, const std::vector<Zusatz>& zusaetze, Zusatzweise weise);

  const Zeilenspeicher& Zeilen() const { return zeilen_; }
  qsizetype Zeilenzahl() const { return zeilen_.size(); }
  Zeilennr Ende() const { return Zeilennr(zeilen_.size()); }
  qsizetype Laenge(Zeilennr zeile) const { return zeilen_.Laenge(zeile.wert); }
  QString Zeile(Zeilennr zeile) const { return zeilen_.Zeile(zeile.wert); }
  // All lines, each but the last followed by '\n'.
  QString Text() const { return zeilen_.Text(); }
  // The text from `von` to `bis`, lines joined by '\n'.
  QString Text(Stelle von, Stelle bis) const;
  // Characters of the longest line.
  qsizetype Breiteste() const { return breiteste_; }

  void SetzeZeilenart(Zeilennr zeile, const Zeilenart& art);
  // Nullptr for a plain line.
  const Zeilenart* Art(Zeilennr zeile) const;

  // `s` moved onto the text; the start for no lines.
  Stelle Begrenzt(Stelle s) const;
  // The place one character before (`schritt` < 0) or after `s`, across
  // line breaks; `s` itself at either end.
  Stelle Nach(Stelle s, int schritt) const;
  Stelle Letzte() const;

  // Replaces what `auswahl` covers with `text` ('\n' breaks lines) as one
  // step of the undo stack; characters typed one by one make one step.
  void Bearbeite(const Auswahl& auswahl, const QString& text);
  void Rueckgaengig();
  void Wiederholen();
  bool KannRueckgaengig() const;
  bool KannWiederholen() const;
  // Whether the lines were edited since they were set.
  bool Bearbeitet() const { return bearbeitet_; }

  // The lines with their arts, for printing: a copy of the store shares
  // the text, so the printout reads it on its own thread even after the
  // document has changed or gone.
  void HaengeDruckzeilenAn(Druckauftrag& auftrag) const;

 signals:
  // Every line is new.
  void Ersetzt();
  // Lines came at the end.
  void Angehaengt();
  // Lines from `ab` on changed; an edit or its undo leaves `danach` selected.
  void Veraendert(Zeilennr ab);
  void Umgeschrieben(Zeilennr ab, Auswahl danach);
  void ArtGeaendert();
  void BearbeitetGeaendert(bool bearbeitet);

 private:
  // One edit: at `von`, `entfernt` gave way to `eingefuegt`; the arts of
  // the lines it replaced come back with an undo.
  struct Bearbeitung {
    Stelle von;
    QString entfernt;
    QString eingefuegt;
    std::vector<std::uint8_t> arten;
  };
  class Schritt;

  void MerkeBreite(Zeilennr von, Zeilennr bis);
  // Replaces the text from `von` to `bis`; returns where the new text ends.
  Stelle Ersetze(Stelle von, Stelle bis, const QString& text);
  void FuehreAus(const Bearbeitung& b);
  void NimmZurueck(const Bearbeitung& b);

  Zeilenspeicher zeilen_;
  // Each line's art: 0 none, else 1 + its index in arten_. Empty while no
  // line has one.
  std::vector<std::uint8_t> artJeZeile_;
  std::vector<Zeilenart> arten_;
  qsizetype breiteste_ = 0;
  bool bearbeitet_ = false;
  QUndoStack* rueckgaengig_;
};

}  // namespace gui
