#pragma once
// A small reader for the rich text of the help file.
//
// Understands groups, bold, italic, underline, strike-out, font size, the
// colour table, paragraphs, centred and right-aligned paragraphs, line
// breaks, tabs, \'hh (Windows-1252), \u with \uc and a few typographic
// symbols; font table, style sheet, info, pictures and every \* destination
// are skipped. Any input gives some document: nesting and numbers are
// capped, and text that is no rich text at all is shown as plain text.

#include <QByteArray>

class QTextDocument;

namespace orbalin::ui {

void LiesRtf(const QByteArray& rtf, QTextDocument& dokument);

}  // namespace orbalin::ui
