/*
 * Drives a whole Hauptfenster through its widgets, keys and actions and checks what the user would
 * then see and which files exist. The window gets its run as a function, either the scripted
 * KleinerLauf, a lambda of the test or the real ScanneUndRechne, and its dialogs take their
 * answers from an Antworten object that also records what was asked. Rechne starts a run and spins
 * the event loop until LaufBeendet, so views and status line may be compared only after it.
 * Settings are shared between windows, which is why they are moved to a test location first and
 * emptied before each test.
 */
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QThread>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QWidgetAction>
#include <QtTest>
#include <atomic>
#include <functional>
#include <stdexcept>
#include <vector>

#include "gui/sicherung.h"
#include "gui/suchleiste.h"
#include "gui/tests/antworten.h"
#include "gui/text.h"
#include "gui/zeilenansicht.h"
#include "orbalin/ui/anwendung.h"
#include "orbalin/ui/hauptfenster.h"
#include "orbalin/ui/hilfefenster.h"
#include "orbalin/ui/tests/teile.h"
#include "projekt_version.h"
#include "tests/support/dateien.h"
#include "text/texte.h"

using gui::Zeilenansicht;
using orbalin::ui::Hauptfenster;
using orbalin::ui::test::Teil;

namespace {

using gui::test::Antworten;
using gui::test::Vorgaben;

// Art gives null for a line without a mark, which counts as not red. The colour must match exactly
// and the line must be bold as well, so an orange mark gives false.
bool RotFett(const Zeilenansicht* ansicht, qsizetype zeile) {
  const gui::Zeilenart* m = ansicht->Dokument().Art(gui::Zeilennr(zeile));
  return m != nullptr && m->farbe == QColor(255, 0, 0) && m->fett;
}

// The bytes pass through std::string with their length, so zero bytes survive and the result can
// be compared with a file byte for byte.
QByteArray Lies(const QString& pfad) {
  return QByteArray::fromStdString(tests::support::LiesBytes(gui::S(pfad)));
}

// QVERIFY returns from this helper only: when writing fails the test is marked as failed, but its
// next lines still run. The length travels with the array, so content with zero bytes is written
// in full.
void Schreibe(const QString& pfad, const QByteArray& inhalt) {
  QVERIFY(tests::support::SchreibeBytes(gui::S(pfad), inhalt.toStdString()));
}

QString Pfad(const tests::support::Arbeitsordner& ordner, const char* name) {
  return gui::Q(ordner / name);
}

// Every line of a view as its mark: "colour/bold", empty when unmarked.
QStringList Formate(const Zeilenansicht* ansicht) {
  QStringList zeilen;
  for (qsizetype i = 0; i < ansicht->Zeilenzahl(); ++i) {
    const gui::Zeilenart* m = ansicht->Dokument().Art(gui::Zeilennr(i));
    // The bold flag goes in as a number, so a red bold line reads "#ff0000/1". Two lists of these
    // strings compare the marks of a whole view at once, including the lines that must have none.
    zeilen << (m ? QStringLiteral("%1/%2").arg(m->farbe.name()).arg(m->fett) : QString());
  }
  return zeilen;
}

// The example survey and its coordinates in a folder of their own.
struct Beispiel {
  // Has to stay the first member: the initialisers of the two paths below use the folder, and
  // members are set up in the order of their declaration.
  tests::support::Arbeitsordner ordner{"orbalin_ui_beispiel"};
  QString dat = gui::Q(ordner / "Messung.DAT");
  QString kor = gui::Q(ordner / "Messung.KOR");
  Beispiel() {
    QFile::copy(QStringLiteral(ORBALIN_BEISPIELE "/Messung.DAT"), dat);
    QFile::copy(QStringLiteral(ORBALIN_BEISPIELE "/Messung.KOR"), kor);
    // QFile::copy takes over the permissions of its source. If the examples are read-only, the
    // copies would be too, and a run could not replace them.
    QFile::setPermissions(dat, QFile::ReadOwner | QFile::WriteOwner);
    QFile::setPermissions(kor, QFile::ReadOwner | QFile::WriteOwner);
  }
};

// Clicks "Scannen und Rechnen" and waits until the run has ended and its
// results are shown.
void Rechne(Hauptfenster& f) {
  // The spy has to exist before the action is triggered, or an early end of the run could be
  // missed. The wait below processes events, which the window needs to take in what the run
  // reports. It asks for exactly one end within 30 seconds; on a timeout only this helper returns
  // and the test goes on, marked as failed.
  QSignalSpy ende(&f, &Hauptfenster::LaufBeendet);
  Teil<QAction>(f, "rechnenAktion")->trigger();
  QTRY_COMPARE_WITH_TIMEOUT(ende.count(), 1, 30000);
}

// What a run asks of its host, in the order the real run does it.
orbalin::Laufende KleinerLauf(const std::string& ein, const std::string& aus,
                              const std::string& koord, orbalin::Host& host) {
  // Writes no file, so the status line after it says that none was written. Five observation lines
  // and one inserted at index 1 make six, with the red one second; of the three coordinate lines
  // the last, index 2, is red.
  host.ProtokollLeeren();
  if (ein.empty()) {
    // The case of a missing input: the protocol has been emptied, one error is shown, and no data
    // reaches the views.
    host.ZeigeFehler("Datei \"\" kann nicht geöffnet werden");
    return orbalin::Laufende::kDateifehler;
  }
  host.MessdatenSetzen({"-ST1 1.5", "K7 1 2 3 0.1", "K7 1 2 3 0.1", "K7 1 2 3 0.1", "100 1 2 3"});
  host.ProtokollAnhaengen("Polarkoordinaten des Kugelmittelpunktes");
  host.MessdatenEinfuegen(1, "K7               RI  100.0000 DI     5.000 ZD  100.0000 RF 0.00 ",
                          orbalin::kRot, orbalin::kFett);
  orbalin::Kugelzeile kugel;
  kugel.punkt = "K7";
  kugel.n = 3;
  // One recorded sphere is enough to give the overview one row and make it the page in front after
  // the run.
  host.KugelErfasst(kugel);
  host.ZeigeMeldung("Kugelmittelnpunkt Fehler");
  host.SetzeStatustext("1 Punkte zenrtiert");
  // The answer becomes visible in the protocol: the output name appears there only after a Yes.
  // Tests read from this line how the question was answered.
  if (host.FrageBestaetigung("Beobachtungsdatei überschreiben", aus)) host.ProtokollAnhaengen(aus);
  host.KoordinatenSetzen(
      {"*Punktnummer", "             ST1  1  2  3 ", "              K7  4  5  6 KUG "});
  host.KoordinatenZeileMarkieren(2, orbalin::kRot, orbalin::kFett);
  host.ProtokollAnhaengen(koord);
  return orbalin::Laufende::kFertig;
}

}  // namespace

// Qt Test calls the private slots one by one: initTestCase once at the start, init before each
// test. The tests share no window; what could pass from one to the next is kept in the settings,
// which init empties.
class FensterTest : public QObject {
  Q_OBJECT

 private slots:
  // Remembered settings go to a test location, not the user's.
  void initTestCase() {
    gui::test::EigeneEinstellungen();
    QSettings einstellungen(QStringLiteral("Orbalin"), QStringLiteral("Orbalin"));
    // Checked before the clear() below, so that a redirection that did not work ends the test here
    // instead of emptying real settings.
    QVERIFY(einstellungen.fileName().contains(QStringLiteral("qttest")));
    einstellungen.clear();
  }

  // A window closed by one test remembers its fields; the next starts afresh.
  void init() { orbalin::ui::Einstellungen().clear(); }

  // The run gets the field's value in metres; a valid entry is kept for the
  // next start, any other text gives way to the last valid one.
  void Genauigkeit() {
    Antworten a;
    // Holds what the run last saw. It is set back to 0 before the second run, so that a second
    // 0.0015 must come from that run and cannot be left over from the first.
    double gesehen = 0;
    const auto lauf = [&gesehen](const std::string&, const std::string&, const std::string&,
                                 orbalin::Host& host) {
      gesehen = host.Genauigkeit();
      return orbalin::Laufende::kFertig;
    };
    {
      Hauptfenster f(lauf, std::make_unique<Vorgaben>(a));
      QCOMPARE(Teil<QLineEdit>(f, "genauigkeitFeld")->text(), QStringLiteral("3"));
      QSignalSpy ende(&f, &Hauptfenster::LaufBeendet);
      // Entered with a decimal comma: 1.5 mm reach the run as 0.0015 m, and the field then shows
      // the number with a point.
      Teil<QLineEdit>(f, "genauigkeitFeld")->setText(QStringLiteral("1,5"));
      Teil<QAction>(f, "rechnenAktion")->trigger();
      QTRY_COMPARE(ende.count(), 1);
      QCOMPARE(gesehen, 0.0015);
      QCOMPARE(Teil<QLineEdit>(f, "genauigkeitFeld")->text(), QStringLiteral("1.5"));
      gesehen = 0;
      Teil<QLineEdit>(f, "genauigkeitFeld")->setText(QStringLiteral("abc"));
      Teil<QAction>(f, "rechnenAktion")->trigger();
      // The same spy counts on, so the second run is over at 2. The text "abc" has by then given
      // way to 1.5, in the field and in the value the run received.
      QTRY_COMPARE(ende.count(), 2);
      QCOMPARE(gesehen, 0.0015);
      QCOMPARE(Teil<QLineEdit>(f, "genauigkeitFeld")->text(), QStringLiteral("1.5"));
    }
    // The first window is gone at this point, so the value in the new field can only come from the
    // settings.
    Hauptfenster neu(lauf, std::make_unique<Vorgaben>(a));
    QCOMPARE(Teil<QLineEdit>(neu, "genauigkeitFeld")->text(), QStringLiteral("1.5"));
    QSettings(QStringLiteral("Orbalin"), QStringLiteral("Orbalin")).clear();
  }

  void Startzustand() {
    Antworten a;
    Hauptfenster f(KleinerLauf, std::make_unique<Vorgaben>(a));
    f.show();
    QCOMPARE(f.windowTitle(), QStringLiteral("Orbalin Ver " PROJEKT_VERSION));
    // Three dots, so the version has four parts.
    QCOMPARE(QString(PROJEKT_VERSION).count(u'.'), 3);
    QCOMPARE(Teil<QTabWidget>(f, "seiten")->currentIndex(), 0);
    QStringList seiten;
    // The loop reads all captions in order, so an added, missing or moved page fails the
    // comparison below. Other tests rely on this order when they choose pages by index, such as 2
    // for Messdaten.
    for (int i = 0; i < Teil<QTabWidget>(f, "seiten")->count(); ++i)
      seiten << Teil<QTabWidget>(f, "seiten")->tabText(i);
    QCOMPARE(seiten,
             (QStringList{"Eingabe", "Protokoll", "Messdaten", "Koordinaten", "Übersicht"}));
    QVERIFY(Teil<QLineEdit>(f, "eingabeFeld")->text().isEmpty());
    QVERIFY(Teil<QLineEdit>(f, "ausgabeFeld")->text().isEmpty());
    QVERIFY(Teil<QLineEdit>(f, "koordinatenFeld")->text().isEmpty());
    // Zero lines is different from one empty line: a fresh view holds no line at all.
    QCOMPARE(Teil<gui::Zeilenansicht>(f, "protokollAnsicht")->Zeilenzahl(), 0);
    QCOMPARE(Teil<gui::Zeilenansicht>(f, "messdatenAnsicht")->Zeilenzahl(), 0);
    QVERIFY(Teil<QStatusBar>(f, "statusleiste")->currentMessage().isEmpty());
    QCOMPARE(Teil<QAction>(f, "rechnenAktion")->toolTip(),
             QStringLiteral("Scannen und Rechnen (F5)"));
    QCOMPARE(Teil<QAction>(f, "hilfeAktion")->toolTip(), QStringLiteral("Hilfe (F1)"));
    QCOMPARE(Teil<QAction>(f, "beendenAktion")->toolTip(), QStringLiteral("Beenden (Strg+Q)"));
    QCOMPARE(Teil<QToolButton>(f, "eingabeWahlKnopf")->toolTip(),
             QStringLiteral("Datei auswählen (Strg+O)"));
    QCOMPARE(Teil<QLineEdit>(f, "eingabeFeld")->toolTip(),
             QStringLiteral("Eingabedatei Auswahl mit Doppelklick"));
    QCOMPARE(Teil<QLineEdit>(f, "koordinatenFeld")->toolTip(),
             QStringLiteral("Koordinatendatei Auswahl mit Doppelklick"));
    QCOMPARE(Teil<QLabel>(f, "eingabeBeschriftung")->text(),
             QStringLiteral("Eingabedatei Beobachtungen"));
    QVERIFY(!Teil<QToolBar>(f, "werkzeugleiste")->actions().isEmpty());
    QVERIFY(!Teil<QAction>(f, "rechnenAktion")->icon().isNull());
    // Either answer will do: QFont tells what was asked for, QFontInfo what the system really
    // found. A machine without the wanted font can differ in one of them.
    QVERIFY(Teil<gui::Zeilenansicht>(f, "messdatenAnsicht")->font().fixedPitch() ||
            QFontInfo(Teil<gui::Zeilenansicht>(f, "messdatenAnsicht")->font()).fixedPitch());
    // The data view does not wrap, so one line on screen is one line of data, while the protocol
    // wraps its text to the width of the view.
    QVERIFY(!Teil<gui::Zeilenansicht>(f, "messdatenAnsicht")->Umbruch());
    QVERIFY(Teil<gui::Zeilenansicht>(f, "protokollAnsicht")->Umbruch());
  }

