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

std::vector<qsizetype> Fundstellen(QStringView text, QStringView muster) {
  std::vector<qsizetype> funde;
  if (muster.isEmpty()) return funde;
  for (qsizetype s = text.indexOf(muster); s >= 0; s = text.indexOf(muster, s + muster.size()))
    funde.push_back(s);
  return funde;
}

}  // namespace gui
