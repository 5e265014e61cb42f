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
  Finde(zeilen, zeile, [&funde](const Fundbereich& f) { funde.push_back(f); });
}

void Suchmuster::Finde(QStringView text, std::vector<Fundbereich>& funde) const {
  auto jeder = [&funde](const Fundbereich& f) { funde.push_back(f); };
  if (fall_ == Qt::CaseSensitive) return Sammle(text, jeder);
  Falte(text, gefaltet_);
  Sammle(QStringView(gefaltet_), jeder);
}

}  // namespace gui
