// Printing and PDF from Orbalin's window: the view in front with its marks.

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

#include "gui/tests/antworten.h"
#include "gui/tests/pdftext.h"
#include "gui/zeilenansicht.h"
#include "orbalin/ui/anwendung.h"
#include "orbalin/ui/hauptfenster.h"
#include "orbalin/ui/tests/teile.h"
#include "projekt_version.h"

using orbalin::ui::Hauptfenster;
using orbalin::ui::test::Teil;

namespace {

struct Offen {
  gui::test::Antworten a;
  // The run the window starts: the real one unless a test gives its own.
  Hauptfenster::Laufroutine lauf = &orbalin::ScanneUndRechne;
  Hauptfenster f{[this](const std::string& ein, const std::string& aus, const std::string& koord,
                        orbalin::Host& host) { return lauf(ein, aus, koord, host); },
                 std::make_unique<gui::test::Vorgaben>(a)};
  QTemporaryDir ordner;
  Offen() {
    f.show();
    f.activateWindow();
    (void)QTest::qWaitForWindowActive(&f);
    Teil<QLineEdit>(f, "eingabeFeld")->setText(ordner.filePath(QStringLiteral("Messung.DAT")));
    Teil<QLineEdit>(f, "ausgabeFeld")->setText(ordner.filePath(QStringLiteral("OUT.DAT")));
    Teil<QLineEdit>(f, "koordinatenFeld")->setText(ordner.filePath(QStringLiteral("Messung.KOR")));
  }
  // A run that leaves two protocol lines and one mark in each data view.
  void Fuelle() {
    lauf = [](const std::string&, const std::string&, const std::string&, orbalin::Host& host) {
      host.ProtokollLeeren();
      host.ProtokollAnhaengen("Orbalin Punkt K1");
      host.ProtokollAnhaengen("XM=    49.981");
      host.MessdatenSetzen({"-ST1 1.5"});
      host.MessdatenEinfuegen(1, "K7  RI 100.0000 KUG", orbalin::kRot, orbalin::kFett);
      host.KoordinatenSetzen({"*Punktnummer", "  K7  4  5  6 KUG"});
      host.KoordinatenZeileMarkieren(1, orbalin::kRot, orbalin::kFett);
      return orbalin::Laufende::kFertig;
    };
    QSignalSpy ende(&f, &Hauptfenster::LaufBeendet);
    Teil<QAction>(f, "rechnenAktion")->trigger();
    QVERIFY(ende.wait(20000));
  }
};

bool HatRot(const gui::Druckzeile& z) {
  for (const auto& r : z.formate)
    if (r.format.foreground().color() == QColor(255, 0, 0) && r.format.fontWeight() == QFont::Bold)
      return true;
  return false;
}

}  // namespace

class DruckTest : public QObject {
  Q_OBJECT

 private slots:
  // The window reads its settings; never the user's.
  void initTestCase() { gui::test::EigeneEinstellungen(); }
  void init() { orbalin::ui::Einstellungen().clear(); }

  void Knoepfe() {
    Offen o;
    QCOMPARE(Teil<QAction>(o.f, "druckenAktion")->toolTip(), QStringLiteral("Drucken (Strg+P)"));
    QCOMPARE(Teil<QAction>(o.f, "pdfAktion")->toolTip(),
             QStringLiteral("Als PDF speichern (Strg+Umschalt+P)"));
    QVERIFY(!Teil<QAction>(o.f, "druckenAktion")->icon().isNull());
    QVERIFY(!Teil<QAction>(o.f, "pdfAktion")->icon().isNull());
    QVERIFY(Teil<QToolBar>(o.f, "werkzeugleiste")
                ->actions()
                .contains(Teil<QAction>(o.f, "druckenAktion")));
    QVERIFY(
        Teil<QToolBar>(o.f, "werkzeugleiste")->actions().contains(Teil<QAction>(o.f, "pdfAktion")));
  }

