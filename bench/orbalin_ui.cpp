// Times a whole run in Orbalin's window from the click until every view
// shows its results, beside orbalin-batch on the same survey, and the peak
// memory of both; then what a user does with the result: the first search,
// a page switch, scrolling to the end, sorting the overview and starting a
// printout. Run it as `orbalin_ui_bench [spheres]` (4000 by default).

#include <sys/resource.h>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "dateien/ersetzen.h"
#include "gui/druck.h"
#include "gui/suchleiste.h"
#include "gui/text.h"
#include "gui/zeilenansicht.h"
#include "orbalin/lauf.h"
#include "orbalin/ui/hauptfenster.h"
#include "orbalin/ui/uebersicht.h"
#include "text/format.h"

namespace {

constexpr double kRho = 200.0 / std::numbers::pi;
constexpr int kKugelnJeStandpunkt = 40;

struct Umfang {
  std::size_t zeilen = 0;
};

// Stations with one known target each; every sphere is observed four times
// from its station and follows a comment line.
Umfang Erzeuge(const std::string& ordner, int kugeln) {
  std::mt19937_64 zufall(7);
  auto gleich = [&](double a, double b) {
    return std::uniform_real_distribution<double>(a, b)(zufall);
  };
  std::vector<std::string> dat;
  std::vector<std::string> kor{
      "*Punktnummer         Rechts         Hoch          Höhe   Code Bemerkung"};
  const int stationen = (kugeln + kKugelnJeStandpunkt - 1) / kKugelnJeStandpunkt;
  int kugel = 0;
  for (int st = 0; st < stationen; ++st) {
    const double ys = 4500000.0 + 100.0 * st;
    const double xs = 5600000.0 + 37.0 * (st % 50);
    const double zs = 300.0 + gleich(0, 10);
    const double ih = std::round(gleich(1.4, 1.7) * 1000) / 1000;
    const double o = gleich(0, 400);
    const std::string name = text::Fmt("ST%d", st + 1);
    const std::string ziel = text::Fmt("FP%d", st + 1);
    const double yt = ys + gleich(-80, 80), xt = xs + gleich(40, 80), zt = zs + gleich(-2, 2);
    kor.push_back(text::Fmt("%16s  %12.3f  %12.3f  %10.3f SP Bolzen", name, ys, xs, zs));
    kor.push_back(text::Fmt("%16s  %12.3f  %12.3f  %10.3f FP Pfeiler", ziel, yt, xt, zt));
    auto polar = [&](double y, double x, double z, const std::string& nr, const std::string& rest) {
      const double dy = y - ys, dx = x - xs, dz = z - (zs + ih);
      const double h = std::hypot(dx, dy);
      double t = std::atan2(dy, dx);
      if (t < 0) t += 2 * std::numbers::pi;
      double hz = std::fmod(t * kRho - o, 400.0);
      if (hz < 0) hz += 400.0;
      return text::Fmt("%s %.4f %.4f %.4f %s", nr, hz, std::sqrt(h * h + dz * dz),
                       std::atan2(h, dz) * kRho, rest);
    };
    dat.push_back(text::Fmt("-%s %.3f", name, ih));
    dat.push_back(polar(yt, xt, zt, ziel, "0.000 FP"));
    for (int i = 0; i < kKugelnJeStandpunkt && kugel < kugeln; ++i) {
      ++kugel;
      const std::string k = text::Fmt("K%d", kugel);
      const double r = 0.08;
      const double ym = ys + gleich(-60, 60), xm = xs + gleich(10, 70), zm = zs + gleich(-3, 3);
      dat.push_back(text::Fmt("* Anker %d", kugel));
      const double azimut0 = gleich(0, 2 * std::numbers::pi);
      for (int p = 0; p < 4; ++p) {
        const double e = gleich(25, 65) * std::numbers::pi / 180;
        const double a = azimut0 + p * 2 * std::numbers::pi / 4;
        dat.push_back(polar(ym + r * std::cos(e) * std::sin(a), xm + r * std::cos(e) * std::cos(a),
                            zm + r * std::sin(e), k, "0.080 KUG Anker"));
      }
    }
  }
  dateien::SchreibeTextdatei(ordner + "/Messung.DAT", dat);
  dateien::SchreibeTextdatei(ordner + "/Start.KOR", kor);
  return {dat.size()};
}

class Stumm final : public orbalin::HostOhneAnsichten {
 public:
  orbalin::Antwort ZeigeMeldung(const std::string&) override {
    ++meldungen;
    return orbalin::Antwort::kOk;
  }
  void ZeigeFehler(const std::string&) override { ++meldungen; }
  bool FrageBestaetigung(const std::string&, const std::string&) override { return true; }
  void SetzeStatustext(const std::string&) override {}
  int meldungen = 0;
};

class JaSager final : public gui::Rueckfragen {
 public:
  std::optional<QString> WaehleDatei(QWidget*, const QString&, const QString&) override {
    return std::nullopt;
  }
  void Meldung(QWidget*, const QString&, const QString&) override { ++meldungen; }
  gui::Laufantwort Laufmeldung(QWidget*, const QString&, const QString&) override {
    ++meldungen;
    return gui::Laufantwort::kOk;
  }
  void Fehler(QWidget*, const QString&, const QString&) override { ++meldungen; }
  bool Frage(QWidget*, const QString&, const QString&) override { return true; }
  std::optional<QString> WaehleSpeicherziel(QWidget*, const QString&, const QString&) override {
    if (pdf.isEmpty()) return std::nullopt;
    return pdf;
  }
  bool Druckdialog(QWidget*, QPrinter&) override { return false; }
  int meldungen = 0;
  QString pdf;
};

// The longest gap between two turns of the event loop while `laeuft` holds.
class Takt {
 public:
  Takt() {
    wecker_.setInterval(5);
    QObject::connect(&wecker_, &QTimer::timeout,
                     [this] { laengste_ = std::max(laengste_, uhr_.restart()); });
  }
  template <class F>
  qint64 Solange(F&& laeuft) {
    laengste_ = 0;
    uhr_.start();
    wecker_.start();
    while (laeuft()) QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    wecker_.stop();
    return std::max(laengste_, uhr_.elapsed());
  }

