// The background run: order of steps and questions, cancel, exceptions in
// the work, closing the window during a run.

#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QDir>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <memory>
#include <new>
#include <stdexcept>
#include <thread>

#include "dateien/ersetzen.h"
#include "gui/hintergrundlauf.h"
#include "gui/tests/antworten.h"
#include "text/texte.h"

namespace {

// A window as the programs build one: it owns its lauf and asks it before
// it closes.
class Fenster : public QWidget {
 public:
  explicit Fenster(gui::test::Antworten& a) : rueckfragen_(a) {
    auto* spalte = new QVBoxLayout(this);
    leiste = new QStatusBar(this);
    spalte->addWidget(leiste);
    lauf = std::make_unique<gui::Hintergrundlauf>(*this, rueckfragen_, QStringLiteral("Prüfung"));
    lauf->ZeigeIn(*leiste);
  }
  ~Fenster() override { lauf.reset(); }

  QStatusBar* leiste = nullptr;
  std::unique_ptr<gui::Hintergrundlauf> lauf;
  int geschlossen = 0;

 protected:
  void closeEvent(QCloseEvent* ereignis) override {
    if (!lauf->DarfSchliessen()) {
      ereignis->ignore();
      return;
    }
    ++geschlossen;
    QWidget::closeEvent(ereignis);
  }

 private:
  gui::test::Vorgaben rueckfragen_;
};

// The waits of these tests end after a while even when what they wait for
// never comes: a fault fails the test instead of hanging it.
constexpr int kFrist = 20000;  // ms

void WarteAufAbbruch(const gui::Hintergrundlauf& lauf) {
  const QDeadlineTimer frist(kFrist);
  while (!lauf.AbbruchVerlangt() && !frist.hasExpired())
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

}  // namespace

class HintergrundlaufTest : public QObject {
  Q_OBJECT

 private slots:
  // Steps and questions reach the window in the work's order, questions
  // modal on the window's thread with their answers back in the work, and
  // the end after everything the work wrote.
  void ReihenfolgeVonSchrittenUndFragen() {
    gui::test::Antworten a;
    a.laufantworten = {gui::Laufantwort::kKeineWeiteren, gui::Laufantwort::kLaufAbbrechen};
    Fenster f(a);
    QStringList gesehen;
    std::vector<gui::Laufantwort> antworten;
    constexpr int kSchritte = 100000;
    int angekommen = 0;
    bool inOrdnung = true;
    QSignalSpy fertig(f.lauf.get(), &gui::Hintergrundlauf::Fertig);
    connect(f.lauf.get(), &gui::Hintergrundlauf::Fertig,
            [&] { gesehen.append(QStringLiteral("Ende")); });
    gui::Hintergrundlauf& lauf = *f.lauf;
    QVERIFY(lauf.Starte([&] {
      lauf.Schreibe([&] { gesehen.append(QStringLiteral("a")); });
      antworten.push_back(lauf.Warte([&] {
        gesehen.append(QStringLiteral("Frage 1"));
        return gui::test::Vorgaben(a).Laufmeldung(&f, QString(), QStringLiteral("1"));
      }));
      for (int i = 0; i < kSchritte; ++i)
        lauf.Schreibe([&, i] { inOrdnung = inOrdnung && angekommen++ == i; });
      lauf.Schreibe([&] { gesehen.append(QStringLiteral("b")); });
      antworten.push_back(lauf.Warte(
          [&] { return gui::test::Vorgaben(a).Laufmeldung(&f, QString(), QStringLiteral("2")); }));
      lauf.Warte([&] { gesehen.append(QStringLiteral("Frage 3")); });
      lauf.Schreibe([&] { gesehen.append(QStringLiteral("c")); });
    }));
    QVERIFY(!lauf.Starte([] {}));  // one run at a time
    QVERIFY(fertig.wait(20000));
    QCOMPARE(fertig.first().first().toString(), QString());
    QCOMPARE(gesehen, (QStringList{"a", "Frage 1", "b", "Frage 3", "c", "Ende"}));
    QCOMPARE(a.meldungen, (QStringList{"1", "2"}));
    QCOMPARE(antworten,
             (std::vector{gui::Laufantwort::kKeineWeiteren, gui::Laufantwort::kLaufAbbrechen}));
    QCOMPARE(angekommen, kSchritte);
    QVERIFY(inOrdnung);
    QCOMPARE(a.fremdeThreads, 0);
    QVERIFY(!lauf.Laeuft());
  }

