#pragma once
// Finding a pattern in the text of a view.

#include <QLatin1StringView>
#include <QString>
#include <QStringView>
#include <vector>

namespace gui {

// Letter case removed unit by unit, so positions stay the same.
QString Falte(const QString& text);
// The same into `ziel`, whose buffer is reused.
void Falte(QStringView text, QString& ziel);
void Falte(QLatin1StringView text, QString& ziel);

// Every occurrence of `muster` in `text`, left to right, exactly as
// written; each search goes on behind the previous occurrence, so none
// overlap. None for an empty pattern. Fold both for any letter case.
std::vector<qsizetype> Fundstellen(QStringView text, QStringView muster);

}  // namespace gui
