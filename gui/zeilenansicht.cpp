#include "gui/zeilenansicht.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QScrollBar>
#include <QTextCharFormat>
#include <QUndoStack>
#include <algorithm>
#include <cmath>
#include <memory>

#include "gui/druck.h"
#include "gui/fundstellen.h"

namespace gui {

namespace {
constexpr int kRand = 3;  // pixels left of the text

// Where `text` ends when it is inserted at `von`.
Zeilenansicht::Stelle Ende(Zeilenansicht::Stelle von, const QString& text) {
  const qsizetype umbrueche = text.count(u'\n');
  if (umbrueche == 0) return {von.zeile, von.spalte + text.size()};
  return {von.zeile + umbrueche, text.size() - text.lastIndexOf(u'\n') - 1};
}

bool Wortzeichen(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'.'; }
}  // namespace

// One edit on the undo stack. Typing goes on the step before it, so one
// undo takes back a word.
class Zeilenansicht::Schritt final : public QUndoCommand {
 public:
  Schritt(Zeilenansicht& ansicht, Bearbeitung b, bool tippen)
      : ansicht_(ansicht), b_(std::move(b)), tippen_(tippen) {}
  void redo() override { ansicht_.FuehreAus(b_); }
  void undo() override { ansicht_.NimmZurueck(b_); }
  int id() const override { return 1; }
  bool mergeWith(const QUndoCommand* anderer) override {
    const auto* n = static_cast<const Schritt*>(anderer);
    if (!n->tippen_ || !b_.entfernt.isEmpty() || b_.eingefuegt.contains(u'\n') ||
        Ende(b_.von, b_.eingefuegt) != n->b_.von)
      return false;
    b_.eingefuegt += n->b_.eingefuegt;
    return true;
  }