  // "Abbrechen" in the status bar reaches the work; progress shows
  // meanwhile and the bar goes once the run has ended.
  void AbbrechenUndFortschritt() {
    gui::test::Antworten a;
    Fenster f(a);
    f.show();
    gui::Hintergrundlauf& lauf = *f.lauf;
    QSignalSpy fertig(&lauf, &gui::Hintergrundlauf::Fertig);
    QSignalSpy stand(&lauf, &gui::Hintergrundlauf::Fortschritt);
    std::atomic<bool> bisZumEnde{false};
    QVERIFY(lauf.Starte([&] {
      lauf.MeldeFortschritt(250, 1000);
      WarteAufAbbruch(lauf);
      bisZumEnde = true;
    }));
    auto* knopf = f.findChild<QPushButton*>(QStringLiteral("abbrechenKnopf"));
    QVERIFY(knopf);
    QTRY_VERIFY(knopf->isVisible());
    QVERIFY(stand.wait(5000));
    QTRY_COMPARE(f.findChild<QProgressBar*>(QStringLiteral("fortschrittsbalken"))->value(), 250);
    QTest::mouseClick(knopf, Qt::LeftButton);
    QVERIFY(fertig.wait(5000));
    QVERIFY(bisZumEnde);
    QVERIFY(lauf.Abgebrochen());
    QCOMPARE(fertig.first().first().toString(), QString());
    QVERIFY(a.meldungen.isEmpty());
    QVERIFY(!knopf->isVisible());
  }

  // The bar says what the run that started it counts, and only for that
  // run: the next run without a text shows none.
  void BalkentextGehoertZumLauf() {
    gui::test::Antworten a;
    Fenster f(a);
    f.show();
    gui::Hintergrundlauf& lauf = *f.lauf;
    auto* balken = f.findChild<QProgressBar*>(QStringLiteral("fortschrittsbalken"));
    QVERIFY(balken);
    QSignalSpy fertig(&lauf, &gui::Hintergrundlauf::Fertig);
    const auto zaehle = [&lauf] {
      lauf.MeldeFortschritt(3, 12);
      WarteAufAbbruch(lauf);
    };
    QVERIFY(lauf.Starte(zaehle, [](std::size_t erledigt, std::size_t gesamt) {
      return QStringLiteral("Seite %1 von %2").arg(erledigt).arg(gesamt);
    }));
    QTRY_COMPARE(balken->format(), QStringLiteral("Seite 3 von 12"));
    QVERIFY(balken->isTextVisible());
    QCOMPARE(balken->value(), 250);
    lauf.Abbrechen();
    QVERIFY(fertig.wait(5000));

    QSignalSpy stand(&lauf, &gui::Hintergrundlauf::Fortschritt);
    QVERIFY(lauf.Starte(zaehle));
    QVERIFY(stand.wait(5000));
    QTRY_COMPARE(balken->value(), 250);
    QVERIFY(!balken->isTextVisible());
    QCOMPARE(balken->format(), QString());
    lauf.Abbrechen();
    QVERIFY(fertig.wait(5000));
  }

  // Any exception in the work, or in a step it asked the window for, ends
  // the run with a German message; a file the run was writing stays unwritten.
  void AusnahmeBeendetDenLauf_data() {
    QTest::addColumn<int>("art");
    QTest::addColumn<QString>("meldung");
    const QString speicher = QString::fromUtf8(text::kKeinSpeicher);
    const QString sonst = QString::fromUtf8(text::kUnerwarteterFehler);
    QTest::newRow("bad_alloc") << 0 << speicher;
    QTest::newRow("runtime_error") << 1 << sonst;
    QTest::newRow("kein std::exception") << 2 << sonst;
    QTest::newRow("in einer Frage im Fenster") << 3 << sonst;
  }
  void AusnahmeBeendetDenLauf() {
    QFETCH(int, art);
    QFETCH(QString, meldung);
    QTemporaryDir ordner;
    const std::string pfad = QDir(ordner.path()).filePath("lauf.txt").toStdString();
    gui::test::Antworten a;
    Fenster f(a);
    gui::Hintergrundlauf& lauf = *f.lauf;
    QSignalSpy fertig(&lauf, &gui::Hintergrundlauf::Fertig);
    bool weiter = false;
    QVERIFY(lauf.Starte([&] {
      dateien::Textschreiber datei(pfad);
      datei.Zeile("halb");
      switch (art) {
        case 0:
          throw std::bad_alloc();
        case 1:
          throw std::runtime_error("vector::_M_range_check");
        case 2:
          throw 42;
        default:
          lauf.Warte([]() -> int { throw std::logic_error("im Fenster"); });
      }
      weiter = true;
      datei.Uebernehmen();
    }));
    QVERIFY(fertig.wait(5000));
    QCOMPARE(fertig.first().first().toString(), meldung);
    QCOMPARE(a.meldungen, QStringList{meldung});
    QVERIFY(!weiter);
    QVERIFY(QDir(ordner.path()).isEmpty());
    // The window takes the next run.
    QVERIFY(lauf.Starte([] {}));
    QVERIFY(fertig.wait(5000));
    QCOMPARE(fertig.last().first().toString(), QString());
  }