  // Ctrl+P and Ctrl+Shift+P reach their dialogs; with nothing to print a
  // message says so and no dialog opens.
  void TastenErreichenDieDialoge() {
    Offen o;
    Teil<QTabWidget>(o.f, "seiten")->setCurrentIndex(1);
    QTest::keyClick(&o.f, Qt::Key_P, Qt::ControlModifier);
    QTest::keyClick(&o.f, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(o.a.druckdialoge, 0);
    QVERIFY(o.a.vorschlaege.isEmpty());
    QCOMPARE(o.a.meldungen.size(), 2);
    QVERIFY2(o.a.meldungen[0].contains(QStringLiteral("Protokoll")), qPrintable(o.a.meldungen[0]));

    o.Fuelle();
    QTest::keyClick(&o.f, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(o.a.druckdialoge, 1);
    QTest::keyClick(&o.f, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(o.a.vorschlaege, QStringList{o.ordner.filePath(QStringLiteral("OUT.pdf"))});
    QCOMPARE(o.a.meldungen.size(), 2);
  }

  // Each page prints its own view under its own file name, marks included;
  // the PDF name is suggested beside the protocol.
  void JedeAnsichtMitIhremNamen() {
    Offen o;
    o.Fuelle();
    struct Fall {
      int seite;
      QString datei;
      QString vorschlag;
      QString zeile;
      bool rot;
    };
    const Fall faelle[] = {
        {0, QStringLiteral("OUT.LST"), QStringLiteral("OUT.pdf"), QStringLiteral("XM=    49.981"),
         false},
        {1, QStringLiteral("OUT.LST"), QStringLiteral("OUT.pdf"), QStringLiteral("XM=    49.981"),
         false},
        {2, QStringLiteral("Messdaten (Ansicht von %1)"), QStringLiteral("OUT_Messdaten.pdf"),
         QStringLiteral("K7  RI 100.0000 KUG"), true},
        {3, QStringLiteral("Messung.KOR"), QStringLiteral("OUT_Koordinaten.pdf"),
         QStringLiteral("  K7  4  5  6 KUG"), true},
    };
    for (const Fall& fall : faelle) {
      qInfo("Seite %d", fall.seite);
      Teil<QTabWidget>(o.f, "seiten")->setCurrentIndex(fall.seite);
      const gui::Druckauftrag a = o.f.Druckinhalt();
      QCOMPARE(a.programm, QStringLiteral("Orbalin"));
      QCOMPARE(a.version, QStringLiteral(PROJEKT_VERSION));
      QCOMPARE(a.datei, fall.datei.contains(u'%') ? fall.datei.arg(o.ordner.filePath("OUT.DAT"))
                                                  : o.ordner.filePath(fall.datei));
      QCOMPARE(o.f.PdfVorschlag(), o.ordner.filePath(fall.vorschlag));
      QCOMPARE(gui::AlleZeilen(a).size(), 2);
      QCOMPARE(gui::AlleZeilen(a)[1].text, fall.zeile);
      QCOMPARE(HatRot(gui::AlleZeilen(a)[1]), fall.rot);
      QVERIFY(!HatRot(gui::AlleZeilen(a)[0]));
    }
  }

  void MessdatenAlsPdf() {
    Offen o;
    o.Fuelle();
    Teil<QTabWidget>(o.f, "seiten")->setCurrentIndex(2);
    const QString pdf = o.ordner.filePath(QStringLiteral("M.pdf"));
    o.a.speicherziele = {pdf};
    Teil<QAction>(o.f, "pdfAktion")->trigger();
    QTRY_VERIFY(!Teil<QPushButton>(o.f, "abbrechenKnopf")->isVisible());
    QVERIFY(o.a.fehler.isEmpty());
    const QString text = gui::test::PdfText(pdf);
    QCOMPARE(gui::test::Seitenzahl(text), 1);
    QVERIFY(text.contains(QStringLiteral("Orbalin ") + QStringLiteral(PROJEKT_VERSION)));
    QVERIFY(text.contains(QStringLiteral("OUT.DAT")));
    QVERIFY(text.contains(QStringLiteral("Seite 1 von 1")));
    QVERIFY(text.contains(QStringLiteral("-ST1 1.5")));
    QVERIFY(gui::test::RotePunkte(gui::test::ErsteSeite(pdf)) > 0);
    QVERIFY(Teil<QStatusBar>(o.f, "statusleiste")->currentMessage().contains(pdf));
  }

  // A long PDF is written in the background with its pages in the status
  // bar; "Abbrechen" in the middle leaves no file, not even a temporary one,
  // and the window can run again.
  void LangesPdfAbbrechen() {
    Offen o;
    QStringList zeilen;
    // Long enough that "Abbrechen" comes well before the last page, also
    // on an idle machine.
    for (int i = 0; i < 100000; ++i) zeilen << QStringLiteral("K%1  RI 100.0000 DI 5.000").arg(i);
    Teil<gui::Zeilenansicht>(o.f, "messdatenAnsicht")->Setzen(zeilen);
    Teil<QTabWidget>(o.f, "seiten")->setCurrentIndex(2);
    const QString pdf = o.ordner.filePath(QStringLiteral("Lang.pdf"));
    o.a.speicherziele = {pdf};
    auto* status = Teil<QStatusBar>(o.f, "statusleiste");
    status->showMessage(QStringLiteral("PDF gespeichert: ") + o.ordner.filePath("Vorher.pdf"));
    Teil<QAction>(o.f, "pdfAktion")->trigger();
    // The line of the export before is no news about this one.
    QCOMPARE(status->currentMessage(), QStringLiteral("PDF wird gespeichert: ") + pdf);
    auto* abbrechen = Teil<QPushButton>(o.f, "abbrechenKnopf");
    QVERIFY(abbrechen->isVisible());
    QVERIFY(!Teil<QAction>(o.f, "rechnenAktion")->isEnabled());
    // The bar counts pages once the printout knows how many.
    QTRY_VERIFY_WITH_TIMEOUT(Teil<QProgressBar>(o.f, "fortschrittsbalken")
                                 ->format()
                                 .startsWith(QStringLiteral("Seite ")),
                             60000);
    abbrechen->click();
    QTRY_VERIFY_WITH_TIMEOUT(!abbrechen->isVisible(), 60000);
    QVERIFY(!QFileInfo::exists(pdf));
    QCOMPARE(QDir(o.ordner.path()).entryList(QDir::Files), QStringList());
    QVERIFY(Teil<QAction>(o.f, "rechnenAktion")->isEnabled());
    QVERIFY(o.a.fehler.isEmpty());
    QCOMPARE(status->currentMessage(), QStringLiteral("PDF nicht gespeichert: auf Wunsch"));
  }
};

QTEST_MAIN(DruckTest)
#include "druck_test.moc"
