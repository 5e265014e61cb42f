#include "gui/druck.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRectF>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "dateien/ersetzen.h"
#include "gui/schrift.h"

namespace gui {

namespace {

bool IstZahl(const QString& zelle) {
  bool ok = false;
  zelle.trimmed().toDouble(&ok);
  return ok;
}

// One item of the flow: a line (wrapped into rows) or the figure's block.
struct Posten {
  qsizetype zeile;  // -1: the figure
  int reihen;
};

// The marks of `zeile` that fall into its characters [von, von + n), moved
// to the start of that piece.
QList<QTextLayout::FormatRange> Ausschnitt(const Druckzeile& zeile, qsizetype von, qsizetype n) {
  QList<QTextLayout::FormatRange> teil;
  for (const QTextLayout::FormatRange& f : zeile.formate) {
    const qsizetype a = std::max<qsizetype>(f.start, von);
    const qsizetype b = std::min<qsizetype>(f.start + f.length, von + n);
    if (a >= b) continue;
    teil.append({static_cast<int>(a - von), static_cast<int>(b - a), f.format});
  }
  return teil;
}

// The job's lines, its own and those handed in, by one index; a line
// handed in is made only when asked for.
class Zeilenfolge {
 public:
  explicit Zeilenfolge(const Druckauftrag& auftrag) : auftrag_(auftrag) {
    anfaenge_.push_back(auftrag.zeilen.size());
    for (const auto& quelle : auftrag.nachzureichen)
      anfaenge_.push_back(anfaenge_.back() + (quelle ? quelle->Anzahl() : 0));
  }
  qsizetype size() const { return anfaenge_.back(); }
  qsizetype Laenge(qsizetype i) const {
    if (i < auftrag_.zeilen.size()) return auftrag_.zeilen[i].text.size();
    const auto [quelle, j] = Finde(i);
    return quelle->Laenge(j);
  }
  Druckzeile Zeile(qsizetype i) const {
    if (i < auftrag_.zeilen.size()) return auftrag_.zeilen[i];
    const auto [quelle, j] = Finde(i);
    return quelle->Zeile(j);
  }