 private:
  QTimer wecker_;
  QElapsedTimer uhr_;
  qint64 laengste_ = 0;
};

// Processor seconds (user and system) of this process or of its children:
// on a loaded machine they say more than the clock.
// Milliseconds from `schritt` until the window has served its events.
template <class F>
double Ms(F&& schritt) {
  QElapsedTimer uhr;
  uhr.start();
  schritt();
  QApplication::processEvents();
  return static_cast<double>(uhr.nsecsElapsed()) / 1e6;
}

double Rechenzeit(int wer) {
  rusage r{};
  getrusage(wer, &r);
  return static_cast<double>(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
         static_cast<double>(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

void Drucke(const std::string& zeile) {
  std::fputs(zeile.c_str(), stdout);
  std::fputs("\n", stdout);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  int kugeln = 4000;
  if (argc > 1) kugeln = std::max(1, QString::fromLocal8Bit(argv[1]).toInt());

  QTemporaryDir ordner;
  const std::string pfad = gui::S(ordner.path());
  const Umfang umfang = Erzeuge(pfad, kugeln);
  const std::string dat = pfad + "/Messung.DAT";
  const std::string aus = pfad + "/Ergebnis.DAT";
  const std::string kor = pfad + "/Messung.KOR";
  auto frischeKoordinaten = [&] {
    QFile::remove(gui::Q(kor));
    QFile::copy(gui::Q(pfad + "/Start.KOR"), gui::Q(kor));
  };
  Drucke(text::Fmt("Messung: %d Zeilen, %d Kugeln", umfang.zeilen, kugeln));

  constexpr int kWiederholungen = 3;
  double nurLauf = 1e9;
  for (int w = 0; w < kWiederholungen; ++w) {
    frischeKoordinaten();
    Stumm host;
    QElapsedTimer uhr;
    uhr.start();
    orbalin::ScanneUndRechne(dat, aus, kor, host);
    nurLauf = std::min(nurLauf, static_cast<double>(uhr.nsecsElapsed()) / 1e9);
  }

  // The console program on the same files, as a user would start it.
  double batch = 1e9, batchRechen = 1e9;
  for (int w = 0; w < kWiederholungen; ++w) {
    frischeKoordinaten();
    const double rechenVorher = Rechenzeit(RUSAGE_CHILDREN);
    QElapsedTimer uhr;
    uhr.start();
    QProcess p;
    p.start(QStringLiteral(ORBALIN_BATCH),
            {QStringLiteral("--overwrite"), gui::Q(dat), gui::Q(aus), gui::Q(kor)});
    p.waitForFinished(-1);
    batch = std::min(batch, static_cast<double>(uhr.nsecsElapsed()) / 1e9);
    batchRechen = std::min(batchRechen, Rechenzeit(RUSAGE_CHILDREN) - rechenVorher);
  }

  // The window's figures come from one run at large sizes: they take long.
  const int fensterlaeufe = kugeln > 10000 ? 1 : kWiederholungen;
  double imFenster = 1e9, seiten = 1e9, fensterRechen = 1e9;
  double suche = 0, seitenwechsel = 0, endeMessdaten = 0, endeProtokoll = 0, sortieren = 0,
         druckbeginn = 0;
  std::size_t funde = 0;
  long spitzeLauf = 0;
  qint64 laufPause = 0, pdfPause = 0;
  double pdfGesamt = 0;
  int langsamsteSeite = 0;
  int meldungen = 0;
  std::size_t marken = 0;
  for (int w = 0; w < fensterlaeufe; ++w) {
    frischeKoordinaten();
    auto* rueckfragen = new JaSager;
    orbalin::ui::Hauptfenster fenster(&orbalin::ScanneUndRechne,
                                      std::unique_ptr<gui::Rueckfragen>(rueckfragen));
    fenster.findChild<QLineEdit*>(QStringLiteral("eingabeFeld"))->setText(gui::Q(dat));
    fenster.findChild<QLineEdit*>(QStringLiteral("ausgabeFeld"))->setText(gui::Q(aus));
    fenster.findChild<QLineEdit*>(QStringLiteral("koordinatenFeld"))->setText(gui::Q(kor));
    fenster.show();
    QApplication::processEvents();
    QEventLoop schleife;
    QObject::connect(&fenster, &orbalin::ui::Hauptfenster::LaufBeendet, &schleife,
                     &QEventLoop::quit);
    const double rechenVorher = Rechenzeit(RUSAGE_SELF);
    QElapsedTimer uhr;
    uhr.start();
    fenster.findChild<QAction*>(QStringLiteral("rechnenAktion"))->trigger();
    if (fenster.LaeuftGerade()) schleife.exec();
    for (int seite : {1, 2, 3}) {
      fenster.findChild<QTabWidget*>(QStringLiteral("seiten"))->setCurrentIndex(seite);
      QApplication::processEvents();
    }
    imFenster = std::min(imFenster, static_cast<double>(uhr.nsecsElapsed()) / 1e9);
    fensterRechen = std::min(fensterRechen, Rechenzeit(RUSAGE_SELF) - rechenVorher);
    uhr.restart();
    fenster.findChild<QTabWidget*>(QStringLiteral("seiten"))->setCurrentIndex(0);
    QApplication::processEvents();
    fenster.findChild<QTabWidget*>(QStringLiteral("seiten"))->setCurrentIndex(2);
    QApplication::processEvents();
    fenster.findChild<QTabWidget*>(QStringLiteral("seiten"))->setCurrentIndex(3);
    QApplication::processEvents();
    seiten = std::min(seiten, static_cast<double>(uhr.nsecsElapsed()) / 1e9);
    meldungen = rueckfragen->meldungen;

    // After the run, as a user goes on: each step once, the slowest that
    // counts. The first search on Messdaten fetches the view's text.
    if (w + 1 == fensterlaeufe) {
      // The run's peak, before searching and printing add their own.
      rusage lauf{};
      getrusage(RUSAGE_SELF, &lauf);
      spitzeLauf = lauf.ru_maxrss / 1024;
      fenster.findChild<QTabWidget*>(QStringLiteral("seiten"))->setCurrentIndex(2);
      QApplication::processEvents();
      suche = Ms([&] {
        fenster.findChild<gui::Suchleiste*>(QStringLiteral("suchleiste"))->Oeffnen();
        fenster.findChild<gui::Suchleiste*>(QStringLiteral("suchleiste"))
            ->Feld()
            ->setText(gui::Q(text::Fmt("K%d ", kugeln)));
      });
      // The count goes on between events after the first match shows.
      while (!fenster.findChild<gui::Suchleiste*>(QStringLiteral("suchleiste"))->Gezaehlt())
        QApplication::processEvents();
      funde = static_cast<std::size_t>(
          fenster.findChild<gui::Suchleiste*>(QStringLiteral("suchleiste"))->Funde());
      fenster.findChild<gui::Suchleiste*>(QStringLiteral("suchleiste"))->Schliessen();
      for (int seite : {1, 2, 3, 4, 1}) {
        const double ms = Ms([&] {
          fenster.findChild<QTabWidget*>(QStringLiteral("seiten"))->setCurrentIndex(seite);
        });
        if (ms > seitenwechsel) {
          seitenwechsel = ms;
          langsamsteSeite = seite;
        }
      }
      fenster.findChild<QTabWidget*>(QStringLiteral("seiten"))->setCurrentIndex(2);
      QApplication::processEvents();
      QScrollBar* messdaten =
          fenster.findChild<gui::Zeilenansicht*>(QStringLiteral("messdatenAnsicht"))
              ->verticalScrollBar();
      endeMessdaten = Ms([&] {
        messdaten->setValue(messdaten->maximum());
        fenster.findChild<gui::Zeilenansicht*>(QStringLiteral("messdatenAnsicht"))
            ->viewport()
            ->repaint();
      });
      // The protocol wraps: a new width counts its rows anew.
      fenster.findChild<QTabWidget*>(QStringLiteral("seiten"))->setCurrentIndex(1);
      fenster.resize(fenster.width() - 37, fenster.height());
      QApplication::processEvents();
      QScrollBar* protokoll =
          fenster.findChild<gui::Zeilenansicht*>(QStringLiteral("protokollAnsicht"))
              ->verticalScrollBar();
      endeProtokoll = Ms([&] {
        protokoll->setValue(protokoll->maximum());
        fenster.findChild<gui::Zeilenansicht*>(QStringLiteral("protokollAnsicht"))
            ->viewport()
            ->repaint();
      });
      fenster.findChild<QTabWidget*>(QStringLiteral("seiten"))->setCurrentIndex(4);
      QApplication::processEvents();
      sortieren = Ms([&] {
        fenster.findChild<orbalin::ui::Uebersichtsseite*>(QStringLiteral("kugelUebersicht"))
            ->Tabelle()
            ->sortByColumn(static_cast<int>(orbalin::Spalte::kZustand), Qt::DescendingOrder);
      });
      // The protocol as PDF, as the user saves it: the window is blocked
      // until the action returns, then the pages are made in the background.
      fenster.findChild<QTabWidget*>(QStringLiteral("seiten"))->setCurrentIndex(1);
      rueckfragen->pdf = gui::Q(pfad + "/P.pdf");
      QAction* rechnen = fenster.findChild<QAction*>(QStringLiteral("rechnenAktion"));
      QElapsedTimer pdfUhr;
      pdfUhr.start();
      druckbeginn =
          Ms([&] { fenster.findChild<QAction*>(QStringLiteral("pdfAktion"))->trigger(); });
      Takt pdfTakt;
      pdfPause = pdfTakt.Solange([&] { return !rechnen->isEnabled(); });
      pdfGesamt = static_cast<double>(pdfUhr.nsecsElapsed()) / 1e9;
    }
    marken = static_cast<std::size_t>(
                 fenster.findChild<gui::Zeilenansicht*>(QStringLiteral("messdatenAnsicht"))
                     ->Zeilen()
                     .size()) -
             umfang.zeilen;
  }

  // Once more for the longest pause: the clock that measures it wakes the
  // window, which must not weigh on the figures above.
  {
    frischeKoordinaten();
    orbalin::ui::Hauptfenster fenster(&orbalin::ScanneUndRechne, std::make_unique<JaSager>());
    fenster.findChild<QLineEdit*>(QStringLiteral("eingabeFeld"))->setText(gui::Q(dat));
    fenster.findChild<QLineEdit*>(QStringLiteral("ausgabeFeld"))->setText(gui::Q(aus));
    fenster.findChild<QLineEdit*>(QStringLiteral("koordinatenFeld"))->setText(gui::Q(kor));
    fenster.show();
    QApplication::processEvents();
    fenster.findChild<QAction*>(QStringLiteral("rechnenAktion"))->trigger();
    Takt takt;
    laufPause = takt.Solange([&] { return fenster.LaeuftGerade(); });
  }

  rusage selbst{};
  rusage kinder{};
  getrusage(RUSAGE_SELF, &selbst);
  getrusage(RUSAGE_CHILDREN, &kinder);
  Drucke(text::Fmt("orbalin-batch:                        %8.3f s", batch));
  Drucke(text::Fmt("Lauf allein (stummer Host):           %8.3f s", nurLauf));
  Drucke(text::Fmt("Klick bis alle Ansichten gezeigt:     %8.3f s  (%.2f x orbalin-batch)",
                   imFenster, imFenster / batch));
  Drucke(text::Fmt("Rechenzeit Fenster %.3f s, orbalin-batch %.3f s  (%.2f x)", fensterRechen,
                   batchRechen, fensterRechen / batchRechen));
  Drucke(text::Fmt("Seiten Messdaten und Koordinaten zeigen: %5.3f s", seiten));
  Drucke(
      text::Fmt("Spitzenspeicher Fenster: %d MB nach dem Lauf, %d MB am Ende; orbalin-batch: %d MB",
                spitzeLauf, selbst.ru_maxrss / 1024, kinder.ru_maxrss / 1024));
  Drucke(text::Fmt("Eingefuegte Mittelpunktzeilen: %d, Meldungen: %d", marken, meldungen));
  Drucke(text::Fmt("Erstes Suchen (Messdaten):            %8.1f ms  (%d Funde)", suche, funde));
  Drucke(text::Fmt("Seitenwechsel (langsamster):          %8.1f ms  (zur Seite %d)", seitenwechsel,
                   langsamsteSeite));
  Drucke(text::Fmt("Ans Ende rollen, Messdaten:           %8.1f ms", endeMessdaten));
  Drucke(text::Fmt("Ans Ende rollen, Protokoll umbrochen: %8.1f ms", endeProtokoll));
  Drucke(text::Fmt("Uebersicht sortieren:                 %8.1f ms", sortieren));
  Drucke(
      text::Fmt("Laengste Pause der Ereignisschleife im Lauf: %d ms", static_cast<int>(laufPause)));
  Drucke(
      text::Fmt("Protokoll als PDF bis zur Rueckkehr:  %8.1f ms, fertig nach %.1f s, "
                "laengste Pause %d ms",
                druckbeginn, pdfGesamt, static_cast<int>(pdfPause)));
  return 0;
}