  // Closing during a run asks; "Nein" keeps window and run, "Ja" cancels
  // and closes once the work has ended.
  void SchliessenWaehrendDesLaufs() {
    gui::test::Antworten a;
    a.fragen = {false, true};
    Fenster f(a);
    f.show();
    gui::Hintergrundlauf& lauf = *f.lauf;
    QSignalSpy fertig(&lauf, &gui::Hintergrundlauf::Fertig);
    std::atomic<bool> ende{false};
    QVERIFY(lauf.Starte([&] {
      WarteAufAbbruch(lauf);
      ende = true;
    }));
    QVERIFY(!f.close());
    QCOMPARE(a.gefragt, QStringList{"Lauf abbrechen?"});
    QVERIFY(f.isVisible());
    QVERIFY(!lauf.AbbruchVerlangt());
    QVERIFY(!f.close());
    QCOMPARE(a.gefragt.size(), 2);
    QVERIFY(!f.close());  // asked once, already closing
    QCOMPARE(a.gefragt.size(), 2);
    QVERIFY(fertig.wait(5000));
    QVERIFY(ende);
    QTRY_VERIFY(!f.isVisible());
    QCOMPARE(f.geschlossen, 1);
    QVERIFY(f.close());  // no run: no question
    QCOMPARE(a.gefragt.size(), 2);
  }

  // While "Lauf abbrechen?" is open the run is held: no step of the work
  // runs (no box of the run comes on top of the question) and the work
  // gets past no check. "Nein" lets it go on, its question comes after;
  // "Ja" ends it at the check it was held in.
  void SchliessenHaeltDenLauf_data() {
    QTest::addColumn<bool>("abbrechen");
    QTest::newRow("Nein") << false;
    QTest::newRow("Ja") << true;
  }
  void SchliessenHaeltDenLauf() {
    QFETCH(bool, abbrechen);
    gui::test::Antworten a;
    a.fragen = {abbrechen, true};
    Fenster f(a);
    f.show();
    gui::Hintergrundlauf& lauf = *f.lauf;
    QSignalSpy fertig(&lauf, &gui::Hintergrundlauf::Fertig);
    std::atomic<bool> frageOffen{false};
    std::atomic<bool> vorbeiGelaufen{false};
    std::atomic<bool> bereit{false};
    std::atomic<bool> weiter{false};
    gui::test::Vorgaben vorgaben(a);
    int schritte = 0;
    QVERIFY(lauf.Starte([&] {
      lauf.Schreibe([&] { ++schritte; });
      bereit = true;
      while (!weiter) {
        const bool offen = frageOffen;
        const bool ab = lauf.AbbruchVerlangt();
        if (offen && !ab && abbrechen) vorbeiGelaufen = true;
        if (ab) return;
      }
      // "weiter" may come before the loop's next check: a run checks once
      // more before it goes on, as the programs' runs do before writing.
      if (lauf.AbbruchVerlangt()) return;
      lauf.Warte([&] {
        return !lauf.AbbruchVerlangt() &&
               vorgaben.Frage(&f, QStringLiteral("Prüfung"), QStringLiteral("Überschreiben?"));
      });
      lauf.Schreibe([&] { ++schritte; });
    }));
    while (!bereit) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    int schritteBeiFrage = -1;
    a.beiFrage = [&](const QString& text) {
      if (text != QStringLiteral("Lauf abbrechen?")) return;
      frageOffen = true;
      QCoreApplication::processEvents();
      schritteBeiFrage = schritte;
    };
    QVERIFY(!f.close());
    weiter = true;
    QCOMPARE(schritteBeiFrage, 0);
    QVERIFY(fertig.wait(5000));
    QVERIFY(!vorbeiGelaufen);
    const QStringList erwartet = abbrechen ? QStringList{"Lauf abbrechen?"}
                                           : QStringList{"Lauf abbrechen?", "Überschreiben?"};
    QCOMPARE(a.gefragt, erwartet);
    QCOMPARE(schritte, abbrechen ? 1 : 2);
    QCOMPARE(lauf.Abgebrochen(), abbrechen);
    QTRY_COMPARE(f.isVisible(), !abbrechen);
  }

  // A window destroyed while its work waits for an answer: the work gets
  // none, its queued steps never run, and nothing hangs.
  void FensterWegWaehrendEinerFrage() {
    gui::test::Antworten a;
    auto f = std::make_unique<Fenster>(a);
    gui::Hintergrundlauf& lauf = *f->lauf;
    std::atomic<bool> gefragt{false};
    int antwort = -1;
    bool schrittGelaufen = false;
    QVERIFY(lauf.Starte([&] {
      lauf.Schreibe([&] { schrittGelaufen = true; });
      gefragt = true;
      antwort = lauf.Warte([] { return 7; });
      lauf.Schreibe([&] { schrittGelaufen = true; });
    }));
    // Without events: the step queued before the question must not run.
    const QDeadlineTimer frist(kFrist);
    while (!gefragt && !frist.hasExpired())
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    QVERIFY(gefragt);
    f.reset();
    QCoreApplication::processEvents();
    QVERIFY(!schrittGelaufen);
    QCOMPARE(antwort, 0);
  }
};

QTEST_MAIN(HintergrundlaufTest)
#include "hintergrundlauf_test.moc"
