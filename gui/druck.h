#pragma once
// Printouts of the views: lines of fixed-pitch text with their marks, a
// header (program, version, file, date and time) and "Seite i von n" on
// every page. Needs only Qt's GUI module, so the batch program can write a
// PDF without widgets; the dialogs live in gui/druckdialog.h.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextLayout>
#include <functional>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QRectF;

namespace gui {

// One line with its marks (ranges in UTF-16 units of `text`).
struct Druckzeile {
  QString text;
  QList<QTextLayout::FormatRange> formate;
};

// A block kept free in the flow of lines for a figure its owner draws.
struct Druckbild {
  std::function<void(QPainter&, const QRectF&)> zeichne;
  double hoeheMm = 60;
  qsizetype vorZeile = 0;  // the block stands in front of this line
};

// Lines a view hands to a printout without listing them: the printout asks
// for each line only when it lays out or paints the page it stands on, so a
// view of millions of lines never stands in memory twice.
class Druckquelle {
 public:
  virtual ~Druckquelle() = default;
  virtual qsizetype Anzahl() const = 0;
  // Characters (UTF-16 units) of line `i`, as Zeile(i).text.size().
  virtual qsizetype Laenge(qsizetype i) const = 0;
  virtual Druckzeile Zeile(qsizetype i) const = 0;
};

struct Druckauftrag {
  QString programm;  // "Orbalin"
  QString version;
  QString datei;  // the file the lines belong to, shown in the header
  QDateTime zeitpunkt = QDateTime::currentDateTime();
  QList<Druckzeile> zeilen;
  // Lines a view hands in without listing them, after `zeilen` in this
  // order; read on the thread that prints, page by page.
  std::vector<std::shared_ptr<const Druckquelle>> nachzureichen;
  Druckbild bild;  // left out while `zeichne` is empty
  // Called before each page with its index and the page count; it may
  // throw to end the printout there.
  std::function<void(int seite, int seiten)> vorSeite;
};

// Point sizes of the text: the largest, and the smallest the widest line
// may shrink it to before longer lines wrap.
inline constexpr double kSchriftPunkte = 9;
inline constexpr double kKleinstePunkte = 6.5;

// The first item of each page, given each item's height in rows and the
// rows of a page. An item is never split; one taller than a page stands
// alone on its page. At least one page, even without items.
std::vector<qsizetype> Seitenanfaenge(const std::vector<int>& hoehen, int zeilenProSeite);

// The point size for lines of up to `spalten` characters on a width of
// `breite`, when a character is `breiteJePunkt` wide per point: the
// largest size that fits, within [kKleinstePunkte, kSchriftPunkte], in
// half points.
double Schriftgroesse(qsizetype spalten, double breite, double breiteJePunkt);

// A4 portrait with this system's margins; a print dialog may change it.
void RichteSeiteEin(QPagedPaintDevice& geraet);

// Paints the job onto the device as it is set up (page size, margins);
// returns the number of pages, 0 when painting could not begin.
int Drucke(const Druckauftrag& auftrag, QPagedPaintDevice& geraet);

// The job as an A4 portrait PDF, written to a temporary file and renamed
// over `pfad`. Throws dateien::Dateifehler; the old file then stays.
// Returns the number of pages.
int SchreibePdf(const Druckauftrag& auftrag, const QString& pfad);

// The lines without marks.
QList<Druckzeile> Druckzeilen(const QStringList& zeilen);

// All lines of the job, those handed in late included. Their text may be
// shared with the job: use them while the job lives.
QList<Druckzeile> AlleZeilen(const Druckauftrag& auftrag);

// A table as text: each column as wide as its widest cell, two blanks
// between columns; the first row (the header) in bold and underlined by
// dashes; cells that read as numbers right-aligned, others left-aligned.
QList<Druckzeile> Tabelle(const QList<QStringList>& zeilen);

}  // namespace gui
