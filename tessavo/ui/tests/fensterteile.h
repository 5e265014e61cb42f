#pragma once
// Tessavo's window's parts for tests and benchmarks, found by object name.

#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

#include "gui/suchleiste.h"
#include "gui/zeilenansicht.h"
#include "gui/zuletzt.h"
#include "tessavo/ui/kugelbild.h"

namespace tessavo::ui::test {

// The window's parts, found by their object names.
struct Fensterteile {
  QToolBar* werkzeugleiste;
  QAction* druckenAktion;
  QAction* pdfAktion;
  QAction* sicherungAktion;
  QTabWidget* seiten;
  QWidget* punkteSeite;
  QWidget* berichtSeite;
  QStatusBar* statusleiste;
  QLineEdit* eingabeFeld;
  QTableView* punkteTabelle;
  QButtonGroup* formatKnoepfe;
  QGroupBox* formatGruppe;
  QLabel* radiusBeschriftung;
  QLineEdit* radiusFeld;
  QLabel* genauigkeitBeschriftung;
  QLineEdit* genauigkeitFeld;
  QPushButton* rechneKnopf;
  QPushButton* konvertKnopf;
  QPushButton* rechneDateiKnopf;
  QPushButton* polarauswertungKnopf;
  gui::Zeilenansicht* berichtAnsicht;
  tessavo::ui::Kugelbild* kugelbild;
  QLabel* bildHinweis;
  gui::Suchleiste* suchleiste;
  QToolButton* dateiWahlKnopf;
  QToolButton* zuletztKnopf;
  gui::ZuletztMenue* zuletztMenue;
  QAction* rechnenAktion;
  QAction* hilfeAktion;
  QAction* oeffnenAktion;
  QAction* beendenAktion;
  QProgressBar* fortschrittsbalken;
  QPushButton* abbrechenKnopf;
};

inline Fensterteile Teile(const QObject& f) {
  const auto kind = [&f]<class T>(T*& ziel, const char* name) {
    ziel = f.findChild<T*>(QLatin1String(name));
    if (!ziel) qFatal("Kein Teil namens %s", name);
  };
  Fensterteile t{};
  kind(t.werkzeugleiste, "werkzeugleiste");
  kind(t.druckenAktion, "druckenAktion");
  kind(t.pdfAktion, "pdfAktion");
  kind(t.sicherungAktion, "sicherungAktion");
  kind(t.seiten, "seiten");
  kind(t.punkteSeite, "punkteSeite");
  kind(t.berichtSeite, "berichtSeite");
  kind(t.statusleiste, "statusleiste");
  kind(t.eingabeFeld, "eingabeFeld");
  kind(t.punkteTabelle, "punkteTabelle");
  kind(t.formatKnoepfe, "formatKnoepfe");
  kind(t.formatGruppe, "formatGruppe");
  kind(t.radiusBeschriftung, "radiusBeschriftung");
  kind(t.radiusFeld, "radiusFeld");
  kind(t.genauigkeitBeschriftung, "genauigkeitBeschriftung");
  kind(t.genauigkeitFeld, "genauigkeitFeld");
  kind(t.rechneKnopf, "rechneKnopf");
  kind(t.konvertKnopf, "konvertKnopf");
  kind(t.rechneDateiKnopf, "rechneDateiKnopf");
  kind(t.polarauswertungKnopf, "polarauswertungKnopf");
  kind(t.berichtAnsicht, "berichtAnsicht");
  kind(t.kugelbild, "kugelbild");
  kind(t.bildHinweis, "bildHinweis");
  kind(t.suchleiste, "suchleiste");
  kind(t.dateiWahlKnopf, "dateiWahlKnopf");
  kind(t.zuletztKnopf, "zuletztKnopf");
  kind(t.zuletztMenue, "zuletztMenue");
  kind(t.rechnenAktion, "rechnenAktion");
  kind(t.hilfeAktion, "hilfeAktion");
  kind(t.oeffnenAktion, "oeffnenAktion");
  kind(t.beendenAktion, "beendenAktion");
  kind(t.fortschrittsbalken, "fortschrittsbalken");
  kind(t.abbrechenKnopf, "abbrechenKnopf");
  return t;
}

}  // namespace tessavo::ui::test
