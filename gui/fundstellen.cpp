#include "gui/fundstellen.h"

namespace gui {

namespace {

char16_t Gefaltet(QChar c) {
  const char16_t u = c.unicode();
  char16_t g = u;
  // Views hold mostly ASCII: those need no table.
  if (u < 0x80) {
    if (u >= u'A' && u <= u'Z') g = static_cast<char16_t>(u + (u'a' - u'A'));
  } else if (!c.isSurrogate()) {
    const char32_t f = QChar::toCaseFolded(static_cast<char32_t>(u));
    if (f <= 0xFFFF) g = static_cast<char16_t>(f);
  }
  return g;
}

template <class Text>
void Sammle(Text text, QStringView muster, std::vector<Fundbereich>& funde) {
  const qsizetype laenge = muster.size();
  if (laenge == 0) return;
  for (qsizetype s = text.indexOf(muster); s >= 0; s = text.indexOf(muster, s + laenge))
    funde.push_back({Spalte(s), Spalte(s + laenge)});
}

}  // namespace

void Falte(QStringView text, QString& ziel) {
  ziel.resize(text.size());
  QChar* aus = ziel.data();
  for (const QChar c : text) *aus++ = QChar(Gefaltet(c));
}

void Falte(QLatin1StringView text, QString& ziel) {
  ziel.resize(text.size());
  QChar* aus = ziel.data();
  for (const char c : text)
    *aus++ = QChar(Gefaltet(QChar(static_cast<char16_t>(static_cast<unsigned char>(c)))));
}

QString Falte(const QString& text) {
  QString ergebnis;
  Falte(text, ergebnis);
  return ergebnis;
}

Suchmuster::Suchmuster(const QString& muster, Qt::CaseSensitivity fall)
    : muster_(fall == Qt::CaseSensitive ? muster : Falte(muster)), fall_(fall) {}

void Suchmuster::Finde(const Zeilenspeicher& zeilen, Zeilennr zeile,
                       std::vector<Fundbereich>& funde) const {
  if (muster_.isEmpty()) return;
  const bool falten = fall_ == Qt::CaseInsensitive;
  if (zeilen.IstLatin1(zeile.wert)) {
    const QLatin1StringView roh = zeilen.Latin1(zeile.wert);
    if (!falten) return Sammle(roh, muster_, funde);
    Falte(roh, gefaltet_);
    return Sammle(QStringView(gefaltet_), muster_, funde);
  }
  Finde(zeilen.Zeile(zeile.wert), funde);
}

void Suchmuster::Finde(QStringView text, std::vector<Fundbereich>& funde) const {
  if (fall_ == Qt::CaseSensitive) return Sammle(text, muster_, funde);
  Falte(text, gefaltet_);
  Sammle(QStringView(gefaltet_), muster_, funde);
}

}  // namespace gui
