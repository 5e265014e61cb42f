#include "tessavo/ui/kugelbild.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "gui/text.h"

namespace tessavo::ui {

namespace {

// Beyond this many points their numbers only cover each other.
constexpr std::size_t kHoechstensBeschriftet = 200;

QPointF P(const Punkt2& p) { return {p.x, p.y}; }
QRectF R(const Rechteck& r) { return {r.x, r.y, r.breite, r.hoehe}; }

// One panel: frame, circle, the section's trace, residuals, points, numbers
// and the centre mark on top.
void ZeichneAnsicht(QPainter& maler, const Ansicht& a, const QString& titel, const QString& zusatz,
                    double kopf, double einheit, const Punkt2* spur) {
  const QRectF rahmen = R(a.rahmen);
  const QRectF titelzeile(rahmen.x(), rahmen.y() - kopf, rahmen.width(), kopf);
  QFont fett = maler.font();
  fett.setBold(true);
  maler.save();
  maler.setFont(fett);
  maler.setPen(Qt::black);
  QRectF belegt;
  maler.drawText(titelzeile, Qt::AlignLeft | Qt::AlignVCenter, titel, &belegt);
  maler.restore();
  if (!zusatz.isEmpty()) {
    // Cut, it would read "R": where the whole does not fit, its last words
    // ("10.1 gon"), else nothing.
    const QRectF rest = titelzeile.adjusted(belegt.width() + einheit * 6, 0, 0, 0);
    const QFontMetricsF masse(maler.font(), maler.device());
    QString text = zusatz;
    if (masse.horizontalAdvance(text) > rest.width()) text = zusatz.section(u' ', 1);
    if (masse.horizontalAdvance(text) <= rest.width()) {
      maler.setPen(Qt::darkGray);
      maler.drawText(rest, Qt::AlignLeft | Qt::AlignVCenter, text);
    }
  }

  maler.setPen(QPen(QColor(0xc8, 0xc8, 0xc8), einheit));
  maler.setBrush(Qt::NoBrush);
  maler.drawRect(rahmen);

  maler.save();
  maler.setClipRect(rahmen);
  const QPointF mitte = P(a.mitte);
  if (spur) {
    QPen strich(QColor(0xa0, 0xa0, 0xa0), einheit, Qt::DashLine);
    maler.setPen(strich);
    const double weit = rahmen.width() + rahmen.height();
    maler.drawLine(mitte - QPointF(spur->x, spur->y) * weit,
                   mitte + QPointF(spur->x, spur->y) * weit);
  }
  if (a.kreisradius > 0) {
    maler.setPen(QPen(kBildKugel, 1.5 * einheit));
    maler.drawEllipse(mitte, a.kreisradius, a.kreisradius);
  }
  for (const Bildpunkt& b : a.punkte) {
    maler.setPen(QPen(b.verdaechtig ? kBildVerdacht : kBildVerbesserung, 2 * einheit, Qt::SolidLine,
                      Qt::RoundCap));
    maler.drawLine(P(b.ort), P(b.ende));
  }
  const bool beschriftet = a.punkte.size() <= kHoechstensBeschriftet;
  const QFontMetricsF masse(maler.font(), maler.device());
  std::vector<QSizeF> groessen;
  for (const Bildpunkt& b : a.punkte)
    groessen.emplace_back(masse.horizontalAdvance(gui::Q(b.nr)), masse.height());
  const std::vector<QRectF> felder =
      beschriftet ? Beschriftungsfelder(a, groessen, 4.5 * einheit, 2 * einheit)
                  : std::vector<QRectF>();
  for (std::size_t i = 0; i < a.punkte.size(); ++i) {
    const Bildpunkt& b = a.punkte[i];
    const QColor farbe = b.verdaechtig ? kBildVerdacht : kBildPunkt;
    const double r = (b.verdaechtig ? 4.5 : 3) * einheit;
    maler.setPen(Qt::NoPen);
    maler.setBrush(farbe);
    maler.drawEllipse(P(b.ort), r, r);
    if (i >= felder.size() || felder[i].isEmpty()) continue;
    maler.setPen(farbe);
    maler.drawText(felder[i], Qt::AlignCenter, gui::Q(b.nr));
  }
  maler.setBrush(Qt::NoBrush);
  maler.setPen(QPen(kBildMitte, 2 * einheit));
  const double arm = 7 * einheit;
  maler.drawLine(mitte - QPointF(arm, 0), mitte + QPointF(arm, 0));
  maler.drawLine(mitte - QPointF(0, arm), mitte + QPointF(0, arm));
  maler.setPen(QPen(kBildMitte, einheit));
  maler.drawEllipse(mitte, arm / 2, arm / 2);
  maler.restore();
}

}  // namespace

std::vector<QRectF> Beschriftungsfelder(const Ansicht& a, const std::vector<QSizeF>& groessen,
                                        double punktradius, double abstand) {
  const QRectF rahmen = R(a.rahmen);
  std::vector<QRectF> felder;
  // The points themselves stay readable too.
  std::vector<QRectF> belegt;
  for (const Bildpunkt& b : a.punkte)
    belegt.emplace_back(P(b.ort) - QPointF(punktradius, punktradius),
                        QSizeF(2 * punktradius, 2 * punktradius));
  const auto frei = [&](const QRectF& feld) {
    if (!rahmen.contains(feld)) return false;
    return std::none_of(belegt.begin(), belegt.end(),
                        [&](const QRectF& r) { return r.intersects(feld); });
  };
  for (std::size_t i = 0; i < a.punkte.size(); ++i) {
    const Bildpunkt& b = a.punkte[i];
    const QSizeF g = i < groessen.size() ? groessen[i] : QSizeF();
    // The side of the number that faces the point lies `weit` beyond it,
    // in direction (dx, dy).
    const auto feldIn = [&](double dx, double dy, double weit) {
      const QPointF anker = P(b.ort) + QPointF(dx, dy) * weit;
      return QRectF(anker.x() - g.width() / 2 + dx * g.width() / 2,
                    anker.y() - g.height() / 2 + dy * g.height() / 2, g.width(), g.height());
    };
    // Away from the centre first, then turning round the point, then a
    // little farther out.
    const double w0 = std::atan2(b.aussen.y, b.aussen.x);
    const double nah = punktradius + abstand;
    QRectF feld = feldIn(b.aussen.x, b.aussen.y, nah);
    bool gefunden = false;
    for (int stufe = 0; stufe < 4 && !gefunden; ++stufe) {
      for (int k = 0; k < 16 && !gefunden; ++k) {
        // Alternately either side, a sixteenth of a turn further every two tries.
        const int schritte = (k % 2 == 1 ? 1 : -1) * ((k + 1) / 2);
        const double w = w0 + static_cast<double>(schritte) * (2 * std::numbers::pi / 16);
        const QRectF versuch = feldIn(std::cos(w), std::sin(w), nah + stufe * g.height());
        if (frei(versuch)) {
          feld = versuch;
          gefunden = true;
        }
      }
    }
    if (!gefunden) {
      // Nowhere free: at least inside the panel, where it is not cut.
      feld.moveLeft(std::clamp(feld.left(), rahmen.left(), rahmen.right() - feld.width()));
      feld.moveTop(std::clamp(feld.top(), rahmen.top(), rahmen.bottom() - feld.height()));
    }
    belegt.push_back(feld);
    felder.push_back(feld);
  }
  return felder;
}

void ZeichneKugelbild(QPainter& maler, const QRectF& flaeche, const Bilddaten& daten) {
  maler.save();
  maler.fillRect(flaeche, Qt::white);
  const QFontMetricsF masse(maler.font(), maler.device());
  const double zeile = masse.height();
  // Line widths follow the font, so that a printout keeps the proportions.
  const double einheit = zeile / 14;
  const std::optional<Zeichnung> z =
      Entwirf(daten, {flaeche.x(), flaeche.y(), flaeche.width(), flaeche.height()}, zeile);
  if (!z) {
    QString hinweis = QStringLiteral("Noch keine Kugel berechnet");
    if (daten.zentriert)
      hinweis = QStringLiteral("Zu wenig Platz für das Bild");
    else if (!daten.hinweis.empty())
      hinweis = gui::Q(daten.hinweis);
    maler.setPen(Qt::darkGray);
    maler.drawText(flaeche.adjusted(zeile, zeile, -zeile, -zeile),
                   Qt::AlignCenter | Qt::TextWordWrap, hinweis);
    maler.restore();
    return;
  }

  maler.setRenderHint(QPainter::Antialiasing);
  const double kopf = z->grundriss.rahmen.y - flaeche.y();
  // The section's direction, as the plan's dashed trace shows it.
  const QString richtung =
      QStringLiteral("Richtung %1 gon").arg(QString::number(z->richtung, 'f', 1));
  ZeichneAnsicht(maler, z->grundriss, QStringLiteral("Grundriss"), QString(), kopf, einheit,
                 &z->spur);
  ZeichneAnsicht(maler, z->schnitt, QStringLiteral("Schnitt"), richtung, kopf, einheit, nullptr);

  // The scale bar: half black, half white, its length beside it.
  const QPointF links = P(z->balken);
  const double dicke = 4 * einheit;
  const QRectF balken(links.x(), links.y() - dicke / 2, z->balkenPixel, dicke);
  maler.setPen(QPen(Qt::black, einheit));
  maler.setBrush(Qt::white);
  maler.drawRect(balken);
  maler.setBrush(Qt::black);
  maler.drawRect(QRectF(balken.topLeft(), QSizeF(balken.width() / 2, dicke)));
  maler.setPen(Qt::black);
  const QString laenge = gui::Q(z->balkentext);
  const QRectF fusszeile(balken.right() + zeile / 2, links.y() - zeile / 2,
                         flaeche.right() - balken.right() - zeile, zeile);
  maler.drawText(fusszeile, Qt::AlignLeft | Qt::AlignVCenter, laenge);
  // The factor goes to the right of the scale bar, or below it when the
  // picture is too narrow for both.
  const QString faktor = gui::Q(z->ueberhoehungstext);
  const double frei = fusszeile.width() - masse.horizontalAdvance(laenge) - zeile;
  maler.setPen(kBildVerbesserung);
  if (masse.horizontalAdvance(faktor) <= frei)
    maler.drawText(fusszeile, Qt::AlignRight | Qt::AlignVCenter, faktor);
  else
    maler.drawText(QRectF(links.x(), links.y() + zeile / 2, flaeche.right() - links.x(), zeile),
                   Qt::AlignLeft | Qt::AlignVCenter, faktor);
  maler.restore();
}

Kugelbild::Kugelbild(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setToolTip(QStringLiteral(
      "Grundriss und Schnitt der zuletzt berechneten Kugel; die Verbesserungen zeigen von den "
      "Punkten zur ausgeglichenen Kugel"));
}

void Kugelbild::Zeige(Bilddaten daten) {
  daten_ = std::move(daten);
  update();
}

void Kugelbild::paintEvent(QPaintEvent* /*ereignis*/) {
  QPainter maler(this);
  ZeichneKugelbild(maler, rect(), daten_);
}

}  // namespace tessavo::ui
