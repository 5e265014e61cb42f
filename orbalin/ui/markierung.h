#pragma once
// The two text views of the main window and their bold red marks.
//
// A run inserts thousands of lines and marks each one; searching the whole
// view once per mark would be quadratic. Inside a batch the view keeps its
// lines and the marks asked for in a list and applies them in one pass at
// the end; outside a batch every call is applied at once. Both give the
// same marks.

#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "gui/fundstellen.h"
#include "orbalin/host.h"

namespace orbalin::ui {

// Every occurrence of a pattern, as (line, column in UTF-16 units).
struct Fundstelle {
  std::size_t zeile;
  qsizetype spalte;
};

using gui::Falte;

// For each pattern (already folded, none empty) its occurrences in the
// folded lines, line by line from left to right; each search goes on right
// after the previous occurrence, so occurrences never overlap.
std::vector<std::vector<Fundstelle>> FindeAlle(const std::vector<QString>& zeilen,
                                               const std::vector<QString>& muster);

class RichEditAnsicht : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit RichEditAnsicht(QWidget* parent = nullptr);

  void BeginneStapel();
  void BeendeStapel();

  // Replaces the whole content.
  void Setzen(const QStringList& zeilen);
  // Inserts a line in front of line `index` (at the end when beyond it).
  void Einfuegen(std::size_t index, const QString& zeile);
  // Marks every occurrence of `s`, in any letter case, with exactly this
  // colour and these styles. The caret keeps its line and column.
  void Markiere(const QString& s, Farbe farbe, unsigned stil);
  // The same with the text that line `zeile` holds now.
  void MarkiereZeile(std::size_t zeile, Farbe farbe, unsigned stil);

  QStringList Zeilen() const;

 signals:
  void KontextmenueAngefordert(orbalin::ui::RichEditAnsicht* ansicht, QPoint wo);

 protected:
  void contextMenuEvent(QContextMenuEvent* ereignis) override;

 private:
  struct Zeile {
    QString text;
    std::uint64_t seit;  // when it entered the view
  };
  struct Auftrag {
    QString muster;
    Farbe farbe;
    unsigned stil;
    std::uint64_t wann;
  };
  struct Einfuegung {
    std::size_t index;
    QString text;
  };

  void Vorbereiten();
  // Moves the lines not yet passed by an insertion behind the others.
  void Zusammenfuehren();
  void Anwenden();
  void Auftragen();

  bool stapel_ = false;
  bool geladen_ = false;
  bool ersetzt_ = false;
  std::uint64_t uhr_ = 1;
  // The lines, in two parts: a run inserts at rising indexes, so each
  // insertion moves the lines before it from `rest_` to `zeilen_` and the
  // whole run stays linear.
  std::vector<Zeile> zeilen_;
  std::vector<Zeile> rest_;
  std::size_t restAb_ = 0;
  std::vector<Einfuegung> einfuegungen_;
  std::vector<Auftrag> auftraege_;
};

}  // namespace orbalin::ui