  // At the start the fields stand where the design has them; a larger
  // window gives the views and fields the room, a smaller one stops at a
  // size where every caption still shows.
  void LayoutWaechstMit() {
    Antworten a;
    Hauptfenster f(KleinerLauf, std::make_unique<Vorgaben>(a));
    f.show();
    // Positions are read only once the window is exposed, because the layout has done its work by
    // then.
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    const QList<QWidget*> reihe{
        Teil<QLabel>(f, "eingabeBeschriftung"),     Teil<QLineEdit>(f, "eingabeFeld"),
        Teil<QLabel>(f, "ausgabeBeschriftung"),     Teil<QLineEdit>(f, "ausgabeFeld"),
        Teil<QLabel>(f, "koordinatenBeschriftung"), Teil<QLineEdit>(f, "koordinatenFeld")};
    for (int i = 0; i < reihe.size(); ++i) {
      QCOMPARE(reihe[i]->x(), 3);
      // Captions and fields stand alternately in the list, and each must begin below the bottom
      // edge of the one before, so none may overlap its neighbour.
      if (i > 0) QVERIFY(reihe[i]->y() > reihe[i - 1]->geometry().bottom());
    }
    QCOMPARE(Teil<QLabel>(f, "eingabeBeschriftung")->y(), 16);
    // The limits leave some room for fonts and styles: the width may be 413 to 437, the output
    // field may stand at 73 to 89 and the coordinate field at 116 to 140.
    QVERIFY(qAbs(Teil<QLineEdit>(f, "eingabeFeld")->width() - 425) <= 12);
    QVERIFY(qAbs(Teil<QLineEdit>(f, "ausgabeFeld")->y() - 81) <= 8);
    QVERIFY(qAbs(Teil<QLineEdit>(f, "koordinatenFeld")->y() - 128) <= 12);
    // The next field; the file buttons beside the fields come between.
    auto naechstes = [](QWidget* w) {
      // The focus chain also holds widgets that Tab passes over, so those without tab focus are
      // skipped. The chain is a ring; at the latest the loop comes back to the field it started
      // from and ends.
      do w = w->nextInFocusChain();
      while (!(w->focusPolicy() & Qt::TabFocus) || qobject_cast<QToolButton*>(w));
      return w;
    };
    QCOMPARE(naechstes(Teil<QLineEdit>(f, "eingabeFeld")), Teil<QLineEdit>(f, "ausgabeFeld"));
    QCOMPARE(naechstes(Teil<QLineEdit>(f, "ausgabeFeld")), Teil<QLineEdit>(f, "koordinatenFeld"));

    // A tab widget sizes the page in front, so the view's page has to be shown before its size is
    // taken, and the input page has to return before its field is measured again.
    Teil<QTabWidget>(f, "seiten")->setCurrentIndex(2);
    const QSize vorher = Teil<gui::Zeilenansicht>(f, "messdatenAnsicht")->size();
    const int feldVorher = Teil<QLineEdit>(f, "eingabeFeld")->width();
    f.resize(1200, 800);
    QTRY_VERIFY(Teil<gui::Zeilenansicht>(f, "messdatenAnsicht")->width() > vorher.width() + 400);
    QVERIFY(Teil<gui::Zeilenansicht>(f, "messdatenAnsicht")->height() > vorher.height() + 400);
    Teil<QTabWidget>(f, "seiten")->setCurrentIndex(0);
    QTRY_VERIFY(Teil<QLineEdit>(f, "eingabeFeld")->width() > feldVorher + 200);

    // A resize below the minimum is held at the minimum, so the window ends up as small as the
    // user could make it. In that size the captions must still have their full width and the last
    // field must lie inside its page.
    f.resize(50, 50);
    QTRY_COMPARE(f.size(), f.minimumSize());
    for (QLabel* l :
         {Teil<QLabel>(f, "eingabeBeschriftung"), Teil<QLabel>(f, "ausgabeBeschriftung"),
          Teil<QLabel>(f, "koordinatenBeschriftung")}) {
      QVERIFY(l->width() >= l->sizeHint().width());
    }
    QVERIFY(Teil<QLineEdit>(f, "koordinatenFeld")->geometry().bottom() <
            Teil<QWidget>(f, "eingabeSeite")->height());
  }

  void DateiwahlUeberDoppelklick() {
    Antworten a;
    // One answer per dialog, in the order they open: a file for the input, a cancelled dialog, a
    // file for the coordinates, another cancelled dialog. An empty string stands for cancelling.
    a.dateien = {QStringLiteral("/daten/MESS.DAT"), QString(), QStringLiteral("/daten/P.KOR"),
                 QString()};
    Hauptfenster f(KleinerLauf, std::make_unique<Vorgaben>(a));
    f.show();
    QTest::mouseDClick(Teil<QLineEdit>(f, "eingabeFeld"), Qt::LeftButton);
    QCOMPARE(Teil<QLineEdit>(f, "eingabeFeld")->text(), QStringLiteral("/daten/MESS.DAT"));
    QCOMPARE(Teil<QLineEdit>(f, "ausgabeFeld")->text(), QStringLiteral("/daten/MESS.DAT"));
    // A name of its own, so that the cancelled dialog and the choice of a coordinate file can be
    // seen to leave the output alone. Before, with an empty output, choosing the input had filled
    // both fields.
    Teil<QLineEdit>(f, "ausgabeFeld")->setText(QStringLiteral("/daten/AUS.DAT"));
    QTest::mouseDClick(Teil<QLineEdit>(f, "eingabeFeld"), Qt::LeftButton);  // cancelled
    QCOMPARE(Teil<QLineEdit>(f, "eingabeFeld")->text(), QStringLiteral("/daten/MESS.DAT"));
    QCOMPARE(Teil<QLineEdit>(f, "ausgabeFeld")->text(), QStringLiteral("/daten/AUS.DAT"));
    QTest::mouseDClick(Teil<QLineEdit>(f, "koordinatenFeld"), Qt::LeftButton);
    QCOMPARE(Teil<QLineEdit>(f, "koordinatenFeld")->text(), QStringLiteral("/daten/P.KOR"));
    QCOMPARE(Teil<QLineEdit>(f, "ausgabeFeld")->text(), QStringLiteral("/daten/AUS.DAT"));
    QTest::mouseDClick(Teil<QLineEdit>(f, "koordinatenFeld"), Qt::LeftButton);  // cancelled
    QCOMPARE(Teil<QLineEdit>(f, "koordinatenFeld")->text(), QStringLiteral("/daten/P.KOR"));
    QTest::mouseDClick(Teil<QLineEdit>(f, "ausgabeFeld"), Qt::LeftButton);  // no dialog here
    // The input's dialog offers raw files too, in either letter case, and
    // any file at all (a recorder's download of another name).
    QCOMPARE(a.filter.size(), 4);
    // The first two dialogs were those of the input. Only the beginning, one pair in the middle
    // and the end of the filter are compared, so further raw formats may be added without touching
    // this test.
    for (const QString& eingaben : {a.filter[0], a.filter[1]}) {
      QVERIFY2(eingaben.startsWith("Messdaten (*.DAT *.dat);;Rohdaten (*.gsi *.GSI ") &&
                   eingaben.contains(" *.m5 *.M5 ") &&
                   eingaben.endsWith(QStringLiteral(");;Alle Dateien (*)")),
               qPrintable(eingaben));
    }
    QCOMPARE(a.filter.mid(2),
             (QStringList{"Koordianten (*.KOR *.kor)", "Koordianten (*.KOR *.kor)"}));
  }

  void HostZeigtWasDerLaufMeldet() {
    Antworten a;
    // One Yes for the first run. The second run below finds no answer left and gets a No, which is
    // why the name of the output is missing from its protocol.
    a.fragen = {true};
    Hauptfenster f(KleinerLauf, std::make_unique<Vorgaben>(a));
    f.show();
    Teil<QLineEdit>(f, "eingabeFeld")->setText(QStringLiteral("ein.DAT"));
    Teil<QLineEdit>(f, "ausgabeFeld")->setText(QStringLiteral("aus.DAT"));
    Teil<QLineEdit>(f, "koordinatenFeld")->setText(QStringLiteral("k.KOR"));
    Rechne(f);
    QCOMPARE(a.meldungen, QStringList{"Kugelmittelnpunkt Fehler"});
    // The question names the file and its folder. The field holds a bare "aus.DAT", so the folder
    // expected is the current one.
    QCOMPARE(a.gefragt,
             QStringList{"Beobachtungsdatei überschreiben\n\nDatei „aus.DAT“ im Ordner „" +
                         QDir::currentPath() + "“"});
    for (const QString& t : a.titel) QCOMPARE(t, QCoreApplication::applicationName());
    // The run set the first half of this text itself; the window adds what was written, here
    // nothing, although the question was answered with Yes.
    QCOMPARE(Teil<QStatusBar>(f, "statusleiste")->currentMessage(),
             QStringLiteral("1 Punkte zenrtiert – keine Datei geschrieben"));
    QCOMPARE(Teil<gui::Zeilenansicht>(f, "protokollAnsicht")->Text(),
             QStringLiteral("Polarkoordinaten des Kugelmittelpunktes\naus.DAT\nk.KOR"));
    QCOMPARE(Teil<gui::Zeilenansicht>(f, "messdatenAnsicht")->Zeilenzahl(), 6);
    QCOMPARE(Formate(Teil<gui::Zeilenansicht>(f, "messdatenAnsicht")),
             (QStringList{"", "#ff0000/1", "", "", "", ""}));
    QCOMPARE(Formate(Teil<gui::Zeilenansicht>(f, "koordinatenAnsicht")),
             (QStringList{"", "", "#ff0000/1"}));
    // The run brings its answer to the front: the overview of its sphere.
    QCOMPARE(Teil<QTabWidget>(f, "seiten")->currentWidget()->objectName(),
             QStringLiteral("uebersichtSeite"));

    // A second run replaces everything; a No leaves that output alone.
    Rechne(f);
    // Two lines and not five: the protocol of the first run is gone. The observation view likewise
    // holds six lines again and not twelve.
    QCOMPARE(Teil<gui::Zeilenansicht>(f, "protokollAnsicht")->Text(),
             QStringLiteral("Polarkoordinaten des Kugelmittelpunktes\nk.KOR"));
    QCOMPARE(Teil<gui::Zeilenansicht>(f, "messdatenAnsicht")->Zeilenzahl(), 6);
  }

  // A failed or cancelled run leaves nothing of an earlier one on screen,
  // the status text says why, and the window stays usable.
  void FehlgeschlagenerLaufLeertDieAnsichten() {
    Antworten a;
    enum class Art { kGut, kAusnahme, kAbgebrochen };
    // The run reads this variable by reference. The test sets it between runs, so one window can
    // have a good run first and then the failing one.
    Art art = Art::kGut;
    Hauptfenster f(
        [&](const std::string& ein, const std::string& aus, const std::string& k,
            orbalin::Host& host) {
          if (art == Art::kAusnahme) {
            host.ProtokollLeeren();
            // Leaves a line in the protocol before the exception, so that the window has something
            // of the failed run to take away as well.
            host.ProtokollAnhaengen("bis hier");
            throw std::runtime_error("Speicher voll");
          }
          const orbalin::Laufende ende = KleinerLauf(ein, aus, k, host);
          // A cancelled run does all its work here and differs only in its end code. The views
          // have therefore been given complete results, and the window must drop them because of
          // that code alone.
          return art == Art::kAbgebrochen ? orbalin::Laufende::kAbgebrochen : ende;
        },
        std::make_unique<Vorgaben>(a));
    f.show();
    struct Fall {
      const char* name;
      Art art;
      const char* eingabe;
      QString status;
    };
    const Fall faelle[] = {
        {"Ausnahme", Art::kAusnahme, "x.DAT",
         "Lauf abgebrochen: " + QString::fromUtf8(text::kUnerwarteterFehler)},
        {"Eingabe fehlt", Art::kGut, "", "Lauf abgebrochen: Datei \"\" kann nicht geöffnet werden"},
        {"abgebrochen", Art::kAbgebrochen, "x.DAT",
         "Lauf abgebrochen: auf Wunsch, keine Datei geschrieben"},
    };
    for (const Fall& fall : faelle) {
      qInfo("%s", fall.name);
      // Each case begins with a good run and checks that text, lines and one overview row are
      // there. Otherwise empty views after the failing run would prove nothing.
      art = Art::kGut;
      Teil<QLineEdit>(f, "eingabeFeld")->setText(QStringLiteral("x.DAT"));
      Rechne(f);
      QCOMPARE(Teil<gui::Zeilenansicht>(f, "messdatenAnsicht")->Zeilenzahl(), 6);
      QVERIFY(!Teil<gui::Zeilenansicht>(f, "protokollAnsicht")->Text().isEmpty());
      QCOMPARE(Teil<QStatusBar>(f, "statusleiste")->currentMessage(),
               QStringLiteral("1 Punkte zenrtiert – keine Datei geschrieben"));
      QCOMPARE(Teil<orbalin::ui::Uebersichtsseite>(f, "kugelUebersicht")->Modell()->rowCount(), 1);

      art = fall.art;
      Teil<QLineEdit>(f, "eingabeFeld")->setText(QString::fromUtf8(fall.eingabe));
      Rechne(f);
      // All three views and the overview are compared, because the failing runs get to different
      // points: one gives no data at all, one a single protocol line, one everything.
      QVERIFY(Teil<gui::Zeilenansicht>(f, "protokollAnsicht")->Text().isEmpty());
      QCOMPARE(Teil<gui::Zeilenansicht>(f, "messdatenAnsicht")->Zeilenzahl(), 0);
      QCOMPARE(Teil<gui::Zeilenansicht>(f, "koordinatenAnsicht")->Zeilenzahl(), 0);
      QCOMPARE(Teil<orbalin::ui::Uebersichtsseite>(f, "kugelUebersicht")->Modell()->rowCount(), 0);
      QCOMPARE(Teil<orbalin::ui::Uebersichtsseite>(f, "kugelUebersicht")->Zaehlung()->text(),
               QStringLiteral("Keine Kugeln gerechnet"));
      QCOMPARE(Teil<QStatusBar>(f, "statusleiste")->currentMessage(), fall.status);
      // The action is disabled while a run works, so it must have been enabled again after an
      // exception too.
      QVERIFY(Teil<QAction>(f, "rechnenAktion")->isEnabled());
    }
    // The exception's own text is for the developer; the user reads one German sentence.
    QCOMPARE(a.fehler, (QStringList{"Datei \"\" kann nicht geöffnet werden"}));
    // The exception arrives as a message and not among the errors, whose list holds just the one
    // for the missing input.
    QVERIFY(a.meldungen.contains(QString::fromUtf8(text::kUnerwarteterFehler)));
  }