 private:
  std::pair<const Druckquelle*, qsizetype> Finde(qsizetype i) const {
    // anfaenge_[k] is where source k ends; the first end beyond i holds it.
    const auto it = std::upper_bound(anfaenge_.begin(), anfaenge_.end(), i);
    const auto k = static_cast<std::size_t>(it - anfaenge_.begin());
    return {auftrag_.nachzureichen[k - 1].get(), i - anfaenge_[k - 1]};
  }
  const Druckauftrag& auftrag_;
  std::vector<qsizetype> anfaenge_;
};

}  // namespace

std::vector<qsizetype> Seitenanfaenge(const std::vector<int>& hoehen, int zeilenProSeite) {
  zeilenProSeite = std::max(zeilenProSeite, 1);
  std::vector<qsizetype> anfaenge{0};
  int belegt = 0;
  for (std::size_t i = 0; i < hoehen.size(); ++i) {
    const int h = std::max(hoehen[i], 0);
    if (belegt > 0 && belegt + h > zeilenProSeite) {
      anfaenge.push_back(static_cast<qsizetype>(i));
      belegt = 0;
    }
    belegt += h;
  }
  return anfaenge;
}

double Schriftgroesse(qsizetype spalten, double breite, double breiteJePunkt) {
  if (spalten <= 0 || breiteJePunkt <= 0) return kSchriftPunkte;
  const double passend = breite / (static_cast<double>(spalten) * breiteJePunkt);
  return std::clamp(std::floor(passend * 2) / 2, kKleinstePunkte, kSchriftPunkte);
}

int Drucke(const Druckauftrag& auftrag, QPagedPaintDevice& geraet) {
  const Zeilenfolge zeilen(auftrag);
  QPainter p;
  if (!p.begin(&geraet)) return 0;
  const double mm = geraet.logicalDpiY() / 25.4;
  const double breite = geraet.width();
  const double hoehe = geraet.height();

  QFont kopfschrift;
  kopfschrift.setStyleHint(QFont::SansSerif);
  kopfschrift.setPointSizeF(8.5);
  const QFontMetricsF km(kopfschrift, &geraet);
  const double kopf = km.height() + 4 * mm;
  const double fuss = km.height() + 3 * mm;
  const QRectF rumpf(0, kopf, breite, std::max(hoehe - kopf - fuss, km.height()));

  // The widest line decides the size, so columns of the data stay in line;
  // only beyond the smallest size do lines wrap.
  qsizetype breiteste = 0;
  for (qsizetype i = 0; i < zeilen.size(); ++i) breiteste = std::max(breiteste, zeilen.Laenge(i));
  QFont schrift = Festbreit(10);
  const double jePunkt = QFontMetricsF(schrift, &geraet).horizontalAdvance(QLatin1Char('M')) / 10.0;
  schrift.setPointSizeF(Schriftgroesse(breiteste, rumpf.width(), jePunkt));
  const QFontMetricsF fm(schrift, &geraet);
  const double zeichen = std::max(fm.horizontalAdvance(QLatin1Char('M')), 1.0);
  const qsizetype spalten = std::max<qsizetype>(1, static_cast<qsizetype>(rumpf.width() / zeichen));
  const double zh = std::max(fm.lineSpacing(), 1.0);
  const int zeilenProSeite = std::max(1, static_cast<int>(rumpf.height() / zh));

  std::vector<Posten> posten;
  std::vector<int> hoehen;
  posten.reserve(static_cast<std::size_t>(zeilen.size()) + 1);
  const bool mitBild = static_cast<bool>(auftrag.bild.zeichne);
  const qsizetype bildVor = std::clamp<qsizetype>(auftrag.bild.vorZeile, 0, zeilen.size());
  const auto bildReihen =
      std::clamp(static_cast<int>(std::ceil(auftrag.bild.hoeheMm * mm / zh)), 1, zeilenProSeite);
  for (qsizetype i = 0; i <= zeilen.size(); ++i) {
    if (mitBild && i == bildVor) posten.push_back({-1, bildReihen});
    if (i == zeilen.size()) break;
    const qsizetype n = zeilen.Laenge(i);
    // A line longer than a whole page is cut at its end.
    const auto reihen =
        static_cast<int>(std::min<qsizetype>((n + spalten - 1) / spalten, zeilenProSeite));
    posten.push_back({i, std::max(reihen, 1)});
  }
  hoehen.reserve(posten.size());
  for (const Posten& x : posten) hoehen.push_back(x.reihen);
  const std::vector<qsizetype> anfaenge = Seitenanfaenge(hoehen, zeilenProSeite);
  const auto seiten = static_cast<int>(anfaenge.size());

  const QString links = (auftrag.programm + u' ' + auftrag.version).trimmed();
  const QString rechts = auftrag.zeitpunkt.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
  QTextOption ohneUmbruch;
  ohneUmbruch.setWrapMode(QTextOption::NoWrap);

  for (int s = 0; s < seiten; ++s) {
    if (auftrag.vorSeite) auftrag.vorSeite(s, seiten);
    if (s > 0) geraet.newPage();
    p.setPen(Qt::black);
    p.setFont(kopfschrift);
    const QRectF kopfzeile(0, 0, breite, km.height());
    p.drawText(kopfzeile, Qt::AlignLeft | Qt::AlignVCenter, links);
    p.drawText(kopfzeile, Qt::AlignRight | Qt::AlignVCenter, rechts);
    const double frei =
        breite - km.horizontalAdvance(links) - km.horizontalAdvance(rechts) - 8 * mm;
    p.drawText(kopfzeile, Qt::AlignHCenter | Qt::AlignVCenter,
               km.elidedText(auftrag.datei, Qt::ElideMiddle, std::max(frei, 0.0)));
    const double strich = km.height() + 1.5 * mm;
    p.drawLine(QPointF(0, strich), QPointF(breite, strich));
    p.drawText(QRectF(0, hoehe - km.height(), breite, km.height()), Qt::AlignCenter,
               QStringLiteral("Seite %1 von %2").arg(s + 1).arg(seiten));

    const std::size_t bis =
        s + 1 < seiten ? static_cast<std::size_t>(anfaenge[static_cast<std::size_t>(s) + 1])
                       : posten.size();
    double y = rumpf.top();
    p.setFont(schrift);
    for (auto k = static_cast<std::size_t>(anfaenge[static_cast<std::size_t>(s)]); k < bis; ++k) {
      const Posten& x = posten[k];
      if (x.zeile < 0) {
        const QRectF block(rumpf.left(), y, rumpf.width(), x.reihen * zh);
        p.save();
        p.setClipRect(block);
        auftrag.bild.zeichne(p, block);
        p.restore();
        p.setPen(Qt::black);
        p.setFont(schrift);
        y += block.height();
        continue;
      }
      const Druckzeile z = zeilen.Zeile(x.zeile);
      for (int r = 0; r < x.reihen; ++r, y += zh) {
        const qsizetype von = r * spalten;
        const QString stueck = z.text.mid(von, spalten);
        const QList<QTextLayout::FormatRange> formate = Ausschnitt(z, von, spalten);
        if (formate.isEmpty()) {
          p.drawText(QPointF(rumpf.left(), y + fm.ascent()), stueck);
          continue;
        }
        QTextLayout layout(stueck, schrift, &geraet);
        layout.setTextOption(ohneUmbruch);
        layout.setFormats(formate);
        layout.beginLayout();
        QTextLine l = layout.createLine();
        l.setLineWidth(rumpf.width());
        l.setPosition(QPointF(0, 0));
        layout.endLayout();
        layout.draw(&p, QPointF(rumpf.left(), y));
      }
    }
  }
  p.end();
  return seiten;
}

void RichteSeiteEin(QPagedPaintDevice& geraet) {
  geraet.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                   QMarginsF(18, 12, 12, 12), QPageLayout::Millimeter));
}

