#pragma once
// Which of a command's files it wrote: the status line after a run names
// them, or says that none was written (a "Nein" to a question, a file the
// run left alone).

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

namespace gui {

class Schreibkontrolle {
 public:
  Schreibkontrolle() = default;
  // Notes how `dateien` stand now; empty names are left out.
  explicit Schreibkontrolle(const QStringList& dateien);

  // The files replaced or made since, by name without folder.
  QStringList Geschrieben() const;
  // "geschrieben: A.DAT, A.LST" or "keine Datei geschrieben".
  QString Bericht() const;
  // How many files it looks after.
  qsizetype Geprueft() const { return static_cast<qsizetype>(vorher_.size()); }

 private:
  struct Stand {
    QString pfad;
    bool da = false;
    QDateTime geaendert;
    qint64 groesse = -1;
    quint64 knoten = 0;  // a replaced file is a new one
  };
  static Stand Lies(const QString& pfad);
  std::vector<Stand> vorher_;
};

}  // namespace gui
