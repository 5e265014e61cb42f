// A total station's raw file in Orbalin's window: chosen, dropped or named
// on the command line it fills the input and the observation file it
// becomes; the run converts it first and goes on as with that file.

#include <QCheckBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QStatusBar>
#include <QtTest>

#include "gui/tests/antworten.h"
#include "gui/text.h"
#include "gui/zeilenansicht.h"
#include "orbalin/ui/hauptfenster.h"
#include "orbalin/ui/tests/teile.h"
#include "tests/support/dateien.h"

using gui::test::Antworten;
using gui::test::Vorgaben;
using orbalin::ui::Hauptfenster;
using orbalin::ui::test::Teil;

namespace {

void Rechne(Hauptfenster& f) {
  QSignalSpy ende(&f, &Hauptfenster::LaufBeendet);
  Teil<QAction>(f, "rechnenAktion")->trigger();
  QTRY_COMPARE_WITH_TIMEOUT(ende.count(), 1, 30000);
}

}  // namespace

class RohdatenTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { gui::test::EigeneEinstellungen(); }

  void FelderNehmenRohdatenAuf() {
    const tests::support::Arbeitsordner ordner("orbalin_ui_rohdaten_felder");
    const QString roh = gui::Q(ordner / "Tag1.gsi");
    const QString dat = gui::Q(ordner / "Tag1.DAT");
    QVERIFY(QFile::copy(QStringLiteral(ORBALIN_ROHDATEN "/kugel.gsi"), roh));
    Antworten a;
    a.dateien = {roh};
    Hauptfenster f(&orbalin::KonvertiereUndRechne, std::make_unique<Vorgaben>(a));
    f.show();
    QTest::mouseDClick(Teil<QLineEdit>(f, "eingabeFeld"), Qt::LeftButton);
    QCOMPARE(Teil<QLineEdit>(f, "eingabeFeld")->text(), roh);
    QCOMPARE(Teil<QLineEdit>(f, "ausgabeFeld")->text(), dat);

    Teil<QLineEdit>(f, "eingabeFeld")->clear();
    Teil<QLineEdit>(f, "ausgabeFeld")->clear();
    QVERIFY(gui::test::LegeAb(Teil<QLineEdit>(f, "koordinatenFeld"), {roh}));
    QCOMPARE(Teil<QLineEdit>(f, "eingabeFeld")->text(), roh);
    QCOMPARE(Teil<QLineEdit>(f, "ausgabeFeld")->text(), dat);
    QVERIFY(a.meldungen.isEmpty());

    f.SetzeStartdateien({QStringLiteral("/m/Tag2.GSI")});
    QCOMPARE(Teil<QLineEdit>(f, "eingabeFeld")->text(), QStringLiteral("/m/Tag2.GSI"));
    QCOMPARE(Teil<QLineEdit>(f, "ausgabeFeld")->text(), QStringLiteral("/m/Tag2.DAT"));
  }

  // Whether a file is raw is a matter of its content, as in the run: a
  // recorder's download named .DAT is converted beside itself, never
  // proposed as the output that would replace it; an observation file
  // named .gsi is its own output. Chosen or named on the command line alike.
  void RohdateiAmInhaltErkannt() {
    const tests::support::Arbeitsordner ordner("orbalin_ui_rohdaten_inhalt");
    const QString rohAlsDat = gui::Q(ordner / "Tag1.DAT");
    const QString datAlsRoh = gui::Q(ordner / "Messung.gsi");
    QVERIFY(QFile::copy(QStringLiteral(ORBALIN_ROHDATEN "/kugel.gsi"), rohAlsDat));
    QVERIFY(QFile::copy(QStringLiteral(ORBALIN_ROHDATEN "/erwartet/kugel.DAT"), datAlsRoh));
    struct Fall {
      QString eingabe, ausgabe;
    };
    const Fall faelle[] = {{rohAlsDat, gui::Q(ordner / "Tag1_Rohdaten.DAT")},
                           {datAlsRoh, datAlsRoh}};
    for (const Fall& fall : faelle) {
      Antworten a;
      a.dateien = {fall.eingabe};
      Hauptfenster f(&orbalin::KonvertiereUndRechne, std::make_unique<Vorgaben>(a));
      f.show();
      QTest::mouseDClick(Teil<QLineEdit>(f, "eingabeFeld"), Qt::LeftButton);
      QCOMPARE(Teil<QLineEdit>(f, "eingabeFeld")->text(), fall.eingabe);
      QCOMPARE(Teil<QLineEdit>(f, "ausgabeFeld")->text(), fall.ausgabe);
      Teil<QLineEdit>(f, "ausgabeFeld")->clear();
      f.SetzeStartdateien({fall.eingabe});
      QCOMPARE(Teil<QLineEdit>(f, "ausgabeFeld")->text(), fall.ausgabe);
    }

    // Dropped, the raw file is taken as the input, and the run computes
    // from it into the file proposed.
    Antworten a;
    Hauptfenster f(&orbalin::KonvertiereUndRechne, std::make_unique<Vorgaben>(a));
    f.show();
    QVERIFY(gui::test::LegeAb(Teil<QLineEdit>(f, "koordinatenFeld"), {rohAlsDat}));
    QCOMPARE(Teil<QLineEdit>(f, "eingabeFeld")->text(), rohAlsDat);
    QCOMPARE(Teil<QLineEdit>(f, "ausgabeFeld")->text(), faelle[0].ausgabe);
    QVERIFY(a.meldungen.isEmpty());
    Rechne(f);
    QVERIFY2(a.fehler.isEmpty(), qPrintable(a.fehler.join(u'\n')));
    QVERIFY(QFile::exists(faelle[0].ausgabe));
    QCOMPARE(tests::support::LiesBytes(ordner.pfad() / "Tag1.DAT"),
             tests::support::LiesBytes(ORBALIN_ROHDATEN "/kugel.gsi"));
  }

  // The summary opens the protocol; the overview, the views and the files
  // are those of a run on the converted file. Converting and computing are
  // one step: the file the program writes is not asked about, a file of
  // that name that held something else is asked about once.
  void LaufWandeltZuerstUm() {
    const tests::support::Arbeitsordner ordner("orbalin_ui_rohdaten_lauf");
    const QString roh = gui::Q(ordner / "kugel.gsi");
    QVERIFY(QFile::copy(QStringLiteral(ORBALIN_ROHDATEN "/kugel.gsi"), roh));
    Antworten a;
    Hauptfenster f(&orbalin::KonvertiereUndRechne, std::make_unique<Vorgaben>(a));
    f.show();
    f.SetzeStartdateien({roh});
    Rechne(f);
    QVERIFY2(a.fehler.isEmpty(), qPrintable(a.fehler.join(u'\n')));
    QVERIFY2(a.gefragt.isEmpty(), qPrintable(a.gefragt.join(u'\n')));
    const QStringList protokoll =
        Teil<gui::Zeilenansicht>(f, "protokollAnsicht")->Text().split(u'\n');
    QCOMPARE(protokoll.value(0), QStringLiteral("Rohdaten: ") + roh);
    QVERIFY(protokoll.value(1).startsWith(QStringLiteral("Format: Leica GSI")));
    QCOMPARE(Teil<orbalin::ui::Uebersichtsseite>(f, "kugelUebersicht")->Modell()->Zeilen().size(),
             std::size_t{1});
    QCOMPARE(Teil<orbalin::ui::Uebersichtsseite>(f, "kugelUebersicht")->Modell()->Zeilen()[0].punkt,
             std::string("K1"));
    // Messdaten shows the observation file as the run wrote it.
    QStringList geschrieben =
        QString::fromLatin1(tests::support::LiesBytes(ordner.pfad() / "kugel.DAT"))
            .split(QStringLiteral("\r\n"));
    geschrieben.removeLast();
    QCOMPARE(Teil<gui::Zeilenansicht>(f, "messdatenAnsicht")->Zeilen().Liste(), geschrieben);
    QVERIFY(geschrieben.join(u'\n').contains(QStringLiteral("\n*K1 ")));
    QCOMPARE(Teil<QStatusBar>(f, "statusleiste")->currentMessage(),
             QStringLiteral("1 Punkte zenrtiert – geschrieben: kugel.DAT, kugel.LST"));
    const QByteArray ergebnis =
        QByteArray::fromStdString(tests::support::LiesBytes(ordner.pfad() / "kugel.DAT"));
    QVERIFY(ergebnis.contains("KUG"));
    QVERIFY(!QFile::exists(gui::Q(ordner / "kugel.DAT.bak")));

    // Another run: the file now holds the result, not the raw file's lines,
    // so one question; Yes computes, and nothing more is asked.
    a.fragen = {true};
    Rechne(f);
    QCOMPARE(a.gefragt.size(), 1);
    QVERIFY2(a.gefragt[0].startsWith(QStringLiteral(
                 "Beobachtungsdatei aus Rohdaten überschreiben\n\nDatei „kugel.DAT“")),
             qPrintable(a.gefragt[0]));
    // The result is the file's content already: it is not rewritten.
    QCOMPARE(Teil<QStatusBar>(f, "statusleiste")->currentMessage(),
             QStringLiteral("1 Punkte zenrtiert; unverändert: Beobachtungsdatei – geschrieben: "
                            "kugel.LST"));
    QCOMPARE(QByteArray::fromStdString(tests::support::LiesBytes(ordner.pfad() / "kugel.DAT")),
             ergebnis);

    // No computes nothing and writes nothing.
    a.fragen = {false};
    Rechne(f);
    QCOMPARE(a.gefragt.size(), 2);
    QVERIFY(Teil<QStatusBar>(f, "statusleiste")
                ->currentMessage()
                .startsWith(QStringLiteral("Lauf abgebrochen")));
    QCOMPARE(QByteArray::fromStdString(tests::support::LiesBytes(ordner.pfad() / "kugel.DAT")),
             ergebnis);
  }

  // The raw file's known points go into the coordinate file from the
  // window too, when its switch is on; the switch is remembered.
  void KoordinatenDerRohdaten() {
    const tests::support::Arbeitsordner ordner("orbalin_ui_rohdaten_kor");
    const QString roh = gui::Q(ordner / "kugel.gsi");
    QVERIFY(QFile::copy(QStringLiteral(ORBALIN_ROHDATEN "/kugel.gsi"), roh));
    Antworten a;
    {
      Hauptfenster f(&orbalin::KonvertiereUndRechne, std::make_unique<Vorgaben>(a));
      f.show();
      auto* kasten = Teil<QCheckBox>(f, "rohkoordinatenKasten");
      QVERIFY(!kasten->isChecked());
      f.SetzeStartdateien({roh});
      Teil<QLineEdit>(f, "koordinatenFeld")->setText(gui::Q(ordner / "P.KOR"));
      kasten->setChecked(true);
      Rechne(f);
      QVERIFY2(a.fehler.isEmpty(), qPrintable(a.fehler.join(u'\n')));
    }
    const std::string kor = tests::support::LiesBytes(ordner.pfad() / "P.KOR");
    QVERIFY2(kor.find("FP2   4500123.457   5600123.457     300.123") != std::string::npos,
             kor.c_str());
    Hauptfenster wieder(&orbalin::KonvertiereUndRechne, std::make_unique<Vorgaben>(a));
    QVERIFY(Teil<QCheckBox>(wieder, "rohkoordinatenKasten")->isChecked());
    Teil<QCheckBox>(wieder, "rohkoordinatenKasten")->setChecked(false);
  }
};

QTEST_MAIN(RohdatenTest)
#include "rohdaten_test.moc"
