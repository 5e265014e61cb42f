#pragma once
// A PDF read back as a user would: its text through pdftotext -layout and
// its first page as a picture through pdftoppm (both from poppler-utils, a
// declared dependency: missing tools fail the test).

#include <QImage>
#include <QString>

namespace gui::test {

// The text of every page, pages ended by a form feed; empty when the tool
// failed (the reason goes to the test log).
QString PdfText(const QString& pfad);
// Pages as pdftotext counts them.
int Seitenzahl(const QString& text);
// Page 1 at `dpi`; a null image when the tool failed.
QImage ErsteSeite(const QString& pfad, int dpi = 50);
// Pixels that are clearly red (the marks).
int RotePunkte(const QImage& bild);

}  // namespace gui::test
