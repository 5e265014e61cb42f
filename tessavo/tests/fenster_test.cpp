// Tessavo's window on the offscreen platform.

#include <QApplication>
#include <QButtonGroup>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <filesystem>
#include <string>
#include <string_view>

#include "gui/tests/antworten.h"
#include "gui/text.h"
#include "tessavo/fenster.h"
#include "tests/support/dateien.h"

using gui::test::Antworten;
using gui::test::Vorgaben;
using tests::support::Arbeitsordner;
using tests::support::LiesBytes;

class FensterTest : public QObject {
  Q_OBJECT

 private:
  // Grid cell as the commands see it: row 0 is the header.
  static QString Zelle(const TForm1& f, int spalte, int zeile) {
    if (zeile == 0) return f.StringGrid1->horizontalHeaderItem(spalte)->text();
    const QTableWidgetItem* it = f.StringGrid1->item(zeile - 1, spalte);
    return it ? it->text() : QString();
  }

  // A window past its first activation, with messages collected.
  struct Offen {
    Antworten a;
    TForm1 f{std::make_unique<Vorgaben>(a)};
    QStringList& meldungen = a.meldungen;
    Offen() {
      f.show();
      f.activateWindow();
      (void)QTest::qWaitForWindowActive(&f);
      f.FormActivate();  // in case the platform did not activate it
    }
  };

  // A file in a scratch folder; its full path.
  static QString Schreibe(const Arbeitsordner& d, const char* name, std::string_view inhalt) {
    const std::string pfad = d / name;
    tests::support::SchreibeBytes(pfad, inhalt);
    return gui::Q(pfad);
  }