  // Whatever the caret, selection or marks of an earlier run, after a run
  // exactly the run's own lines are marked.
  void ZweiterLaufMarkiertGenauDieNeuenZeilen() {
    const Beispiel b;
    Antworten a;
    // Enough answers for all the runs of this test; every question is meant to be answered with
    // Yes, so the files are replaced each time.
    a.fragen = std::deque<bool>(20, true);
    Hauptfenster f(&orbalin::ScanneUndRechne, std::make_unique<Vorgaben>(a));
    f.show();
    Teil<QLineEdit>(f, "eingabeFeld")->setText(b.dat);
    Teil<QLineEdit>(f, "ausgabeFeld")->setText(gui::Q(b.ordner / "AUS.DAT"));
    Teil<QLineEdit>(f, "koordinatenFeld")->setText(b.kor);
    Rechne(f);
    QVERIFY2(a.fehler.isEmpty(), qPrintable(a.fehler.join(u'\n')));
    const QStringList messdaten = Formate(Teil<gui::Zeilenansicht>(f, "messdatenAnsicht"));
    const QStringList koordinaten = Formate(Teil<gui::Zeilenansicht>(f, "koordinatenAnsicht"));
    // Both views must have a red line to begin with. Without this the comparisons further down
    // would also pass for runs that mark nothing.
    QVERIFY(messdaten.contains(QStringLiteral("#ff0000/1")));
    QVERIFY(koordinaten.contains(QStringLiteral("#ff0000/1")));

    // The caret right behind the first marked line (a click there).
    auto hinterRot = [](Zeilenansicht* ansicht) {
      // Finds the first marked line and sets the caret behind its last character, as an empty
      // selection with both ends at the same place. QFAIL leaves only this lambda, but the test is
      // marked as failed.
      for (qsizetype i = 0; i < ansicht->Zeilenzahl(); ++i) {
        if (ansicht->Dokument().Art(gui::Zeilennr(i)) == nullptr) continue;
        const gui::Stelle ende{gui::Zeilennr(i), gui::Spalte(ansicht->Zeilen().Laenge(i))};
        ansicht->SetzeAuswahl(ende, ende);
        return;
      }
      QFAIL("keine markierte Zeile");
    };
    struct Fall {
      const char* name;
      std::function<void(Zeilenansicht*)> vorher;
    };
    // What a user may have done to the views between two runs: set the caret, selected across a
    // mark, selected everything, or typed. After each, the marks of the next run must be the same
    // as those of the first.
    const Fall faelle[] = {
        {"Caret hinter einer roten Zeile", hinterRot},
        {"Auswahl über eine rote Zeile",
         [&](Zeilenansicht* v) {
           hinterRot(v);
           const gui::Stelle s = v->Schreibmarke();
           // From the start of the line before to the fourth column of the line after, so the
           // marked line lies wholly inside the selection. It needs a neighbour on both sides.
           v->SetzeAuswahl({s.zeile - 1, gui::Spalte(0)}, {s.zeile + 1, gui::Spalte(3)});
         }},
        {"Alles markieren",
         [&](Zeilenansicht* v) {
           // The action works on the view in front, so the page of the wanted view has to be shown
           // first: 2 for the observations, 3 for the coordinates.
           Teil<QTabWidget>(f, "seiten")
               ->setCurrentIndex(v == Teil<gui::Zeilenansicht>(f, "messdatenAnsicht") ? 2 : 3);
           Teil<QAction>(f, "allesMarkierenAktion")->trigger();
         }},
        {"Zeilen bearbeitet",
         [&](Zeilenansicht* v) {
           hinterRot(v);
           // The line break moves all later lines down by one. Marks kept from the earlier run by
           // line number would now stand one line off.
           v->Tippe(QStringLiteral("\nneu"));
           QVERIFY(v->Bearbeitet());
         }},
    };
    for (const Fall& fall : faelle) {
      qInfo("%s", fall.name);
      QFile::copy(QStringLiteral(ORBALIN_BEISPIELE "/Messung.KOR"), b.kor + QStringLiteral(".x"));
      // The run before has replaced the coordinate file, and a second run on its own result would
      // give other lines. QFile::copy does not write over an existing file, hence the detour
      // through a second name and the removal.
      QFile::remove(b.kor);
      QFile::rename(b.kor + QStringLiteral(".x"), b.kor);
      fall.vorher(Teil<gui::Zeilenansicht>(f, "messdatenAnsicht"));
      fall.vorher(Teil<gui::Zeilenansicht>(f, "koordinatenAnsicht"));
      Rechne(f);
      QCOMPARE(Formate(Teil<gui::Zeilenansicht>(f, "messdatenAnsicht")), messdaten);
      QCOMPARE(Formate(Teil<gui::Zeilenansicht>(f, "koordinatenAnsicht")), koordinaten);
      // The lines a run brings are not edits, so the mark of an edited view must have gone with
      // the old content.
      QVERIFY(!Teil<gui::Zeilenansicht>(f, "messdatenAnsicht")->Bearbeitet());
      QVERIFY(!Teil<gui::Zeilenansicht>(f, "koordinatenAnsicht")->Bearbeitet());
    }

    // A run on its own output centres nothing; the last run's count must
    // not stand beside its empty results: the status says what happened.
    QStatusBar* status = Teil<QStatusBar>(f, "statusleiste");
    QVERIFY(status->currentMessage().contains(QStringLiteral("zenrtiert")));
    // The output of the last run, in which the observations of the spheres are already commented
    // out, so no group is left to compute.
    Teil<QLineEdit>(f, "eingabeFeld")->setText(gui::Q(b.ordner / "AUS.DAT"));
    Rechne(f);
    QVERIFY2(a.fehler.isEmpty(), qPrintable(a.fehler.join(u'\n')));
    QVERIFY2(status->currentMessage().startsWith(QStringLiteral("Keine Kugelgruppe gefunden")),
             qPrintable(status->currentMessage()));
  }

  // A message offers to stop the boxes or the whole run; a file that is no
  // observation file gives one message and no run at all. The survey gives
  // three lines with number errors (one message each, the first line of K1
  // too, which the scan examines before the group reads it, and P1 on the
  // last line) and two spheres left with two readable lines each.
  void MeldungenImLauf() {
    struct Fall {
      const char* name;
      // Answers to the message boxes in their order. The empty list is the plain OK for each one.
      std::deque<gui::Laufantwort> wahlen;
      // Boxes shown, not messages produced. The survey produces five: three number errors and two
      // spheres. After "keine weiteren" one box was shown and the status counts the other 5 - 1 =
      // 4.
      int meldungen;
      QString status;
      bool geschrieben;
    };
    const Fall faelle[] = {
        {"OK", {}, 5, "0 Punkte zenrtiert – geschrieben: A.DAT, A.LST", true},
        {"keine weiteren",
         {gui::Laufantwort::kKeineWeiteren},
         1,
         "0 Punkte zenrtiert, 4 weitere Meldungen nur im Protokoll – geschrieben: A.DAT, A.LST",
         true},
        {"Lauf abbrechen",
         {gui::Laufantwort::kLaufAbbrechen},
         1,
         "Lauf abgebrochen: auf Wunsch, keine Datei geschrieben",
         false},
    };
    for (const Fall& fall : faelle) {
      qInfo("%s", fall.name);
      // A folder per case, so a file left by one case cannot pass for the output of the next.
      const tests::support::Arbeitsordner ordner("orbalin_ui_meldungen");
      const QString dat = Pfad(ordner, "E.DAT");
      Schreibe(dat,
               "-ST1 1.5\r\nK1 1x 5 100 0.08\r\nK1 2 5 100 0.08\r\nK1 3 5 100 0.08\r\n"
               "K2 1 5 100 0.08\r\nK2 2 5 99y 0.08\r\nK2 3 5 100 0.08\r\nP1 1 2 z3\r\n");
      Antworten a;
      a.laufantworten = fall.wahlen;
      Hauptfenster f(&orbalin::ScanneUndRechne, std::make_unique<Vorgaben>(a));
      f.show();
      Teil<QLineEdit>(f, "eingabeFeld")->setText(dat);
      Teil<QLineEdit>(f, "ausgabeFeld")->setText(Pfad(ordner, "A.DAT"));
      Rechne(f);
      QCOMPARE(a.meldungen.size(), fall.meldungen);
      QCOMPARE(Teil<QStatusBar>(f, "statusleiste")->currentMessage(), fall.status);
      // Observation file and listing stand or fall together: a run stopped at its first message
      // must leave neither.
      QCOMPARE(QFile::exists(Pfad(ordner, "A.DAT")), fall.geschrieben);
      QCOMPARE(QFile::exists(Pfad(ordner, "A.LST")), fall.geschrieben);
      QCOMPARE(a.fremdeThreads, 0);
    }

    const tests::support::Arbeitsordner ordner("orbalin_ui_binaer");
    const QString bin = Pfad(ordner, "BINAER.DAT");
    // Relative to the working directory, like the files in "daten/" further down. The test has to
    // be started in the folder from which these paths lead to the sources.
    QVERIFY(QFile::copy(QStringLiteral("../../tests/fremd/BINAER.DAT"), bin));
    Antworten a;
    Hauptfenster f(&orbalin::ScanneUndRechne, std::make_unique<Vorgaben>(a));
    Teil<QLineEdit>(f, "eingabeFeld")->setText(bin);
    Teil<QLineEdit>(f, "ausgabeFeld")->setText(Pfad(ordner, "A.DAT"));
    Rechne(f);
    // The refusal is an error, not one of the messages of a run, so the choice between stopping
    // the boxes and the run is not offered.
    QVERIFY(a.meldungen.isEmpty());
    QCOMPARE(a.fehler.size(), 1);
    QVERIFY(
        a.fehler[0].endsWith(QStringLiteral("BINAER.DAT ist keine Beobachtungsdatei: sie "
                                            "enthält Nullzeichen (Binärdatei)")));
    QVERIFY(!QFile::exists(Pfad(ordner, "A.DAT")));
  }

  // While a run works the window answers: progress, "Abbrechen", and a
  // close request that asks first.
  void LaufBlockiertDasFensterNicht() {
    struct Fall {
      const char* name;
      bool schliessen;  // a close request instead of "Abbrechen"
      bool ja;
    };
    const Fall faelle[] = {
        {"Abbrechen", false, false},
        {"Schliessen, Nein", true, false},
        {"Schliessen, Ja", true, true},
    };
    for (const Fall& fall : faelle) {
      qInfo("%s", fall.name);
      Antworten a;
      a.fragen = {fall.ja};
      // Set by the test and read by the run, which works on a thread of its own, so it has to be
      // atomic. It lets the run end by itself in the case where closing was refused.
      std::atomic<bool> weiter{false};
      Hauptfenster f(
          [&](const std::string&, const std::string&, const std::string&, orbalin::Host& host) {
            host.ProtokollLeeren();
            host.ZeigeMeldung("erste");
            host.MeldeFortschritt(5, 10, 2);
            // A deadline, so that a fault fails the test instead of hanging it.
            const QDeadlineTimer frist(20000);
            while (!host.AbbruchVerlangt() && !weiter && !frist.hasExpired()) QThread::msleep(5);
            // The run ends as cancelled only if the window asked for it; released by the flag or
            // by the deadline it ends as finished.
            return host.AbbruchVerlangt() ? orbalin::Laufende::kAbgebrochen
                                          : orbalin::Laufende::kFertig;
          },
          std::make_unique<Vorgaben>(a));
      f.show();
      QSignalSpy ende(&f, &Hauptfenster::LaufBeendet);
      Teil<QAction>(f, "rechnenAktion")->trigger();
      // The progress arrives through the event loop, so the test waits for the bar instead of
      // asking once. "Abbrechen" must be there and a second run must be impossible for as long as
      // the bar shows.
      QTRY_VERIFY(Teil<QProgressBar>(f, "fortschrittsbalken")->isVisible());
      QVERIFY(Teil<QPushButton>(f, "abbrechenKnopf")->isVisible());
      QVERIFY(!Teil<QAction>(f, "rechnenAktion")->isEnabled());
      QTRY_COMPARE(Teil<QProgressBar>(f, "fortschrittsbalken")->format(),
                   QStringLiteral("5 von 10 Zeilen, 2 Kugeln"));
      // 5 of 10 lines is one half and stands at 500, so the bar is finer than whole percent.
      QCOMPARE(Teil<QProgressBar>(f, "fortschrittsbalken")->value(), 500);
      QCOMPARE(a.meldungen, QStringList{"erste"});
      // Triggering a disabled action does nothing. Had it started another run, the count of ends
      // would not stay at one below.
      Teil<QAction>(f, "rechnenAktion")->trigger();  // disabled: no second run
      if (fall.schliessen) {
        f.close();
        QCOMPARE(a.gefragt, QStringList{"Lauf abbrechen?"});
        // Even after a Yes the window stays until the run has really ended; it goes with the end
        // of the run, not with the request.
        QVERIFY(f.isVisible());
      } else {
        QTest::mouseClick(Teil<QPushButton>(f, "abbrechenKnopf"), Qt::LeftButton);
      }
      if (fall.schliessen && !fall.ja) {
        // After a No the run must go on. A short wait shows that no end comes by itself, and only
        // then is the run let go.
        QTest::qWait(50);
        QCOMPARE(ende.count(), 0);
        weiter = true;
      }
      QTRY_COMPARE(ende.count(), 1);
      // Only the confirmed close request takes the window away. Cancelling the run, or answering
      // No, leaves it open with bar and button hidden and the action enabled again.
      QCOMPARE(f.isVisible(), !(fall.schliessen && fall.ja));
      QVERIFY(!Teil<QProgressBar>(f, "fortschrittsbalken")->isVisible());
      QVERIFY(!Teil<QPushButton>(f, "abbrechenKnopf")->isVisible());
      QVERIFY(Teil<QAction>(f, "rechnenAktion")->isEnabled());
      QCOMPARE(a.fremdeThreads, 0);
    }
  }

