#include "gui/schreibkontrolle.h"

#include <QFileInfo>

#include "dateien/lesen.h"
#include "gui/text.h"

namespace gui {

Schreibkontrolle::Schreibkontrolle(const QStringList& dateien) {
  for (const QString& pfad : dateien)
    if (!pfad.trimmed().isEmpty()) vorher_.push_back(Lies(pfad));
}

Schreibkontrolle::Stand Schreibkontrolle::Lies(const QString& pfad) {
  Stand s;
  s.pfad = pfad;
  const QFileInfo info(pfad);
  s.da = info.exists();
  if (!s.da) return s;
  s.geaendert = info.lastModified();
  s.groesse = info.size();
  s.knoten = dateien::Dateikennung(S(pfad));
  return s;
}

QStringList Schreibkontrolle::Geschrieben() const {
  QStringList namen;
  for (const Stand& alt : vorher_) {
    const Stand neu = Lies(alt.pfad);
    if (!neu.da) continue;
    if (!alt.da || neu.geaendert != alt.geaendert || neu.groesse != alt.groesse ||
        neu.knoten != alt.knoten) {
      const QString name = QFileInfo(alt.pfad).fileName();
      if (!namen.contains(name)) namen << name;
    }
  }
  return namen;
}

QString Schreibkontrolle::Bericht() const {
  const QStringList namen = Geschrieben();
  if (namen.isEmpty()) return QStringLiteral("keine Datei geschrieben");
  return QStringLiteral("geschrieben: ") + namen.join(QStringLiteral(", "));
}

}  // namespace gui
