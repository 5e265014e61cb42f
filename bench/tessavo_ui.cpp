// Times Tessavo's "Polarauswertung" on generated surveys three ways:
// tessavo-batch as a process, the command on a silent in-memory host, and
// the window from the click until the report is shown, once with the grid
// page and once with the report page in front. Also the longest pause of
// the window's event loop meanwhile, the peak memory, and after the run the
// first search, scrolling to the end and switching pages.
// Run it as `tessavo_ui_bench [spheres ...]` (default 2000 20000).

#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "gui/suchleiste.h"
#include "gui/tests/antworten.h"
#include "gui/text.h"
#include "tessavo/programm.h"
#include "tessavo/ui/hauptfenster.h"
#include "tessavo/ui/tests/fensterteile.h"
#include "text/format.h"

using tessavo::ui::Hauptfenster;
using tessavo::ui::test::Teile;

namespace {

constexpr int kWiederholungen = 3;

class Stumm final : public tessavo::SpeicherHost {
 public:
  void Meldung(const std::string&) override {}
};

void Drucke(const std::string& zeile) {
  std::fputs(zeile.c_str(), stdout);
  std::fputs("\n", stdout);
  std::fflush(stdout);
}

double Sekunden(const QElapsedTimer& uhr) { return static_cast<double>(uhr.nsecsElapsed()) / 1e9; }
double Millisekunden(const QElapsedTimer& uhr) {
  return static_cast<double>(uhr.nsecsElapsed()) / 1e6;
}

// CPU seconds, user and system, of this process or of its ended children:
// the steadier figure on a machine that is busy otherwise.
double Rechenzeit(int wer) {
  rusage n{};
  getrusage(wer, &n);
  return static_cast<double>(n.ru_utime.tv_sec + n.ru_stime.tv_sec) +
         static_cast<double>(n.ru_utime.tv_usec + n.ru_stime.tv_usec) / 1e6;
}

// One click on "Polarauswertung" until the report is shown.
struct Fensterlauf {
  double sekunden = 0;
  double cpu = 0;
  qint64 pause = 0;  // ms
  int zeilen = 0;
  int meldungen = 0;
};

Fensterlauf Klick(Hauptfenster& form, const gui::test::Antworten& antworten, bool berichtVorn) {
  const auto t = Teile(form);
  t.seiten->setCurrentWidget(berichtVorn ? t.berichtSeite : t.punkteSeite);
  QApplication::processEvents();

  // The event loop's longest gap while the command works.
  QElapsedTimer takt;
  qint64 laengste = 0;
  QTimer wecker;
  wecker.setInterval(5);
  QObject::connect(&wecker, &QTimer::timeout,
                   [&] { laengste = std::max(laengste, takt.restart()); });

  Fensterlauf lauf;
  const double cpu = Rechenzeit(RUSAGE_SELF);
  QElapsedTimer uhr;
  uhr.start();
  t.polarauswertungKnopf->click();
  takt.start();
  wecker.start();
  while (form.Beschaeftigt()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  wecker.stop();
  t.seiten->setCurrentWidget(t.berichtSeite);
  t.berichtAnsicht->viewport()->repaint();
  QApplication::processEvents();
  lauf.sekunden = Sekunden(uhr);
  lauf.cpu = Rechenzeit(RUSAGE_SELF) - cpu;
  lauf.pause = laengste;
  lauf.zeilen = static_cast<int>(t.berichtAnsicht->Zeilenzahl());
  lauf.meldungen = static_cast<int>(antworten.meldungen.size());
  return lauf;
}

// Until the events a step caused are handled and the view is painted.
double Bis(const std::function<void()>& schritt, QWidget* gemalt) {
  QElapsedTimer uhr;
  uhr.start();
  schritt();
  QApplication::processEvents();
  gemalt->repaint();
  return Millisekunden(uhr);
}

int Messe(const QString& ordnerpfad, int kugeln) {
  // The same generator as the batch benchmark of Orbalin: polar lines of
  // five observations per sphere, station and target lines between them.
  QProcess erzeuger;
  erzeuger.start(
      QStringLiteral("python3"),
      {QStringLiteral("-c"),
       QStringLiteral("import sys; sys.path.insert(0, sys.argv[1]); import orbalin_survey;"
                      " print(orbalin_survey.erzeuge(sys.argv[2], int(sys.argv[3]))[0])"),
       QStringLiteral(BENCH_ORDNER), ordnerpfad, QString::number(kugeln)});
  if (!erzeuger.waitForFinished(-1) || erzeuger.exitCode() != 0) {
    Drucke("python3 bench/orbalin_survey.py konnte die Messung nicht erzeugen.");
    return 1;
  }
  const std::string dat = gui::S(ordnerpfad) + "/Messung.DAT";
  Drucke(text::Fmt("== Messung: %s Zeilen, %d Kugeln",
                   gui::S(QString::fromLocal8Bit(erzeuger.readAllStandardOutput()).trimmed()),
                   kugeln));

  double batch = 1e9, batchCpu = 1e9;
  for (int w = 0; w < kWiederholungen; ++w) {
    QProcess p;
    const double cpu = Rechenzeit(RUSAGE_CHILDREN);
    QElapsedTimer uhr;
    uhr.start();
    p.start(QStringLiteral(TESSAVO_BATCH), {QStringLiteral("polarauswertung"), gui::Q(dat)});
    p.waitForFinished(-1);
    batch = std::min(batch, Sekunden(uhr));
    batchCpu = std::min(batchCpu, Rechenzeit(RUSAGE_CHILDREN) - cpu);
  }

  double stumm = 1e9;
  for (int w = 0; w < kWiederholungen; ++w) {
    Stumm host;
    tessavo::Programm programm(host);
    QElapsedTimer uhr;
    uhr.start();
    programm.Polarauswertung(dat);
    stumm = std::min(stumm, Sekunden(uhr));
  }

  Fensterlauf vorn[2];  // grid page, report page in front
  for (auto& v : vorn) v.sekunden = v.cpu = 1e9;
  double suche = 1e9, ende = 1e9, wechsel = 1e9;
  for (int w = 0; w < kWiederholungen; ++w) {
    for (const bool berichtVorn : {false, true}) {
      gui::test::Antworten antworten;
      Hauptfenster form{std::make_unique<gui::test::Vorgaben>(antworten)};
      form.show();
      form.ZeigeStartbeispiel();
      const auto t = Teile(form);
      t.eingabeFeld->setText(gui::Q(dat));
      QApplication::processEvents();
      const Fensterlauf l = Klick(form, antworten, berichtVorn);
      Fensterlauf& v = vorn[berichtVorn ? 1 : 0];
      v.sekunden = std::min(v.sekunden, l.sekunden);
      v.cpu = std::min(v.cpu, l.cpu);
      v.pause = std::max(v.pause, l.pause);
      v.zeilen = l.zeilen;
      v.meldungen = l.meldungen;
      if (!berichtVorn) continue;

      // After the run, as a user goes on: a word of the last sphere's
      // lines, the end of the report, the other page and back.
      const QString letzte = t.berichtAnsicht->Zeilen().isEmpty()
                                 ? QStringLiteral("Kugel")
                                 : t.berichtAnsicht->Zeilen()
                                       .Zeile(t.berichtAnsicht->Zeilenzahl() - 1)
                                       .simplified()
                                       .section(u' ', 0, 0);
      t.berichtAnsicht->verticalScrollBar()->setValue(0);
      QApplication::processEvents();
      suche = std::min(suche, Bis(
                                  [&] {
                                    t.suchleiste->Oeffnen();
                                    t.suchleiste->Feld()->setText(letzte);
                                    while (t.suchleiste->Zaehler().isEmpty())
                                      QApplication::processEvents(QEventLoop::AllEvents, 5);
                                  },
                                  t.berichtAnsicht->viewport()));
      t.suchleiste->Schliessen();
      t.berichtAnsicht->verticalScrollBar()->setValue(0);
      QApplication::processEvents();
      ende = std::min(ende, Bis(
                                [&] {
                                  QScrollBar* leiste = t.berichtAnsicht->verticalScrollBar();
                                  leiste->setValue(leiste->maximum());
                                },
                                t.berichtAnsicht->viewport()));
      wechsel =
          std::min(wechsel, Bis([&] { t.seiten->setCurrentWidget(t.punkteSeite); }, t.punkteSeite) +
                                Bis([&] { t.seiten->setCurrentWidget(t.berichtSeite); },
                                    t.berichtAnsicht->viewport()));
    }
  }

  rusage nutzung{};
  getrusage(RUSAGE_SELF, &nutzung);
  Drucke(text::Fmt("tessavo-batch polarauswertung:          %8.3f s", batch));
  Drucke(text::Fmt("Befehl allein (stummer Host):           %8.3f s", stumm));
  const char* const seite[] = {"Punkte", "Bericht"};
  for (int i = 0; i < 2; ++i) {
    Drucke(text::Fmt("Fenster, Seite %-7s vorn, bis Bericht: %8.3f s  (%.2f x Batch)", seite[i],
                     vorn[i].sekunden, vorn[i].sekunden / batch));
    Drucke(text::Fmt("  CPU-Zeit Batch / Fenster (beide Fäden): %.3f s / %.3f s (%.2f x)", batchCpu,
                     vorn[i].cpu, vorn[i].cpu / batchCpu));
    Drucke(text::Fmt("  Längste Pause der Ereignisschleife:     %d ms",
                     static_cast<int>(vorn[i].pause)));
  }
  Drucke(text::Fmt("Erste Suche:                            %8.1f ms", suche));
  Drucke(text::Fmt("Rollen ans Ende:                        %8.1f ms", ende));
  Drucke(text::Fmt("Seitenwechsel hin und zurück:           %8.1f ms", wechsel));
  Drucke(text::Fmt("Berichtszeilen: %d, Meldungen: %d, Spitze bisher %d MB", vorn[1].zeilen,
                   vorn[1].meldungen, static_cast<int>(nutzung.ru_maxrss / 1024)));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  std::vector<int> groessen;
  for (int i = 1; i < argc; ++i)
    groessen.push_back(std::max(1, QString::fromLocal8Bit(argv[i]).toInt()));
  if (groessen.empty()) groessen = {2000, 20000};
  for (const int kugeln : groessen) {
    QTemporaryDir ordner;
    if (const int fehler = Messe(ordner.path(), kugeln)) return fehler;
  }
  return 0;
}
