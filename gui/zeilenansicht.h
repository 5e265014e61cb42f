#pragma once
// A read-only view of many text lines that lays out only what is visible:
// reports of hundreds of thousands of lines show at once, and adding lines
// costs no more than storing them. Whole lines are selected with the mouse
// or Ctrl+A and copied with Ctrl+C or the context menu.

#include <QAbstractScrollArea>
#include <QColor>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>

class QPainter;

namespace gui {

// The find highlight's colours, light enough to read the text on; the
// current match stands apart from the others and from a selection.
inline QColor Fundfarbe(bool aktuell) {
  return aktuell ? QColor(255, 150, 50) : QColor(255, 236, 139);
}

class Zeilenansicht : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit Zeilenansicht(QWidget* eltern = nullptr);

  void Leeren();
  // Keeps the view at the end when it was there.
  void Anhaengen(const QStringList& zeilen);
  void Anhaengen(const QString& zeile) { Anhaengen(QStringList{zeile}); }

  const QStringList& Zeilen() const { return zeilen_; }
  qsizetype Zeilenzahl() const { return zeilen_.size(); }
  // All lines, each but the last followed by '\n'.
  QString Text() const { return zeilen_.join(u'\n'); }

  // The selected lines, first and last included; none when erste > letzte.
  qsizetype ErsteMarkierte() const { return std::min(anker_, ende_); }
  qsizetype LetzteMarkierte() const { return std::max(anker_, ende_); }
  void MarkiereAlles();
  // The selected lines to the clipboard.
  void Kopiere() const;

  // A find highlight painted behind the text, never part of it: every
  // occurrence of the pattern in the lines on screen, the one starting at
  // (zeile, spalte) stronger. An empty pattern paints none.
  void SetzeHervorhebung(const QString& muster, Qt::CaseSensitivity fall, qsizetype zeile,
                         qsizetype spalte);
  void LoescheHervorhebung() { SetzeHervorhebung(QString(), Qt::CaseSensitive, -1, -1); }
  // Scrolls just enough to show `laenge` characters from (zeile, spalte);
  // a line out of view comes to the middle.
  void ZeigeStelle(qsizetype zeile, qsizetype spalte, qsizetype laenge);
  // Whether line `zeile` is wholly on screen.
  bool ZeileSichtbar(qsizetype zeile) const;

 signals:
  // The lines have changed.
  void Geaendert();

 protected:
  void paintEvent(QPaintEvent* ereignis) override;
  void resizeEvent(QResizeEvent* ereignis) override;
  void mousePressEvent(QMouseEvent* ereignis) override;
  void mouseMoveEvent(QMouseEvent* ereignis) override;
  void keyPressEvent(QKeyEvent* ereignis) override;
  void contextMenuEvent(QContextMenuEvent* ereignis) override;
  void changeEvent(QEvent* ereignis) override;

 private:
  int Zeilenhoehe() const;
  int SichtbareZeilen() const;
  qsizetype ZeileBei(int y) const;
  void Bereiche();
  void MaleFunde(QPainter& maler, qsizetype zeile, int y, int links) const;

  QStringList zeilen_;
  qsizetype breiteste_ = 0;  // characters of the longest line
  qsizetype anker_ = 0;      // selection: from anker_ to ende_
  qsizetype ende_ = -1;
  QString muster_;  // folded when the case does not matter
  Qt::CaseSensitivity fall_ = Qt::CaseSensitive;
  qsizetype fundZeile_ = -1;  // the current match of the find highlight
  qsizetype fundSpalte_ = -1;
};

}  // namespace gui