  // The views mark exactly the lines the run names, whatever they hold: a
  // line alike to a marked one stays plain.
  void MarkenGenauAufDenGenanntenZeilen() {
    struct Einfuegung {
      // Counts in the view as it stands at that moment, with the lines inserted before already in
      // it.
      std::size_t index;
      const char* zeile;
      orbalin::Farbe farbe;
    };
    struct Fall {
      const char* name;
      std::vector<Einfuegung> einfuegungen;
      std::vector<std::size_t> koordinaten;  // rows marked red
      QStringList messdaten;                 // "text", "text*" red, "text°" orange
    };
    constexpr orbalin::Farbe r = orbalin::kRot;
    // In the second case a, K1, b becomes K1*, a, K1, b, then K1*, a, K1°, K1, b, and index 5 is
    // the end, where Z goes. Twice at index 1 puts the later line in front: Y before X. In the
    // last case the second insertion lies before the first and pushes X from index 2 to 3.
    const Fall faelle[] = {
        {"keine", {}, {}, {"a", "K1", "b"}},
        {"vorn, Mitte, hinten",
         {{0, "K1", r}, {2, "K1", orbalin::kOrange}, {5, "Z", r}},
         {1},
         {"K1*", "a", "K1°", "K1", "b", "Z*"}},
        {"zweimal an derselben Stelle",
         {{1, "X", r}, {1, "Y", r}},
         {0, 2},
         {"a", "Y*", "X*", "K1", "b"}},
        {"nicht steigend", {{2, "X", r}, {1, "Y", r}}, {}, {"a", "Y*", "K1", "X*", "b"}},
    };
    for (const Fall& fall : faelle) {
      qInfo("%s", fall.name);
      Antworten a;
      Hauptfenster f(
          [&](const std::string&, const std::string&, const std::string&, orbalin::Host& host) {
            host.MessdatenSetzen({"a", "K1", "b"});
            for (const Einfuegung& e : fall.einfuegungen)
              host.MessdatenEinfuegen(e.index, e.zeile, e.farbe, orbalin::kFett);
            // Rows 1 and 2 hold the same text. A view that marked by text instead of by row would
            // redden both where only row 1 is named.
            host.KoordinatenSetzen({"*", "K1", "K1"});
            for (std::size_t zeile : fall.koordinaten)
              host.KoordinatenZeileMarkieren(zeile, orbalin::kRot, orbalin::kFett);
            return orbalin::Laufende::kFertig;
          },
          std::make_unique<Vorgaben>(a));
      Rechne(f);
      QStringList messdaten;
      for (qsizetype i = 0; i < Teil<gui::Zeilenansicht>(f, "messdatenAnsicht")->Zeilenzahl();
           ++i) {
        const gui::Zeilenart* m =
            Teil<gui::Zeilenansicht>(f, "messdatenAnsicht")->Dokument().Art(gui::Zeilennr(i));
        QString zeichen;
        // The mark is written behind the text of its line, so one comparison covers text, order
        // and colour. Each mark that is not pure red counts as orange.
        if (m) zeichen = m->farbe == QColor(255, 0, 0) ? QStringLiteral("*") : QStringLiteral("°");
        if (m) QVERIFY(m->fett);
        messdaten << Teil<gui::Zeilenansicht>(f, "messdatenAnsicht")->Zeilen().Zeile(i) + zeichen;
      }
      QCOMPARE(messdaten, fall.messdaten);
      for (qsizetype i = 0; i < 3; ++i) {
        // True when the table of the case names this row. Row 0 and the unnamed rows are compared
        // too and must stay plain.
        const bool rot = std::count(fall.koordinaten.begin(), fall.koordinaten.end(),
                                    static_cast<std::size_t>(i)) > 0;
        QCOMPARE(RotFett(Teil<gui::Zeilenansicht>(f, "koordinatenAnsicht"), i), rot);
      }
    }
  }

  // Messdaten can be edited and the edits undone; the tab and the printout
  // say the view was edited, and a new run shows its own lines again.
  void MessdatenBearbeitenUndNeuerLauf() {
    Antworten a;
    Hauptfenster f(KleinerLauf, std::make_unique<Vorgaben>(a));
    f.show();
    Teil<QLineEdit>(f, "eingabeFeld")->setText(QStringLiteral("x.DAT"));
    Rechne(f);
    Teil<QTabWidget>(f, "seiten")->setCurrentIndex(2);
    Zeilenansicht* v = Teil<gui::Zeilenansicht>(f, "messdatenAnsicht");
    // The text right after the run, against which both the undo and the second run are compared.
    const QString vorher = v->Text();
    v->setFocus();
    QTest::keyClick(v, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClicks(v, QStringLiteral("* "));
    QCOMPARE(v->Zeilen().Zeile(0), QStringLiteral("* -ST1 1.5"));
    QCOMPARE(Teil<QTabWidget>(f, "seiten")->tabText(2), QStringLiteral("Messdaten (bearbeitet)"));
    QVERIFY(f.Druckinhalt().datei.contains(QStringLiteral("bearbeitet")));
    QCOMPARE(gui::AlleZeilen(f.Druckinhalt()).first().text, QStringLiteral("* -ST1 1.5"));
    // One undo takes back both typed characters, so they form a single step. With the text back at
    // its start, the tab and the printout no longer speak of an edited view.
    Teil<QAction>(f, "rueckgaengigAktion")->trigger();
    QCOMPARE(v->Text(), vorher);
    QCOMPARE(Teil<QTabWidget>(f, "seiten")->tabText(2), QStringLiteral("Messdaten"));
    QVERIFY(!f.Druckinhalt().datei.contains(QStringLiteral("bearbeitet")));

    // Edited again, this time without undo: it is the new run that has to remove the change, the
    // mark of the tab and the undo history, so that no undo can bring old lines into new results.
    QTest::keyClicks(v, QStringLiteral("neu"));
    QVERIFY(v->Bearbeitet());
    Rechne(f);
    QCOMPARE(v->Text(), vorher);
    QVERIFY(RotFett(v, 1));
    QCOMPARE(Teil<QTabWidget>(f, "seiten")->tabText(2), QStringLiteral("Messdaten"));
    QVERIFY(!v->KannRueckgaengig());
  }

  void KontextmenueWirktAufSeineAnsicht() {
    Antworten a;
    Hauptfenster f(KleinerLauf, std::make_unique<Vorgaben>(a));
    f.show();
    Teil<QLineEdit>(f, "eingabeFeld")->setText(QStringLiteral("x.DAT"));
    Rechne(f);
    // The keys stand in the menu's key column; the views answer them
    // themselves, so the entries bind none.
    QStringList eintraege;
    // The key is part of the caption, separated by a tab, which a menu shows in its right-hand
    // column. An entry that also bound the key as a shortcut would compete with the view that
    // handles it.
    for (QAction* act : Teil<QMenu>(f, "bearbeitenMenue")->actions()) {
      eintraege << (act->isSeparator() ? QStringLiteral("-") : act->text());
      QVERIFY(act->shortcut().isEmpty());
    }
    QCOMPARE(eintraege, (QStringList{"Rückgängig\tStrg+Z", "Wiederherstellen\tStrg+Y", "-",
                                     "Ausschneiden\tStrg+X", "Kopieren\tStrg+C", "Einfügen\tStrg+V",
                                     "Löschen\tEntf", "-", "Alles markieren\tStrg+A"}));

    // Opens the menu the way a right click does. An open menu is hidden first, so that its being
    // visible afterwards comes from this event. sendEvent delivers at once, and the view clicked
    // on must then be the one the entries act on.
    auto oeffne = [&](Zeilenansicht* ansicht) {
      Teil<QMenu>(f, "bearbeitenMenue")->hide();
      QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5),
                          ansicht->mapToGlobal(QPoint(5, 5)));
      QApplication::sendEvent(ansicht->viewport(), &e);
      QVERIFY(Teil<QMenu>(f, "bearbeitenMenue")->isVisible());
      QCOMPARE(f.AktiveAnsicht(), ansicht);
    };

    Teil<QTabWidget>(f, "seiten")->setCurrentIndex(3);
    oeffne(Teil<gui::Zeilenansicht>(f, "koordinatenAnsicht"));
    // Nothing selected, nothing edited: only what can act is enabled.
    for (const char* name : {"rueckgaengigAktion", "wiederholenAktion", "ausschneidenAktion",
                             "kopierenAktion", "loeschenAktion"})
      QVERIFY2(!Teil<QAction>(f, name)->isEnabled(), name);
    // Selecting everything needs neither a selection nor an edit, so it is the one entry checked
    // here that must be available.
    QVERIFY(Teil<QAction>(f, "allesMarkierenAktion")->isEnabled());
    Teil<QAction>(f, "allesMarkierenAktion")->trigger();
    Teil<QMenu>(f, "bearbeitenMenue")->hide();
    QCOMPARE(Teil<gui::Zeilenansicht>(f, "koordinatenAnsicht")->Auswahltext(),
             Teil<gui::Zeilenansicht>(f, "koordinatenAnsicht")->Text());
    // The action reached the view with the menu and no other.
    QVERIFY(!Teil<gui::Zeilenansicht>(f, "messdatenAnsicht")->HatAuswahl());

    Teil<QTabWidget>(f, "seiten")->setCurrentIndex(2);
    QCOMPARE(f.AktiveAnsicht(), Teil<gui::Zeilenansicht>(f, "messdatenAnsicht"));
    oeffne(Teil<gui::Zeilenansicht>(f, "messdatenAnsicht"));
    Teil<QAction>(f, "allesMarkierenAktion")->trigger();
    oeffne(Teil<gui::Zeilenansicht>(f, "messdatenAnsicht"));
    Teil<QAction>(f, "kopierenAktion")->trigger();  // copy
    // Six lines are joined by five line breaks, with none at the end.
    QCOMPARE(QApplication::clipboard()->text().count(u'\n'), 5);
    Teil<QAction>(f, "loeschenAktion")->trigger();
    QCOMPARE(Teil<gui::Zeilenansicht>(f, "messdatenAnsicht")->Text(), QString());
    // Deleting is not cutting: the clipboard still holds what was copied before.
    QVERIFY(QApplication::clipboard()->text().startsWith(QStringLiteral("-ST1")));
    oeffne(Teil<gui::Zeilenansicht>(f, "messdatenAnsicht"));
    // After the deletion there is something to undo, nothing to redo and nothing selected; each
    // entry has to follow that state when the menu opens.
    QVERIFY(Teil<QAction>(f, "rueckgaengigAktion")->isEnabled());
    QVERIFY(!Teil<QAction>(f, "wiederholenAktion")->isEnabled());
    QVERIFY(!Teil<QAction>(f, "loeschenAktion")->isEnabled());  // nothing selected
    Teil<QAction>(f, "rueckgaengigAktion")->trigger();
    QVERIFY(
        Teil<gui::Zeilenansicht>(f, "messdatenAnsicht")->Text().startsWith(QStringLiteral("-ST1")));
    // And back again: the deletion once more, then undone for what follows.
    oeffne(Teil<gui::Zeilenansicht>(f, "messdatenAnsicht"));
    QVERIFY(Teil<QAction>(f, "wiederholenAktion")->isEnabled());
    Teil<QAction>(f, "wiederholenAktion")->trigger();
    QCOMPARE(Teil<gui::Zeilenansicht>(f, "messdatenAnsicht")->Text(), QString());
    // The last undo comes from the key instead of the menu and must work on the same history.
    QTest::keyClick(Teil<gui::Zeilenansicht>(f, "messdatenAnsicht"), Qt::Key_Z,
                    Qt::ControlModifier);
    QVERIFY(RotFett(Teil<gui::Zeilenansicht>(f, "messdatenAnsicht"),
                    1));  // the mark comes back with its line
    // Three coordinate lines, two line breaks, as the run left them.
    QCOMPARE(Teil<gui::Zeilenansicht>(f, "koordinatenAnsicht")->Text().count(u'\n'),
             2);  // the other view is untouched

