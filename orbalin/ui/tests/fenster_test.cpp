#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>
#include <stdexcept>

#include "gui/tests/antworten.h"
#include "gui/text.h"
#include "orbalin/ui/anwendung.h"
#include "orbalin/ui/hauptfenster.h"
#include "orbalin/ui/hilfefenster.h"
#include "projekt_version.h"
#include "tests/support/dateien.h"

using orbalin::ui::RichEditAnsicht;
using orbalin::ui::TForm1;

namespace {

using gui::test::Antworten;
using gui::test::Vorgaben;

bool RotFett(RichEditAnsicht* ansicht, int zeile, int spalte) {
  const QTextBlock b = ansicht->document()->findBlockByNumber(zeile);
  QTextCursor c(b);
  c.setPosition(b.position() + spalte + 1);
  const QTextCharFormat f = c.charFormat();
  return f.foreground().color() == QColor(255, 0, 0) && f.fontWeight() == QFont::Bold;
}

QByteArray Lies(const QString& pfad) {
  return QByteArray::fromStdString(tests::support::LiesBytes(gui::S(pfad)));
}

void Schreibe(const QString& pfad, const QByteArray& inhalt) {
  QVERIFY(tests::support::SchreibeBytes(gui::S(pfad), inhalt.toStdString()));
}

QString Pfad(const tests::support::Arbeitsordner& ordner, const char* name) {
  return gui::Q(ordner / name);
}

// What a run asks of its host, in the order the real run does it.
orbalin::Laufende KleinerLauf(const std::string& ein, const std::string& aus,
                              const std::string& koord, orbalin::Host& host) {
  host.ProtokollLeeren();
  if (ein.empty()) {
    host.ZeigeFehler("Datei \"\" kann nicht geöffnet werden");
    return orbalin::Laufende::kDateifehler;
  }
  host.MessdatenSetzen({"-ST1 1.5", "K7 1 2 3 0.1", "K7 1 2 3 0.1", "K7 1 2 3 0.1", "100 1 2 3"});
  host.ProtokollAnhaengen("Polarkoordinaten des Kugelmittelpunktes");
  host.MessdatenEinfuegen(1, "K7               RI  100.0000 DI     5.000 ZD  100.0000 RF 0.00 ");
  host.MessdatenMarkieren("K7               RI  100.0000 DI     5.000 ZD  100.0000 RF 0.00 ",
                          orbalin::kRot, orbalin::kFett);
  host.ZeigeMeldung("Kugelmittelnpunkt Fehler");
  host.SetzeStatustext("1 Punkte zenrtiert");
  if (host.FrageBestaetigung("Beobachtungsdatei überschreiben")) host.ProtokollAnhaengen(aus);
  host.KoordinatenSetzen(
      {"*Punktnummer", "             ST1  1  2  3 ", "              K7  4  5  6 KUG "});
  host.KoordinatenZeileMarkieren(2, orbalin::kRot, orbalin::kFett);
  host.ProtokollAnhaengen(koord);
  return orbalin::Laufende::kFertig;
}

}  // namespace

class FensterTest : public QObject {
  Q_OBJECT

