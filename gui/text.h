#pragma once
// Text between the Qt-free code (UTF-8 in std::string) and the widgets.

#include <QString>
#include <QStringList>
#include <string>
#include <string_view>
#include <vector>

namespace gui {

inline QString Q(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

inline std::string S(const QString& text) { return text.toStdString(); }

inline QStringList Zeilenliste(const std::vector<std::string>& zeilen) {
  QStringList liste;
  liste.reserve(static_cast<qsizetype>(zeilen.size()));
  for (const std::string& z : zeilen) liste.append(Q(z));
  return liste;
}

}  // namespace gui