 private slots:
  // Remembered settings go to a test location, not the user's.
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    QSettings einstellungen(QStringLiteral("Tessavo"), QStringLiteral("Tessavo"));
    QVERIFY(einstellungen.fileName().contains(QStringLiteral("qttest")));
    einstellungen.clear();
  }

  void genauigkeit() {
    {
      TForm1 f;
      QCOMPARE(f.Edit3->text(), QString("3"));
      QCOMPARE(f.Genauigkeit(), 0.003);
      f.Edit3->setText(QStringLiteral(" 1,5 "));
      emit f.Edit3->editingFinished();
      QCOMPARE(f.Edit3->text(), QString("1.5"));
      // Text that is no positive number leaves the last valid value in force.
      for (const char* falsch : {"abc", "0", "-2", ""}) {
        f.Edit3->setText(QString::fromUtf8(falsch));
        QCOMPARE(f.Genauigkeit(), 0.0015);
      }
      emit f.Edit3->editingFinished();
      QCOMPARE(f.Edit3->text(), QString("1.5"));
    }
    TForm1 neu;  // the next start
    QCOMPARE(neu.Edit3->text(), QString("1.5"));
    QSettings(QStringLiteral("Tessavo"), QStringLiteral("Tessavo")).clear();
  }

  void startzustand() {
    TForm1 f;
    QCOMPARE(f.windowTitle(),
             QString("Kugelmittelpunkt aus Punkten der Kugeloberfläche berechnen"));
    QCOMPARE(f.Edit1->text(), QString("2.00"));  // nothing computed before activation
    f.show();
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));

    QCOMPARE(f.Edit1->text(), QString("3.642"));
    QCOMPARE(f.PageControl1->currentWidget(), f.TabSheet1);
    QCOMPARE(f.PageControl1->tabText(0), QString("TabSheet1"));
    QCOMPARE(f.StringGrid1->columnCount(), 5);
    QCOMPARE(f.StringGrid1->rowCount() + 1, 6);
    const QStringList kopf = {"Punkt", "X", "Y", "Z", "vZ"};
    const QStringList zeile2 = {"P 1", "  802192.254", "  585697.677", "      71.443",
                                "      0.0002"};
    for (int s = 0; s < 5; ++s) {
      QCOMPARE(Zelle(f, s, 0), kopf[s]);
      QCOMPARE(Zelle(f, s, 2), zeile2[s]);
    }
    QCOMPARE(Zelle(f, 0, 1), QString("P 0"));
    QVERIFY(f.Memo1->toPlainText().contains("XM 802192.5047 YM 585698.276, ZM 67.859"));
    QVERIFY(f.Memo1->toPlainText().startsWith("Orbalin Punkt \n3 Punkt Umkreis Lösung"));
    QVERIFY(!(f.StringGrid1->item(1, 0)->flags() & Qt::ItemIsEditable));
    QVERIFY(f.StringGrid1->item(1, 1)->flags() & Qt::ItemIsEditable);

    QStringList formate;
    for (QAbstractButton* b : f.RadioGroup1Knoepfe->buttons()) formate << b->text();
    QCOMPARE(formate,
             QStringList({"Nr X Y Z R", "Nr Y X Z R", "Nr Ri S dH R", "Nr Ri S  Zd R",
                          "Nr Ri Zd S R", "Nr Ri D dH R", "Nr Ri D Zd R", "Nr Ri ZD D R"}));
    QCOMPARE(f.Datenformat(), 0);
    QCOMPARE(f.RadioGroup1->title(), QString("Datenformat"));

    // Activated again: the example is not computed a second time.
    const QString memo = f.Memo1->toPlainText();
    f.FormActivate();
    QCOMPARE(f.Memo1->toPlainText(), memo);
  }

  void tabulatorfolge() {
    Offen o;
    const QList<QWidget*> folge = {
        o.f.Edit2,  o.f.StringGrid1, o.f.Button1, o.f.Edit1,
        o.f.Edit3,  o.f.Button3,     o.f.Button2, o.f.RadioGroup1Knoepfe->button(0),
        o.f.Button4};
    o.f.Edit2->setFocus();
    QCOMPARE(QApplication::focusWidget(), folge[0]);
    for (int k = 1; k < folge.size(); ++k) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), folge[k]);
    }
  }

  void rechne() {
    Offen o;
    const int zeilen = o.f.Memo1->document()->blockCount();
    o.f.StringGrid1->item(1, 3)->setText("71.4");  // P 1's height, typed
    QTest::mouseClick(o.f.Button1, Qt::LeftButton);
    QVERIFY(o.meldungen.isEmpty());
    QVERIFY(o.f.Memo1->document()->blockCount() > zeilen);
    QCOMPARE(Zelle(o.f, 3, 2), QString("      71.400"));
    QVERIFY(Zelle(o.f, 4, 2) != QString("      0.0002"));

    o.f.Edit1->setText("abc");
    QTest::mouseClick(o.f.Button1, Qt::LeftButton);
    QCOMPARE(o.meldungen.size(), 1);
    QVERIFY(o.meldungen[0].contains("\"abc\" ist kein gültiger Gleitkommawert"));
    QCOMPARE(o.a.titel, QStringList({"Tessavo"}));
    QCOMPARE(o.f.Edit1->text(), QString("abc"));
  }

  void rechneDatei() {
    Offen o;
    const Arbeitsordner d("tessavo_fenster_rechneDatei");
    o.f.Edit2->setText(Schreibe(d, "p.txt",
                                "12 100.0000 5.000 1.234 0.050\r\n"
                                "13 200.0000 5.000 1.234 0.060\r\n"));
    o.f.RadioGroup1Knoepfe->button(2)->setChecked(true);
    QTest::mouseClick(o.f.Button3, Qt::LeftButton);
    QCOMPARE(o.meldungen, QStringList({"Kugelmittelnpunkt Fehler"}));
    QCOMPARE(o.f.Edit1->text(), QString("0.06"));
    QCOMPARE(o.f.StringGrid1->rowCount() + 1, 4);
    const QStringList kopf = {"Punkt", "S", "Ri", "dH", "vdH"};
    for (int s = 0; s < 5; ++s) QCOMPARE(Zelle(o.f, s, 0), kopf[s]);
    QCOMPARE(Zelle(o.f, 0, 2), QString("12"));
    QCOMPARE(Zelle(o.f, 0, 3), QString("13"));
    // Cleared; two points leave only the reason.
    QCOMPARE(o.f.Memo1->toPlainText(), QStringLiteral("Zu wenige Punkte (2), mindestens 3 nötig"));
  }

  void konvert() {
    Offen o;
    const Arbeitsordner d("tessavo_fenster_konvert");
    std::filesystem::create_directory(d.pfad() / "Tessavo");
    Schreibe(d, "Tessavo/Konvert.beb", "12 100.0 50.0 2.0 0.05\r\n");
    const bool heimGesetzt = qEnvironmentVariableIsSet("HOME");
    const QByteArray altesHeim = qgetenv("HOME");
    qputenv("HOME", QByteArray::fromStdString(d.pfad().string()));
    const QString memo = o.f.Memo1->toPlainText();
    QTest::mouseClick(o.f.Button2, Qt::LeftButton);
    if (heimGesetzt)
      qputenv("HOME", altesHeim);
    else
      qunsetenv("HOME");
    QVERIFY(o.meldungen.isEmpty());
    QCOMPARE(LiesBytes(d / "Tessavo/Konvert.Kor"),
             std::string("   12      100.000      101.414      101.414      0.050\r\n"));
    QCOMPARE(o.f.Memo1->toPlainText(), memo);
    QCOMPARE(o.f.Edit1->text(), QString("3.642"));
  }

  void polarauswertung() {
    Offen o;
    const Arbeitsordner d("tessavo_fenster_polarauswertung");
    Schreibe(d, "S1.dat", LiesBytes(TESSAVO_DATEN "/polar.dat"));
    o.f.Edit2->setText(gui::Q(d / "S1.dat"));
    QTest::mouseClick(o.f.Button4, Qt::LeftButton);
    QCOMPARE(o.meldungen, QStringList({"Kugelmittelnpunkt Fehler"}));
    QVERIFY(o.f.Memo1->toPlainText().startsWith("Orbalin Punkt K1\n"));
    QVERIFY(o.f.Memo1->toPlainText().contains("Polarkoordinaten des Kugelmittelpunktes"));
    QCOMPARE(LiesBytes(d / "S1.LST"), LiesBytes(TESSAVO_DATEN "/erwartet_lauf1.LST"));
    QVERIFY(std::filesystem::exists(d.pfad() / "S1.TXT"));
    // Grid and radius stay as the start-up left them.
    QCOMPARE(o.f.Edit1->text(), QString("3.642"));
    QCOMPARE(Zelle(o.f, 0, 2), QString("P 1"));
  }

  // The dialog opens at the name in the field and shows every file.
  void dateiwahl() {
    Antworten a;
    a.dateien = {QString(), QString("/daten/S1.dat")};
    TForm1 f(std::make_unique<Vorgaben>(a));
    f.Edit2->setText("alt.dat");
    f.show();
    QTest::mouseDClick(f.Edit2, Qt::LeftButton);
    QCOMPARE(f.Edit2->text(), QString("alt.dat"));
    QTest::mouseDClick(f.Edit2, Qt::LeftButton);
    QCOMPARE(f.Edit2->text(), QString("/daten/S1.dat"));
    QCOMPARE(a.starte, QStringList({"alt.dat", "alt.dat"}));
    QCOMPARE(a.filter, QStringList({QString(), QString()}));
  }
};

QTEST_MAIN(FensterTest)
#include "fenster_test.moc"
