/*
 * Draws the lines of a Zeilendokument in a scroll area and turns mouse, keyboard, input method and
 * menu commands into selections and edits. The vertical bar counts rows, which umbruch_ maps to
 * lines and back; the horizontal one counts pixels. Edits go to the document, and its signals
 * report what changed: the handlers drop stale row sums before they set the scroll ranges, and
 * scroll only after that, since each step reads the result of the one before. Painting works out
 * selection, matches and caret for each row from auswahl_, muster_ and fund_.
 */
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
#include <algorithm>
#include <cmath>

namespace gui {

namespace {
constexpr int kRand = 3;  // pixels left of the text

// The dot counts as part of a word, so a double click takes a number such as 1.5 whole.
bool Wortzeichen(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'.'; }
}  // namespace

// The document has no owner while the other constructor runs; as a child of the view it is then
// deleted by the QObject base, after this class's own destructor has used it.
Zeilenansicht::Zeilenansicht(QWidget* eltern) : Zeilenansicht(*new Zeilendokument, eltern) {
  dokument_->setParent(this);
}

// View and umbruch_ both keep only a pointer to the document, so one passed in must outlive the
// view.
Zeilenansicht::Zeilenansicht(Zeilendokument& dokument, QWidget* eltern)
    : QAbstractScrollArea(eltern), dokument_(&dokument), umbruch_(dokument) {
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setBackgroundRole(QPalette::Base);
  // The filled background clears the viewport before each paint, so paintEvent draws only text and
  // highlights.
  viewport()->setAutoFillBackground(true);
  viewport()->setCursor(Qt::IBeamCursor);
  Verbinde();
  Bereiche();
}

Zeilenansicht::~Zeilenansicht() {
  // A document of its own goes with the view, and says nothing on its way
  // out: what listens to the view may be going too.
  dokument_->disconnect(this);
}

void Zeilenansicht::Verbinde() {
  connect(dokument_, &Zeilendokument::Ersetzt, this, &Zeilenansicht::Ersetzt);
  connect(dokument_, &Zeilendokument::Angehaengt, this, &Zeilenansicht::Angehaengt);
  connect(dokument_, &Zeilendokument::Veraendert, this, &Zeilenansicht::Veraendert);
  connect(dokument_, &Zeilendokument::Umgeschrieben, this, &Zeilenansicht::Umgeschrieben);
  // A changed kind alters how a line looks but not its length, so rows and ranges stand and a
  // repaint is enough. It goes to the viewport, because that is the widget painted on.
  connect(dokument_, &Zeilendokument::ArtGeaendert, viewport(), qOverload<>(&QWidget::update));
  connect(dokument_, &Zeilendokument::BearbeitetGeaendert, this,
          &Zeilenansicht::BearbeitetGeaendert);
}

// The old row sums, selection and pending ZeigeZeile request refer to lines that are gone, so they
// are dropped before anything is measured.
void Zeilenansicht::Ersetzt() {
  umbruch_.Verwirf();
  auswahl_ = {};
  zeigen_.reset();
  Bereiche();
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  viewport()->update();
  emit Geaendert();
}

void Zeilenansicht::Angehaengt() {
  // A view at its end follows the new lines.
  QScrollBar* senkrecht = verticalScrollBar();
  // Read before Bereiche() raises the maximum. At 80 of 80, five new rows move the view to 85; at
  // 79 it stays at 79. The row sums are kept, as lines added at the end do not move the rows above
  // them.
  const bool amEnde = senkrecht->value() >= senkrecht->maximum();
  Bereiche();
  if (amEnde) senkrecht->setValue(senkrecht->maximum());
  viewport()->update();
  emit Geaendert();
}

void Zeilenansicht::Veraendert(Zeilennr ab) {
  umbruch_.VerwirfAb(ab);
  Bereiche();
  viewport()->update();
  emit Geaendert();
}

// Takes over the selection that goes with the rewritten text. The ranges must be set before
// HalteSichtbar, because a scroll bar cuts a value down to its current maximum and a caret on a
// new last line would stay out of view.
void Zeilenansicht::Umgeschrieben(Zeilennr ab, const gui::Auswahl& danach) {
  umbruch_.VerwirfAb(ab);
  auswahl_ = danach;
  Bereiche();
  HalteSichtbar(auswahl_.schreibmarke);
  viewport()->update();
  emit Geaendert();
}

int Zeilenansicht::Zeilenhoehe() const { return std::max(1, fontMetrics().lineSpacing()); }

qreal Zeilenansicht::Zeichenbreite() const {
  // Fractional: rounded, a long row would run past the edge.
  return std::max<qreal>(1, QFontMetricsF(font()).horizontalAdvance(u'0'));
}

// Counts whole rows only; one cut off at the bottom is painted but does not count as visible. At
// least 1, so paging still moves in a very low window.
int Zeilenansicht::SichtbareReihen() const {
  return std::max(1, viewport()->height() / Zeilenhoehe());
}

// Takes a margin off both sides and drops the fraction: 806 pixels at 8.4 per character give 800 /
// 8.4 = 95 columns. A viewport narrower than its margins gives a negative number, which
// SetzeSpalten raises to 1. Returns true when the number changed, and then the row sums are
// already discarded.
bool Zeilenansicht::MissSpalten() {
  return umbruch_.SetzeSpalten(
      static_cast<qsizetype>((viewport()->width() - 2 * kRand) / Zeichenbreite()));
}

void Zeilenansicht::SetzeUmbruch(bool umbruch) {
  if (umbruch_.An() == umbruch) return;
  umbruch_.SetzeAn(umbruch);
  setHorizontalScrollBarPolicy(umbruch ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
  // The width must be measured before Bereiche(), which counts the rows it yields.
  MissSpalten();
  Bereiche();
  viewport()->update();
}

void Zeilenansicht::SetzeBearbeitbar(bool bearbeitbar) {
  bearbeitbar_ = bearbeitbar;
  // Qt delivers composed text to inputMethodEvent only while this attribute is set.
  setAttribute(Qt::WA_InputMethodEnabled, bearbeitbar);
  viewport()->update();
}

// Must run after any change to lines, wrapping, font or size. The vertical maximum is the last row
// that may stand at the top: 100 rows with 30 visible give 0 to 70. With wrapping on, Reihenzahl()
// may have to sum all lines whose rows are not yet known.
void Zeilenansicht::Bereiche() {
  const int sichtbar = SichtbareReihen();
  QScrollBar* senkrecht = verticalScrollBar();
  senkrecht->setRange(0,
                      static_cast<int>(std::max<qsizetype>(0, umbruch_.Reihenzahl() - sichtbar)));
  senkrecht->setPageStep(sichtbar);
  senkrecht->setSingleStep(1);
  QScrollBar* waagrecht = horizontalScrollBar();
  const qreal zeichen = Zeichenbreite();
  // Wrapped text has no sideways range. Otherwise the widest line counts, rounded up after
  // multiplying so that its last character can be reached.
  const auto breite = umbruch_.An() ? 0
                                    : static_cast<qsizetype>(std::ceil(
                                          static_cast<qreal>(dokument_->Breiteste()) * zeichen)) +
                                          qsizetype{2} * kRand;
  waagrecht->setRange(0, static_cast<int>(std::max<qsizetype>(0, breite - viewport()->width())));
  waagrecht->setPageStep(viewport()->width());
  waagrecht->setSingleStep(static_cast<int>(std::ceil(zeichen)));
}

int Zeilenansicht::X(const QString& text, Spalte von, Spalte bis) const {
  return fontMetrics().horizontalAdvance(text.mid(von.wert, bis - von));
}

void Zeilenansicht::paintEvent(QPaintEvent*) {
  QPainter maler(viewport());
  maler.setFont(font());
  const int hoehe = Zeilenhoehe();
  const Reihe oben(verticalScrollBar()->value());
  const int links = umbruch_.An() ? kRand : kRand - horizontalScrollBar()->value();
  const Zeilennr ende = dokument_->Ende();
  Zeilennr zeile = umbruch_.ZeileDerReihe(oben);
  // The top row may lie inside a wrapped line: if the line starts at row 10 and the bar stands at
  // 12, painting begins with its third row. The loop sets `reihe` back to 0 for the lines that
  // follow.
  qsizetype reihe = oben - umbruch_.ReiheVon(zeile);
  for (int y = 0; zeile < ende && y < viewport()->height(); ++zeile, reihe = 0) {
    const Spalte laenge(dokument_->Laenge(zeile));
    const std::vector<Spalte> anfaenge = umbruch_.Reihenanfaenge(zeile);
    const auto reihen = static_cast<qsizetype>(anfaenge.size());
    for (; reihe < reihen && y < viewport()->height(); ++reihe, y += hoehe) {
      const Spalte von = anfaenge[static_cast<std::size_t>(reihe)];
      const Spalte bis =
          reihe + 1 < reihen ? anfaenge[static_cast<std::size_t>(reihe + 1)] : laenge;
      MaleSegment(maler, zeile, von, bis, links, y);
    }
  }
}

// Paints one row, the columns `von` to `bis` of a line, in layers: text, selection, matches,
// caret. The later ones cover the earlier, so their order decides what stays readable.
void Zeilenansicht::MaleSegment(QPainter& maler, Zeilennr zeile, Spalte von, Spalte bis, int x,
                                int y) const {
  const QString text = dokument_->Zeile(zeile);
  const Spalte laenge(text.size());
  const QPalette& p = palette();
  const int hoehe = Zeilenhoehe();
  const int grundlinie = fontMetrics().ascent();
  QFont schrift = font();
  QColor farbe = p.color(QPalette::Text);
  if (const Zeilenart* art = dokument_->Art(zeile)) {
    const QTextCharFormat format = Zeichenformat(*art);
    // Resolving fills whatever the format leaves open in its font from the view's font.
    schrift = format.font().resolve(schrift);
    farbe = format.foreground().color();
  }
  maler.setFont(schrift);
  const QString stueck = text.mid(von.wert, bis - von);

  // The selected part of this line; past its end means its line break too.
  const Stelle a = auswahl_.Anfang(), e = auswahl_.Ende();
  // Starts as an empty range that fails all the tests below. Where the selection runs on into the
  // next line, selBis is laenge + 1 to stand for the line break: a line of 10 characters selected
  // from column 4 on gets 4 and 11.
  Spalte selVon = laenge + 2, selBis(-1);
  if (HatAuswahl() && a.zeile <= zeile && e.zeile >= zeile) {
    selVon = a.zeile < zeile ? Spalte(0) : a.spalte;
    selBis = e.zeile > zeile ? laenge + 1 : e.spalte;
  }
  // A fully selected line is highlighted across the whole viewport. The last condition keeps out
  // an empty line on which the selection merely ends, where both bounds are 0.
  const bool ganz = selVon == Spalte(0) && selBis >= laenge && selBis > selVon;
  if (ganz) {
    maler.fillRect(QRect(0, y, viewport()->width(), hoehe), p.highlight());
    maler.setPen(p.color(QPalette::HighlightedText));
    maler.drawText(x, y + grundlinie, stueck);
  } else {
    maler.setPen(farbe);
    maler.drawText(x, y + grundlinie, stueck);
    // The selected part is cut to this row and drawn again over its highlight, on top of the text
    // already there.
    const Spalte s0 = std::max(selVon, von), s1 = std::min(selBis, bis);
    if (s0 < s1) {
      const int x0 = x + X(text, von, s0);
      const QString teil = text.mid(s0.wert, s1 - s0);
      maler.fillRect(QRect(x0, y, QFontMetrics(schrift).horizontalAdvance(teil), hoehe),
                     p.highlight());
      maler.setPen(p.color(QPalette::HighlightedText));
      maler.drawText(x0, y + grundlinie, teil);
    }
    // A selected line break shows as a bar one character wide after the line's last row.
    if (selBis > laenge && bis == laenge) {
      maler.fillRect(QRect(x + X(text, von, bis), y, static_cast<int>(Zeichenbreite()), hoehe),
                     p.highlight());
    }
  }
  // Has to come before the font is set back, since MaleFunde takes the line's font from the
  // painter.
  if (!muster_.Leer()) MaleFunde(maler, zeile, text, von, bis, x, y);
  maler.setFont(font());
  const bool letzteReihe = bis == laenge;
  const Stelle m = auswahl_.schreibmarke;
  // At a wrap the caret belongs to the row that starts there, as in ReiheInZeile; only the last
  // row also takes the column at its end. With rows 0 to 3 and 3 to 7 of a seven-character line,
  // column 3 shows in the second row and column 7 at its end.
  if (bearbeitbar_ && hasFocus() && m.zeile == zeile && m.spalte >= von &&
      (m.spalte < bis || (letzteReihe && m.spalte == bis))) {
    const int xm = x + X(text, von, m.spalte);
    maler.fillRect(QRect(xm, y, 1, hoehe), p.color(QPalette::Text));
  }
}

// Searches the whole line, not just the row, so a match across a wrap is found and painted in
// parts: 2 to 5 shows as 2 to 3 in one row and 3 to 5 in the next. The current match is recognised
// by its uncut start, so both parts get the same colour.
void Zeilenansicht::MaleFunde(QPainter& maler, Zeilennr zeile, const QString& text, Spalte von,
                              Spalte bis, int x, int y) const {
  const QFontMetrics m(maler.font());
  const int grundlinie = m.ascent();
  std::vector<Fundbereich> funde;
  muster_.Finde(text, funde);
  for (const Fundbereich& f : funde) {
    const Spalte s0 = std::max(f.von, von), s1 = std::min(f.bis, bis);
    if (s0 >= s1) continue;
    const int x0 = x + X(text, von, s0);
    const QString fund = text.mid(s0.wert, s1 - s0);
    const bool aktuell = fund_ == Stelle{zeile, f.von};
    maler.fillRect(QRect(x0, y, m.horizontalAdvance(fund), Zeilenhoehe()), Fundfarbe(aktuell));
    // Dark on the light highlight, also in a selected line.
    maler.setPen(Qt::black);
    maler.drawText(x0, y + grundlinie, fund);
  }
}

// Keeps only the pattern and the current match; the matches are searched again at each paint, so
// no list of them has to follow the edits.
void Zeilenansicht::SetzeHervorhebung(const QString& muster, Qt::CaseSensitivity fall,
                                      Stelle aktuell) {
  muster_ = Suchmuster(muster, fall);
  fund_ = aktuell;
  viewport()->update();
}

// True only when all rows of the line fit in view, so a line with more rows than the viewport
// holds never counts as visible.
bool Zeilenansicht::ZeileSichtbar(Zeilennr zeile) const {
  if (zeile < Zeilennr(0) || zeile >= dokument_->Ende()) return false;
  const Reihe oben(verticalScrollBar()->value());
  const Reihe erste = umbruch_.ReiheVon(zeile);
  return erste >= oben && erste + umbruch_.ReihenDer(zeile) <= oben + SichtbareReihen();
}

Zeilennr Zeilenansicht::ObersteZeile() const {
  return umbruch_.ZeileDerReihe(Reihe(verticalScrollBar()->value()));
}

// With 30 rows visible, row 100 puts row 85 at the top. Near either end the scroll bar limits the
// value itself.
void Zeilenansicht::Mittig(Reihe reihe) {
  verticalScrollBar()->setValue(static_cast<int>(reihe.wert - SichtbareReihen() / 2));
}

Reihe Zeilenansicht::ReiheDer(Stelle stelle) const {
  return umbruch_.ReiheVon(stelle.zeile) + umbruch_.ReiheInZeile(stelle.zeile, stelle.spalte);
}

void Zeilenansicht::ZeigeStelle(Stelle stelle, qsizetype laenge) {
  if (stelle.zeile < Zeilennr(0) || stelle.zeile >= dokument_->Ende()) return;
  const QString text = dokument_->Zeile(stelle.zeile);
  const Spalte spalte = std::clamp(stelle.spalte, Spalte(0), Spalte(text.size()));
  if (umbruch_.An()) {
    const Reihe erste = ReiheDer({stelle.zeile, spalte});
    // The row of the last character, hence laenge - 1. If either end is out of view, the first row
    // is centred. The lower bound covers a length of 0 at column 0.
    const Reihe letzte = ReiheDer({stelle.zeile, std::max(Spalte(0), spalte + (laenge - 1))});
    const Reihe oben(verticalScrollBar()->value());
    if (erste < oben || letzte >= oben + SichtbareReihen()) Mittig(erste);
    return;
  }
  if (!ZeileSichtbar(stelle.zeile)) Mittig(Reihe(stelle.zeile.wert));
  const int von = kRand + X(text, Spalte(0), spalte);
  const int bis = von + X(text, spalte, spalte + laenge);
  QScrollBar* waagrecht = horizontalScrollBar();
  const int breite = viewport()->width();
  if (von < waagrecht->value() + kRand || bis > waagrecht->value() + breite) {
    // If the match fits, it goes a third of the way in, so that text before it shows: for 1203 to
    // 1283 in a 600 pixel viewport the bar goes to 1003 and the match starts at 200. If it is too
    // wide, its start goes to the left margin.
    waagrecht->setValue(std::max(0, bis - breite < von - kRand ? von - breite / 3 : von - kRand));
  }
}

// Scrolls so that `davor` lines stand above `zeile`, then selects the line. Before the view is
// shown its size is not settled, so the request is also kept in zeigen_ and repeated by
// resizeEvent and showEvent; a later call replaces it.
void Zeilenansicht::ZeigeZeile(Zeilennr zeile, qsizetype davor) {
  if (dokument_->Zeilenzahl() == 0) return;
  zeile = std::clamp(zeile, Zeilennr(0), dokument_->Ende() - 1);
  zeigen_.reset();
  if (!isVisible()) zeigen_ = zeile;
  zeigenDavor_ = davor;
  QScrollBar* senkrecht = verticalScrollBar();
  senkrecht->setValue(
      static_cast<int>(umbruch_.ReiheVon(std::max(Zeilennr(0), zeile - davor)).wert));
  // Wrapped lines above may push it off the bottom: then it goes to the top.
  if (!ZeileSichtbar(zeile)) senkrecht->setValue(static_cast<int>(umbruch_.ReiheVon(zeile).wert));
  horizontalScrollBar()->setValue(0);
  SetzeAuswahl({zeile, Spalte(0)}, {zeile, Spalte(dokument_->Laenge(zeile))});
}

void Zeilenansicht::showEvent(QShowEvent* ereignis) {
  QAbstractScrollArea::showEvent(ereignis);
  if (zeigen_) ZeigeZeile(*zeigen_, zeigenDavor_);
}

void Zeilenansicht::resizeEvent(QResizeEvent* ereignis) {
  QAbstractScrollArea::resizeEvent(ereignis);
  // Only a new width wraps anew; the line at the top stays in view.
  const Zeilennr oben = umbruch_.An() ? ObersteZeile() : Zeilennr(0);
  if (MissSpalten() && umbruch_.An()) {
    Bereiche();
    verticalScrollBar()->setValue(static_cast<int>(umbruch_.ReiheVon(oben).wert));
  } else {
    Bereiche();
  }
  // How many rows fit, and how many the lines above take, depends on the size, so a waiting
  // request is carried out again at each new one.
  if (zeigen_) {
    const Zeilennr zeile = *zeigen_;
    ZeigeZeile(zeile, zeigenDavor_);
    zeigen_ = zeile;  // until shown
  }
}

void Zeilenansicht::changeEvent(QEvent* ereignis) {
  QAbstractScrollArea::changeEvent(ereignis);
  // Row height and character width both come from the font, so the columns per row and both ranges
  // have to be measured again.
  if (ereignis->type() == QEvent::FontChange) {
    MissSpalten();
    umbruch_.Verwirf();
    Bereiche();
  }
}

// The caret is painted only with focus, so gaining or losing it needs a repaint.
void Zeilenansicht::focusInEvent(QFocusEvent* ereignis) {
  QAbstractScrollArea::focusInEvent(ereignis);
  viewport()->update();
}

void Zeilenansicht::focusOutEvent(QFocusEvent* ereignis) {
  QAbstractScrollArea::focusOutEvent(ereignis);
  viewport()->update();
}

// Finds the row from y and the nearest gap between characters from x. With 8 pixels per character
// and no sideways scroll, x = 30 gives 27 / 8, column 3, and x = 32 gives 29 / 8, column 4. Points
// outside the text are clamped to the first or last row and to the ends of that row, so a drag may
// leave the viewport.
Stelle Zeilenansicht::StelleBei(QPoint punkt) const {
  if (dokument_->Zeilenzahl() == 0) return {};
  const Reihe reihe(
      std::clamp<qsizetype>(verticalScrollBar()->value() + std::max(0, punkt.y()) / Zeilenhoehe(),
                            0, std::max<qsizetype>(0, umbruch_.Reihenzahl() - 1)));
  const Zeilennr zeile = umbruch_.ZeileDerReihe(reihe);
  const Spalte laenge(dokument_->Laenge(zeile));
  const std::vector<Spalte> anfaenge = umbruch_.Reihenanfaenge(zeile);
  const auto reihen = static_cast<qsizetype>(anfaenge.size());
  const qsizetype teil = std::min(reihe - umbruch_.ReiheVon(zeile), reihen - 1);
  const Spalte von = anfaenge[static_cast<std::size_t>(teil)];
  const Spalte bis = teil + 1 < reihen ? anfaenge[static_cast<std::size_t>(teil + 1)] : laenge;
  const int links = umbruch_.An() ? kRand : kRand - horizontalScrollBar()->value();
  const qreal zeichen = Zeichenbreite();
  const Spalte spalte = von + static_cast<qsizetype>(std::lround((punkt.x() - links) / zeichen));
  return {zeile, std::clamp(spalte, von, bis)};
}

// Selects without scrolling, unlike SetzeSchreibmarke, so callers such as ZeigeZeile keep the
// position they chose.
void Zeilenansicht::SetzeAuswahl(Stelle anker, Stelle schreibmarke) {
  auswahl_ = {dokument_->Begrenzt(anker), dokument_->Begrenzt(schreibmarke)};
  viewport()->update();
}

QString Zeilenansicht::Auswahltext() const {
  return dokument_->Text(auswahl_.Anfang(), auswahl_.Ende());
}

void Zeilenansicht::mousePressEvent(QMouseEvent* ereignis) {
  if (dokument_->Zeilenzahl() == 0 || ereignis->button() != Qt::LeftButton) return;
  const Stelle s = StelleBei(ereignis->position().toPoint());
  const bool erweitern = (ereignis->modifiers() & Qt::ShiftModifier) != 0;
  if (bearbeitbar_) {
    SetzeSchreibmarke(s, erweitern);
    return;
  }
  // Read-only, whole lines are selected from the line first clicked.
  const Zeilennr erste = erweitern && HatAuswahl() ? auswahl_.anker.zeile : s.zeile;
  // Only the anchor's line matters here; mouseMoveEvent widens it to whole lines, and accepts the
  // press because the left button is already down.
  auswahl_ = gui::Auswahl::Bei({erste, Spalte(0)});
  mouseMoveEvent(ereignis);
}

void Zeilenansicht::mouseMoveEvent(QMouseEvent* ereignis) {
  if (dokument_->Zeilenzahl() == 0 || !(ereignis->buttons() & Qt::LeftButton)) return;
  const Stelle s = StelleBei(ereignis->position().toPoint());
  if (bearbeitbar_) {
    SetzeSchreibmarke(s, true);
    return;
  }
  const Zeilennr erste = auswahl_.anker.zeile;
  if (s.zeile >= erste) {
    auswahl_ = {{erste, Spalte(0)}, {s.zeile, Spalte(dokument_->Laenge(s.zeile))}};
  } else {
    auswahl_ = {{erste, Spalte(dokument_->Laenge(erste))}, {s.zeile, Spalte(0)}};
  }
  viewport()->update();
}

void Zeilenansicht::mouseDoubleClickEvent(QMouseEvent* ereignis) {
  // Qt sends this event in place of the second press, so a read-only view handles it as a press.
  if (!bearbeitbar_ || dokument_->Zeilenzahl() == 0) {
    mousePressEvent(ereignis);
    return;
  }
  const Stelle s = StelleBei(ereignis->position().toPoint());
  const QString text = dokument_->Zeile(s.zeile);
  // Grows both ways from the click: column 4 in "P1 1.5 KUG" selects 3 to 6. Between two
  // characters that are not part of a word the selection stays empty.
  qsizetype von = s.spalte.wert, bis = s.spalte.wert;
  while (von > 0 && Wortzeichen(text[von - 1])) --von;
  while (bis < text.size() && Wortzeichen(text[bis])) ++bis;
  SetzeAuswahl({s.zeile, Spalte(von)}, {s.zeile, Spalte(bis)});
}

// Callers may pass lines before the first or after the last, as the arrow and page keys do, and
// rely on Begrenzt here. Unless extending, the anchor follows the caret and the selection
// collapses.
void Zeilenansicht::SetzeSchreibmarke(Stelle stelle, bool erweitern) {
  auswahl_.schreibmarke = dokument_->Begrenzt(stelle);
  if (!erweitern) auswahl_.anker = auswahl_.schreibmarke;
  HalteSichtbar(auswahl_.schreibmarke);
  viewport()->update();
}

// Scrolls only as far as needed: with 30 rows visible from row 0, a caret on row 35 moves the top
// to 6. Wrapped rows need no sideways scrolling.
void Zeilenansicht::HalteSichtbar(Stelle stelle) {
  if (dokument_->Zeilenzahl() == 0) return;
  const qsizetype reihe = ReiheDer(stelle).wert;
  QScrollBar* senkrecht = verticalScrollBar();
  if (reihe < senkrecht->value()) senkrecht->setValue(static_cast<int>(reihe));
  if (reihe >= senkrecht->value() + SichtbareReihen())
    senkrecht->setValue(static_cast<int>(reihe - SichtbareReihen() + 1));
  if (umbruch_.An()) return;
  const int x = X(dokument_->Zeile(stelle.zeile), Spalte(0), stelle.spalte);
  QScrollBar* waagrecht = horizontalScrollBar();
  const int breite = viewport()->width() - 2 * kRand;
  if (x < waagrecht->value()) waagrecht->setValue(x);
  if (x > waagrecht->value() + breite) waagrecht->setValue(x - breite);
}

void Zeilenansicht::WaehleAlles() {
  if (dokument_->Zeilenzahl() == 0) return;
  auswahl_ = {Stelle{}, dokument_->Letzte()};
  viewport()->update();
}

void Zeilenansicht::Kopiere() const {
  if (HatAuswahl()) QApplication::clipboard()->setText(Auswahltext());
}

void Zeilenansicht::Ausschneiden() {
  if (!bearbeitbar_ || !HatAuswahl()) return;
  // Copied first, because the edit replaces the selection.
  Kopiere();
  Bearbeite(QString());
}

void Zeilenansicht::Einfuegen() {
  if (!bearbeitbar_) return;
  QString text = QApplication::clipboard()->text();
  // Pairs go first; otherwise "\r\n" would become two line breaks.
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

// Typing, pasting and deleting all end here. The view changes none of its own state; the new
// selection and rows come back through Umgeschrieben.
void Zeilenansicht::Bearbeite(const QString& text) { dokument_->Bearbeite(auswahl_, text); }

void Zeilenansicht::Rueckgaengig() {
  if (bearbeitbar_) dokument_->Rueckgaengig();
}

void Zeilenansicht::Wiederholen() {
  if (bearbeitbar_) dokument_->Wiederholen();
}

// A menu shows what follows the tab as the shortcut column but does not bind the key;
// keyPressEvent handles the keys separately, so both must be kept in step.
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
      return dokument_->Zeilenzahl() > 0;
  }
  return false;
}

// Does not ask Kann() first, because each method checks for itself whether it applies.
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
      return WaehleAlles();
  }
}