 private:
  Zeilenansicht& ansicht_;
  Bearbeitung b_;
  bool tippen_;
};

Zeilenansicht::Zeilenansicht(QWidget* eltern)
    : QAbstractScrollArea(eltern), rueckgaengig_(new QUndoStack(this)) {
  // Edited is what differs from the lines as set: the stack knows once its
  // step is done.
  connect(rueckgaengig_, &QUndoStack::cleanChanged, this, [this](bool sauber) {
    if (bearbeitet_ == !sauber) return;
    bearbeitet_ = !sauber;
    emit BearbeitetGeaendert(bearbeitet_);
  });
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  viewport()->setCursor(Qt::IBeamCursor);
  Bereiche();
}

Zeilenansicht::~Zeilenansicht() {
  // The stack, a child, says "clean" as it goes: no one may hear that from
  // a view half gone, least of all a window that is going too.
  rueckgaengig_->blockSignals(true);
}

int Zeilenansicht::Zeilenhoehe() const { return std::max(1, fontMetrics().lineSpacing()); }

qreal Zeilenansicht::Zeichenbreite() const {
  // Fractional: rounded, a long row would run past the edge.
  return std::max<qreal>(1, QFontMetricsF(font()).horizontalAdvance(u'0'));
}

int Zeilenansicht::SichtbareReihen() const {
  return std::max(1, viewport()->height() / Zeilenhoehe());
}

bool Zeilenansicht::MissSpalten() {
  const auto spalten = std::max<qsizetype>(
      1, static_cast<qsizetype>((viewport()->width() - 2 * kRand) / Zeichenbreite()));
  if (spalten == spalten_) return false;
  spalten_ = spalten;
  return true;
}

namespace {

// The start of the row after the one starting at `von`: after the last
// blank that still fits, else after `spalten` characters. Blanks right at
// the edge stay on their row, past it, where they show nothing.
qsizetype NaechsterAnfang(const QString& text, qsizetype von, qsizetype spalten) {
  qsizetype grenze = von + spalten;
  if (grenze >= text.size()) return text.size();
  if (text[grenze] == u' ') {
    while (grenze < text.size() && text[grenze] == u' ') ++grenze;
    return grenze;
  }
  for (qsizetype i = grenze - 1; i > von; --i)
    if (text[i] == u' ') return i + 1;
  return grenze;
}

}  // namespace

qsizetype Zeilenansicht::ReihenDer(qsizetype zeile) const {
  if (!umbruch_ || zeilen_.Laenge(zeile) <= spalten_) return 1;
  const QString text = zeilen_.Zeile(zeile);
  qsizetype reihen = 0;
  for (qsizetype von = 0; von < text.size(); von = NaechsterAnfang(text, von, spalten_)) ++reihen;
  return reihen;
}

std::vector<qsizetype> Zeilenansicht::Reihenanfaenge(qsizetype zeile) const {
  std::vector<qsizetype> anfaenge{0};
  if (!umbruch_ || zeilen_.Laenge(zeile) <= spalten_) return anfaenge;
  const QString text = zeilen_.Zeile(zeile);
  for (qsizetype von = NaechsterAnfang(text, 0, spalten_); von < text.size();
       von = NaechsterAnfang(text, von, spalten_))
    anfaenge.push_back(von);
  return anfaenge;
}

qsizetype Zeilenansicht::ReiheInZeile(qsizetype zeile, qsizetype spalte) const {
  const std::vector<qsizetype> anfaenge = Reihenanfaenge(zeile);
  const auto nach = std::upper_bound(anfaenge.begin(), anfaenge.end(), spalte);
  return std::max<qsizetype>(0, (nach - anfaenge.begin()) - 1);
}

qsizetype Zeilenansicht::ReiheVon(qsizetype zeile) const {
  // While every line fits its row, rows are lines: nothing to sum.
  if (!umbruch_ || breiteste_ <= spalten_) return zeile;
  while (static_cast<qsizetype>(reihen_.size()) <= zeile) {
    const qsizetype i = static_cast<qsizetype>(reihen_.size()) - 1;
    reihen_.push_back(reihen_.back() + ReihenDer(i));
  }
  return reihen_[static_cast<std::size_t>(zeile)];
}

qsizetype Zeilenansicht::ZeileDerReihe(qsizetype reihe) const {
  if (zeilen_.isEmpty()) return 0;
  if (!umbruch_ || breiteste_ <= spalten_)
    return std::clamp<qsizetype>(reihe, 0, zeilen_.size() - 1);
  ReiheVon(zeilen_.size());
  const auto ende = reihen_.begin() + zeilen_.size() + 1;
  const auto nach = std::upper_bound(reihen_.begin(), ende, reihe);
  return std::clamp<qsizetype>(nach - reihen_.begin() - 1, 0, zeilen_.size() - 1);
}

void Zeilenansicht::VerwerfeReihenAb(qsizetype zeile) {
  if (static_cast<qsizetype>(reihen_.size()) > zeile + 1)
    reihen_.resize(static_cast<std::size_t>(zeile + 1));
}

void Zeilenansicht::Leeren() { Setzen(Zeilenspeicher()); }

void Zeilenansicht::Setzen(QStringList zeilen) { Setzen(Zeilenspeicher(zeilen)); }

void Zeilenansicht::Setzen(Zeilenspeicher zeilen) {
  zeilen_ = std::move(zeilen);
  markeJeZeile_.clear();
  marken_.clear();
  breiteste_ = 0;
  for (qsizetype i = 0; i < zeilen_.size(); ++i)
    breiteste_ = std::max(breiteste_, zeilen_.Laenge(i));
  reihen_ = {0};
  anker_ = marke_ = {};
  zeigen_ = -1;
  const bool warBearbeitet = bearbeitet_;
  bearbeitet_ = false;
  rueckgaengig_->clear();
  Bereiche();
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  viewport()->update();
  emit Geaendert();
  if (warBearbeitet) emit BearbeitetGeaendert(false);
}

void Zeilenansicht::Anhaengen(const QStringList& zeilen) {
  if (zeilen.isEmpty()) return;
  QScrollBar* senkrecht = verticalScrollBar();
  const bool amEnde = senkrecht->value() >= senkrecht->maximum();
  for (const QString& z : zeilen) {
    zeilen_.append(QStringView(z));
    breiteste_ = std::max(breiteste_, z.size());
  }
  if (!markeJeZeile_.empty()) markeJeZeile_.resize(static_cast<std::size_t>(zeilen_.size()), 0);
  Bereiche();
  if (amEnde) senkrecht->setValue(senkrecht->maximum());
  viewport()->update();
  emit Geaendert();
}

void Zeilenansicht::NimmVorrat(Zeilenspeicher vorrat) {
  if (vorrat.capacity() <= zeilen_.capacity()) return;
  vorrat.clear();
  for (qsizetype i = 0; i < zeilen_.size(); ++i) vorrat.appendAus(zeilen_, i);
  zeilen_ = std::move(vorrat);
}

void Zeilenansicht::Anhaengen(const Zeilenspeicher& zeilen) {
  if (zeilen.isEmpty()) return;
  QScrollBar* senkrecht = verticalScrollBar();
  const bool amEnde = senkrecht->value() >= senkrecht->maximum();
  for (qsizetype i = 0; i < zeilen.size(); ++i) {
    zeilen_.appendAus(zeilen, i);
    breiteste_ = std::max(breiteste_, zeilen.Laenge(i));
  }
  if (!markeJeZeile_.empty()) markeJeZeile_.resize(static_cast<std::size_t>(zeilen_.size()), 0);
  Bereiche();
  if (amEnde) senkrecht->setValue(senkrecht->maximum());
  viewport()->update();
  emit Geaendert();
}

void Zeilenansicht::FuegeZeileEin(qsizetype index, const QString& zeile) {
  index = std::clamp<qsizetype>(index, 0, zeilen_.size());
  zeilen_.insert(index, zeile);
  if (!markeJeZeile_.empty())
    markeJeZeile_.insert(markeJeZeile_.begin() + static_cast<std::ptrdiff_t>(index), 0);
  breiteste_ = std::max(breiteste_, zeile.size());
  VerwerfeReihenAb(index);
  Bereiche();
  viewport()->update();
  emit Geaendert();
}

void Zeilenansicht::MarkiereZeile(qsizetype zeile, const Zeilenmarke& marke) {
  if (zeile < 0 || zeile >= zeilen_.size()) return;
  auto art = std::find(marken_.begin(), marken_.end(), marke);
  if (art == marken_.end()) {
    // A handful of kinds in practice; one byte per line keeps millions cheap.
    if (marken_.size() >= 255) return;
    marken_.push_back(marke);
    art = marken_.end() - 1;
  }
  if (markeJeZeile_.empty()) markeJeZeile_.resize(static_cast<std::size_t>(zeilen_.size()), 0);
  markeJeZeile_[static_cast<std::size_t>(zeile)] =
      static_cast<std::uint8_t>(art - marken_.begin() + 1);
  viewport()->update();
}

const Zeilenmarke* Zeilenansicht::Marke(qsizetype zeile) const {
  if (zeile < 0 || zeile >= static_cast<qsizetype>(markeJeZeile_.size())) return nullptr;
  const std::uint8_t art = markeJeZeile_[static_cast<std::size_t>(zeile)];
  return art == 0 ? nullptr : &marken_[art - 1];
}

void Zeilenansicht::SetzeUmbruch(bool umbruch) {
  if (umbruch_ == umbruch) return;
  umbruch_ = umbruch;
  setHorizontalScrollBarPolicy(umbruch ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  MissSpalten();
  reihen_ = {0};
  Bereiche();
  viewport()->update();
}

void Zeilenansicht::SetzeBearbeitbar(bool bearbeitbar) {
  bearbeitbar_ = bearbeitbar;
  setAttribute(Qt::WA_InputMethodEnabled, bearbeitbar);
  viewport()->update();
}

void Zeilenansicht::Bereiche() {
  const int sichtbar = SichtbareReihen();
  QScrollBar* senkrecht = verticalScrollBar();
  senkrecht->setRange(0, static_cast<int>(std::max<qsizetype>(0, Reihenzahl() - sichtbar)));
  senkrecht->setPageStep(sichtbar);
  senkrecht->setSingleStep(1);
  QScrollBar* waagrecht = horizontalScrollBar();
  const qreal zeichen = Zeichenbreite();
  const auto breite =
      umbruch_
          ? 0
          : static_cast<qsizetype>(std::ceil(static_cast<qreal>(breiteste_) * zeichen)) + 2 * kRand;
  waagrecht->setRange(0, static_cast<int>(std::max<qsizetype>(0, breite - viewport()->width())));
  waagrecht->setPageStep(viewport()->width());
  waagrecht->setSingleStep(static_cast<int>(std::ceil(zeichen)));
}

int Zeilenansicht::X(const QString& text, qsizetype von, qsizetype bis) const {
  return fontMetrics().horizontalAdvance(text.mid(von, bis - von));
}

void Zeilenansicht::paintEvent(QPaintEvent*) {
  QPainter maler(viewport());
  maler.setFont(font());
  const int hoehe = Zeilenhoehe();
  const qsizetype oben = verticalScrollBar()->value();
  const int links = umbruch_ ? kRand : kRand - horizontalScrollBar()->value();
  qsizetype zeile = ZeileDerReihe(oben);
  qsizetype reihe = oben - ReiheVon(zeile);
  for (int y = 0; zeile < zeilen_.size() && y < viewport()->height(); ++zeile, reihe = 0) {
    const qsizetype laenge = zeilen_.Laenge(zeile);
    const std::vector<qsizetype> anfaenge = Reihenanfaenge(zeile);
    const auto reihen = static_cast<qsizetype>(anfaenge.size());
    for (; reihe < reihen && y < viewport()->height(); ++reihe, y += hoehe) {
      const qsizetype von = anfaenge[static_cast<std::size_t>(reihe)];
      const qsizetype bis =
          reihe + 1 < reihen ? anfaenge[static_cast<std::size_t>(reihe + 1)] : laenge;
      MaleSegment(maler, zeile, von, bis, links, y);
    }
  }
}

void Zeilenansicht::MaleSegment(QPainter& maler, qsizetype zeile, qsizetype von, qsizetype bis,
                                int x, int y) const {
  const QString text = zeilen_.Zeile(zeile);
  const qsizetype laenge = text.size();
  const QPalette& p = palette();
  const int hoehe = Zeilenhoehe();
  const int grundlinie = fontMetrics().ascent();
  QFont schrift = font();
  QColor farbe = p.color(QPalette::Text);
  if (const Zeilenmarke* m = Marke(zeile)) {
    schrift.setBold(m->fett);
    schrift.setItalic(m->kursiv);
    schrift.setUnderline(m->unterstrichen);
    schrift.setStrikeOut(m->durchgestrichen);
    farbe = m->farbe;
  }
  maler.setFont(schrift);
  const QString stueck = text.mid(von, bis - von);

  // The selected part of this line; past its end means its line break too.
  const Stelle a = Auswahlanfang(), e = Auswahlende();
  qsizetype selVon = laenge + 2, selBis = -1;
  if (HatAuswahl() && a.zeile <= zeile && e.zeile >= zeile) {
    selVon = a.zeile < zeile ? 0 : a.spalte;
    selBis = e.zeile > zeile ? laenge + 1 : e.spalte;
  }
  const bool ganz = selVon == 0 && selBis >= laenge && selBis > selVon;
  if (ganz) {
    maler.fillRect(QRect(0, y, viewport()->width(), hoehe), p.highlight());
    maler.setPen(p.color(QPalette::HighlightedText));
    maler.drawText(x, y + grundlinie, stueck);
  } else {
    maler.setPen(farbe);
    maler.drawText(x, y + grundlinie, stueck);
    const qsizetype s0 = std::max(selVon, von), s1 = std::min(selBis, bis);
    if (s0 < s1) {
      const int x0 = x + X(text, von, s0);
      const QString teil = text.mid(s0, s1 - s0);
      maler.fillRect(QRect(x0, y, QFontMetrics(schrift).horizontalAdvance(teil), hoehe),
                     p.highlight());
      maler.setPen(p.color(QPalette::HighlightedText));
      maler.drawText(x0, y + grundlinie, teil);
    }
    if (selBis > laenge && bis == laenge) {
      maler.fillRect(QRect(x + X(text, von, bis), y, static_cast<int>(Zeichenbreite()), hoehe),
                     p.highlight());
    }
  }
  if (!muster_.isEmpty()) MaleFunde(maler, zeile, von, bis, x, y);
  maler.setFont(font());
  const bool letzteReihe = bis == laenge;
  if (bearbeitbar_ && hasFocus() && marke_.zeile == zeile && marke_.spalte >= von &&
      (marke_.spalte < bis || (letzteReihe && marke_.spalte == bis))) {
    const int xm = x + X(text, von, marke_.spalte);
    maler.fillRect(QRect(xm, y, 1, hoehe), p.color(QPalette::Text));
  }
}

void Zeilenansicht::MaleFunde(QPainter& maler, qsizetype zeile, qsizetype von, qsizetype bis, int x,
                              int y) const {
  const QString text = zeilen_.Zeile(zeile);
  const qsizetype laenge = muster_.size();
  const QFontMetrics m(maler.font());
  const int grundlinie = m.ascent();
  const auto funde =
      fall_ == Qt::CaseSensitive ? Fundstellen(text, muster_) : Fundstellen(Falte(text), muster_);
  for (const qsizetype s : funde) {
    const qsizetype s0 = std::max(s, von), s1 = std::min(s + laenge, bis);
    if (s0 >= s1) continue;
    const int x0 = x + X(text, von, s0);
    const QString fund = text.mid(s0, s1 - s0);
    const bool aktuell = zeile == fundZeile_ && s == fundSpalte_;
    maler.fillRect(QRect(x0, y, m.horizontalAdvance(fund), Zeilenhoehe()), Fundfarbe(aktuell));
    // Dark on the light highlight, also in a selected line.
    maler.setPen(Qt::black);
    maler.drawText(x0, y + grundlinie, fund);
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
  if (zeile < 0 || zeile >= zeilen_.size()) return false;
  const qsizetype oben = verticalScrollBar()->value();
  const qsizetype erste = ReiheVon(zeile);
  return erste >= oben && erste + ReihenDer(zeile) <= oben + SichtbareReihen();
}

qsizetype Zeilenansicht::ObersteZeile() const {
  return ZeileDerReihe(verticalScrollBar()->value());
}

void Zeilenansicht::Mittig(qsizetype reihe) {
  verticalScrollBar()->setValue(static_cast<int>(reihe - SichtbareReihen() / 2));
}

void Zeilenansicht::ZeigeStelle(qsizetype zeile, qsizetype spalte, qsizetype laenge) {
  if (zeile < 0 || zeile >= zeilen_.size()) return;
  const QString text = zeilen_.Zeile(zeile);
  spalte = std::clamp<qsizetype>(spalte, 0, text.size());
  if (umbruch_) {
    const qsizetype erste = ReiheVon(zeile) + ReiheInZeile(zeile, spalte);
    const qsizetype letzte =
        ReiheVon(zeile) + ReiheInZeile(zeile, std::max<qsizetype>(0, spalte + laenge - 1));
    const qsizetype oben = verticalScrollBar()->value();
    if (erste < oben || letzte >= oben + SichtbareReihen()) Mittig(erste);
    return;
  }
  if (!ZeileSichtbar(zeile)) Mittig(zeile);
  const int von = kRand + X(text, 0, spalte);
  const int bis = von + X(text, spalte, spalte + laenge);
  QScrollBar* waagrecht = horizontalScrollBar();
  const int breite = viewport()->width();
  if (von < waagrecht->value() + kRand || bis > waagrecht->value() + breite) {
    waagrecht->setValue(std::max(0, bis - breite < von - kRand ? von - breite / 3 : von - kRand));
  }
}

void Zeilenansicht::ZeigeZeile(qsizetype zeile, qsizetype davor) {
  if (zeilen_.isEmpty()) return;
  zeile = std::clamp<qsizetype>(zeile, 0, zeilen_.size() - 1);
  zeigen_ = isVisible() ? -1 : zeile;
  zeigenDavor_ = davor;
  QScrollBar* senkrecht = verticalScrollBar();
  senkrecht->setValue(static_cast<int>(ReiheVon(std::max<qsizetype>(0, zeile - davor))));
  // Wrapped lines above may push it off the bottom: then it goes to the top.
  if (!ZeileSichtbar(zeile)) senkrecht->setValue(static_cast<int>(ReiheVon(zeile)));
  horizontalScrollBar()->setValue(0);
  SetzeAuswahl({zeile, 0}, {zeile, zeilen_.Laenge(zeile)});
}

void Zeilenansicht::showEvent(QShowEvent* ereignis) {
  QAbstractScrollArea::showEvent(ereignis);
  if (zeigen_ >= 0) ZeigeZeile(zeigen_, zeigenDavor_);
}

void Zeilenansicht::resizeEvent(QResizeEvent* ereignis) {
  QAbstractScrollArea::resizeEvent(ereignis);
  // Only a new width wraps anew; the line at the top stays in view.
  const qsizetype oben = umbruch_ ? ZeileDerReihe(verticalScrollBar()->value()) : 0;
  if (MissSpalten() && umbruch_) {
    reihen_ = {0};
    Bereiche();
    verticalScrollBar()->setValue(static_cast<int>(ReiheVon(oben)));
  } else {
    Bereiche();
  }
  if (zeigen_ >= 0) {
    const qsizetype zeile = zeigen_;
    ZeigeZeile(zeile, zeigenDavor_);
    zeigen_ = zeile;  // until shown
  }
}

void Zeilenansicht::changeEvent(QEvent* ereignis) {
  QAbstractScrollArea::changeEvent(ereignis);
  if (ereignis->type() == QEvent::FontChange) {
    MissSpalten();
    reihen_ = {0};
    Bereiche();
  }
}

void Zeilenansicht::focusInEvent(QFocusEvent* ereignis) {
  QAbstractScrollArea::focusInEvent(ereignis);
  viewport()->update();
}

void Zeilenansicht::focusOutEvent(QFocusEvent* ereignis) {
  QAbstractScrollArea::focusOutEvent(ereignis);
  viewport()->update();
}

Zeilenansicht::Stelle Zeilenansicht::StelleBei(QPoint punkt) const {
  if (zeilen_.isEmpty()) return {};
  const qsizetype reihe =
      std::clamp<qsizetype>(verticalScrollBar()->value() + std::max(0, punkt.y()) / Zeilenhoehe(),
                            0, std::max<qsizetype>(0, Reihenzahl() - 1));
  const qsizetype zeile = ZeileDerReihe(reihe);
  const qsizetype laenge = zeilen_.Laenge(zeile);
  const std::vector<qsizetype> anfaenge = Reihenanfaenge(zeile);
  const auto reihen = static_cast<qsizetype>(anfaenge.size());
  const qsizetype teil = std::min(reihe - ReiheVon(zeile), reihen - 1);
  const qsizetype von = anfaenge[static_cast<std::size_t>(teil)];
  const qsizetype bis = teil + 1 < reihen ? anfaenge[static_cast<std::size_t>(teil + 1)] : laenge;
  const int links = umbruch_ ? kRand : kRand - horizontalScrollBar()->value();
  const qreal zeichen = Zeichenbreite();
  const qsizetype spalte = von + static_cast<qsizetype>((punkt.x() - links) / zeichen + 0.5);
  return {zeile, std::clamp(spalte, von, bis)};
}

void Zeilenansicht::SetzeAuswahl(Stelle anker, Stelle marke) {
  anker_ = Begrenzt(anker);
  marke_ = Begrenzt(marke);
  viewport()->update();
}

Zeilenansicht::Stelle Zeilenansicht::Begrenzt(Stelle s) const {
  if (zeilen_.isEmpty()) return {};
  s.zeile = std::clamp<qsizetype>(s.zeile, 0, zeilen_.size() - 1);
  s.spalte = std::clamp<qsizetype>(s.spalte, 0, zeilen_.Laenge(s.zeile));
  return s;
}

QString Zeilenansicht::Auswahltext() const {
  if (!HatAuswahl()) return {};
  const Stelle a = Auswahlanfang(), e = Auswahlende();
  if (a.zeile == e.zeile) return zeilen_.Zeile(a.zeile).mid(a.spalte, e.spalte - a.spalte);
  QString text = zeilen_.Zeile(a.zeile).mid(a.spalte);
  for (qsizetype i = a.zeile + 1; i < e.zeile; ++i) {
    text += u'\n';
    text += zeilen_.Zeile(i);
  }
  text += u'\n';
  text += zeilen_.Zeile(e.zeile).left(e.spalte);
  return text;
}

qsizetype Zeilenansicht::ErsteMarkierte() const { return HatAuswahl() ? Auswahlanfang().zeile : 0; }

qsizetype Zeilenansicht::LetzteMarkierte() const {
  if (!HatAuswahl()) return -1;
  const Stelle a = Auswahlanfang(), e = Auswahlende();
  // A selection ending at a line's start holds only the break before it.
  return e.spalte == 0 && e.zeile > a.zeile ? e.zeile - 1 : e.zeile;
}

void Zeilenansicht::mousePressEvent(QMouseEvent* ereignis) {
  if (zeilen_.isEmpty() || ereignis->button() != Qt::LeftButton) return;
  const Stelle s = StelleBei(ereignis->position().toPoint());
  const bool erweitern = (ereignis->modifiers() & Qt::ShiftModifier) != 0;
  if (bearbeitbar_) {
    SetzeMarke(s, erweitern);
    return;
  }
  // Read-only, whole lines are selected from the line first clicked.
  const qsizetype erste = erweitern && HatAuswahl() ? anker_.zeile : s.zeile;
  anker_ = {erste, 0};
  marke_ = {erste, 0};
  mouseMoveEvent(ereignis);
}

void Zeilenansicht::mouseMoveEvent(QMouseEvent* ereignis) {
  if (zeilen_.isEmpty() || !(ereignis->buttons() & Qt::LeftButton)) return;
  const Stelle s = StelleBei(ereignis->position().toPoint());
  if (bearbeitbar_) {
    SetzeMarke(s, true);
    return;
  }
  const qsizetype erste = anker_.zeile;
  if (s.zeile >= erste) {
    anker_ = {erste, 0};
    marke_ = {s.zeile, zeilen_.Laenge(s.zeile)};
  } else {
    anker_ = {erste, zeilen_.Laenge(erste)};
    marke_ = {s.zeile, 0};
  }
  viewport()->update();
}

void Zeilenansicht::mouseDoubleClickEvent(QMouseEvent* ereignis) {
  if (!bearbeitbar_ || zeilen_.isEmpty()) {
    mousePressEvent(ereignis);
    return;
  }
  const Stelle s = StelleBei(ereignis->position().toPoint());
  const QString text = zeilen_.Zeile(s.zeile);
  qsizetype von = s.spalte, bis = s.spalte;
  while (von > 0 && Wortzeichen(text[von - 1])) --von;
  while (bis < text.size() && Wortzeichen(text[bis])) ++bis;
  SetzeAuswahl({s.zeile, von}, {s.zeile, bis});
}

void Zeilenansicht::SetzeMarke(Stelle marke, bool erweitern) {
  marke_ = Begrenzt(marke);
  if (!erweitern) anker_ = marke_;
  HalteSichtbar(marke_);
  viewport()->update();
}

void Zeilenansicht::HalteSichtbar(Stelle stelle) {
  if (zeilen_.isEmpty()) return;
  const qsizetype reihe =
      ReiheVon(stelle.zeile) + (umbruch_ ? ReiheInZeile(stelle.zeile, stelle.spalte) : 0);
  QScrollBar* senkrecht = verticalScrollBar();
  if (reihe < senkrecht->value()) senkrecht->setValue(static_cast<int>(reihe));
  if (reihe >= senkrecht->value() + SichtbareReihen())
    senkrecht->setValue(static_cast<int>(reihe - SichtbareReihen() + 1));
  if (umbruch_) return;
  const int x = X(zeilen_.Zeile(stelle.zeile), 0, stelle.spalte);
  QScrollBar* waagrecht = horizontalScrollBar();
  const int breite = viewport()->width() - 2 * kRand;
  if (x < waagrecht->value()) waagrecht->setValue(x);
  if (x > waagrecht->value() + breite) waagrecht->setValue(x - breite);
}

Zeilenansicht::Stelle Zeilenansicht::Nach(Stelle s, int schritt) const {
  if (schritt < 0) {
    if (s.spalte > 0) return {s.zeile, s.spalte - 1};
    if (s.zeile > 0) return {s.zeile - 1, zeilen_.Laenge(s.zeile - 1)};
    return s;
  }
  if (s.spalte < zeilen_.Laenge(s.zeile)) return {s.zeile, s.spalte + 1};
  if (s.zeile + 1 < zeilen_.size()) return {s.zeile + 1, 0};
  return s;
}

void Zeilenansicht::MarkiereAlles() {
  if (zeilen_.isEmpty()) return;
  anker_ = {0, 0};
  marke_ = {zeilen_.size() - 1, zeilen_.Laenge(zeilen_.size() - 1)};
  viewport()->update();
}

void Zeilenansicht::Kopiere() const {
  if (HatAuswahl()) QApplication::clipboard()->setText(Auswahltext());
}

void Zeilenansicht::Ausschneiden() {
  if (!bearbeitbar_ || !HatAuswahl()) return;
  Kopiere();
  Bearbeite(QString());
}

void Zeilenansicht::Einfuegen() {
  if (!bearbeitbar_) return;
  QString text = QApplication::clipboard()->text();
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(u'\r', u'\n');
  if (!text.isEmpty()) Bearbeite(text);
}

void Zeilenansicht::Loesche() {
  if (bearbeitbar_ && HatAuswahl()) Bearbeite(QString());
}

void Zeilenansicht::Tippe(const QString& text) {
  if (bearbeitbar_) Bearbeite(text);
}

void Zeilenansicht::Bearbeite(const QString& text) {
  if (zeilen_.isEmpty()) zeilen_.append(QStringView());
  const Stelle von = Auswahlanfang(), bis = Auswahlende();
  const bool tippen = !HatAuswahl() && text.size() == 1 && text != u"\n";
  Bearbeitung b{von, Auswahltext(), text, {}};
  if (!markeJeZeile_.empty()) {
    b.marken.assign(markeJeZeile_.begin() + static_cast<std::ptrdiff_t>(von.zeile),
                    markeJeZeile_.begin() + static_cast<std::ptrdiff_t>(bis.zeile + 1));
  }
  rueckgaengig_->push(new Schritt(*this, std::move(b), tippen));
}

void Zeilenansicht::FuehreAus(const Bearbeitung& b) {
  anker_ = marke_ = Ersetze(b.von, Ende(b.von, b.entfernt), b.eingefuegt);
  Veraendert();
}

void Zeilenansicht::NimmZurueck(const Bearbeitung& b) {
  const Stelle ende = Ersetze(b.von, Ende(b.von, b.eingefuegt), b.entfernt);
  if (!markeJeZeile_.empty()) {
    for (std::size_t i = 0; i < b.marken.size(); ++i)
      markeJeZeile_[static_cast<std::size_t>(b.von.zeile) + i] = b.marken[i];
  }
  anker_ = b.von;
  marke_ = ende;
  Veraendert();
}

void Zeilenansicht::Rueckgaengig() {
  if (bearbeitbar_) rueckgaengig_->undo();
}

void Zeilenansicht::Wiederholen() {
  if (bearbeitbar_) rueckgaengig_->redo();
}

bool Zeilenansicht::KannRueckgaengig() const { return rueckgaengig_->canUndo(); }

bool Zeilenansicht::KannWiederholen() const { return rueckgaengig_->canRedo(); }

QString Menueeintrag(Bearbeitungsbefehl befehl) {
  switch (befehl) {
    case Bearbeitungsbefehl::kRueckgaengig:
      return QStringLiteral("Rückgängig\tStrg+Z");
    case Bearbeitungsbefehl::kWiederholen:
      return QStringLiteral("Wiederherstellen\tStrg+Y");
    case Bearbeitungsbefehl::kAusschneiden:
      return QStringLiteral("Ausschneiden\tStrg+X");
    case Bearbeitungsbefehl::kKopieren:
      return QStringLiteral("Kopieren\tStrg+C");
    case Bearbeitungsbefehl::kEinfuegen:
      return QStringLiteral("Einfügen\tStrg+V");
    case Bearbeitungsbefehl::kLoeschen:
      return QStringLiteral("Löschen\tEntf");
    case Bearbeitungsbefehl::kAllesMarkieren:
      return QStringLiteral("Alles markieren\tStrg+A");
  }
  return {};
}

bool Zeilenansicht::Kann(Bearbeitungsbefehl befehl) const {
  switch (befehl) {
    case Bearbeitungsbefehl::kRueckgaengig:
      return bearbeitbar_ && KannRueckgaengig();
    case Bearbeitungsbefehl::kWiederholen:
      return bearbeitbar_ && KannWiederholen();
    case Bearbeitungsbefehl::kAusschneiden:
    case Bearbeitungsbefehl::kLoeschen:
      return bearbeitbar_ && HatAuswahl();
    case Bearbeitungsbefehl::kKopieren:
      return HatAuswahl();
    case Bearbeitungsbefehl::kEinfuegen:
      return bearbeitbar_ && !QApplication::clipboard()->text().isEmpty();
    case Bearbeitungsbefehl::kAllesMarkieren:
      return !zeilen_.isEmpty();
  }
  return false;
}

void Zeilenansicht::Fuehre(Bearbeitungsbefehl befehl) {
  switch (befehl) {
    case Bearbeitungsbefehl::kRueckgaengig:
      return Rueckgaengig();
    case Bearbeitungsbefehl::kWiederholen:
      return Wiederholen();
    case Bearbeitungsbefehl::kAusschneiden:
      return Ausschneiden();
    case Bearbeitungsbefehl::kKopieren:
      return Kopiere();
    case Bearbeitungsbefehl::kEinfuegen:
      return Einfuegen();
    case Bearbeitungsbefehl::kLoeschen:
      return Loesche();
    case Bearbeitungsbefehl::kAllesMarkieren:
      return MarkiereAlles();
  }
}

void Zeilenansicht::FuelleBearbeitenMenue(QMenu& menue) {
  using B = Bearbeitungsbefehl;
  const auto eintrag = [&](B befehl) {
    menue.addAction(Menueeintrag(befehl), this, [this, befehl] { Fuehre(befehl); })
        ->setEnabled(Kann(befehl));
  };
  if (bearbeitbar_) {
    eintrag(B::kRueckgaengig);
    eintrag(B::kWiederholen);
    menue.addSeparator();
    eintrag(B::kAusschneiden);
  }
  eintrag(B::kKopieren);
  if (bearbeitbar_) {
    eintrag(B::kEinfuegen);
    eintrag(B::kLoeschen);
    menue.addSeparator();
  }
  eintrag(B::kAllesMarkieren);
}

Zeilenansicht::Stelle Zeilenansicht::Ersetze(Stelle von, Stelle bis, const QString& text) {
  QStringList teile = text.split(u'\n');
  teile.first().prepend(zeilen_.Zeile(von.zeile).left(von.spalte));
  const Stelle ende{von.zeile + teile.size() - 1, teile.last().size()};
  teile.last().append(zeilen_.Zeile(bis.zeile).mid(bis.spalte));
  const qsizetype alt = bis.zeile - von.zeile + 1, neu = teile.size();
  const qsizetype gemeinsam = std::min(alt, neu);
  for (qsizetype i = 0; i < gemeinsam; ++i) zeilen_.replace(von.zeile + i, teile[i]);
  const auto ab = static_cast<std::ptrdiff_t>(von.zeile + gemeinsam);
  if (neu > alt) {
    zeilen_.insertLeer(von.zeile + gemeinsam, neu - alt);
    for (qsizetype i = gemeinsam; i < neu; ++i) zeilen_.replace(von.zeile + i, teile[i]);
    if (!markeJeZeile_.empty())
      markeJeZeile_.insert(markeJeZeile_.begin() + ab, static_cast<std::size_t>(neu - alt), 0);
  } else if (alt > neu) {
    zeilen_.remove(von.zeile + gemeinsam, alt - neu);
    if (!markeJeZeile_.empty())
      markeJeZeile_.erase(markeJeZeile_.begin() + ab, markeJeZeile_.begin() + ab + (alt - neu));
  }
  for (qsizetype i = 0; i < neu; ++i)
    breiteste_ = std::max(breiteste_, zeilen_.Laenge(von.zeile + i));
  VerwerfeReihenAb(von.zeile);
  return ende;
}

void Zeilenansicht::Veraendert() {
  Bereiche();
  HalteSichtbar(marke_);
  viewport()->update();
  emit Geaendert();
}

void Zeilenansicht::keyPressEvent(QKeyEvent* ereignis) {
  if (ereignis == QKeySequence::Copy) {
    Kopiere();
    return;
  }
  if (ereignis == QKeySequence::SelectAll) {
    MarkiereAlles();
    return;
  }
  if (!bearbeitbar_ || zeilen_.isEmpty()) {
    // Read-only, Home and End go to the first and last line.
    QScrollBar* senkrecht = verticalScrollBar();
    if (ereignis->key() == Qt::Key_Home && ereignis->modifiers() == Qt::ControlModifier) {
      senkrecht->setValue(senkrecht->minimum());
    } else if (ereignis->key() == Qt::Key_End && ereignis->modifiers() == Qt::ControlModifier) {
      senkrecht->setValue(senkrecht->maximum());
    } else {
      QAbstractScrollArea::keyPressEvent(ereignis);
    }
    return;
  }
  if (ereignis == QKeySequence::Undo) return Rueckgaengig();
  // Both keys every editor knows, whatever the desktop's own.
  if (ereignis == QKeySequence::Redo ||
      (ereignis->key() == Qt::Key_Y && ereignis->modifiers() == Qt::ControlModifier) ||
      (ereignis->key() == Qt::Key_Z &&
       ereignis->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier)))
    return Wiederholen();
  if (ereignis == QKeySequence::Cut) return Ausschneiden();
  if (ereignis == QKeySequence::Paste) return Einfuegen();
  const bool erweitern = (ereignis->modifiers() & Qt::ShiftModifier) != 0;
  const bool strg = (ereignis->modifiers() & Qt::ControlModifier) != 0;
  const Stelle m = marke_;
  switch (ereignis->key()) {
    case Qt::Key_Left:
      return SetzeMarke(!erweitern && HatAuswahl() ? Auswahlanfang() : Nach(m, -1), erweitern);
    case Qt::Key_Right:
      return SetzeMarke(!erweitern && HatAuswahl() ? Auswahlende() : Nach(m, 1), erweitern);
    case Qt::Key_Up:
      return SetzeMarke({m.zeile - 1, m.spalte}, erweitern);
    case Qt::Key_Down:
      return SetzeMarke({m.zeile + 1, m.spalte}, erweitern);
    case Qt::Key_PageUp:
      return SetzeMarke({m.zeile - SichtbareReihen(), m.spalte}, erweitern);
    case Qt::Key_PageDown:
      return SetzeMarke({m.zeile + SichtbareReihen(), m.spalte}, erweitern);
    case Qt::Key_Home:
      return SetzeMarke(strg ? Stelle{} : Stelle{m.zeile, 0}, erweitern);
    case Qt::Key_End:
      return SetzeMarke(strg ? Stelle{zeilen_.size() - 1, zeilen_.Laenge(zeilen_.size() - 1)}
                             : Stelle{m.zeile, zeilen_.Laenge(m.zeile)},
                        erweitern);
    case Qt::Key_Backspace:
      if (!HatAuswahl()) anker_ = Nach(m, -1);
      if (HatAuswahl()) Bearbeite(QString());
      return;
    case Qt::Key_Delete:
      if (!HatAuswahl()) anker_ = Nach(m, 1);
      if (HatAuswahl()) Bearbeite(QString());
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return Bearbeite(QStringLiteral("\n"));
    default:
      break;
  }
  const QString text = ereignis->text();
  if (!text.isEmpty() && !strg && text.at(0).isPrint()) {
    Bearbeite(text);
    return;
  }
  QAbstractScrollArea::keyPressEvent(ereignis);
}

void Zeilenansicht::inputMethodEvent(QInputMethodEvent* ereignis) {
  if (bearbeitbar_ && !ereignis->commitString().isEmpty()) Bearbeite(ereignis->commitString());
  ereignis->accept();
}

void Zeilenansicht::contextMenuEvent(QContextMenuEvent* ereignis) {
  QMenu menue(this);
  FuelleBearbeitenMenue(menue);
  menue.exec(ereignis->globalPos());
}

void Zeilenansicht::HaengeDruckzeilenAn(Druckauftrag& auftrag) const {
  // A copy of the store shares the text and keeps it alive, so the lines are
  // read on the printing thread even after the view has changed or gone;
  // each only when its page is laid out or painted.
  class Quelle final : public Druckquelle {
   public:
    Quelle(const Zeilenspeicher& zeilen, std::vector<std::uint8_t> jeZeile,
           const std::vector<Zeilenmarke>& arten)
        : zeilen_(zeilen), jeZeile_(std::move(jeZeile)) {
      for (const Zeilenmarke& m : arten) {
        QTextCharFormat format;
        format.setForeground(m.farbe);
        if (m.fett) format.setFontWeight(QFont::Bold);
        if (m.kursiv) format.setFontItalic(true);
        if (m.unterstrichen) format.setFontUnderline(true);
        if (m.durchgestrichen) format.setFontStrikeOut(true);
        formate_.push_back(format);
      }
    }
    qsizetype Anzahl() const override { return zeilen_.size(); }
    qsizetype Laenge(qsizetype i) const override { return zeilen_.Laenge(i); }
    Druckzeile Zeile(qsizetype i) const override {
      Druckzeile z{zeilen_.Zeile(i), {}};
      const std::uint8_t art =
          static_cast<std::size_t>(i) < jeZeile_.size() ? jeZeile_[static_cast<std::size_t>(i)] : 0;
      if (art > 0) z.formate.append({0, static_cast<int>(z.text.size()), formate_[art - 1u]});
      return z;
    }

   private:
    Zeilenspeicher zeilen_;
    std::vector<std::uint8_t> jeZeile_;
    std::vector<QTextCharFormat> formate_;
  };
  auftrag.nachzureichen.push_back(std::make_shared<const Quelle>(zeilen_, markeJeZeile_, marken_));
}

}  // namespace gui
