#include "gui/zeilenansicht.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <algorithm>

namespace gui {

namespace {
constexpr int kRand = 3;  // pixels left of the text
}

Zeilenansicht::Zeilenansicht(QWidget* eltern) : QAbstractScrollArea(eltern) {
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  viewport()->setCursor(Qt::IBeamCursor);
  Bereiche();
}

int Zeilenansicht::Zeilenhoehe() const { return std::max(1, fontMetrics().lineSpacing()); }

void Zeilenansicht::Leeren() {
  zeilen_.clear();
  breiteste_ = 0;
  anker_ = 0;
  ende_ = -1;
  Bereiche();
  viewport()->update();
}

void Zeilenansicht::Anhaengen(const QStringList& zeilen) {
  if (zeilen.isEmpty()) return;
  QScrollBar* senkrecht = verticalScrollBar();
  const bool amEnde = senkrecht->value() >= senkrecht->maximum();
  zeilen_.append(zeilen);
  for (const QString& z : zeilen) breiteste_ = std::max(breiteste_, z.size());
  Bereiche();
  if (amEnde) senkrecht->setValue(senkrecht->maximum());
  viewport()->update();
}

void Zeilenansicht::Bereiche() {
  const int sichtbar = std::max(1, viewport()->height() / Zeilenhoehe());
  QScrollBar* senkrecht = verticalScrollBar();
  senkrecht->setRange(0, static_cast<int>(std::max<qsizetype>(0, zeilen_.size() - sichtbar)));
  senkrecht->setPageStep(sichtbar);
  senkrecht->setSingleStep(1);
  const int zeichen = std::max(1, fontMetrics().horizontalAdvance(u'0'));
  const qsizetype breite = breiteste_ * zeichen + 2 * kRand;
  QScrollBar* waagrecht = horizontalScrollBar();
  waagrecht->setRange(0, static_cast<int>(std::max<qsizetype>(0, breite - viewport()->width())));
  waagrecht->setPageStep(viewport()->width());
  waagrecht->setSingleStep(zeichen);
}

void Zeilenansicht::paintEvent(QPaintEvent*) {
  QPainter maler(viewport());
  maler.setFont(font());
  const int hoehe = Zeilenhoehe();
  const int oben = verticalScrollBar()->value();
  const int links = kRand - horizontalScrollBar()->value();
  const int grundlinie = fontMetrics().ascent();
  const qsizetype von = ErsteMarkierte(), bis = LetzteMarkierte();
  const QPalette& p = palette();
  for (qsizetype i = oben, y = 0; i < zeilen_.size() && y < viewport()->height(); ++i, y += hoehe) {
    const bool markiert = i >= von && i <= bis;
    if (markiert) {
      maler.fillRect(QRect(0, static_cast<int>(y), viewport()->width(), hoehe), p.highlight());
      maler.setPen(p.color(QPalette::HighlightedText));
    } else {
      maler.setPen(p.color(QPalette::Text));
    }
    maler.drawText(links, static_cast<int>(y) + grundlinie, zeilen_[i]);
  }
}

void Zeilenansicht::resizeEvent(QResizeEvent* ereignis) {
  QAbstractScrollArea::resizeEvent(ereignis);
  Bereiche();
}

void Zeilenansicht::changeEvent(QEvent* ereignis) {
  QAbstractScrollArea::changeEvent(ereignis);
  if (ereignis->type() == QEvent::FontChange) Bereiche();
}

qsizetype Zeilenansicht::ZeileBei(int y) const {
  const qsizetype i = verticalScrollBar()->value() + y / Zeilenhoehe();
  return std::clamp<qsizetype>(i, 0, std::max<qsizetype>(0, zeilen_.size() - 1));
}

void Zeilenansicht::mousePressEvent(QMouseEvent* ereignis) {
  if (zeilen_.isEmpty() || ereignis->button() != Qt::LeftButton) return;
  const qsizetype i = ZeileBei(ereignis->position().toPoint().y());
  if (!(ereignis->modifiers() & Qt::ShiftModifier) || ende_ < 0) anker_ = i;
  ende_ = i;
  viewport()->update();
}

void Zeilenansicht::mouseMoveEvent(QMouseEvent* ereignis) {
  if (zeilen_.isEmpty() || !(ereignis->buttons() & Qt::LeftButton)) return;
  ende_ = ZeileBei(ereignis->position().toPoint().y());
  viewport()->update();
}

void Zeilenansicht::MarkiereAlles() {
  anker_ = 0;
  ende_ = zeilen_.size() - 1;
  viewport()->update();
}

void Zeilenansicht::Kopiere() const {
  if (ende_ < 0 || zeilen_.isEmpty()) return;
  const qsizetype von = ErsteMarkierte(), bis = std::min(LetzteMarkierte(), zeilen_.size() - 1);
  QApplication::clipboard()->setText(zeilen_.mid(von, bis - von + 1).join(u'\n'));
}

void Zeilenansicht::keyPressEvent(QKeyEvent* ereignis) {
  if (ereignis == QKeySequence::Copy) {
    Kopiere();
  } else if (ereignis == QKeySequence::SelectAll) {
    MarkiereAlles();
  } else {
    QAbstractScrollArea::keyPressEvent(ereignis);
  }
}

void Zeilenansicht::contextMenuEvent(QContextMenuEvent* ereignis) {
  QMenu menue(this);
  QAction* kopieren = menue.addAction(QStringLiteral("Kopieren"), this, &Zeilenansicht::Kopiere);
  kopieren->setEnabled(ende_ >= 0 && !zeilen_.isEmpty());
  menue.addAction(QStringLiteral("Alles markieren"), this, &Zeilenansicht::MarkiereAlles);
  menue.exec(ereignis->globalPos());
}

}  // namespace gui
