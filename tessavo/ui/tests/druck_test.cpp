// Printing and PDF from Tessavo's window: the point table, the report and
// the block kept for a figure.

#include <QAction>
#include <QLineEdit>
#include <QPainter>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

#include "gui/tests/antworten.h"
#include "gui/tests/pdftext.h"
#include "gui/zeilenansicht.h"
#include "tessavo/ui/hauptfenster.h"
#include "tessavo/ui/kugelbild.h"
#include "tessavo/ui/tests/fensterteile.h"

using tessavo::ui::Hauptfenster;
using tessavo::ui::test::Teile;

class DruckTest : public QObject {
  Q_OBJECT

  // A window past its start-up example: four points and their report.
  struct Offen {
    gui::test::Antworten a;
    Hauptfenster f{std::make_unique<gui::test::Vorgaben>(a)};
    QTemporaryDir ordner;
    Offen() {
      f.show();
      f.activateWindow();
      (void)QTest::qWaitForWindowActive(&f);
      f.ZeigeStartbeispiel();
    }
  };

 private slots:
  void initTestCase() { gui::test::EigeneEinstellungen(); }
  void init() { QSettings(QStringLiteral("Tessavo"), QStringLiteral("Tessavo")).clear(); }

  void Knoepfe() {
    Offen o;
    QCOMPARE(Teile(o.f).druckenAktion->toolTip(), QStringLiteral("Drucken (Strg+P)"));
    QCOMPARE(Teile(o.f).pdfAktion->toolTip(),
             QStringLiteral("Als PDF speichern (Strg+Umschalt+P)"));
    QVERIFY(Teile(o.f).werkzeugleiste->actions().contains(Teile(o.f).druckenAktion));
    QTest::keyClick(&o.f, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(o.a.druckdialoge, 1);
    QTest::keyClick(&o.f, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(o.a.vorschlaege, QStringList{QStringLiteral("Tessavo.pdf")});
    Teile(o.f).eingabeFeld->setText(o.ordner.filePath(QStringLiteral("kugel.txt")));
    Teile(o.f).pdfAktion->trigger();
    QCOMPARE(o.a.vorschlaege.last(), o.ordner.filePath(QStringLiteral("kugel.pdf")));
  }

  // The grid's rows as a table (header bold), the figure's block, then the
  // report line by line.
  // The sphere drawn on screen is printed too, without being asked.
  void BildAusDemFenster() {
    Offen o;
    QVERIFY(Teile(o.f).kugelbild->Daten().zentriert);
    const gui::Druckauftrag a = o.f.Druckinhalt();
    QVERIFY(a.bild.zeichne);
    QCOMPARE(a.bild.hoeheMm, 90.0);
  }

  void TabelleBildBericht() {
    Offen o;
    const QStringList bericht = Teile(o.f).berichtAnsicht->Zeilen().Liste();
    QVERIFY(!bericht.isEmpty());
    int gezeichnet = 0;
    QRectF block;
    o.f.SetzeDruckbild(
        [&](QPainter& p, const QRectF& r) {
          ++gezeichnet;
          block = r;
          p.drawEllipse(r.center(), 10, 10);
        },
        50);
    Teile(o.f).eingabeFeld->setText(QStringLiteral("/messungen/Kugel 7.txt"));
    const gui::Druckauftrag auftrag = o.f.Druckinhalt();
    const QList<gui::Druckzeile> a = gui::AlleZeilen(auftrag);
    QCOMPARE(auftrag.programm, QStringLiteral("Tessavo"));
    QCOMPARE(auftrag.datei, QStringLiteral("/messungen/Kugel 7.txt"));
    QVERIFY(a[0].text.startsWith(QStringLiteral("Punkt")));
    QVERIFY(a[0].text.contains(QStringLiteral("vdH")));
    QCOMPARE(a[0].formate.size(), 1);
    // Header, rule, one line per filled grid row, a blank line.
    const QAbstractItemModel* m = Teile(o.f).punkteTabelle->model();
    const auto x = [m](int r) { return m->index(r, 1).data().toString().trimmed(); };
    int zeilen = 0;
    for (int r = 0; r < m->rowCount(); ++r)
      if (!x(r).isEmpty()) ++zeilen;
    QVERIFY(zeilen >= 4);
    for (int r = 0; r < zeilen; ++r) QVERIFY(a[2 + r].text.contains(x(r)));
    QCOMPARE(a[2 + zeilen].text, QString());
    QCOMPARE(auftrag.bild.vorZeile, 3 + zeilen);
    QCOMPARE(auftrag.bild.hoeheMm, 50.0);
    QStringList schluss;
    for (qsizetype i = a.size() - bericht.size(); i < a.size(); ++i) schluss << a[i].text;
    QCOMPARE(schluss, bericht);

    const QString pdf = o.ordner.filePath(QStringLiteral("t.pdf"));
    o.a.speicherziele = {pdf};
    QTest::keyClick(&o.f, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    // Written in the background, the commands waiting meanwhile; the status
    // bar says when it is there.
    QVERIFY(!Teile(o.f).polarauswertungKnopf->isEnabled());
    QTRY_COMPARE(Teile(o.f).statusleiste->currentMessage(), "PDF gespeichert: " + pdf);
    QVERIFY(!o.f.Beschaeftigt());
    QVERIFY(Teile(o.f).polarauswertungKnopf->isEnabled());
    QVERIFY(o.a.fehler.isEmpty());
    QCOMPARE(gezeichnet, 1);
    QVERIFY(block.height() > 0);
    const QString text = gui::test::PdfText(pdf);
    QVERIFY(text.contains(QStringLiteral("Tessavo")));
    QVERIFY(text.contains(QStringLiteral("Kugel 7.txt")));
    QVERIFY(text.contains(QStringLiteral("Seite 1 von ")));
    QVERIFY(text.contains(bericht.first().simplified().section(u' ', 0, 0)));
  }

  // Without points and report there is nothing to print, and it is said.
  void LeerSagtEsNur() {
    Offen o;
    QAbstractItemModel* m = Teile(o.f).punkteTabelle->model();
    for (int r = 0; r < m->rowCount(); ++r)
      for (int c = 1; c < m->columnCount(); ++c) m->setData(m->index(r, c), QString());
    Teile(o.f).berichtAnsicht->Leeren();
    Teile(o.f).druckenAktion->trigger();
    Teile(o.f).pdfAktion->trigger();
    QCOMPARE(o.a.druckdialoge, 0);
    QVERIFY(o.a.vorschlaege.isEmpty());
    QCOMPARE(o.a.meldungen.size(), 2);
  }
};

QTEST_MAIN(DruckTest)
#include "druck_test.moc"
