// Times the find bar on views of many lines, as the windows show a large
// survey: the observation view with red marks, the wrapped protocol and the
// report view. Run it as `suche_bench [lines]` (100000 by default).

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "gui/suchleiste.h"
#include "gui/zeilenansicht.h"

namespace {

// Four observation lines follow each station line: i = 205 gives "-ST2 1.205", and 206 to 209 all
// give K42. The moduli vary the figures without random numbers, so each run searches the same
// text.
QStringList Zeilen(int n) {
  QStringList zeilen;
  zeilen.reserve(n);
  for (int i = 0; i < n; ++i) {
    if (i % 5 == 0) {
      zeilen << QStringLiteral("-ST%1 1.%2").arg(i / 200 + 1).arg(i % 1000, 3, 10, QChar(u'0'));
    } else {
      zeilen << QStringLiteral("K%1               RI %2 DI %3 ZD %4 RF 0.00 ")
                    .arg(i / 5 + 1)
                    .arg(100.0 + (i % 397) * 0.731, 9, 'f', 4)
                    .arg(5.0 + (i % 89) * 0.01, 9, 'f', 3)
                    .arg(100.0 + (i % 13) * 0.0123, 9, 'f', 4);
    }
  }
  return zeilen;
}

// Milliseconds of `schritt`, the median of `mal` runs; events are served
// after each, as the window would.
double Ms(int mal, const std::function<void()>& schritt) {
  std::vector<double> zeiten;
  for (int i = 0; i < mal; ++i) {
    QElapsedTimer uhr;
    uhr.start();
    schritt();
    QApplication::processEvents();
    zeiten.push_back(static_cast<double>(uhr.nsecsElapsed()) / 1e6);
  }
  std::sort(zeiten.begin(), zeiten.end());
  // With an even count this is the upper of the two middle values, the third smallest of four;
  // `mal` must be at least 1.
  return zeiten[zeiten.size() / 2];
}

// Takes ownership of `ansicht`: the view becomes a child of the window on the stack and is
// destroyed with it, so the caller must not use it afterwards.
void Miss(const char* name, QWidget* ansicht) {
  QWidget fenster;
  auto* spalte = new QVBoxLayout(&fenster);
  ansicht->setParent(&fenster);
  spalte->addWidget(ansicht, 1);
  auto* leiste = new gui::Suchleiste;
  spalte->addWidget(leiste);
  leiste->Anmelden(&fenster);
  leiste->Binde(ansicht);
  fenster.resize(900, 600);
  fenster.show();
  QApplication::processEvents();

  // Started only once the window is laid out and shown, so that building it is not timed.
  QElapsedTimer uhr;
  uhr.start();
  leiste->Oeffnen();
  leiste->Feld()->setText(QStringLiteral("K1999"));
  QApplication::processEvents();
  const double erstes = static_cast<double>(uhr.nsecsElapsed()) / 1e6;
  // Read before the wait below, so it tells whether one pass of the event loop was enough for a
  // first hit.
  const qsizetype stelle = leiste->AktuelleStelle();
  while (!leiste->Gezaehlt()) QApplication::processEvents();
  const double gezaehlt = static_cast<double>(uhr.nsecsElapsed()) / 1e6;
  std::printf("%s\n", name);
  std::printf("  erstes Suchen bis zum ersten Fund:   %8.1f ms, %s\n", erstes,
              stelle >= 0 ? "gefunden" : "noch nicht gefunden");
  std::printf("  ... bis alle gezaehlt (im Hintergrund):%7.1f ms, %lld Funde\n", gezaehlt,
              static_cast<long long>(leiste->Funde()));
  const char* begriffe[] = {"K19999 ", "RF 0.00", "ri  1", "x"};
  for (const char* b : begriffe) {
    const QString begriff = QString::fromLatin1(b);
    const double ms = Ms(5, [&] {
      // The term is the same in all five runs; QLineEdit signals a change only when the text
      // differs, hence the clearing in between.
      leiste->Feld()->setText(QString());
      leiste->Feld()->setText(begriff);
      while (!leiste->Gezaehlt()) QApplication::processEvents();
    });
    std::printf("  Begriff %-10s alle zaehlen + zeigen: %7.1f ms, %lld Funde\n",
                ("\"" + begriff.toStdString() + "\"").c_str(), ms,
                static_cast<long long>(leiste->Funde()));
  }
  leiste->Feld()->setText(QStringLiteral("RF 0.00"));
  while (!leiste->Gezaehlt()) QApplication::processEvents();
  std::printf("  Weiter (F3):                         %8.2f ms\n",
              Ms(50, [&] { leiste->Weiter(); }));
  std::printf("  Zurueck (Umschalt+F3) ueber den Anfang:%7.2f ms\n",
              Ms(5, [&] { leiste->Zurueck(); }));
  // An even number of toggles leaves the box as it was for the next measurement.
  std::printf("  Gross-/Kleinschreibung umschalten:   %8.1f ms\n",
              Ms(4, [&] { leiste->GrossKlein()->toggle(); }));
  std::printf("  Weiter (F3) waehrend gezaehlt wird:  %8.2f ms\n", Ms(5, [&] {
                leiste->Feld()->setText(QString());
                leiste->Feld()->setText(QStringLiteral("K1999"));
                leiste->Weiter();
              }));
  fenster.hide();
}

}  // namespace

int main(int argc, char** argv) {
  // Must precede QApplication, which picks its platform plugin on construction; a value set by the
  // user wins.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  int n = 100000;
  if (argc > 1) n = std::max(1, QString::fromLocal8Bit(argv[1]).toInt());
  const QStringList zeilen = Zeilen(n);
  std::printf("%d Zeilen, %lld Zeichen\n", n, static_cast<long long>(zeilen.join(u'\n').size()));

  auto* messdaten = new gui::Zeilenansicht;
  messdaten->SetzeBearbeitbar(true);
  messdaten->Setzen(zeilen);
  for (int i = 1; i < n; i += 50)
    messdaten->Dokument().SetzeZeilenart(gui::Zeilennr(i), {QColor(255, 0, 0)});
  Miss("Messdaten (rote Marken in jeder 50. Zeile)", messdaten);

  auto* protokoll = new gui::Zeilenansicht;
  protokoll->SetzeUmbruch(true);
  protokoll->Setzen(zeilen);
  Miss("Protokoll (umbrochen)", protokoll);

  auto* bericht = new gui::Zeilenansicht;
  bericht->Anhaengen(zeilen);
  Miss("Bericht (Zeilenansicht)", bericht);
  return 0;
}
