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

#include "gui/fundstellen.h"

namespace gui {

namespace {
constexpr int kRand = 3;  // pixels left of the text
}  // namespace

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
  emit Geaendert();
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
  emit Geaendert();
}

int Zeilenansicht::SichtbareZeilen() const {
  return std::max(1, viewport()->height() / Zeilenhoehe());
}

void Zeilenansicht::Bereiche() {
  const int sichtbar = SichtbareZeilen();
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
    if (!muster_.isEmpty()) MaleFunde(maler, i, static_cast<int>(y), links);
  }
}

void Zeilenansicht::MaleFunde(QPainter& maler, qsizetype zeile, int y, int links) const {
  const QString& text = zeilen_[zeile];
  const qsizetype laenge = muster_.size();
  const QFontMetrics m = fontMetrics();
  const int grundlinie = m.ascent();
  const auto funde =
      fall_ == Qt::CaseSensitive ? Fundstellen(text, muster_) : Fundstellen(Falte(text), muster_);
  for (const qsizetype s : funde) {
    const int x = links + m.horizontalAdvance(text, static_cast<int>(s));
    const QString fund = text.mid(s, laenge);
    const bool aktuell = zeile == fundZeile_ && s == fundSpalte_;
    maler.fillRect(QRect(x, y, m.horizontalAdvance(fund), Zeilenhoehe()), Fundfarbe(aktuell));
    // Dark on the light highlight, also in a selected line.
    maler.setPen(Qt::black);
    maler.drawText(x, y + grundlinie, fund);
  }
}

void Zeilenansicht::SetzeHervorhebung(const QString& muster, Qt::CaseSensitivity fall,
                                      qsizetype zeile, qsizetype spalte) {
  muster_ = fall == Qt::CaseSensitive ? muster : Falte(muster);
  fall_ = fall;
  fundZeile_ = zeile;
  fundSpalte_ = spalte;
  viewport()->update();
}

bool Zeilenansicht::ZeileSichtbar(qsizetype zeile) const {
  const qsizetype oben = verticalScrollBar()->value();
  return zeile >= oben && zeile < oben + SichtbareZeilen();
}

void Zeilenansicht::ZeigeStelle(qsizetype zeile, qsizetype spalte, qsizetype laenge) {
  if (zeile < 0 || zeile >= zeilen_.size()) return;
  if (!ZeileSichtbar(zeile)) {
    verticalScrollBar()->setValue(static_cast<int>(zeile - SichtbareZeilen() / 2));
  }
  const QString& text = zeilen_[zeile];
  const QFontMetrics m = fontMetrics();
  const int von =
      kRand + m.horizontalAdvance(text, static_cast<int>(std::min(spalte, text.size())));
  const int bis = von + m.horizontalAdvance(text.mid(spalte, laenge));
  QScrollBar* waagrecht = horizontalScrollBar();
  const int breite = viewport()->width();
  if (von < waagrecht->value() + kRand || bis > waagrecht->value() + breite) {
    waagrecht->setValue(std::max(0, bis - breite < von - kRand ? von - breite / 3 : von - kRand));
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