    // Cut and paste into the coordinate view.
    Teil<QTabWidget>(f, "seiten")->setCurrentIndex(3);
    oeffne(Teil<gui::Zeilenansicht>(f, "koordinatenAnsicht"));
    // Each view has its own history: the edits in the observations give the coordinate view
    // nothing to undo.
    QVERIFY(!Teil<QAction>(f, "rueckgaengigAktion")->isEnabled());
    // An empty Stelle is the very start, so the selection is the first character of the first
    // line, the star of the heading.
    Teil<gui::Zeilenansicht>(f, "koordinatenAnsicht")
        ->SetzeAuswahl({}, {gui::Zeilennr(0), gui::Spalte(1)});
    oeffne(Teil<gui::Zeilenansicht>(f, "koordinatenAnsicht"));
    Teil<QAction>(f, "ausschneidenAktion")->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("*"));
    // To the end of the text, so that the pasted star can be told from the one just cut at the
    // start.
    QTest::keyClick(Teil<gui::Zeilenansicht>(f, "koordinatenAnsicht"), Qt::Key_End,
                    Qt::ControlModifier);
    oeffne(Teil<gui::Zeilenansicht>(f, "koordinatenAnsicht"));
    Teil<QAction>(f, "einfuegenAktion")->trigger();
    QVERIFY(Teil<gui::Zeilenansicht>(f, "koordinatenAnsicht")->Text().endsWith(u'*'));
    Teil<QMenu>(f, "bearbeitenMenue")->hide();

    // The memo and the fields keep their own menu.
    QCOMPARE(Teil<gui::Zeilenansicht>(f, "protokollAnsicht")->contextMenuPolicy(),
             Qt::DefaultContextMenu);
    // The protocol cannot be edited, so the entries for cutting and pasting would have no use
    // there.
    QVERIFY(!Teil<gui::Zeilenansicht>(f, "protokollAnsicht")->Bearbeitbar());
  }

  // Ctrl+F opens the find bar on the view in front and focuses its field;
  // on the input page there is nothing to search. Finding leaves the red
  // marks as the run set them.
  void SucheInDenAnsichten() {
    Antworten a;
    Hauptfenster f(KleinerLauf, std::make_unique<Vorgaben>(a));
    f.show();
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // With these names the scripted run gives a protocol of two lines, of which the second is
    // "k.KOR"; the search further down depends on it.
    Teil<QLineEdit>(f, "eingabeFeld")->setText(QStringLiteral("x.DAT"));
    Teil<QLineEdit>(f, "koordinatenFeld")->setText(QStringLiteral("k.KOR"));
    Rechne(f);
    gui::Suchleiste* leiste = Teil<gui::Suchleiste>(f, "suchleiste");
    QVERIFY(Teil<QToolBar>(f, "werkzeugleiste")->actions().contains(leiste->Suchaktion()));
    QVERIFY(leiste->Suchaktion()->toolTip().contains(QStringLiteral("Strg+F")));

    QTest::keyClick(Teil<QLineEdit>(f, "eingabeFeld"), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(!leiste->isVisible());

    const QStringList vorher = Formate(Teil<gui::Zeilenansicht>(f, "messdatenAnsicht"));
    Teil<QTabWidget>(f, "seiten")->setCurrentIndex(2);
    Teil<gui::Zeilenansicht>(f, "messdatenAnsicht")->setFocus();
    QTest::keyClick(Teil<gui::Zeilenansicht>(f, "messdatenAnsicht"), Qt::Key_F,
                    Qt::ControlModifier);
    QVERIFY(leiste->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), leiste->Feld());
    // Typed in small letters although the view holds "K7", so the search must ignore letter case.
    // Four lines begin with it: the inserted centre line and the three observations behind it.
    QTest::keyClicks(leiste->Feld(), QStringLiteral("k7"));
    QCOMPARE(leiste->Zaehler(), QStringLiteral("1 von 4"));
    // The first match lies in the marked line.
    QCOMPARE(Teil<gui::Zeilenansicht>(f, "messdatenAnsicht")
                 ->Text()
                 .left(leiste->AktuelleStelle())
                 .count(u'\n'),
             1);
    QCOMPARE(Formate(Teil<gui::Zeilenansicht>(f, "messdatenAnsicht")), vorher);
    QVERIFY(RotFett(Teil<gui::Zeilenansicht>(f, "messdatenAnsicht"), 1));
    QTest::keyClick(leiste->Feld(), Qt::Key_F3);
    QCOMPARE(leiste->Zaehler(), QStringLiteral("2 von 4"));
    // Moving on to the next match has to leave the marks alone as well, not just the first search.
    QCOMPARE(Formate(Teil<gui::Zeilenansicht>(f, "messdatenAnsicht")), vorher);

    // The bar follows the page: the protocol's matches, none on the input.
    Teil<QTabWidget>(f, "seiten")->setCurrentIndex(1);
    QVERIFY(leiste->isVisible());
    // The search text stays when the page changes and is looked up anew: "k7" does not occur in
    // the protocol. That the bar stays open shows that a missing match does not close it.
    QCOMPARE(leiste->Zaehler(), QStringLiteral("Nicht gefunden"));
    leiste->Feld()->setText(QStringLiteral("K.KOR"));
    QCOMPARE(leiste->Zaehler(), QStringLiteral("1 von 1"));
    QCOMPARE(
        Teil<gui::Zeilenansicht>(f, "protokollAnsicht")->Text().mid(leiste->AktuelleStelle(), 5),
        QStringLiteral("k.KOR"));
    Teil<QTabWidget>(f, "seiten")->setCurrentIndex(0);
    QVERIFY(!leiste->isVisible());
    // The bar was hidden by the input page, not closed by the user, so it returns with the next
    // page that has a view.
    Teil<QTabWidget>(f, "seiten")->setCurrentIndex(3);
    QVERIFY(leiste->isVisible());
    QTest::keyClick(Teil<gui::Zeilenansicht>(f, "koordinatenAnsicht"), Qt::Key_F,
                    Qt::ControlModifier);
    QTRY_COMPARE(QApplication::focusWidget(), leiste->Feld());
    QTest::keyClick(leiste->Feld(), Qt::Key_Escape);
    QVERIFY(!leiste->isVisible());
    // Escape gives the keys back to the view that was being searched, so the user can go on where
    // the search was opened.
    QCOMPARE(QApplication::focusWidget(), Teil<gui::Zeilenansicht>(f, "koordinatenAnsicht"));
  }

  void HilfeWirdBeiJedemOeffnenNeuGelesen() {
    const tests::support::Arbeitsordner ordner("orbalin_ui_hilfe");
    const QString pfad = Pfad(ordner, "HELP.RTF");
    Antworten a;
    Hauptfenster f(KleinerLauf, std::make_unique<Vorgaben>(a));
    // The places to look are replaced by this one path, so a help file lying in the working
    // directory cannot get in the way.
    Teil<orbalin::ui::Hilfefenster>(f, "hilfeFenster")->SetzeHilfeorte({pfad});
    QCOMPARE(Teil<orbalin::ui::Hilfefenster>(f, "hilfeFenster")->windowTitle(),
             QStringLiteral("Hilfe"));

    // Missing: the error box names the file, the window shows what it had.
    QVERIFY(!Teil<orbalin::ui::Hilfefenster>(f, "hilfeFenster")->LadeHilfe());
    QCOMPARE(a.fehler.size(), 1);
    QVERIFY(a.fehler.front().contains(QStringLiteral("HELP.RTF")));
    QVERIFY(Teil<QTextEdit>(f, "hilfeText")->toPlainText().isEmpty());

    Schreibe(pfad, "{\\rtf1 Erste {\\b Fassung}}");
    Teil<orbalin::ui::Hilfefenster>(f, "hilfeFenster")->show();
    QTRY_COMPARE(Teil<QTextEdit>(f, "hilfeText")->toPlainText(), QStringLiteral("Erste Fassung"));
    // Text typed into the help while it is open. It must be gone after the next opening, since the
    // file is read again and replaces the content.
    Teil<QTextEdit>(f, "hilfeText")->insertPlainText(QStringLiteral("getippt "));
    Teil<orbalin::ui::Hilfefenster>(f, "hilfeFenster")->hide();

    Schreibe(pfad, "{\\rtf1 Zweite Fassung}");
    Teil<orbalin::ui::Hilfefenster>(f, "hilfeFenster")->show();
    QTRY_COMPARE(Teil<QTextEdit>(f, "hilfeText")->toPlainText(), QStringLiteral("Zweite Fassung"));
    Teil<orbalin::ui::Hilfefenster>(f, "hilfeFenster")->hide();

    // A broken file is shown as far as it goes.
    Schreibe(pfad, QByteArray("{\\rtf1 {{{{\\b kaputt\\'\\u99999999999\\bin9999", 42));
    QVERIFY(Teil<orbalin::ui::Hilfefenster>(f, "hilfeFenster")->LadeHilfe());
    QVERIFY(Teil<QTextEdit>(f, "hilfeText")->toPlainText().startsWith(QStringLiteral("kaputt")));

    QFile::remove(pfad);
    QVERIFY(!Teil<orbalin::ui::Hilfefenster>(f, "hilfeFenster")->LadeHilfe());
    // The file is gone, but the last text that could be read stays on screen, and a second error
    // joins the first.
    QVERIFY(Teil<QTextEdit>(f, "hilfeText")->toPlainText().startsWith(QStringLiteral("kaputt")));
    QCOMPARE(a.fehler.size(), 2);
  }

  // The shipped help describes the window as it is: the tool bar's buttons
  // in their order, and what a working day needs; it opens at a size that
  // shows a screenful of it.
  void HilfeBeschreibtDasFenster() {
    Antworten a;
    Hauptfenster f(KleinerLauf, std::make_unique<Vorgaben>(a));
    auto* hilfe = Teil<orbalin::ui::Hilfefenster>(f, "hilfeFenster");
    hilfe->SetzeHilfeorte({QStringLiteral(ORBALIN_UI_QUELLE "/HELP.RTF")});
    QVERIFY(hilfe->LadeHilfe());
    const QString text = Teil<QTextEdit>(f, "hilfeText")->toPlainText();
    // Starts below any position. Each button's name must be found behind the one before, so a
    // missing name, for which indexOf gives -1, fails just as a wrong order does.
    qsizetype vorher = -1;
    for (QAction* aktion : Teil<QToolBar>(f, "werkzeugleiste")->actions()) {
      if (aktion->isSeparator() || aktion->text().isEmpty() || qobject_cast<QWidgetAction*>(aktion))
        continue;
      QString name = aktion->text();
      // The dots of a button that opens a dialog are not written in the help. A help entry is
      // recognised by a tab, the name and the bracket that opens its key.
      name.remove(QStringLiteral(" …"));
      const qsizetype stelle = text.indexOf(u'\t' + name + QStringLiteral(" ("));
      QVERIFY2(stelle > vorher, qPrintable(name));
      vorher = stelle;
    }
    for (const char* stichwort :
         {"Rohdatei", "Suchleiste", "Als PDF speichern", "Sicherungskopie anlegen",
          "Genauigkeit [mm]", "Übersicht", "Zuletzt verwendet", "Wiederherstellen", "Strg+Tab",
          "Lauf abbrechen?"})
      QVERIFY2(text.contains(QString::fromUtf8(stichwort)), stichwort);
    // Wording that counts buttons must not be in the text; the test wants buttons to be called by
    // their names.
    for (const char* veraltet : {"zweite Schaltfläche", "dritte Schaltfläche"})
      QVERIFY2(!text.contains(QString::fromUtf8(veraltet)), veraltet);
    QVERIFY(hilfe->width() >= 640);
    QVERIFY(hilfe->height() >= 480);
  }

  void HilfeknopfOeffnetModal() {
    const tests::support::Arbeitsordner ordner("orbalin_ui_hilfeknopf");
    const QString pfad = Pfad(ordner, "HELP.RTF");
    Schreibe(pfad, "{\\rtf1 Hallo}");
    Antworten a;
    Hauptfenster f(KleinerLauf, std::make_unique<Vorgaben>(a));
    Teil<orbalin::ui::Hilfefenster>(f, "hilfeFenster")->SetzeHilfeorte({pfad});
    f.show();
    QString gesehen;
    // Has to be set before the action is triggered, because that call returns only when the help
    // window closes. The timer runs inside the window's own event loop, reads the text and closes
    // it.
    QTimer::singleShot(50, &f, [&] {
      gesehen = Teil<QTextEdit>(f, "hilfeText")->toPlainText();
      Teil<orbalin::ui::Hilfefenster>(f, "hilfeFenster")->close();
    });
    Teil<QAction>(f, "hilfeAktion")->trigger();  // returns when the window is closed
    QCOMPARE(gesehen, QStringLiteral("Hallo"));
    // Reached only after the window was closed, and it must then really be hidden.
    QVERIFY(!Teil<orbalin::ui::Hilfefenster>(f, "hilfeFenster")->isVisible());
  }

  void HilfeWirdImArbeitsordnerGesucht() {
    // The order is the order of search: a HELP.RTF in the working directory comes before the one
    // beside the program, and the two shared places come last.
    const QStringList orte = orbalin::ui::Hilfeorte();
    QCOMPARE(orte.size(), 4);
    QCOMPARE(orte[0], QDir::current().absoluteFilePath(QStringLiteral("HELP.RTF")));
    QCOMPARE(orte[1], QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("HELP.RTF"));
    QVERIFY(orte[2].endsWith(QStringLiteral("/orbalin/HELP.RTF")));
    QVERIFY(orte[3].endsWith(QStringLiteral("/share/orbalin/HELP.RTF")));
  }

  // The real run on a small survey, questions answered through the seam;
  // each question names its file and folder below its sentence.
  void GanzerLaufImFenster() {
    struct Fall {
      const char* name;
      const char* ausgabe;  // typed into the output field; nullptr keeps the input's name
      bool ja;
      QStringList gefragt;
      const char* geschrieben;  // as the status line names it
    };
    const QString beob = QStringLiteral("Beobachtungsdatei überschreiben");
    const QString koord = QStringLiteral("Koordinatendatei überschreiben");
    // Without an output name of its own the input is the output, so replacing it is asked about; a
    // separate output file is written without that question. The listing is written in all cases,
    // even after two refusals.
    const Fall faelle[] = {
        {"Eingabe ersetzen, Ja",
         nullptr,
         true,
         {beob, koord},
         "geschrieben: KLEIN.DAT, KLEIN.LST, KLEIN.KOR"},
        {"Eingabe ersetzen, Nein", nullptr, false, {beob, koord}, "geschrieben: KLEIN.LST"},
        {"eigene Ausgabedatei",
         "AUS.DAT",
         true,
         {koord},
         "geschrieben: AUS.DAT, AUS.LST, KLEIN.KOR"},
    };
    for (const Fall& fall : faelle) {
      qInfo("%s", fall.name);
      const tests::support::Arbeitsordner ordner("orbalin_ui_lauf");
      const QString dat = Pfad(ordner, "KLEIN.DAT");
      const QString kor = Pfad(ordner, "KLEIN.KOR");
      QVERIFY(QFile::copy(QStringLiteral("daten/KLEIN.DAT"), dat));
      QVERIFY(QFile::copy(QStringLiteral("daten/KLEIN.KOR"), kor));
      QFile::setPermissions(dat, QFile::ReadOwner | QFile::WriteOwner);
      QFile::setPermissions(kor, QFile::ReadOwner | QFile::WriteOwner);
      // Taken before the run, to show later that a refused or unnamed file has not changed by a
      // single byte.
      const QByteArray datVorher = Lies(dat);
      const QByteArray korVorher = Lies(kor);

      Antworten a;
      // Two answers are ready in each case, though the case with its own output file asks just one
      // question.
      a.fragen = {fall.ja, fall.ja};
      // The two double-clicks below take these files in turn, first the input and then the
      // coordinates.
      a.dateien = {dat, kor};
      Hauptfenster f(&orbalin::ScanneUndRechne, std::make_unique<Vorgaben>(a));
      f.show();
      QTest::mouseDClick(Teil<QLineEdit>(f, "eingabeFeld"), Qt::LeftButton);
      QTest::mouseDClick(Teil<QLineEdit>(f, "koordinatenFeld"), Qt::LeftButton);
      const QString aus = fall.ausgabe ? Pfad(ordner, fall.ausgabe) : dat;
      if (fall.ausgabe) {
        // Choosing the input had filled the output field too, so its text is selected and replaced
        // by the typing.
        Teil<QLineEdit>(f, "ausgabeFeld")->selectAll();
        QTest::keyClicks(Teil<QLineEdit>(f, "ausgabeFeld"), aus);
      }
      Rechne(f);

      QVERIFY2(a.fehler.isEmpty(), qPrintable(a.fehler.join(u'\n')));
      QVERIFY2(a.meldungen.isEmpty(), qPrintable(a.meldungen.join(u'\n')));
      QStringList gefragt;
      // Rebuilds each whole question from its sentence: the observation question belongs to
      // KLEIN.DAT, the other to KLEIN.KOR, and both name the folder of the case.
      for (const QString& satz : fall.gefragt) {
        const QString datei =
            satz == beob ? QStringLiteral("KLEIN.DAT") : QStringLiteral("KLEIN.KOR");
        gefragt << satz + "\n\nDatei „" + datei + "“ im Ordner „" + gui::Q(ordner.pfad().string()) +
                       "“";
      }
      QCOMPARE(a.gefragt, gefragt);
      // Three spheres centred, and the same number of sections in the protocol and of marked lines
      // in both views below.
      QCOMPARE(Teil<QStatusBar>(f, "statusleiste")->currentMessage(),
               QStringLiteral("3 Punkte zenrtiert, 1 ohne Kontrolle – ") + fall.geschrieben);
      QCOMPARE(Teil<QTabWidget>(f, "seiten")->currentWidget()->objectName(),
               QStringLiteral("uebersichtSeite"));
      QCOMPARE(Teil<gui::Zeilenansicht>(f, "protokollAnsicht")
                   ->Text()
                   .count(QStringLiteral("Polarkoordinaten des Kugelmittelpunktes")),
               3);

      // Observation view: the input with three centre lines, those marked
      // whole; once the output is written, exactly as the file holds it.
      const QStringList messdaten =
          Teil<gui::Zeilenansicht>(f, "messdatenAnsicht")->Zeilen().Liste();
      QCOMPARE(messdaten.size(), 22 + 3);
      if (fall.ja) {
        QStringList datei = QString::fromLatin1(Lies(aus)).split(QStringLiteral("\r\n"));
        // The file ends with a line break, so splitting leaves an empty last entry that is no line
        // of the view.
        datei.removeLast();
        QCOMPARE(messdaten, datei);
      }
      int zentren = 0;
      for (int z = 0; z < messdaten.size(); ++z) {
        const bool zentrum = RotFett(Teil<gui::Zeilenansicht>(f, "messdatenAnsicht"), z);
        zentren += zentrum ? 1 : 0;
        // A centre line stands in its display form, with " RI ", as long as the output was not
        // written. After a Yes the view shows the file form, where this text must not occur
        // anywhere.
        QCOMPARE(messdaten[z].contains(QStringLiteral(" RI ")), zentrum && !fall.ja);
        // The line behind a centre is the first observation of its sphere. It is commented out
        // with a star when the file was written and unchanged when it was not. A centre is never
        // the last line, since its observations follow it.
        if (zentrum) QVERIFY(messdaten[z + 1].startsWith(u'*') == fall.ja);
      }
      QCOMPARE(zentren, 3);
      QVERIFY(messdaten[4].startsWith(QStringLiteral("K1 ")));
      // The first centre is checked by its place as well, so a shift of all marks by the same
      // amount would be noticed.
      QVERIFY(RotFett(Teil<gui::Zeilenansicht>(f, "messdatenAnsicht"), 4));

      // Coordinate view: header, four known points, three centres marked.
      const QStringList koordinaten =
          Teil<gui::Zeilenansicht>(f, "koordinatenAnsicht")->Zeilen().Liste();
      QCOMPARE(koordinaten.size(), 1 + 4 + 3);
      for (int z = 1; z < koordinaten.size(); ++z) {
        // Row 0 is the heading, rows 1 to 4 the known points, and rows 5 to 7 the centres, which
        // alone are marked.
        QCOMPARE(RotFett(Teil<gui::Zeilenansicht>(f, "koordinatenAnsicht"), z), z > 4);
      }

      // The listing takes the name of the output with its last three letters exchanged.
      QVERIFY(QFile::exists(aus.left(aus.size() - 3) + QStringLiteral("LST")));
      if (fall.ja) {
        const QByteArray neu = Lies(aus);
        // Twelve observations of spheres are commented out. The pattern begins with the line
        // break, so a star inside a line does not count.
        QCOMPARE(neu.count("\r\n*K"), 12);
        QVERIFY(!neu.contains(" RI "));  // the display form stays in the view
        // One heading, four known points and three centres, each ended by a line break.
        QCOMPARE(Lies(kor).count("\r\n"), 8);
      } else {
        QCOMPARE(Lies(kor), korVorher);
      }
      // The input is left as it was both after a No and when the output has a name of its own.
      if (fall.ausgabe || !fall.ja) QCOMPARE(Lies(dat), datVorher);
      // What a Yes replaced is kept beside it, and the protocol says so.
      const bool datGesichert = fall.ja && !fall.ausgabe;
      // A copy is made of what is replaced, so there is none for an observation file written under
      // a new name. Its content is the file as it was before the run.
      QCOMPARE(QFile::exists(dat + QStringLiteral(".bak")), datGesichert);
      QCOMPARE(QFile::exists(kor + QStringLiteral(".bak")), fall.ja);
      if (datGesichert) QCOMPARE(Lies(dat + QStringLiteral(".bak")), datVorher);
      if (fall.ja) {
        QCOMPARE(Lies(kor + QStringLiteral(".bak")), korVorher);
        // The line about the coordinate file is the last of the protocol, so that file is replaced
        // last.
        QVERIFY(Teil<gui::Zeilenansicht>(f, "protokollAnsicht")
                    ->Text()
                    .endsWith(QStringLiteral("\nSicherung der alten Datei: KLEIN.KOR.bak")));
      }
      QCOMPARE(Teil<gui::Zeilenansicht>(f, "protokollAnsicht")
                   ->Text()
                   .contains(QStringLiteral("Sicherung der alten Datei: KLEIN.DAT.bak")),
               datGesichert);
    }
  }

  // Every run ends with one status line on what it did and wrote, and the
  // page that answers it in front: the overview, or the protocol when no
  // sphere was centred. The CSV export says what it wrote too.
  void RueckmeldungNachJedemLauf() {
    const tests::support::Arbeitsordner ordner("orbalin_ui_rueckmeldung");
    const QString ein = Pfad(ordner, "A.DAT");
    Schreibe(ein, "-ST1 1.5\r\n");
    // The run reads this by reference: false gives a run without a sphere and without a file, true
    // one with both.
    bool kugel = false;
    const Hauptfenster::Laufroutine lauf = [&](const std::string&, const std::string& aus,
                                               const std::string&, orbalin::Host& host) {
      host.ProtokollLeeren();
      host.ProtokollAnhaengen("Keine Kugel");
      if (kugel) {
        orbalin::Kugelzeile zeile;
        zeile.punkt = "K7";
        zeile.n = 3;
        host.KugelErfasst(zeile);
        host.SetzeStatustext("1 Punkte zenrtiert");
        (void)tests::support::SchreibeBytes(aus, "K7\r\n");
      }
      return orbalin::Laufende::kFertig;
    };
    Antworten a;
    Hauptfenster f(lauf, std::make_unique<Vorgaben>(a));
    f.show();
    Teil<QLineEdit>(f, "eingabeFeld")->setText(ein);
    Teil<QLineEdit>(f, "ausgabeFeld")->setText(ein);
    auto* seiten = Teil<QTabWidget>(f, "seiten");
    auto* status = Teil<QStatusBar>(f, "statusleiste");
    Rechne(f);
    QCOMPARE(status->currentMessage(),
             QStringLiteral("Lauf beendet: keine Kugel zentriert – keine Datei geschrieben"));
    // With no sphere the overview would be empty, so the protocol has to come to the front.
    QCOMPARE(seiten->currentWidget()->objectName(), QStringLiteral("protokollSeite"));

    kugel = true;
    // Back to the input page, so that the overview in front afterwards can only be the work of the
    // second run.
    seiten->setCurrentIndex(0);
    Rechne(f);
    // The run itself does not tell the window about the file; it merely writes it, and the status
    // line names it all the same.
    QCOMPARE(status->currentMessage(), QStringLiteral("1 Punkte zenrtiert – geschrieben: A.DAT"));
    QCOMPARE(seiten->currentWidget()->objectName(), QStringLiteral("uebersichtSeite"));

    const QString csv = Pfad(ordner, "A.csv");
    a.speicherziele = {csv};
    Teil<QPushButton>(f, "csvExportKnopf")->click();
    // The status line now speaks of the export and no longer of the run, with the full path and
    // not just the name.
    QCOMPARE(status->currentMessage(), QStringLiteral("CSV gespeichert: ") + csv);
    QVERIFY(QFile::exists(csv));
  }

  // A survey with a blunder and a failed sphere: the overview counts them,
  // sorts the worst first, and a double-click or Enter on a row opens the
  // protocol at the sphere's section and the observations at its line, both
  // selected and in sight. The export writes what the page shows.
  void UebersichtFuehrtZurKugel() {
    const tests::support::Arbeitsordner ordner("orbalin_ui_uebersicht");
    const QString dat = Pfad(ordner, "EIN.DAT");
    const QString kor = Pfad(ordner, "KOORD.KOR");
    QVERIFY(QFile::copy(QStringLiteral(ORBALIN_UEBERSICHT "/EIN.DAT"), dat));
    QVERIFY(QFile::copy(QStringLiteral(ORBALIN_UEBERSICHT "/KOORD.KOR"), kor));
    // The coordinate file is replaced by the run and so must be writable. The observations go to
    // AUS.DAT, which leaves the copy of the input untouched.
    QFile::setPermissions(kor, QFile::ReadOwner | QFile::WriteOwner);
    Antworten a;
    // The one question is about the coordinate file, because AUS.DAT does not exist yet.
    a.fragen = {true};
    a.speicherziele = {Pfad(ordner, "Liste.csv")};
    Hauptfenster f(&orbalin::ScanneUndRechne, std::make_unique<Vorgaben>(a));
    Teil<QLineEdit>(f, "eingabeFeld")->setText(dat);
    Teil<QLineEdit>(f, "ausgabeFeld")->setText(Pfad(ordner, "AUS.DAT"));
    Teil<QLineEdit>(f, "koordinatenFeld")->setText(kor);
    f.show();
    Rechne(f);
    QCOMPARE(a.meldungen,
             QStringList{QString::fromUtf8("Kugelmittelnpunkt Fehler (K3, Zeilen 20–23)")});

    orbalin::ui::Uebersichtsseite* seite =
        Teil<orbalin::ui::Uebersichtsseite>(f, "kugelUebersicht");
    // The four states add up to the four spheres: 1 + 1 + 1 + 1.
    QCOMPARE(seite->Zaehlung()->text(),
             QStringLiteral("4 Kugeln, 1 ok, 1 Verdacht, 1 Fehler, 1 ohne Kontrolle"));
    QTableView* tabelle = seite->Tabelle();
    // Descending by state puts the failed sphere K3 on top and K1 below it. The loop addresses
    // both by these rows, so the sorting has to come first.
    tabelle->sortByColumn(static_cast<int>(orbalin::Spalte::kZustand), Qt::DescendingOrder);
    const QAbstractItemModel* m = tabelle->model();
    QCOMPARE(m->index(0, 0).data().toString(), QStringLiteral("K3"));
    QCOMPARE(m->index(1, 0).data().toString(), QStringLiteral("K1"));

    struct Fall {
      int zeile;
      bool enter;
      QString protokoll;
      QString messdaten;  // the start of the selected observation line
    };
    const Fall faelle[] = {
        {0, false, QStringLiteral("Orbalin Punkt K3"), QStringLiteral("K3    359.32820")},
        // Messdaten holds the file as written: the centre line in its file form.
        {1, true, QStringLiteral("Orbalin Punkt K1"),
         QStringLiteral("K1                  29.5490 ")},
    };
    for (const Fall& fall : faelle) {
      qInfo("%s", qPrintable(fall.protokoll));
      // Opening a row switches to the protocol, so the overview must be brought back for the next
      // case. The events are processed so that the table is laid out and the row has its place on
      // screen.
      Teil<QTabWidget>(f, "seiten")->setCurrentWidget(seite->parentWidget());
      QApplication::processEvents();
      const QModelIndex zeile = m->index(fall.zeile, 0);
      if (fall.enter) {
        tabelle->setFocus();
        // Enter works on the current row, which therefore has to be set; a double-click brings its
        // own position.
        tabelle->setCurrentIndex(zeile);
        QTest::keyClick(tabelle, Qt::Key_Return);
      } else {
        // A real double-click: press and release, then the second press.
        const QPoint mitte = tabelle->visualRect(zeile).center();
        QTest::mouseClick(tabelle->viewport(), Qt::LeftButton, {}, mitte);
        QTest::mouseDClick(tabelle->viewport(), Qt::LeftButton, {}, mitte);
      }
      QCOMPARE(Teil<QTabWidget>(f, "seiten")->currentIndex(), 1);
      // The heading of the sphere's section is selected whole, while of the observation line only
      // the start is compared.
      QCOMPARE(Teil<gui::Zeilenansicht>(f, "protokollAnsicht")->Auswahltext(), fall.protokoll);
      QVERIFY2(
          Teil<gui::Zeilenansicht>(f, "messdatenAnsicht")->Auswahltext().startsWith(fall.messdaten),
          qPrintable(Teil<gui::Zeilenansicht>(f, "messdatenAnsicht")->Auswahltext()));
      QApplication::processEvents();
      QVERIFY(Teil<gui::Zeilenansicht>(f, "protokollAnsicht")
                  ->ZeileSichtbar(
                      Teil<gui::Zeilenansicht>(f, "protokollAnsicht")->Auswahlanfang().zeile));
      // The observations were selected while their page was hidden. Whether the line is in sight
      // can be asked only after the page is in front and laid out.
      Teil<QTabWidget>(f, "seiten")->setCurrentIndex(2);
      QApplication::processEvents();
      QVERIFY(Teil<gui::Zeilenansicht>(f, "messdatenAnsicht")
                  ->ZeileSichtbar(
                      Teil<gui::Zeilenansicht>(f, "messdatenAnsicht")->Auswahlanfang().zeile));
    }

    seite->ExportKnopf()->click();
    // The suggestion follows the name of the output, AUS, and lies beside it; the user then chose
    // another name, under which the file is read below.
    QCOMPARE(a.vorschlaege, QStringList{Pfad(ordner, "AUS.csv")});
    const QByteArray csv = Lies(Pfad(ordner, "Liste.csv"));
    // The file starts with the UTF-8 byte order mark. In the literal the P may follow directly,
    // because it is no hex digit and so does not belong to the last escape.
    QVERIFY(csv.startsWith("\xEF\xBB\xBFPunkt;Standpunkt;n;"));
    // One heading and four spheres.
    QCOMPARE(csv.count("\r\n"), 5);
    QVERIFY(csv.contains("\r\nK1;ST1;6;0.300;"));
  }

  // "Sicherungskopie anlegen": a check box in the tool bar, on at first; the
  // run gets the state it had when the run began, and it is kept for the
  // next start.
  void SicherungsSchalter() {
    const QString schluessel = QLatin1String(gui::kSicherungSchluessel);
    // Without a stored value the switch must be on; the check below is about that default.
    QSettings().remove(schluessel);
    Antworten a;
    std::vector<bool> gesehen;
    const auto lauf = [&gesehen](const std::string&, const std::string&, const std::string&,
                                 orbalin::Host& host) {
      gesehen.push_back(host.SicherungAnlegen());
      return orbalin::Laufende::kFertig;
    };
    {
      Hauptfenster f(lauf, std::make_unique<Vorgaben>(a));
      f.show();
      // Searched for inside the tool bar, so the box has to be there and not just somewhere in the
      // window.
      auto* kasten = Teil<QToolBar>(f, "werkzeugleiste")
                         ->findChild<QCheckBox*>(QStringLiteral("sicherungKasten"));
      QVERIFY(kasten != nullptr);
      QVERIFY(kasten->isVisible());
      QCOMPARE(kasten->text(), QStringLiteral("Sicherungskopie anlegen"));
      QVERIFY(kasten->isChecked());
      QVERIFY(Teil<QAction>(f, "sicherungAktion")->isCheckable());
      QVERIFY(Teil<QAction>(f, "sicherungAktion")->isChecked());
      QSignalSpy ende(&f, &Hauptfenster::LaufBeendet);
      Teil<QAction>(f, "rechnenAktion")->trigger();
      QTRY_COMPARE(ende.count(), 1);
      QTest::mouseClick(kasten, Qt::LeftButton);
      // Box and action show one state: the click goes to the box, and the action follows.
      QVERIFY(!Teil<QAction>(f, "sicherungAktion")->isChecked());
      Teil<QAction>(f, "rechnenAktion")->trigger();
      QTRY_COMPARE(ende.count(), 2);
      // The first run saw the switch on, the second saw it off, and each got the state at its own
      // start.
      QCOMPARE(gesehen, (std::vector<bool>{true, false}));
    }
    Hauptfenster neu(lauf, std::make_unique<Vorgaben>(a));
    QVERIFY(!Teil<QAction>(neu, "sicherungAktion")->isChecked());
    Teil<QAction>(neu, "sicherungAktion")->setChecked(true);
    // The second window is still open here, so the change must have been stored when it was made
    // and not on closing.
    Hauptfenster dritte(lauf, std::make_unique<Vorgaben>(a));
    QVERIFY(Teil<QAction>(dritte, "sicherungAktion")->isChecked());
    QSettings().remove(schluessel);
  }

  // The icon the set-up installs comes with the program.
  // Each key reaches its command: F5 the run, F1 the help, Ctrl+O the
  // dialog of the focused file field (the input's when none is), Ctrl+Q the
  // end.
  void TastenErreichenIhreBefehle() {
    Antworten a;
    int laeufe = 0;
    Hauptfenster f(
        [&laeufe](const std::string&, const std::string&, const std::string&, orbalin::Host&) {
          ++laeufe;
          return orbalin::Laufende::kFertig;
        },
        std::make_unique<Vorgaben>(a));
    f.show();
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));

    QSignalSpy ende(&f, &Hauptfenster::LaufBeendet);
    // Sent to the window and not to the button, so it is the shortcut that starts the run.
    QTest::keyClick(&f, Qt::Key_F5);
    QTRY_COMPARE(ende.count(), 1);
    QCOMPARE(laeufe, 1);

    bool hilfeOffen = false;
    // Set before the key is sent, because the help window holds up keyClick until it is closed.
    // The flag records that it had really been open.
    QTimer::singleShot(50, &f, [&] {
      hilfeOffen = Teil<orbalin::ui::Hilfefenster>(f, "hilfeFenster")->isVisible();
      Teil<orbalin::ui::Hilfefenster>(f, "hilfeFenster")->close();
    });
    QTest::keyClick(&f, Qt::Key_F1);
    QVERIFY(hilfeOffen);
    // Shortcuts reach only the active window, and the help window has just taken that place.
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));

    // The input's dialog offers raw files after the observation files.
    const QString messdaten = QStringLiteral("Messdaten (*.DAT *.dat);;Rohdaten (");
    const QString koordinaten = QStringLiteral("Koordianten (*.KOR *.kor)");
    struct Fall {
      QWidget* fokus;
      QString filter;
    };
    // Both the field and the button of the coordinates lead to the coordinate dialog. The other
    // fields, even the output and the accuracy, lead to the dialog of the input.
    const Fall faelle[] = {{Teil<QLineEdit>(f, "koordinatenFeld"), koordinaten},
                           {Teil<QToolButton>(f, "koordinatenWahlKnopf"), koordinaten},
                           {Teil<QLineEdit>(f, "eingabeFeld"), messdaten},
                           {Teil<QLineEdit>(f, "ausgabeFeld"), messdaten},
                           {Teil<QLineEdit>(f, "genauigkeitFeld"), messdaten}};
    for (const Fall& fall : faelle) {
      fall.fokus->setFocus();
      QCOMPARE(QApplication::focusWidget(), fall.fokus);
      // Emptied before each key, so the size of 1 below means that this key opened one dialog and
      // no more.
      a.filter.clear();
      QTest::keyClick(fall.fokus, Qt::Key_O, Qt::ControlModifier);
      QCOMPARE(a.filter.size(), 1);
      QVERIFY2(a.filter[0].startsWith(fall.filter), qPrintable(a.filter[0]));
    }
    Teil<QTabWidget>(f, "seiten")->setCurrentIndex(2);  // no field has the focus
    Teil<gui::Zeilenansicht>(f, "messdatenAnsicht")->setFocus();
    a.filter.clear();
    QTest::keyClick(Teil<gui::Zeilenansicht>(f, "messdatenAnsicht"), Qt::Key_O,
                    Qt::ControlModifier);
    QCOMPARE(a.filter.size(), 1);
    QVERIFY2(a.filter[0].startsWith(messdaten), qPrintable(a.filter[0]));

    QTest::keyClick(&f, Qt::Key_Q, Qt::ControlModifier);
    // Ctrl+Q closes the window at once, since no run is working.
    QVERIFY(!f.isVisible());
  }

  // The tool buttons and the file buttons are in the tab chain; Tab in a view
  // moves on instead of inserting a tab, Ctrl+Tab still turns the page;
  // The focus shows at start in the input field; Tab reaches no invisible
  // stop (the tool bar's separator); after a run started from the tool
  // bar, the page with the answer has the keys and Ctrl+Tab turns pages
  // from anywhere.
  void TastaturUmDenLauf() {
    Antworten a;
    Hauptfenster f(KleinerLauf, std::make_unique<Vorgaben>(a));
    f.show();
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    QCOMPARE(QApplication::focusWidget(), Teil<QLineEdit>(f, "eingabeFeld"));
    // Twenty steps lead beyond the first page's few fields and through the tool bar, so its
    // separators would be met if they took the focus.
    for (int i = 0; i < 20; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QWidget* w = QApplication::focusWidget();
      QVERIFY(w != nullptr);
      QVERIFY2(!w->inherits("QToolBarSeparator"), qPrintable(QString::number(i)));
    }
    Teil<QLineEdit>(f, "eingabeFeld")->setText(QStringLiteral("x.DAT"));
    // The tool bar makes a button of its own for each action. That button takes the focus, the
    // action does not.
    QWidget* rechnen =
        Teil<QToolBar>(f, "werkzeugleiste")->widgetForAction(Teil<QAction>(f, "rechnenAktion"));
    rechnen->setFocus();
    QSignalSpy ende(&f, &Hauptfenster::LaufBeendet);
    QTest::keyClick(rechnen, Qt::Key_F5);
    QTRY_COMPARE(ende.count(), 1);
    auto* seiten = Teil<QTabWidget>(f, "seiten");
    QCOMPARE(seiten->currentWidget()->objectName(), QStringLiteral("uebersichtSeite"));
    // The focus began on a button of the tool bar, outside the pages, and must now lie inside the
    // page with the result.
    QVERIFY(seiten->currentWidget()->isAncestorOf(QApplication::focusWidget()));
    rechnen->setFocus();
    QTest::keyClick(rechnen, Qt::Key_Tab, Qt::ControlModifier);
    // The overview is the fifth and last page, so one step forward leads to the first, and one
    // step back leads to the overview again. The keys are sent from the tool bar both times.
    QCOMPARE(seiten->currentIndex(), 0);  // round from the last page
    QTest::keyClick(rechnen, Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(seiten->currentWidget()->objectName(), QStringLiteral("uebersichtSeite"));
  }

  // Shift+F10 opens the view's menu as the Menu key does.
  void TastaturOhneMaus() {
    Antworten a;
    Hauptfenster f(KleinerLauf, std::make_unique<Vorgaben>(a));
    f.show();
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    // The widgets that got the focus, in the order of twenty Tab presses; the checks below look
    // for buttons and for a sequence in it.
    QList<QWidget*> erreicht;
    Teil<QLineEdit>(f, "eingabeFeld")->setFocus();
    for (int i = 0; i < 20; ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      erreicht.append(QApplication::focusWidget());
    }
    for (QAction* knopf : {Teil<QAction>(f, "rechnenAktion"), Teil<QAction>(f, "hilfeAktion"),
                           Teil<QAction>(f, "beendenAktion")}) {
      QVERIFY2(erreicht.contains(Teil<QToolBar>(f, "werkzeugleiste")->widgetForAction(knopf)),
               qPrintable(knopf->toolTip()));
    }
    const int nachEingabe =
        static_cast<int>(erreicht.indexOf(Teil<QToolButton>(f, "eingabeWahlKnopf")));
    // Seven stops from the input's file button to the accuracy field: each file field is followed
    // by its own button, and the button for the recent files stands behind that of the input.
    QCOMPARE(
        erreicht.mid(nachEingabe, 7),
        (QList<QWidget*>{
            Teil<QToolButton>(f, "eingabeWahlKnopf"), Teil<QToolButton>(f, "zuletztKnopf"),
            Teil<QLineEdit>(f, "ausgabeFeld"), Teil<QToolButton>(f, "ausgabeWahlKnopf"),
            Teil<QLineEdit>(f, "koordinatenFeld"), Teil<QToolButton>(f, "koordinatenWahlKnopf"),
            Teil<QLineEdit>(f, "genauigkeitFeld")}));

    // A focused tool button works with the space bar.
    QWidget* hilfe =
        Teil<QToolBar>(f, "werkzeugleiste")->widgetForAction(Teil<QAction>(f, "hilfeAktion"));
    hilfe->setFocus();
    bool hilfeOffen = false;
    // As with F1, the timer has to be running before the key, since the help window holds up the
    // call until it closes.
    QTimer::singleShot(50, &f, [&] {
      hilfeOffen = Teil<orbalin::ui::Hilfefenster>(f, "hilfeFenster")->isVisible();
      Teil<orbalin::ui::Hilfefenster>(f, "hilfeFenster")->close();
    });
    QTest::keyClick(hilfe, Qt::Key_Space);
    QVERIFY(hilfeOffen);
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));

    Teil<QTabWidget>(f, "seiten")->setCurrentIndex(2);
    // Three known letters: a tab inserted by one of the keys below would show at once as a fourth
    // character.
    Teil<gui::Zeilenansicht>(f, "messdatenAnsicht")->Setzen({QStringLiteral("abc")});
    Teil<gui::Zeilenansicht>(f, "messdatenAnsicht")->setFocus();
    QTest::keyClick(Teil<gui::Zeilenansicht>(f, "messdatenAnsicht"), Qt::Key_Tab);
    QCOMPARE(Teil<gui::Zeilenansicht>(f, "messdatenAnsicht")->Text(), QStringLiteral("abc"));
    QVERIFY(QApplication::focusWidget() != Teil<gui::Zeilenansicht>(f, "messdatenAnsicht"));
    Teil<gui::Zeilenansicht>(f, "messdatenAnsicht")->setFocus();
    QTest::keyClick(Teil<gui::Zeilenansicht>(f, "messdatenAnsicht"), Qt::Key_Tab,
                    Qt::ControlModifier);
    // With Ctrl the same key turns from page 2 to page 3 and again leaves the text alone.
    QCOMPARE(Teil<QTabWidget>(f, "seiten")->currentIndex(), 3);
    QCOMPARE(Teil<gui::Zeilenansicht>(f, "messdatenAnsicht")->Text(), QStringLiteral("abc"));

    Teil<gui::Zeilenansicht>(f, "koordinatenAnsicht")->setFocus();
    QTest::keyClick(Teil<gui::Zeilenansicht>(f, "koordinatenAnsicht"), Qt::Key_F10,
                    Qt::ShiftModifier);
    QTRY_VERIFY(Teil<QMenu>(f, "bearbeitenMenue")->isVisible());
    // Opening the menu by key must also choose the view on which its entries act, as a right click
    // does.
    QCOMPARE(f.AktiveAnsicht(), Teil<gui::Zeilenansicht>(f, "koordinatenAnsicht"));
    Teil<QMenu>(f, "bearbeitenMenue")->close();
  }

  // Dropped files fill the fields as the dialogs do: a *.DAT the input and
  // output, a *.KOR the coordinate file; the rest is named in one message.
  // Nothing is taken while a run works.
  void AbgelegteDateien() {
    Beispiel b;
    const QString zweite = Pfad(b.ordner, "Zweite.DAT");
    const QString notiz = Pfad(b.ordner, "notiz.txt");
    const QString kor2 = Pfad(b.ordner, "Zweite.KOR");
    Schreibe(zweite, "x\n");
    Schreibe(kor2, "x\n");
    Schreibe(notiz, "x\n");
    Antworten a;
    // Keeps the run working until the test has tried a drop. The deadline of 20 seconds in the run
    // ends it even if the flag is never set.
    std::atomic<bool> weiter{false};
    Hauptfenster f(
        [&](const std::string&, const std::string&, const std::string&, orbalin::Host&) {
          const QDeadlineTimer frist(20000);
          while (!weiter && !frist.hasExpired()) QThread::msleep(5);
          return orbalin::Laufende::kFertig;
        },
        std::make_unique<Vorgaben>(a));
    f.show();
    // Marks the output, so that a dropped coordinate file can be seen to leave it alone, while a
    // dropped observation file replaces it.
    Teil<QLineEdit>(f, "ausgabeFeld")->setText(QStringLiteral("alt.DAT"));
    Teil<QTabWidget>(f, "seiten")->setCurrentIndex(1);
    // On the protocol page's view, which would otherwise paste the names.
    QVERIFY(
        gui::test::LegeAb(Teil<gui::Zeilenansicht>(f, "protokollAnsicht")->viewport(), {b.kor}));
    QCOMPARE(Teil<QLineEdit>(f, "koordinatenFeld")->text(), b.kor);
    QCOMPARE(Teil<QLineEdit>(f, "ausgabeFeld")->text(), QStringLiteral("alt.DAT"));
    QVERIFY(Teil<gui::Zeilenansicht>(f, "protokollAnsicht")->Text().isEmpty());
    // The fields that were filled are on the input page, so the drop brings that page to the
    // front.
    QCOMPARE(Teil<QTabWidget>(f, "seiten")->currentIndex(), 0);
    QVERIFY(a.meldungen.isEmpty());

    // Six things at once, and the first of each kind wins: b.dat for input and output, b.kor for
    // the coordinates. The note, the second file of each kind and the folder are left over. It
    // makes no difference that they fall on the coordinate field.
    QVERIFY(gui::test::LegeAb(Teil<QLineEdit>(f, "koordinatenFeld"),
                              {notiz, b.dat, zweite, b.kor, kor2, b.ordner.pfad().c_str()}));
    QCOMPARE(Teil<QLineEdit>(f, "eingabeFeld")->text(), b.dat);
    QCOMPARE(Teil<QLineEdit>(f, "ausgabeFeld")->text(), b.dat);
    QCOMPARE(Teil<QLineEdit>(f, "koordinatenFeld")->text(), b.kor);
    QCOMPARE(a.meldungen.size(), 1);
    for (const QString& rest : {notiz, zweite, kor2}) {
      QVERIFY2(a.meldungen[0].contains(rest), qPrintable(a.meldungen[0]));
    }
    // The files left over are listed with two spaces in front, and those that were taken must not
    // be in that list.
    QVERIFY(!a.meldungen[0].contains(QStringLiteral("  ") + b.dat));
    QVERIFY(!a.meldungen[0].contains(QStringLiteral("  ") + b.kor));
    // Six lines have five line breaks between them: 1 + 1 + 4 = 6.
    QCOMPARE(a.meldungen[0].count(u'\n'), 5);  // rule, heading, the four left

    QSignalSpy ende(&f, &Hauptfenster::LaufBeendet);
    Teil<QAction>(f, "rechnenAktion")->trigger();
    // Tried while the run is sure to be working, as it waits for the flag below. The drop is
    // refused and the field keeps its text.
    QVERIFY(!gui::test::LegeAb(&f, {zweite}));
    QCOMPARE(Teil<QLineEdit>(f, "eingabeFeld")->text(), b.dat);
    weiter = true;
    QTRY_COMPARE(ende.count(), 1);
  }

  // The command line's files replace the remembered fields.
  void Startdateien() {
    struct Fall {
      QStringList dateien;
      QString eingabe, koordinaten;
    };
    // In the last case only a coordinate file is given. Input and output are then emptied rather
    // than kept, so files of two surveys are not mixed. The ending is recognised in small letters
    // too.
    const Fall faelle[] = {
        {{"/m/A.DAT"}, "/m/A.DAT", ""},
        {{"/m/A.DAT", "/m/P.KOR"}, "/m/A.DAT", "/m/P.KOR"},
        {{"/m/P.kor"}, "", "/m/P.kor"},
    };
    for (const Fall& fall : faelle) {
      Antworten a;
      Hauptfenster alt(KleinerLauf, std::make_unique<Vorgaben>(a));
      alt.show();
      Teil<QLineEdit>(alt, "eingabeFeld")->setText(QStringLiteral("/alt/E.DAT"));
      Teil<QLineEdit>(alt, "ausgabeFeld")->setText(QStringLiteral("/alt/O.DAT"));
      Teil<QLineEdit>(alt, "koordinatenFeld")->setText(QStringLiteral("/alt/K.KOR"));
      // Closing stores the fields, and the next window reads them.
      alt.close();
      Hauptfenster f(KleinerLauf, std::make_unique<Vorgaben>(a));
      // Shows that the remembered fields were there first. Without this an empty input field in
      // the last case would not prove that anything was replaced.
      QCOMPARE(Teil<QLineEdit>(f, "eingabeFeld")->text(), QStringLiteral("/alt/E.DAT"));
      f.SetzeStartdateien(fall.dateien);
      QCOMPARE(Teil<QLineEdit>(f, "eingabeFeld")->text(), fall.eingabe);
      QCOMPARE(Teil<QLineEdit>(f, "ausgabeFeld")->text(), fall.eingabe);
      QCOMPARE(Teil<QLineEdit>(f, "koordinatenFeld")->text(), fall.koordinaten);
      QVERIFY(a.gefragt.isEmpty() && a.meldungen.isEmpty());  // nothing runs
    }
  }

  // Fields, window size and place, each dialog's folder and the recent
  // surveys survive a restart.
  void EinstellungenUeberlebenDenNeustart() {
    Beispiel b;
    Antworten a;
    // The one file chosen through a dialog. It is chosen by the button, so that the folder of the
    // coordinate dialog is remembered.
    a.dateien = {b.kor};
    QRect lage;
    {
      Hauptfenster f(KleinerLauf, std::make_unique<Vorgaben>(a));
      f.show();
      f.setGeometry(40, 50, 700, 400);
      Teil<QLineEdit>(f, "eingabeFeld")->setText(b.dat);
      Teil<QLineEdit>(f, "ausgabeFeld")->setText(Pfad(b.ordner, "Aus.DAT"));
      Teil<QToolButton>(f, "koordinatenWahlKnopf")->click();
      QCOMPARE(Teil<QLineEdit>(f, "koordinatenFeld")->text(), b.kor);
      Rechne(f);
      // Taken after the run and just before closing, since this is the state that gets stored.
      lage = f.geometry();
      f.close();
    }
    Hauptfenster f(KleinerLauf, std::make_unique<Vorgaben>(a));
    QVERIFY(f.LageGemerkt());
    QCOMPARE(f.size(), lage.size());
    // pos() includes the window frame and the stored rectangle does not, so a few pixels of
    // difference are allowed.
    QVERIFY((f.pos() - lage.topLeft()).manhattanLength() <= 8);
    QCOMPARE(Teil<QLineEdit>(f, "eingabeFeld")->text(), b.dat);
    QCOMPARE(Teil<QLineEdit>(f, "ausgabeFeld")->text(), Pfad(b.ordner, "Aus.DAT"));
    QCOMPARE(Teil<QLineEdit>(f, "koordinatenFeld")->text(), b.kor);
    // An empty field's dialog opens where that dialog was last.
    Teil<QLineEdit>(f, "koordinatenFeld")->clear();
    Teil<QLineEdit>(f, "eingabeFeld")->clear();
    f.WaehleKoordinaten();
    f.WaehleEingabe();
    // The first entry belongs to the dialog in the first window. Then the coordinate dialog opens
    // in the folder of its last file, and that of the input, which was never used, has no folder:
    // each dialog remembers its own.
    QCOMPARE(a.starte.mid(1),
             (QStringList{QDir::toNativeSeparators(QFileInfo(b.kor).absolutePath()), QString()}));
    // The menu is filled when it is about to show. The test sends that signal itself instead of
    // opening the menu.
    emit Teil<gui::ZuletztMenue>(f, "zuletztMenue")->aboutToShow();
    QCOMPARE(Teil<gui::ZuletztMenue>(f, "zuletztMenue")->actions().size(), 1);
    // One entry brings back all three fields, including the output name that differs from the
    // input.
    Teil<gui::ZuletztMenue>(f, "zuletztMenue")->actions()[0]->trigger();
    QCOMPARE(Teil<QLineEdit>(f, "eingabeFeld")->text(), b.dat);
    QCOMPARE(Teil<QLineEdit>(f, "ausgabeFeld")->text(), Pfad(b.ordner, "Aus.DAT"));
    QCOMPARE(Teil<QLineEdit>(f, "koordinatenFeld")->text(), b.kor);
  }

  // Typing a new input: an output field that still holds the old input's
  // name, or none, follows it; a name of the user's own stays.
  void AusgabeFolgtDerEingabe() {
    struct Fall {
      const char* name;
      QString ausgabe;  // before the new input is typed
      QString danach;
    };
    const QString alt = QStringLiteral("/m/Alt.DAT");
    const QString neu = QStringLiteral("/m/Neu.DAT");
    // The old input is the same in the three cases; what the output held before decides. Only a
    // name that differs from the old input counts as the user's own.
    const Fall faelle[] = {
        {"leer", QString(), neu},
        {"alte Eingabe", alt, neu},
        {"eigene Ausgabe", QStringLiteral("/m/Ergebnis.DAT"), QStringLiteral("/m/Ergebnis.DAT")},
    };
    for (const Fall& fall : faelle) {
      qInfo("%s", fall.name);
      Antworten a;
      Hauptfenster f(KleinerLauf, std::make_unique<Vorgaben>(a));
      f.show();
      Teil<QLineEdit>(f, "eingabeFeld")->setText(alt);
      Teil<QLineEdit>(f, "ausgabeFeld")->setText(fall.ausgabe);
      // The new name is typed key by key over the selected old one, because setText emits no
      // textEdited and would not be the same as typing. On the way the field holds partial names,
      // and the output must still end up right.
      Teil<QLineEdit>(f, "eingabeFeld")->selectAll();
      QTest::keyClicks(Teil<QLineEdit>(f, "eingabeFeld"), neu);
      QCOMPARE(Teil<QLineEdit>(f, "eingabeFeld")->text(), neu);
      QCOMPARE(Teil<QLineEdit>(f, "ausgabeFeld")->text(), fall.danach);
    }
  }

  // A file the run refuses (binary, missing) is not listed under "Zuletzt
  // verwendet"; a survey it computed is.
  void ZuletztOhneAbgewieseneDateien() {
    const tests::support::Arbeitsordner ordner("orbalin_ui_zuletzt_abgewiesen");
    const QString binaer = Pfad(ordner, "BILD.DAT");
    // The length is given because the content has zero bytes; as a plain C string it would end at
    // the first of them. They are also what makes the run refuse the file.
    Schreibe(binaer, QByteArray("\x89PNG\r\n\0\0\0\rIHDR", 14));
    Beispiel b;
    Antworten a;
    Hauptfenster f(&orbalin::ScanneUndRechne, std::make_unique<Vorgaben>(a));
    f.show();
    // A binary file, a missing one and a real survey, all in one window: the first two give an
    // error each, and just the third may enter the list.
    for (const QString& ein : {binaer, Pfad(ordner, "FEHLT.DAT"), b.dat}) {
      Teil<QLineEdit>(f, "eingabeFeld")->setText(ein);
      Teil<QLineEdit>(f, "ausgabeFeld")->setText(Pfad(ordner, "AUS.DAT"));
      Rechne(f);
    }
    QCOMPARE(a.fehler.size(), 2);
    emit Teil<gui::ZuletztMenue>(f, "zuletztMenue")->aboutToShow();
    QCOMPARE(Teil<gui::ZuletztMenue>(f, "zuletztMenue")->actions().size(), 1);
    // The number with its ampersand makes the digit the key of the entry in the open menu.
    QCOMPARE(Teil<gui::ZuletztMenue>(f, "zuletztMenue")->actions()[0]->text(),
             QStringLiteral("&1 ") + b.dat);
  }

  // The recent list: newest first, no survey twice, eight at most; a survey
  // whose file is gone is removed when chosen, with a message.
  void ZuletztVerwendet() {
    const tests::support::Arbeitsordner ordner("orbalin_ui_zuletzt");
    Antworten a;
    // The run does nothing and ends as finished, which is enough for a survey to enter the list.
    const auto nichts = [](const std::string&, const std::string&, const std::string&,
                           orbalin::Host&) { return orbalin::Laufende::kFertig; };
    Hauptfenster f(nichts, std::make_unique<Vorgaben>(a));
    f.show();
    QStringList dateien;
    for (int i = 1; i <= 10; ++i) {
      dateien.append(gui::Q(ordner / ("M" + std::to_string(i) + ".DAT")));
      Schreibe(dateien.last(), "x\n");
    }
    // Ten surveys and then the third once more. It moves to the front instead of standing there
    // twice, and of the others the seven newest stay; the first two fall out.
    for (const int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 2}) {
      Teil<QLineEdit>(f, "eingabeFeld")->setText(dateien[i]);
      Teil<QLineEdit>(f, "ausgabeFeld")->setText(dateien[i]);
      Rechne(f);
    }
    const auto liste = [&f] {
      // Filled anew on each call, so the texts always show the current state of the list.
      emit Teil<gui::ZuletztMenue>(f, "zuletztMenue")->aboutToShow();
      QStringList texte;
      for (QAction* e : Teil<gui::ZuletztMenue>(f, "zuletztMenue")->actions())
        texte.append(e->text());
      return texte;
    };
    QStringList erwartet;
    for (const int i : {2, 9, 8, 7, 6, 5, 4, 3}) {
      // The number is taken from the size before the entry is added, so the entries count from 1
      // to 8.
      erwartet.append(QStringLiteral("&%1 ").arg(erwartet.size() + 1) + dateien[i]);
    }
    QCOMPARE(liste(), erwartet);

    QFile::remove(dateien[9]);
    // Fills the menu once more after the file was removed. The lost survey is still in it, in
    // second place, because nothing is dropped before it is chosen.
    liste();
    // A text that belongs to no survey, so that a change of the field by the failed choice would
    // be seen.
    Teil<QLineEdit>(f, "eingabeFeld")->setText(QStringLiteral("bleibt"));
    Teil<gui::ZuletztMenue>(f, "zuletztMenue")->actions()[1]->trigger();
    QCOMPARE(Teil<QLineEdit>(f, "eingabeFeld")->text(), QStringLiteral("bleibt"));
    QCOMPARE(a.meldungen.size(), 1);
    QVERIFY(a.meldungen[0].contains(dateien[9]));
    // Eight less the one that was chosen in vain.
    QCOMPARE(liste().size(), 7);
    QVERIFY(!liste().join(u'|').contains(dateien[9]));
    // Also after a restart.
    Hauptfenster neu(nichts, std::make_unique<Vorgaben>(a));
    emit Teil<gui::ZuletztMenue>(neu, "zuletztMenue")->aboutToShow();
    QCOMPARE(Teil<gui::ZuletztMenue>(neu, "zuletztMenue")->actions().size(), 7);
  }

  // Asks for a real image of 32 by 32, because an icon object can exist without holding any
  // picture.
  void Programmbild() { QVERIFY(!orbalin::ui::Programmbild().pixmap(32, 32).isNull()); }

  void BeendenSchliesstOhneFrage() {
    Antworten a;
    Hauptfenster f(KleinerLauf, std::make_unique<Vorgaben>(a));
    f.show();
    Teil<QLineEdit>(f, "eingabeFeld")->setText(QStringLiteral("x.DAT"));
    Rechne(f);
    // The run itself has asked a question before this, so the number of questions is compared with
    // its state now and not with zero.
    const int fragen = static_cast<int>(a.gefragt.size());
    Teil<QAction>(f, "beendenAktion")->trigger();
    QVERIFY(!f.isVisible());
    QCOMPARE(static_cast<int>(a.gefragt.size()), fragen);
  }
};

// Supplies main() with an application object and runs the slots above. The include that follows is
// needed because a class with Q_OBJECT stands in a source file, where its generated code has to be
// taken in by hand.
QTEST_MAIN(FensterTest)
#include "fenster_test.moc"
