#pragma once
// Every modal dialog the windows open, behind one seam so that tests can
// answer them.

#include <QString>
#include <memory>
#include <optional>

class QWidget;

namespace gui {

// The answer to a message that comes up while a long command works.
enum class Meldungswahl {
  kOk,
  kKeineWeiteren,  // "Keine weiteren Meldungen"
  kLaufAbbrechen   // "Lauf abbrechen"
};

class Rueckfragen {
 public:
  virtual ~Rueckfragen() = default;

  // Open-file dialog titled "Öffnen"; the full path of the chosen file,
  // nothing on cancel. An empty `filter` shows every file; `start` is the
  // folder or file the dialog opens at (empty: where it last was).
  virtual std::optional<QString> WaehleDatei(QWidget* eltern, const QString& filter,
                                             const QString& start) = 0;
  // Message without icon, OK only.
  virtual void Meldung(QWidget* eltern, const QString& titel, const QString& text) = 0;
  // Message without icon offering "OK", "Keine weiteren Meldungen" and
  // "Lauf abbrechen"; closing the box counts as OK.
  virtual Meldungswahl LaufMeldung(QWidget* eltern, const QString& titel, const QString& text) = 0;
  // The standard error box.
  virtual void Fehler(QWidget* eltern, const QString& titel, const QString& text) = 0;
  // Question icon, Yes and No; true only for Yes.
  virtual bool Frage(QWidget* eltern, const QString& titel, const QString& text) = 0;
};

// The real dialogs.
std::unique_ptr<Rueckfragen> StandardRueckfragen();

}  // namespace gui
