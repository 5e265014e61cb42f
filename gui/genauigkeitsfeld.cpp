#include "gui/genauigkeitsfeld.h"

#include <QSettings>
#include <utility>

#include "core/genauigkeit.h"
#include "core/kugel.h"
#include "gui/anwendung.h"
#include "gui/text.h"

namespace gui {

namespace {

const QString kSchluessel = QStringLiteral("Genauigkeit");

}  // namespace

Genauigkeitsfeld::Genauigkeitsfeld(QString programm, QWidget* eltern)
    : QLineEdit(eltern),
      programm_(std::move(programm)),
      sigma_(
          core::GenauigkeitAusMillimetern(S(Einstellungen(programm_).value(kSchluessel).toString()))
              .value_or(core::kStandardSigma)) {
  setToolTip(QStringLiteral("Genauigkeit eines Kugelpunkts für den Hinweis auf grobe Fehler"));
  setText(Q(core::GenauigkeitInMillimetern(sigma_)));
  connect(this, &QLineEdit::editingFinished, this, &Genauigkeitsfeld::Uebernimm);
}

double Genauigkeitsfeld::Wert() const {
  return core::GenauigkeitAusMillimetern(S(text())).value_or(sigma_);
}

void Genauigkeitsfeld::Uebernimm() {
  if (const double wert = Wert(); wert != sigma_) {
    sigma_ = wert;
    Einstellungen(programm_).setValue(kSchluessel, Q(core::GenauigkeitInMillimetern(sigma_)));
  }
  setText(Q(core::GenauigkeitInMillimetern(sigma_)));
}

}  // namespace gui