int SchreibePdf(const Druckauftrag& auftrag, const QString& pfad) {
  QByteArray bytes;
  int seiten = 0;
  {
    QBuffer puffer(&bytes);
    puffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&puffer);
    RichteSeiteEin(pdf);
    pdf.setResolution(600);
    pdf.setTitle(auftrag.datei.isEmpty()
                     ? auftrag.programm
                     : auftrag.programm + QStringLiteral(" – ") + auftrag.datei);
    pdf.setCreator((auftrag.programm + u' ' + auftrag.version).trimmed());
    seiten = Drucke(auftrag, pdf);
  }
  if (seiten == 0) {
    throw dateien::Dateifehler("Die Datei „" + pfad.toStdString() +
                               "“ kann nicht geschrieben werden: PDF nicht erzeugt");
  }
  dateien::SchreibeBytes(
      pfad.toStdString(),
      std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  return seiten;
}

QList<Druckzeile> AlleZeilen(const Druckauftrag& auftrag) {
  const Zeilenfolge folge(auftrag);
  QList<Druckzeile> zeilen;
  zeilen.reserve(folge.size());
  for (qsizetype i = 0; i < folge.size(); ++i) zeilen.append(folge.Zeile(i));
  return zeilen;
}

QList<Druckzeile> Druckzeilen(const QStringList& zeilen) {
  QList<Druckzeile> ergebnis;
  ergebnis.reserve(zeilen.size());
  for (const QString& z : zeilen) ergebnis.append({z, {}});
  return ergebnis;
}

QList<Druckzeile> Tabelle(const QList<QStringList>& zeilen) {
  QList<Druckzeile> ergebnis;
  if (zeilen.isEmpty()) return ergebnis;
  qsizetype spaltenzahl = 0;
  for (const QStringList& z : zeilen) spaltenzahl = std::max(spaltenzahl, z.size());
  std::vector<qsizetype> breite(static_cast<std::size_t>(spaltenzahl), 0);
  std::vector<bool> zahlen(static_cast<std::size_t>(spaltenzahl), true);
  for (qsizetype r = 0; r < zeilen.size(); ++r) {
    for (qsizetype c = 0; c < zeilen[r].size(); ++c) {
      const QString zelle = zeilen[r][c].trimmed();
      const auto uc = static_cast<std::size_t>(c);
      breite[uc] = std::max(breite[uc], zelle.size());
      if (r > 0 && !zelle.isEmpty() && !IstZahl(zelle)) zahlen[uc] = false;
    }
  }
  for (qsizetype r = 0; r < zeilen.size(); ++r) {
    QString text;
    for (qsizetype c = 0; c < spaltenzahl; ++c) {
      const auto uc = static_cast<std::size_t>(c);
      const QString zelle = c < zeilen[r].size() ? zeilen[r][c].trimmed() : QString();
      if (c > 0) text += QStringLiteral("  ");
      const auto w = static_cast<int>(breite[uc]);
      text += zahlen[uc] ? zelle.rightJustified(w) : zelle.leftJustified(w);
    }
    while (text.endsWith(u' ')) text.chop(1);
    Druckzeile z{text, {}};
    if (r == 0) {
      QTextCharFormat fett;
      fett.setFontWeight(QFont::Bold);
      z.formate.append({0, static_cast<int>(text.size()), fett});
    }
    ergebnis.append(std::move(z));
    if (r == 0) {
      qsizetype gesamt = 0;
      for (qsizetype w : breite) gesamt += w;
      gesamt += 2 * std::max<qsizetype>(spaltenzahl - 1, 0);
      ergebnis.append({QString(gesamt, u'-'), {}});
    }
  }
  return ergebnis;
}

}  // namespace gui