 private slots:
  // Remembered settings go to a test location, not the user's.
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QSettings einstellungen(QStringLiteral("Orbalin"), QStringLiteral("Orbalin"));
    QVERIFY(einstellungen.fileName().contains(QStringLiteral("qttest")));
    einstellungen.clear();
  }

  // The run gets the field's value in metres; a valid entry is kept for the
  // next start, any other text gives way to the last valid one.
  void Genauigkeit() {
    Antworten a;
    double gesehen = 0;
    const auto lauf = [&gesehen](const std::string&, const std::string&, const std::string&,
                                 orbalin::Host& host) {
      gesehen = host.Genauigkeit();
      return orbalin::Laufende::kFertig;
    };
    {
      TForm1 f(lauf, std::make_unique<Vorgaben>(a));
      QCOMPARE(f.EditGenauigkeit->text(), QStringLiteral("3"));
      f.EditGenauigkeit->setText(QStringLiteral("1,5"));
      f.ToolButtonRechne->trigger();
      QCOMPARE(gesehen, 0.0015);
      QCOMPARE(f.EditGenauigkeit->text(), QStringLiteral("1.5"));
      f.EditGenauigkeit->setText(QStringLiteral("abc"));
      f.ToolButtonRechne->trigger();
      QCOMPARE(gesehen, 0.0015);
      QCOMPARE(f.EditGenauigkeit->text(), QStringLiteral("1.5"));
    }
    TForm1 neu(lauf, std::make_unique<Vorgaben>(a));
    QCOMPARE(neu.EditGenauigkeit->text(), QStringLiteral("1.5"));
    QSettings(QStringLiteral("Orbalin"), QStringLiteral("Orbalin")).clear();
  }

  void Startzustand() {
    Antworten a;
    TForm1 f(KleinerLauf, std::make_unique<Vorgaben>(a));
    f.show();
    QCOMPARE(f.windowTitle(), QStringLiteral("Orbalin Ver " PROJEKT_VERSION));
    QCOMPARE(QString(PROJEKT_VERSION).count(u'.'), 3);
    QCOMPARE(f.PageControl1->currentIndex(), 0);
    QStringList seiten;
    for (int i = 0; i < f.PageControl1->count(); ++i) seiten << f.PageControl1->tabText(i);
    QCOMPARE(seiten, (QStringList{"Eingabe", "Protokoll", "Messdaten", "Koordinaten"}));
    QVERIFY(f.EditEindat->text().isEmpty());
    QVERIFY(f.EditAusdat->text().isEmpty());
    QVERIFY(f.EditKoorDat->text().isEmpty());
    QVERIFY(f.Memo1->toPlainText().isEmpty());
    QVERIFY(f.RichEditMessdat->toPlainText().isEmpty());
    QVERIFY(f.StatusBar1->currentMessage().isEmpty());
    QCOMPARE(f.ToolButtonRechne->toolTip(), QStringLiteral("Scannen und Rechnen"));
    QCOMPARE(f.ToolButtonHelp->toolTip(), QStringLiteral("Hilfe"));
    QCOMPARE(f.ToolButtonEnde->toolTip(), QStringLiteral("Beenden"));
    QCOMPARE(f.EditEindat->toolTip(), QStringLiteral("Eingabedatei Auswahl mit Doppelklick"));
    QCOMPARE(f.EditKoorDat->toolTip(), QStringLiteral("Koordinatendatei Auswahl mit Doppelklick"));
    QCOMPARE(f.Label1->text(), QStringLiteral("Eingabedatei Beobachtungen"));
    QVERIFY(!f.ToolBar1->actions().isEmpty());
    QVERIFY(!f.ToolButtonRechne->icon().isNull());
    QVERIFY(f.RichEditMessdat->font().fixedPitch() ||
            QFontInfo(f.RichEditMessdat->font()).fixedPitch());
    QCOMPARE(f.RichEditMessdat->lineWrapMode(), QPlainTextEdit::NoWrap);
  }

  void DateiwahlUeberDoppelklick() {
    Antworten a;
    a.dateien = {QStringLiteral("/daten/MESS.DAT"), QString(), QStringLiteral("/daten/P.KOR"),
                 QString()};
    TForm1 f(KleinerLauf, std::make_unique<Vorgaben>(a));
    f.show();
    QTest::mouseDClick(f.EditEindat, Qt::LeftButton);
    QCOMPARE(f.EditEindat->text(), QStringLiteral("/daten/MESS.DAT"));
    QCOMPARE(f.EditAusdat->text(), QStringLiteral("/daten/MESS.DAT"));
    f.EditAusdat->setText(QStringLiteral("/daten/AUS.DAT"));
    QTest::mouseDClick(f.EditEindat, Qt::LeftButton);  // cancelled
    QCOMPARE(f.EditEindat->text(), QStringLiteral("/daten/MESS.DAT"));
    QCOMPARE(f.EditAusdat->text(), QStringLiteral("/daten/AUS.DAT"));
    QTest::mouseDClick(f.EditKoorDat, Qt::LeftButton);
    QCOMPARE(f.EditKoorDat->text(), QStringLiteral("/daten/P.KOR"));
    QCOMPARE(f.EditAusdat->text(), QStringLiteral("/daten/AUS.DAT"));
    QTest::mouseDClick(f.EditKoorDat, Qt::LeftButton);  // cancelled
    QCOMPARE(f.EditKoorDat->text(), QStringLiteral("/daten/P.KOR"));
    QTest::mouseDClick(f.EditAusdat, Qt::LeftButton);  // no dialog here
    QCOMPARE(a.filter, (QStringList{"Messdaten (*.DAT *.dat)", "Messdaten (*.DAT *.dat)",
                                    "Koordianten (*.KOR *.kor)", "Koordianten (*.KOR *.kor)"}));
  }

  void HostZeigtWasDerLaufMeldet() {
    Antworten a;
    a.fragen = {true};
    TForm1 f(KleinerLauf, std::make_unique<Vorgaben>(a));
    f.show();
    f.EditEindat->setText(QStringLiteral("ein.DAT"));
    f.EditAusdat->setText(QStringLiteral("aus.DAT"));
    f.EditKoorDat->setText(QStringLiteral("k.KOR"));
    f.ToolButtonRechne->trigger();
    QCOMPARE(a.meldungen, QStringList{"Kugelmittelnpunkt Fehler"});
    QCOMPARE(a.gefragt, QStringList{"Beobachtungsdatei überschreiben"});
    for (const QString& t : a.titel) QCOMPARE(t, QCoreApplication::applicationName());
    QCOMPARE(f.StatusBar1->currentMessage(), QStringLiteral("1 Punkte zenrtiert"));
    QCOMPARE(f.Memo1->toPlainText(),
             QStringLiteral("Polarkoordinaten des Kugelmittelpunktes\naus.DAT\nk.KOR"));
    QCOMPARE(f.RichEditMessdat->document()->blockCount(), 6);
    QVERIFY(RotFett(f.RichEditMessdat, 1, 0));
    QVERIFY(RotFett(f.RichEditMessdat, 1, 60));
    QVERIFY(!RotFett(f.RichEditMessdat, 2, 0));
    QVERIFY(RotFett(f.RichEditKoo, 2, 14));
    QVERIFY(!RotFett(f.RichEditKoo, 1, 14));
    QCOMPARE(f.PageControl1->currentIndex(), 0);  // the run leaves the page alone

    // A second run replaces everything; a No leaves that output alone.
    f.ToolButtonRechne->trigger();
    QCOMPARE(f.Memo1->toPlainText(),
             QStringLiteral("Polarkoordinaten des Kugelmittelpunktes\nk.KOR"));
    QCOMPARE(f.RichEditMessdat->document()->blockCount(), 6);
  }

  void FensterBleibtNachFehlernBenutzbar() {
    Antworten a;
    int laeufe = 0;
    TForm1 f(
        [&](const std::string& ein, const std::string& aus, const std::string& k,
            orbalin::Host& host) {
          if (++laeufe == 1) {
            host.ProtokollLeeren();
            host.ProtokollAnhaengen("bis hier");
            throw std::runtime_error("Speicher voll");
          }
          return KleinerLauf(ein, aus, k, host);
        },
        std::make_unique<Vorgaben>(a));
    f.show();
    f.ToolButtonRechne->trigger();
    QCOMPARE(a.fehler, QStringList{"Speicher voll"});
    QCOMPARE(f.Memo1->toPlainText(), QStringLiteral("bis hier"));
    f.ToolButtonRechne->trigger();  // empty input name: the run reports it
    QCOMPARE(a.fehler.size(), 2);
    QVERIFY(f.Memo1->toPlainText().isEmpty());
    f.EditEindat->setText(QStringLiteral("x.DAT"));
    f.ToolButtonRechne->trigger();
    QCOMPARE(f.RichEditMessdat->document()->blockCount(), 6);
  }

  void KontextmenueWirktAufSeineAnsicht() {
    Antworten a;
    TForm1 f(KleinerLauf, std::make_unique<Vorgaben>(a));
    f.show();
    f.EditEindat->setText(QStringLiteral("x.DAT"));
    f.ToolButtonRechne->trigger();
    QStringList eintraege;
    for (QAction* act : f.PopupMenuRichedit->actions()) {
      eintraege << (act->isSeparator() ? QStringLiteral("-") : act->text());
      QVERIFY(act->isEnabled());
      QVERIFY(act->shortcut().isEmpty());
    }
    QCOMPARE(eintraege, (QStringList{"Rückgängig", "-", "Ausschneiden", "Kopieren", "Einfügen",
                                     "Löschen", "-", "Alles markieren"}));

    auto oeffne = [&](RichEditAnsicht* ansicht) {
      QContextMenuEvent e(QContextMenuEvent::Mouse, QPoint(5, 5),
                          ansicht->mapToGlobal(QPoint(5, 5)));
      QApplication::sendEvent(ansicht->viewport(), &e);
      QVERIFY(f.PopupMenuRichedit->isVisible());
      QCOMPARE(f.AktivesEdit(), ansicht);
    };

    f.PageControl1->setCurrentIndex(3);
    oeffne(f.RichEditKoo);
    f.Allemarkieren1->trigger();
    f.PopupMenuRichedit->hide();
    QCOMPARE(f.RichEditKoo->textCursor().selectedText().size(),
             f.RichEditKoo->toPlainText().size());
    QVERIFY(!f.RichEditMessdat->textCursor().hasSelection());

    f.PageControl1->setCurrentIndex(2);
    QCOMPARE(f.AktivesEdit(), f.RichEditMessdat);
    oeffne(f.RichEditMessdat);
    f.Allemarkieren1->trigger();
    f.Ausschneiden1->trigger();  // copy
    QCOMPARE(QApplication::clipboard()->text().count(u'\n'), 5);
    f.Lschen1->trigger();
    QVERIFY(f.RichEditMessdat->toPlainText().isEmpty());
    QVERIFY(QApplication::clipboard()->text().startsWith(QStringLiteral("-ST1")));
    f.Rckgngig1->trigger();
    QVERIFY(f.RichEditMessdat->toPlainText().startsWith(QStringLiteral("-ST1")));
    QCOMPARE(f.RichEditKoo->toPlainText().count(u'\n'), 2);  // the other view is untouched

    // Cut and paste into the coordinate view.
    f.PageControl1->setCurrentIndex(3);
    oeffne(f.RichEditKoo);
    QTextCursor c(f.RichEditKoo->document());
    c.setPosition(1, QTextCursor::KeepAnchor);
    f.RichEditKoo->setTextCursor(c);
    f.Ausschneiden2->trigger();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("*"));
    f.RichEditKoo->moveCursor(QTextCursor::End);
    f.Einfgen1->trigger();
    QVERIFY(f.RichEditKoo->toPlainText().endsWith(u'*'));
    f.PopupMenuRichedit->hide();

    // The memo and the fields keep their own menu.
    QCOMPARE(f.Memo1->contextMenuPolicy(), Qt::DefaultContextMenu);
    QVERIFY(qobject_cast<RichEditAnsicht*>(f.Memo1) == nullptr);
  }

  void HilfeWirdBeiJedemOeffnenNeuGelesen() {
    const tests::support::Arbeitsordner ordner("orbalin_ui_hilfe");
    const QString pfad = Pfad(ordner, "HELP.RTF");
    Antworten a;
    TForm1 f(KleinerLauf, std::make_unique<Vorgaben>(a));
    f.FormHelp->SetzeHilfeorte({pfad});
    QCOMPARE(f.FormHelp->windowTitle(), QStringLiteral("Hilfe"));

    // Missing: the error box names the file, the window shows what it had.
    QVERIFY(!f.FormHelp->FormActivate());
    QCOMPARE(a.fehler.size(), 1);
    QVERIFY(a.fehler.front().contains(QStringLiteral("HELP.RTF")));
    QVERIFY(f.FormHelp->RichEditHelp->toPlainText().isEmpty());

    Schreibe(pfad, "{\\rtf1 Erste {\\b Fassung}}");
    f.FormHelp->show();
    QTRY_COMPARE(f.FormHelp->RichEditHelp->toPlainText(), QStringLiteral("Erste Fassung"));
    f.FormHelp->RichEditHelp->insertPlainText(QStringLiteral("getippt "));
    f.FormHelp->hide();

    Schreibe(pfad, "{\\rtf1 Zweite Fassung}");
    f.FormHelp->show();
    QTRY_COMPARE(f.FormHelp->RichEditHelp->toPlainText(), QStringLiteral("Zweite Fassung"));
    f.FormHelp->hide();

    // A broken file is shown as far as it goes.
    Schreibe(pfad, QByteArray("{\\rtf1 {{{{\\b kaputt\\'\\u99999999999\\bin9999", 42));
    QVERIFY(f.FormHelp->FormActivate());
    QVERIFY(f.FormHelp->RichEditHelp->toPlainText().startsWith(QStringLiteral("kaputt")));

    QFile::remove(pfad);
    QVERIFY(!f.FormHelp->FormActivate());
    QVERIFY(f.FormHelp->RichEditHelp->toPlainText().startsWith(QStringLiteral("kaputt")));
    QCOMPARE(a.fehler.size(), 2);
  }

  void HilfeknopfOeffnetModal() {
    const tests::support::Arbeitsordner ordner("orbalin_ui_hilfeknopf");
    const QString pfad = Pfad(ordner, "HELP.RTF");
    Schreibe(pfad, "{\\rtf1 Hallo}");
    Antworten a;
    TForm1 f(KleinerLauf, std::make_unique<Vorgaben>(a));
    f.FormHelp->SetzeHilfeorte({pfad});
    f.show();
    QString gesehen;
    QTimer::singleShot(50, &f, [&] {
      gesehen = f.FormHelp->RichEditHelp->toPlainText();
      f.FormHelp->close();
    });
    f.ToolButtonHelp->trigger();  // returns when the window is closed
    QCOMPARE(gesehen, QStringLiteral("Hallo"));
    QVERIFY(!f.FormHelp->isVisible());
  }

  void HilfeWirdImArbeitsordnerGesucht() {
    const QStringList orte = orbalin::ui::Hilfeorte();
    QCOMPARE(orte.size(), 4);
    QCOMPARE(orte[0], QDir::current().absoluteFilePath(QStringLiteral("HELP.RTF")));
    QCOMPARE(orte[1], QDir(QCoreApplication::applicationDirPath()).absoluteFilePath("HELP.RTF"));
    QVERIFY(orte[2].endsWith(QStringLiteral("/orbalin/HELP.RTF")));
    QVERIFY(orte[3].endsWith(QStringLiteral("/share/orbalin/HELP.RTF")));
  }

  // The real run on a small survey, questions answered through the seam.
  void GanzerLaufImFenster() {
    struct Fall {
      const char* name;
      const char* ausgabe;  // typed into EditAusdat; nullptr keeps the input's name
      bool ja;
      QStringList gefragt;
    };
    const QString beob = QStringLiteral("Beobachtungsdatei überschreiben");
    const QString koord = QStringLiteral("Koordinatendatei überschreiben");
    const Fall faelle[] = {
        {"Eingabe ersetzen, Ja", nullptr, true, {beob, koord}},
        {"Eingabe ersetzen, Nein", nullptr, false, {beob, koord}},
        {"eigene Ausgabedatei", "AUS.DAT", true, {koord}},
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
      const QByteArray datVorher = Lies(dat);
      const QByteArray korVorher = Lies(kor);

      Antworten a;
      a.fragen = {fall.ja, fall.ja};
      a.dateien = {dat, kor};
      TForm1 f(&orbalin::ScanneUndRechne, std::make_unique<Vorgaben>(a));
      f.show();
      QTest::mouseDClick(f.EditEindat, Qt::LeftButton);
      QTest::mouseDClick(f.EditKoorDat, Qt::LeftButton);
      const QString aus = fall.ausgabe ? Pfad(ordner, fall.ausgabe) : dat;
      if (fall.ausgabe) {
        f.EditAusdat->selectAll();
        QTest::keyClicks(f.EditAusdat, aus);
      }
      f.ToolButtonRechne->trigger();

      QVERIFY2(a.fehler.isEmpty(), qPrintable(a.fehler.join(u'\n')));
      QVERIFY2(a.meldungen.isEmpty(), qPrintable(a.meldungen.join(u'\n')));
      QCOMPARE(a.gefragt, fall.gefragt);
      QCOMPARE(f.StatusBar1->currentMessage(), QStringLiteral("3 Punkte zenrtiert"));
      QCOMPARE(
          f.Memo1->toPlainText().count(QStringLiteral("Polarkoordinaten des Kugelmittelpunktes")),
          3);

      // Observation view: the input with three centre lines, those marked whole.
      const QStringList messdaten = f.RichEditMessdat->Zeilen();
      QCOMPARE(messdaten.size(), 22 + 3);
      int zentren = 0;
      for (int z = 0; z < messdaten.size(); ++z) {
        const bool zentrum = messdaten[z].contains(QStringLiteral(" RI "));
        zentren += zentrum ? 1 : 0;
        QCOMPARE(RotFett(f.RichEditMessdat, z, 0), zentrum);
        QCOMPARE(RotFett(f.RichEditMessdat, z, static_cast<int>(messdaten[z].size()) - 1), zentrum);
      }
      QCOMPARE(zentren, 3);
      QVERIFY(messdaten[4].startsWith(QStringLiteral("K1 ")));
      QVERIFY(messdaten[4].contains(QStringLiteral(" RI ")));

      // Coordinate view: header, four known points, three centres marked.
      const QStringList koordinaten = f.RichEditKoo->Zeilen();
      QCOMPARE(koordinaten.size(), 1 + 4 + 3);
      for (int z = 1; z < koordinaten.size(); ++z) {
        QCOMPARE(RotFett(f.RichEditKoo, z, 15), z > 4);
      }

      QVERIFY(QFile::exists(aus.left(aus.size() - 3) + QStringLiteral("LST")));
      if (fall.ja) {
        const QByteArray neu = Lies(aus);
        QCOMPARE(neu.count("\r\n*K"), 12);
        QVERIFY(!neu.contains(" RI "));  // the display form stays in the view
        QCOMPARE(Lies(kor).count("\r\n"), 8);
      } else {
        QCOMPARE(Lies(kor), korVorher);
      }
      if (fall.ausgabe || !fall.ja) QCOMPARE(Lies(dat), datVorher);
    }
  }

  // The icon the set-up installs comes with the program.
  void Programmbild() { QVERIFY(!orbalin::ui::Programmbild().pixmap(32, 32).isNull()); }

  void BeendenSchliesstOhneFrage() {
    Antworten a;
    TForm1 f(KleinerLauf, std::make_unique<Vorgaben>(a));
    f.show();
    f.EditEindat->setText(QStringLiteral("x.DAT"));
    f.ToolButtonRechne->trigger();
    const int fragen = static_cast<int>(a.gefragt.size());
    f.ToolButtonEnde->trigger();
    QVERIFY(!f.isVisible());
    QCOMPARE(static_cast<int>(a.gefragt.size()), fragen);
  }
};

QTEST_MAIN(FensterTest)
#include "fenster_test.moc"