void Zeilenansicht::FuelleBearbeitenMenue(QMenu& menue) {
  using B = Bearbeitungsbefehl;
  // The enabled state is taken once, while filling, so a menu has to be filled anew each time it
  // opens. The action copies `befehl`, as it runs after this function has returned.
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

void Zeilenansicht::keyPressEvent(QKeyEvent* ereignis) {
  if (ereignis == QKeySequence::Copy) {
    Kopiere();
    return;
  }
  if (ereignis == QKeySequence::SelectAll) {
    WaehleAlles();
    return;
  }
  // An editable document without lines also ends here, so the code below can count on a line at
  // the caret. Other keys go to the base class, which scrolls.
  if (!bearbeitbar_ || dokument_->Zeilenzahl() == 0) {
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
  const Stelle m = auswahl_.schreibmarke;
  switch (ereignis->key()) {
    case Qt::Key_Left:
      // Without Shift, Left and Right first collapse a selection to its start or end and move no
      // further.
      return SetzeSchreibmarke(
          !erweitern && HatAuswahl() ? auswahl_.Anfang() : dokument_->Nach(m, -1), erweitern);
    case Qt::Key_Right:
      return SetzeSchreibmarke(!erweitern && HatAuswahl() ? auswahl_.Ende() : dokument_->Nach(m, 1),
                               erweitern);
    case Qt::Key_Up:
      // Up, Down and the page keys step by lines of the document, also where a line wraps into
      // several rows.
      return SetzeSchreibmarke({m.zeile - 1, m.spalte}, erweitern);
    case Qt::Key_Down:
      return SetzeSchreibmarke({m.zeile + 1, m.spalte}, erweitern);
    case Qt::Key_PageUp:
      return SetzeSchreibmarke({m.zeile - SichtbareReihen(), m.spalte}, erweitern);
    case Qt::Key_PageDown:
      return SetzeSchreibmarke({m.zeile + SichtbareReihen(), m.spalte}, erweitern);
    case Qt::Key_Home:
      return SetzeSchreibmarke(strg ? Stelle{} : Stelle{m.zeile, Spalte(0)}, erweitern);
    case Qt::Key_End:
      return SetzeSchreibmarke(
          strg ? dokument_->Letzte() : Stelle{m.zeile, Spalte(dokument_->Laenge(m.zeile))},
          erweitern);
    case Qt::Key_Backspace:
      // With nothing selected, the character before the caret is selected and then deleted like
      // any selection. The second test covers the start of the document, where there is nothing to
      // step back over.
      if (!HatAuswahl()) auswahl_.anker = dokument_->Nach(m, -1);
      if (HatAuswahl()) Bearbeite(QString());
      return;
    case Qt::Key_Delete:
      if (!HatAuswahl()) auswahl_.anker = dokument_->Nach(m, 1);
      if (HatAuswahl()) Bearbeite(QString());
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return Bearbeite(QStringLiteral("\n"));
    default:
      break;
  }
  const QString text = ereignis->text();
  // Control characters such as Escape and Tab also arrive as text; isPrint() leaves them to the
  // base class.
  if (!text.isEmpty() && !strg && text.at(0).isPrint()) {
    Bearbeite(text);
    return;
  }
  QAbstractScrollArea::keyPressEvent(ereignis);
}

void Zeilenansicht::inputMethodEvent(QInputMethodEvent* ereignis) {
  // Only finished text is inserted; what is still being composed is not shown.
  if (bearbeitbar_ && !ereignis->commitString().isEmpty()) Bearbeite(ereignis->commitString());
  ereignis->accept();
}

void Zeilenansicht::contextMenuEvent(QContextMenuEvent* ereignis) {
  QMenu menue(this);
  FuelleBearbeitenMenue(menue);
  menue.exec(ereignis->globalPos());
}

}  // namespace gui
