#pragma once
// Files dropped on a window: taken wherever they land, also on its fields
// and views, which would otherwise paste the names as text.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QMimeData;
class QWidget;

namespace gui {

// The local files a drag carries, as native full paths; empty for anything
// else (text, remote addresses).
QStringList AbgelegteDateien(const QMimeData* daten);

// The first file of each kind and everything else. `art` gives a file's kind,
// 0 to arten - 1, or -1 for a file that is not taken at all.
struct Verteilung {
  std::vector<QString> jeArt;  // empty where none of the kind came
  QStringList uebrig;
};
Verteilung VerteileJeArt(const QStringList& dateien, int arten,
                         const std::function<int(const QString&)>& art);

// One message naming what was left: `regel` says what is taken.
QString NichtUebernommen(const QString& regel, const QStringList& uebrig);

class DateiAblage : public QObject {
 public:
  // `bereit` says whether files are taken now (not while a command works);
  // `ablegen` gets the dropped files. Watches `fenster` and every widget in
  // it, also those added later.
  DateiAblage(QWidget* fenster, std::function<bool()> bereit,
              std::function<void(const QStringList&)> ablegen);

 protected:
  bool eventFilter(QObject* objekt, QEvent* ereignis) override;

 private:
  QWidget* fenster_;
  std::function<bool()> bereit_;
  std::function<void(const QStringList&)> ablegen_;
};

}  // namespace gui
