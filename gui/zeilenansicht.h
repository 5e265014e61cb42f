#pragma once
// A read-only view of many text lines that lays out only what is visible:
// reports of hundreds of thousands of lines show at once, and adding lines
// costs no more than storing them. Whole lines are selected with the mouse
// or Ctrl+A and copied with Ctrl+C or the context menu.

#include <QAbstractScrollArea>
#include <QString>
#include <QStringList>
#include <algorithm>

namespace gui {

class Zeilenansicht : public QAbstractScrollArea {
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
  qsizetype ZeileBei(int y) const;
  void Bereiche();

  QStringList zeilen_;
  qsizetype breiteste_ = 0;  // characters of the longest line
  qsizetype anker_ = 0;      // selection: from anker_ to ende_
  qsizetype ende_ = -1;
};

}  // namespace gui
