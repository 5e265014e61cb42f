// Tessavo's window on the offscreen platform.

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDropEvent>
#include <QFile>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <filesystem>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

#include "gui/schrift.h"
#include "gui/sicherung.h"
#include "gui/suchleiste.h"
#include "gui/tests/antworten.h"
#include "gui/text.h"
#include "tessavo/ui/hauptfenster.h"
#include "tessavo/ui/kugelbild.h"
#include "tessavo/ui/tests/fensterteile.h"
#include "tests/support/dateien.h"
#include "text/texte.h"

using tessavo::ui::Hauptfenster;
using tessavo::ui::test::Teile;

using gui::Laufantwort;
using gui::test::Antworten;
using gui::test::Vorgaben;
using tests::support::Arbeitsordner;
using tests::support::LiesBytes;

// The example evaluation with K2's radius too small for its points, so that
// K2 fails with a box ("Kugelmittelnpunkt Fehler (K2, Zeilen 8–10)").
std::string PolarMitFehler() {
  std::string s = LiesBytes(TESSAVO_DATEN "/polar.dat");
  const std::string alt = "K2  358.1335   5.0340   92.7671 0.000";
  const std::size_t a = s.find(alt);
  if (a != std::string::npos) s.replace(a, alt.size(), "K2  358.1335   5.0340   92.7671 0.001");
  return s;
}
const QString kK2Fehler = QString::fromUtf8("Kugelmittelnpunkt Fehler (K2, Zeilen 8–10)");

class FensterTest : public QObject {
  Q_OBJECT

 private:
  // Grid cell as the commands see it: row 0 is the header.
  static QString Zelle(const Hauptfenster& f, int spalte, int zeile) {
    const QAbstractItemModel* m = Teile(f).punkteTabelle->model();
    if (zeile == 0) return m->headerData(spalte, Qt::Horizontal).toString();
    return m->index(zeile - 1, spalte).data().toString();
  }

  // A window past its first activation, with messages collected.
  struct Offen {
    Antworten a;
    Hauptfenster f{std::make_unique<Vorgaben>(a)};
    QStringList& meldungen = a.meldungen;
    Offen() {
      f.show();
      f.activateWindow();
      (void)QTest::qWaitForWindowActive(&f);
      f.ZeigeStartbeispiel();  // in case the platform did not activate it
    }
  };

  // A command started by a click works off the GUI thread.
  static void Fertig(const Hauptfenster& f) { QTRY_VERIFY_WITH_TIMEOUT(!f.Beschaeftigt(), 30000); }

  // Where a control stands on page 1.
  static QRect Platz(const Hauptfenster& f, const QWidget* w) {
    return QRect(w->mapTo(Teile(f).punkteSeite, QPoint(0, 0)), w->size());
  }

  // Every control of page 1 lies on the page and none overlaps another; the
  // design's order holds.
  static void PruefeAnordnung(const Hauptfenster& f) {
    const QList<const QWidget*> alle = {
        Teile(f).eingabeFeld,      Teile(f).dateiWahlKnopf,      Teile(f).zuletztKnopf,
        Teile(f).punkteTabelle,    Teile(f).formatGruppe,        Teile(f).radiusBeschriftung,
        Teile(f).radiusFeld,       Teile(f).rechneKnopf,         Teile(f).konvertKnopf,
        Teile(f).rechneDateiKnopf, Teile(f).polarauswertungKnopf};
    const QRect seite = Teile(f).punkteSeite->rect();
    for (qsizetype i = 0; i < alle.size(); ++i) {
      QVERIFY2(seite.contains(Platz(f, alle[i])), qPrintable(alle[i]->metaObject()->className()));
      for (qsizetype j = i + 1; j < alle.size(); ++j)
        QVERIFY2(!Platz(f, alle[i]).intersects(Platz(f, alle[j])),
                 qPrintable(QString("%1 und %2").arg(i).arg(j)));
    }
    const auto p = [&](const QWidget* w) { return Platz(f, w); };
    QVERIFY(p(Teile(f).eingabeFeld).bottom() < p(Teile(f).punkteTabelle).top());
    QVERIFY(p(Teile(f).punkteTabelle).bottom() < p(Teile(f).rechneKnopf).top());
    QVERIFY(p(Teile(f).rechneKnopf).right() < p(Teile(f).konvertKnopf).left());
    QVERIFY(p(Teile(f).rechneKnopf).bottom() < p(Teile(f).rechneDateiKnopf).top());
    QVERIFY(p(Teile(f).rechneDateiKnopf).right() < p(Teile(f).polarauswertungKnopf).left());
    QVERIFY(p(Teile(f).punkteTabelle).right() < p(Teile(f).formatGruppe).left());
    QVERIFY(p(Teile(f).formatGruppe).bottom() < p(Teile(f).radiusBeschriftung).top());
    QVERIFY(p(Teile(f).radiusBeschriftung).bottom() < p(Teile(f).radiusFeld).top());
    // The grid shows its header and at least three rows, and the label and
    // first coordinate column in full.
    QVERIFY(Teile(f).punkteTabelle->viewport()->height() >= 3 * 20);
    QVERIFY(Teile(f).punkteTabelle->viewport()->width() >=
            Teile(f).punkteTabelle->columnWidth(0) + Teile(f).punkteTabelle->columnWidth(1));
  }

  static void Groesse(Hauptfenster& f, int breite, int hoehe) {
    f.resize(breite, hoehe);
    QApplication::processEvents();
    QApplication::processEvents();
  }

  // A file in a scratch folder; its full path.
  static QString Schreibe(const Arbeitsordner& d, const char* name, std::string_view inhalt) {
    const std::string pfad = d / name;
    tests::support::SchreibeBytes(pfad, inhalt);
    return gui::Q(pfad);
  }

 private slots:
  // Remembered settings go to a test location, not the user's.
  void initTestCase() {
    gui::test::EigeneEinstellungen();
    QSettings einstellungen(QStringLiteral("Tessavo"), QStringLiteral("Tessavo"));
    QVERIFY(einstellungen.fileName().contains(QStringLiteral("qttest")));
    einstellungen.clear();
  }

  // A window closed by one test remembers its fields; the next starts afresh.
  void init() { QSettings(QStringLiteral("Tessavo"), QStringLiteral("Tessavo")).clear(); }

  void genauigkeit() {
    {
      Hauptfenster f;
      QCOMPARE(Teile(f).genauigkeitFeld->text(), QString("3"));
      QCOMPARE(f.Genauigkeit(), 0.003);
      Teile(f).genauigkeitFeld->setText(QStringLiteral(" 1,5 "));
      emit Teile(f).genauigkeitFeld->editingFinished();
      QCOMPARE(Teile(f).genauigkeitFeld->text(), QString("1.5"));
      // Text that is no positive number leaves the last valid value in force.
      for (const char* falsch : {"abc", "0", "-2", ""}) {
        Teile(f).genauigkeitFeld->setText(QString::fromUtf8(falsch));
        QCOMPARE(f.Genauigkeit(), 0.0015);
      }
      emit Teile(f).genauigkeitFeld->editingFinished();
      QCOMPARE(Teile(f).genauigkeitFeld->text(), QString("1.5"));
    }
    Hauptfenster neu;  // the next start
    QCOMPARE(Teile(neu).genauigkeitFeld->text(), QString("1.5"));
    QSettings(QStringLiteral("Tessavo"), QStringLiteral("Tessavo")).clear();
  }

  void startzustand() {
    Hauptfenster f;
    QCOMPARE(f.windowTitle(),
             QString("Kugelmittelpunkt aus Punkten der Kugeloberfläche berechnen"));
    QCOMPARE(Teile(f).radiusFeld->text(), QString("2.00"));  // nothing computed before activation
    f.show();
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));

    QCOMPARE(Teile(f).radiusFeld->text(), QString("3.642"));
    QCOMPARE(Teile(f).seiten->currentWidget(), Teile(f).punkteSeite);
    QCOMPARE(Teile(f).seiten->tabText(0), QString("Punkte"));
    QCOMPARE(Teile(f).seiten->tabText(1), QString("Bericht"));
    QCOMPARE(Teile(f).punkteTabelle->model()->columnCount(), 5);
    QCOMPARE(Teile(f).punkteTabelle->model()->rowCount() + 1, 6);
    const QStringList kopf = {"Punkt", "X", "Y", "Höhe", "vdH"};
    const QStringList zeile2 = {"P 1", "  802192.254", "  585697.677", "      71.443",
                                "      0.0002"};
    for (int s = 0; s < 5; ++s) {
      QCOMPARE(Zelle(f, s, 0), kopf[s]);
      QCOMPARE(Zelle(f, s, 2), zeile2[s]);
    }
    QCOMPARE(Zelle(f, 0, 1), QString("P 0"));
    QVERIFY(Teile(f).berichtAnsicht->Text().contains("XM 802192.5047 YM 585698.276, ZM 67.859"));
    QVERIFY(Teile(f).berichtAnsicht->Text().startsWith("Orbalin Punkt \n3 Punkt Umkreis Lösung"));
    const QAbstractItemModel* m = Teile(f).punkteTabelle->model();
    QVERIFY(!(m->flags(m->index(1, 0)) & Qt::ItemIsEditable));
    QVERIFY(m->flags(m->index(1, 1)) & Qt::ItemIsEditable);

    QStringList formate;
    for (QAbstractButton* b : Teile(f).formatKnoepfe->buttons()) formate << b->text();
    QCOMPARE(formate,
             QStringList({"Nr X Y Z R", "Nr Y X Z R", "Nr Ri S dH R", "Nr Ri S  Zd R",
                          "Nr Ri Zd S R", "Nr Ri D dH R", "Nr Ri D Zd R", "Nr Ri ZD D R"}));
    QCOMPARE(f.Datenformat(), 0);
    QCOMPARE(Teile(f).formatGruppe->title(), QString("Datenformat"));

    // Activated again: the example is not computed a second time.
    const QString memo = Teile(f).berichtAnsicht->Text();
    f.ZeigeStartbeispiel();
    QCOMPARE(Teile(f).berichtAnsicht->Text(), memo);
  }

  void tabulatorfolge() {
    Offen o;
    const QList<QWidget*> folge = {
        Teile(o.f).eingabeFeld,         Teile(o.f).dateiWahlKnopf,
        Teile(o.f).zuletztKnopf,        Teile(o.f).punkteTabelle,
        Teile(o.f).rechneKnopf,         Teile(o.f).radiusFeld,
        Teile(o.f).genauigkeitFeld,     Teile(o.f).rechneDateiKnopf,
        Teile(o.f).konvertKnopf,        Teile(o.f).formatKnoepfe->button(0),
        Teile(o.f).polarauswertungKnopf};
    Teile(o.f).eingabeFeld->setFocus();
    QCOMPARE(QApplication::focusWidget(), folge[0]);
    for (int k = 1; k < folge.size(); ++k) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), folge[k]);
    }
  }

  void rechne() {
    Offen o;
    const qsizetype zeilen = Teile(o.f).berichtAnsicht->Zeilenzahl();
    Teile(o.f).punkteTabelle->model()->setData(Teile(o.f).punkteTabelle->model()->index(1, 3),
                                               "71.4");  // P 1's height, typed
    QTest::mouseClick(Teile(o.f).rechneKnopf, Qt::LeftButton);
    QVERIFY(o.meldungen.isEmpty());
    QVERIFY(Teile(o.f).berichtAnsicht->Zeilenzahl() > zeilen);
    QCOMPARE(Zelle(o.f, 3, 2), QString("      71.400"));
    QVERIFY(Zelle(o.f, 4, 2) != QString("      0.0002"));

    Teile(o.f).radiusFeld->setText("abc");
    QTest::mouseClick(Teile(o.f).rechneKnopf, Qt::LeftButton);
    QCOMPARE(o.meldungen.size(), 1);
    QVERIFY(o.meldungen[0].contains("\"abc\" ist kein gültiger Gleitkommawert"));
    QCOMPARE(o.a.titel, QStringList({"Tessavo"}));
    QCOMPARE(Teile(o.f).radiusFeld->text(), QString("abc"));

    // A typed cell is read as the grid shows it, and named by its row.
    Teile(o.f).radiusFeld->setText("3.642");
    Teile(o.f).punkteTabelle->model()->setData(Teile(o.f).punkteTabelle->model()->index(2, 2),
                                               "58x");
    QTest::mouseClick(Teile(o.f).rechneKnopf, Qt::LeftButton);
    QCOMPARE(o.meldungen.size(), 2);
    QCOMPARE(o.meldungen[1],
             QString("\"58x\" ist kein gültiger Gleitkommawert (Zeile P 2, Spalte Y)."));
  }

  void rechneDatei() {
    Offen o;
    const Arbeitsordner d("tessavo_fenster_rechneDatei");
    Teile(o.f).eingabeFeld->setText(Schreibe(d, "p.txt",
                                             "12 100.0000 5.000 1.234 0.050\r\n"
                                             "13 200.0000 5.000 1.234 0.060\r\n"));
    Teile(o.f).formatKnoepfe->button(2)->setChecked(true);
    QTest::mouseClick(Teile(o.f).rechneDateiKnopf, Qt::LeftButton);
    Fertig(o.f);
    // The failure names the file's lines of its points.
    QCOMPARE(o.meldungen,
             QStringList({QString::fromUtf8("Kugelmittelnpunkt Fehler (Zeilen 1–2)")}));
    QCOMPARE(Teile(o.f).radiusFeld->text(), QString("0.06"));
    QCOMPARE(Teile(o.f).punkteTabelle->model()->rowCount() + 1, 4);
    const QStringList kopf = {"Punkt", "S", "Ri", "dH", "vdH"};
    for (int s = 0; s < 5; ++s) QCOMPARE(Zelle(o.f, s, 0), kopf[s]);
    QCOMPARE(Zelle(o.f, 0, 2), QString("12"));
    QCOMPARE(Zelle(o.f, 0, 3), QString("13"));
    // Cleared; two points leave only the heading and the reason.
    QCOMPARE(Teile(o.f).berichtAnsicht->Text(),
             QStringLiteral("Orbalin Punkt \nZu wenige Punkte (2), mindestens 3 nötig"));
  }

  // The picture beside the report follows "Rechne Datei", which works off
  // the GUI thread, and shows the flagged point in its second colour.
  // The numbers of the picture's points never cover each other, nor a
  // point, nor leave their panel, where there is room for them: close
  // points, points at the edge, a corner.
  void bildbeschriftung_data() {
    QTest::addColumn<QList<QPointF>>("punkte");
    QTest::newRow("zwei dicht beieinander") << QList<QPointF>{{50, 50}, {53, 51}};
    QTest::newRow("vier im Haufen") << QList<QPointF>{{40, 40}, {44, 41}, {42, 44}, {46, 45}};
    QTest::newRow("am rechten Rand") << QList<QPointF>{{97, 50}, {96, 20}};
    QTest::newRow("in der Ecke") << QList<QPointF>{{2, 2}, {98, 98}};
  }
  void bildbeschriftung() {
    QFETCH(QList<QPointF>, punkte);
    tessavo::Ansicht a;
    a.rahmen = {0, 0, 100, 100};
    a.mitte = {50, 50};
    std::vector<QSizeF> groessen;
    for (const QPointF& p : punkte) {
      tessavo::Bildpunkt b;
      b.nr = "P" + std::to_string(a.punkte.size() + 1);
      b.ort = {p.x(), p.y()};
      // Away from the centre: to the right, as for most points of a section.
      b.aussen = {1, 0};
      a.punkte.push_back(b);
      groessen.emplace_back(12, 8);
    }
    const std::vector<QRectF> felder = tessavo::ui::Beschriftungsfelder(a, groessen, 2, 1);
    QCOMPARE(felder.size(), a.punkte.size());
    const QRectF rahmen(0, 0, 100, 100);
    for (std::size_t i = 0; i < felder.size(); ++i) {
      QVERIFY2(rahmen.contains(felder[i]), a.punkte[i].nr.c_str());
      for (std::size_t j = 0; j < felder.size(); ++j) {
        if (j != i) QVERIFY2(!felder[i].intersects(felder[j]), a.punkte[i].nr.c_str());
        const QPointF ort(a.punkte[j].ort.x, a.punkte[j].ort.y);
        QVERIFY2(!felder[i].intersects(QRectF(ort - QPointF(2, 2), QSizeF(4, 4))),
                 a.punkte[i].nr.c_str());
      }
    }
  }

  void kugelbild() {
    Offen o;
    QVERIFY(Teile(o.f).kugelbild->Daten().zentriert);
    QCOMPARE(Teile(o.f).kugelbild->Daten().punkte.size(), std::size_t{4});
    QCOMPARE(Teile(o.f).kugelbild->parentWidget(), Teile(o.f).berichtAnsicht->parentWidget());

    const Arbeitsordner d("tessavo_fenster_kugelbild");
    Teile(o.f).eingabeFeld->setText(Schreibe(d, "sechs.dat",
                                             "101 1000.4095 2000.0722 101.9563 2.000\n"
                                             "102 1000.1468 2000.8326 101.8130 2.000\n"
                                             "103 999.4649 2000.3090 101.9018 2.000\n"
                                             "104 999.1230 1999.4937 101.7539 2.000\n"
                                             "105 1000.1771 1999.5134 101.9326 2.000\n"
                                             "106 1000.7041 1999.7437 101.8547 2.000\n"));
    QTest::mouseClick(Teile(o.f).rechneDateiKnopf, Qt::LeftButton);
    Fertig(o.f);
    QApplication::processEvents();
    const tessavo::Bilddaten& daten = Teile(o.f).kugelbild->Daten();
    QVERIFY(daten.zentriert);
    QCOMPARE(daten.punkte.size(), std::size_t{6});
    QVERIFY(daten.verdaechtig.has_value());
    QCOMPARE(daten.punkte[*daten.verdaechtig].PktNr, std::string("104"));

    Teile(o.f).seiten->setCurrentWidget(Teile(o.f).berichtSeite);
    Groesse(o.f, 1024, 700);
    tessavo::ui::Kugelbild* bild = Teile(o.f).kugelbild;
    const QImage aufnahme = bild->grab().toImage();
    const QFontMetricsF masse(bild->font(), bild);
    const auto z = tessavo::Entwirf(daten, {0, 0, double(bild->width()), double(bild->height())},
                                    masse.height());
    QVERIFY(z.has_value());
    const auto pixel = [&](const tessavo::Punkt2& p) {
      return aufnahme.pixelColor(int(p.x), int(p.y));
    };
    const auto dunkel = [](const QColor& c) { return qGray(c.rgb()) < 100; };
    QVERIFY(dunkel(pixel(z->grundriss.mitte)));
    QVERIFY(dunkel(pixel(z->schnitt.mitte)));
    const std::size_t v = *daten.verdaechtig;
    QCOMPARE(pixel(z->grundriss.punkte[v].ort), tessavo::ui::kBildVerdacht);
    QCOMPARE(pixel(z->schnitt.punkte[v].ort), tessavo::ui::kBildVerdacht);
    QCOMPARE(pixel(z->grundriss.punkte[(v + 1) % 6].ort), tessavo::ui::kBildPunkt);
    QCOMPARE(aufnahme.pixelColor(1, aufnahme.height() / 2), QColor(Qt::white));
  }

  // Without one sphere to draw (after "Polarauswertung") the report gets
  // the whole page and the picture's sentence a line under it; the next
  // single sphere brings the picture back.
  void raumFuerDenBericht() {
    Offen o;
    const auto t = Teile(o.f);
    t.seiten->setCurrentWidget(t.berichtSeite);
    Groesse(o.f, 900, 500);
    const auto breiteDesBerichts = [&] {
      QApplication::processEvents();
      return t.berichtAnsicht->width();
    };
    QVERIFY(t.kugelbild->isVisible());
    QVERIFY(!t.bildHinweis->isVisible());
    const int mitBild = breiteDesBerichts();

    const Arbeitsordner d("tessavo_fenster_raum");
    t.eingabeFeld->setText(Schreibe(d, "S1.dat", LiesBytes(TESSAVO_DATEN "/polar.dat")));
    QTest::mouseClick(t.polarauswertungKnopf, Qt::LeftButton);
    Fertig(o.f);
    QVERIFY(!t.kugelbild->isVisible());
    QVERIFY(t.bildHinweis->isVisible());
    QVERIFY(t.bildHinweis->text().startsWith("Die Polarauswertung rechnet viele Kugeln"));
    QVERIFY(breiteDesBerichts() >= t.berichtSeite->width() - 4);

    t.eingabeFeld->setText(Schreibe(d, "vier.dat",
                                    "101 1000.4095 2000.0722 101.9563 2.000\n"
                                    "102 1000.1468 2000.8326 101.8130 2.000\n"
                                    "103 999.4649 2000.3090 101.9018 2.000\n"
                                    "105 1000.1771 1999.5134 101.9326 2.000\n"));
    QTest::mouseClick(t.rechneDateiKnopf, Qt::LeftButton);
    Fertig(o.f);
    QVERIFY(t.kugelbild->Daten().zentriert);
    QVERIFY(t.kugelbild->isVisible());
    QVERIFY(!t.bildHinweis->isVisible());
    QCOMPARE(breiteDesBerichts(), mitBild);
  }

  void konvert() {
    Offen o;
    const Arbeitsordner d("tessavo_fenster_konvert");
    std::filesystem::create_directory(d.pfad() / "Tessavo");
    Schreibe(d, "Tessavo/Konvert.beb", "12 100.0 50.0 2.0 0.05\r\n");
    const bool heimGesetzt = qEnvironmentVariableIsSet("HOME");
    const QByteArray altesHeim = qgetenv("HOME");
    qputenv("HOME", QByteArray::fromStdString(d.pfad().string()));
    const QString memo = Teile(o.f).berichtAnsicht->Text();
    QTest::mouseClick(Teile(o.f).konvertKnopf, Qt::LeftButton);
    if (heimGesetzt)
      qputenv("HOME", altesHeim);
    else
      qunsetenv("HOME");
    QVERIFY(o.meldungen.isEmpty());
    QCOMPARE(LiesBytes(d / "Tessavo/Konvert.Kor"),
             std::string("   12      100.000      101.414      101.414      0.050\r\n"));
    QCOMPARE(Teile(o.f).berichtAnsicht->Text(), memo);
    QCOMPARE(Teile(o.f).radiusFeld->text(), QString("3.642"));
  }

  void polarauswertung() {
    Offen o;
    const Arbeitsordner d("tessavo_fenster_polarauswertung");
    Schreibe(d, "S1.dat", PolarMitFehler());
    Teile(o.f).eingabeFeld->setText(gui::Q(d / "S1.dat"));
    QTest::mouseClick(Teile(o.f).polarauswertungKnopf, Qt::LeftButton);
    Fertig(o.f);
    QCOMPARE(o.meldungen, QStringList({kK2Fehler}));
    QVERIFY(Teile(o.f).berichtAnsicht->Text().startsWith("Orbalin Punkt K1\n"));
    QVERIFY(Teile(o.f).berichtAnsicht->Text().contains("Polarkoordinaten des Kugelmittelpunktes"));
    // The failed K2 has a heading of its own, not K1's.
    QVERIFY(LiesBytes(d / "S1.LST").starts_with("Orbalin Punkt K1\r\n"));
    QVERIFY(LiesBytes(d / "S1.LST").find("\r\nOrbalin Punkt K2\r\n") != std::string::npos);
    QVERIFY(std::filesystem::exists(d.pfad() / "S1.TXT"));
    // Grid and radius stay as the start-up left them.
    QCOMPARE(Teile(o.f).radiusFeld->text(), QString("3.642"));
    QCOMPARE(Zelle(o.f, 0, 2), QString("P 1"));
  }

  // "Konvert" takes a *.beb named in the file field and writes the *.Kor
  // beside it.
  void konvertNimmtDasDateifeld() {
    const Arbeitsordner d("tessavo_fenster_konvert");
    Schreibe(d, "Halle.beb", "7 0.0000 100.0000 10.000 0.050\r\n");
    Offen o;
    Teile(o.f).eingabeFeld->setText(gui::Q(d / "Halle.beb"));
    QTest::mouseClick(Teile(o.f).konvertKnopf, Qt::LeftButton);
    QVERIFY(o.meldungen.isEmpty());
    QVERIFY(LiesBytes(d.pfad() / "Halle.Kor").starts_with("    7 "));
    QCOMPARE(Teile(o.f).statusleiste->currentMessage(),
             QStringLiteral("Konvert beendet – geschrieben: Halle.Kor"));
  }

  // "Polarauswertung" ends saying so and naming what it wrote, with the
  // report in front; the second run says what it wrote too, not nothing
  // (the TXT would not change and is left as it is).
  void polarauswertungSagtWasSieSchrieb() {
    const Arbeitsordner d("tessavo_fenster_rueckmeldung");
    Schreibe(d, "S1.dat", LiesBytes(TESSAVO_DATEN "/polar.dat"));
    Offen o;
    Teile(o.f).eingabeFeld->setText(gui::Q(d / "S1.dat"));
    for (int lauf = 0; lauf < 2; ++lauf) {
      Teile(o.f).seiten->setCurrentWidget(Teile(o.f).punkteSeite);
      QTest::mouseClick(Teile(o.f).polarauswertungKnopf, Qt::LeftButton);
      Fertig(o.f);
      QCOMPARE(Teile(o.f).statusleiste->currentMessage(),
               QString::fromUtf8(lauf == 0 ? "Polarauswertung beendet – geschrieben: S1.TXT, "
                                             "S1.LST; 2 Punkte zenrtiert, 1 keine Kugel"
                                           : "Polarauswertung beendet – geschrieben: S1.LST; 2 "
                                             "Punkte zenrtiert, 1 keine Kugel"));
      QCOMPARE(Teile(o.f).seiten->currentWidget(), Teile(o.f).berichtSeite);
    }
  }

  // "Sicherungskopie anlegen": on at first, reaches "Polarauswertung", and
  // is kept for the next start.
  void sicherungsschalter() {
    const QString schluessel = QLatin1String(gui::kSicherungSchluessel);
    QSettings().remove(schluessel);
    const Arbeitsordner d("tessavo_fenster_sicherung");
    Schreibe(d, "S1.dat", LiesBytes(TESSAVO_DATEN "/polar.dat"));
    Schreibe(d, "S1.TXT", "alt\r\n");
    const std::filesystem::path bak = d.pfad() / "S1.TXT.bak";
    {
      Offen o;
      auto* kasten =
          Teile(o.f).werkzeugleiste->findChild<QCheckBox*>(QStringLiteral("sicherungKasten"));
      QVERIFY(kasten != nullptr);
      QVERIFY(kasten->isVisible());
      QCOMPARE(kasten->text(), QStringLiteral("Sicherungskopie anlegen"));
      QVERIFY(kasten->isChecked());
      QVERIFY(Teile(o.f).sicherungAktion->isChecked());
      Teile(o.f).eingabeFeld->setText(gui::Q(d / "S1.dat"));
      QTest::mouseClick(Teile(o.f).polarauswertungKnopf, Qt::LeftButton);
      Fertig(o.f);
      QCOMPARE(LiesBytes(bak), std::string("alt\r\n"));
      QVERIFY(
          Teile(o.f).berichtAnsicht->Text().endsWith("\nSicherung der alten Datei: S1.TXT.bak"));

      std::filesystem::remove(bak);
      QTest::mouseClick(kasten, Qt::LeftButton);
      QVERIFY(!Teile(o.f).sicherungAktion->isChecked());
      QTest::mouseClick(Teile(o.f).polarauswertungKnopf, Qt::LeftButton);
      Fertig(o.f);
      QVERIFY(!std::filesystem::exists(bak));
      QVERIFY(!Teile(o.f).berichtAnsicht->Text().contains("Sicherung der alten Datei"));
    }
    Offen neu;  // the next start
    QVERIFY(!Teile(neu.f).sicherungAktion->isChecked());
    QSettings().remove(schluessel);
  }

  // At the designed size the controls stand in the designed order and the
  // start-up example shows whole; widened and taller the grid takes the
  // room; shrunk, the minimum size keeps everything readable.
  void anordnung() {
    Offen o;
    Hauptfenster& f = o.f;
    PruefeAnordnung(f);
    const QPoint entwurf[] = {{8, 8}, {3, 48}, {8, 184}, {8, 215}};
    const QWidget* nach[] = {Teile(f).eingabeFeld, Teile(f).punkteTabelle, Teile(f).rechneKnopf,
                             Teile(f).rechneDateiKnopf};
    for (int k = 0; k < 4; ++k) {
      const QPoint d = Platz(f, nach[k]).topLeft() - entwurf[k];
      QVERIFY2(std::abs(d.x()) <= 8 && std::abs(d.y()) <= 12, qPrintable(QString::number(k)));
    }
    const QRect letzte =
        Teile(f).punkteTabelle->visualRect(Teile(f).punkteTabelle->model()->index(4, 4));
    QVERIFY(Teile(f).punkteTabelle->viewport()->rect().contains(letzte));
    const QFontMetrics m(Teile(f).punkteTabelle->font());
    for (int c = 1; c <= 3; ++c)
      QVERIFY(Teile(f).punkteTabelle->columnWidth(c) > m.horizontalAdvance("-5813675.123") + 4);

    const QRect klein = Platz(f, Teile(f).punkteTabelle);
    Groesse(f, 1200, 800);
    PruefeAnordnung(f);
    QVERIFY(Platz(f, Teile(f).punkteTabelle).width() > klein.width() + 500);
    QVERIFY(Platz(f, Teile(f).punkteTabelle).height() > klein.height() + 300);

    Groesse(f, 100, 100);
    QVERIFY(f.width() > 100 && f.height() > 100);
    PruefeAnordnung(f);
  }

  // Ctrl+F on the first page brings the report to the front with the find
  // bar under it; a match far down is scrolled into view.
  void sucheImBericht() {
    Offen o;
    Hauptfenster& f = o.f;
    QStringList zeilen;
    for (int i = 0; i < 2000; ++i) zeilen << QStringLiteral("Punkt %1").arg(i);
    Teile(f).berichtAnsicht->Leeren();
    Teile(f).berichtAnsicht->Anhaengen(zeilen);
    Teile(f).seiten->setCurrentWidget(Teile(f).punkteSeite);
    QVERIFY(Teile(f).werkzeugleiste->actions().contains(Teile(f).suchleiste->Suchaktion()));
    Teile(f).radiusFeld->setFocus();
    QTest::keyClick(Teile(f).radiusFeld, Qt::Key_F, Qt::ControlModifier);
    QCOMPARE(Teile(f).seiten->currentWidget(), Teile(f).berichtSeite);
    QVERIFY(Teile(f).suchleiste->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), Teile(f).suchleiste->Feld());
    Teile(f).berichtAnsicht->verticalScrollBar()->setValue(0);
    QTest::keyClicks(Teile(f).suchleiste->Feld(), QStringLiteral("punkt 1500"));
    QCOMPARE(Teile(f).suchleiste->Zaehler(), QStringLiteral("1 von 1"));
    QVERIFY(Teile(f).berichtAnsicht->ZeileSichtbar(gui::Zeilennr(1500)));
    QVERIFY(!Teile(f).berichtAnsicht->ZeileSichtbar(gui::Zeilennr(0)));
    // The open bar fits the window's designed width.
    QVERIFY2(f.minimumSizeHint().width() <= 561,
             qPrintable(QString::number(f.minimumSizeHint().width())));
  }

  // The report lines up its columns.
  void festeSchriftImBericht() {
    Hauptfenster f;
    QVERIFY(gui::IstFestbreit(Teile(f).berichtAnsicht->font()));
  }

  // A missing file changes nothing; a file without a centre shows its
  // layout's headers over an empty centre row, not the example's centre.
  void rechneDateiOhneMittelpunkt() {
    Offen o;
    const Arbeitsordner d("tessavo_fenster_ohneMittelpunkt");
    Teile(o.f).formatKnoepfe->button(6)->setChecked(true);
    const auto zustand = [&] {
      QStringList z{Teile(o.f).radiusFeld->text(), Teile(o.f).berichtAnsicht->Text()};
      for (int r = 0; r <= Teile(o.f).punkteTabelle->model()->rowCount(); ++r)
        for (int c = 0; c < 5; ++c) z << Zelle(o.f, c, r);
      return z;
    };
    const QStringList vorher = zustand();
    Teile(o.f).eingabeFeld->setText(gui::Q(d / "fehlt.txt"));
    QTest::mouseClick(Teile(o.f).rechneDateiKnopf, Qt::LeftButton);
    Fertig(o.f);
    QCOMPARE(o.meldungen.size(), 1);
    QVERIFY(o.meldungen[0].contains("fehlt.txt"));
    QCOMPARE(zustand(), vorher);

    Teile(o.f).eingabeFeld->setText(Schreibe(d, "leer.txt", ""));
    QTest::mouseClick(Teile(o.f).rechneDateiKnopf, Qt::LeftButton);
    Fertig(o.f);
    QCOMPARE(o.meldungen.last(), QString("Kugelmittelnpunkt Fehler"));
    QCOMPARE(Teile(o.f).punkteTabelle->model()->rowCount() + 1, 2);
    const QStringList kopf = {"Punkt", "D", "Ri", "Zd", "vdH"};
    for (int s = 0; s < 5; ++s) QCOMPARE(Zelle(o.f, s, 0), kopf[s]);
    for (int s = 1; s <= 3; ++s) QCOMPARE(Zelle(o.f, s, 1), QString());
  }

  // The field "Genauigkeit [mm]" as it stands when "Rechne" starts decides
  // the blunder hint.
  void genauigkeitErreichtRechne() {
    Offen o;
    const auto hinweis = [&o] {
      const QString bericht = Teile(o.f).berichtAnsicht->Text();
      return bericht.contains("Möglicher grober Fehler") || bericht.contains("widersprechen sich");
    };
    QTest::mouseClick(Teile(o.f).rechneKnopf, Qt::LeftButton);
    QVERIFY(!hinweis());
    Teile(o.f).genauigkeitFeld->setText("0.01");
    QTest::mouseClick(Teile(o.f).rechneKnopf, Qt::LeftButton);
    QVERIFY(hinweis());
  }

  void radiusMitKomma() {
    Offen o;
    const QString mitPunkt = Zelle(o.f, 1, 1);
    Teile(o.f).radiusFeld->setText("3,642");
    QTest::mouseClick(Teile(o.f).rechneKnopf, Qt::LeftButton);
    QVERIFY(o.meldungen.isEmpty());
    QCOMPARE(Zelle(o.f, 1, 1), mitPunkt);
  }

  // The command works off the GUI thread: its message comes up in the GUI
  // thread while the status bar shows the progress and "Abbrechen" and no
  // second command can start.
  void polarauswertungImHintergrund() {
    Offen o;
    const Arbeitsordner d("tessavo_fenster_hintergrund");
    Teile(o.f).eingabeFeld->setText(Schreibe(d, "S1.dat", PolarMitFehler()));
    bool imGuiFaden = false, anzeige = false, gesperrt = false;
    o.a.beiLaufmeldung = [&](const QString&) {
      imGuiFaden = QThread::currentThread() == QApplication::instance()->thread();
      anzeige = Teile(o.f).fortschrittsbalken->isVisible() &&
                Teile(o.f).abbrechenKnopf->isVisible() &&
                Teile(o.f).abbrechenKnopf->text() == "Abbrechen";
      gesperrt =
          !Teile(o.f).rechneKnopf->isEnabled() && !Teile(o.f).polarauswertungKnopf->isEnabled();
    };
    QTest::mouseClick(Teile(o.f).polarauswertungKnopf, Qt::LeftButton);
    QVERIFY(o.f.Beschaeftigt());
    Fertig(o.f);
    QCOMPARE(o.meldungen, QStringList({kK2Fehler}));
    QVERIFY(imGuiFaden);
    QVERIFY(anzeige);
    QVERIFY(gesperrt);
    QVERIFY(!Teile(o.f).abbrechenKnopf->isVisible());
    QVERIFY(Teile(o.f).polarauswertungKnopf->isEnabled());
    QVERIFY(LiesBytes(d / "S1.LST").starts_with("Orbalin Punkt K1\r\n"));
  }

  // Three ways to stop: "Lauf abbrechen" in a message, "Abbrechen" in the
  // status bar, and closing the window with Yes to "Lauf abbrechen?". Each
  // leaves the old outputs as they were; No to the question lets it finish.
  void polarauswertungAbbrechen() {
    enum Weg { Meldung, Knopf, SchliessenJa, SchliessenNein };
    for (const Weg weg : {Meldung, Knopf, SchliessenJa, SchliessenNein}) {
      Offen o;
      const Arbeitsordner d("tessavo_fenster_abbrechen");
      Teile(o.f).eingabeFeld->setText(Schreibe(d, "S1.dat", "x\ny\nz\n"));
      Schreibe(d, "S1.TXT", "alt");
      Schreibe(d, "S1.LST", "alt");
      if (weg == Meldung) o.a.laufantworten = {Laufantwort::kLaufAbbrechen};
      o.a.fragen = {weg == SchliessenJa};
      o.a.beiLaufmeldung = [&](const QString&) {
        if (weg == Knopf && o.meldungen.size() == 1) Teile(o.f).abbrechenKnopf->click();
        if ((weg == SchliessenJa || weg == SchliessenNein) && o.meldungen.size() == 1) {
          o.f.close();
          QVERIFY(o.f.isVisible());
        }
      };
      QTest::mouseClick(Teile(o.f).polarauswertungKnopf, Qt::LeftButton);
      Fertig(o.f);
      const bool abgebrochen = weg != SchliessenNein;
      // Finished: one message per line, then "Kugelmittelnpunkt Fehler".
      QCOMPARE(o.meldungen.size(), abgebrochen ? 1 : 4);
      QCOMPARE(LiesBytes(d / "S1.TXT") == "alt", abgebrochen);
      QCOMPARE(LiesBytes(d / "S1.LST") == "alt", abgebrochen);
      QCOMPARE(o.a.gefragt, weg >= SchliessenJa ? QStringList({"Lauf abbrechen?"}) : QStringList());
      QCOMPARE(o.f.isVisible(), weg != SchliessenJa);
      if (weg == Meldung || weg == Knopf)
        QVERIFY(Teile(o.f).statusleiste->currentMessage().startsWith("Lauf abgebrochen"));
    }
  }

  // An exception in the command, out of memory or any other, ends it with a
  // message: the window stays, the outputs stay unwritten, and the next
  // command runs.
  void ausnahmeImBefehl_data() {
    QTest::addColumn<bool>("speicher");
    QTest::addColumn<QString>("meldung");
    QTest::newRow("bad_alloc") << true << QString::fromUtf8(text::kKeinSpeicher);
    QTest::newRow("runtime_error") << false << QString::fromUtf8(text::kUnerwarteterFehler);
  }
  void ausnahmeImBefehl() {
    QFETCH(bool, speicher);
    QFETCH(QString, meldung);
    Offen o;
    const Arbeitsordner d("tessavo_fenster_ausnahme");
    Teile(o.f).eingabeFeld->setText(Schreibe(d, "S1.dat", PolarMitFehler()));
    o.a.beiLaufmeldung = [&](const QString&) {
      if (speicher) throw std::bad_alloc();
      throw std::runtime_error("basic_string::substr");
    };
    QTest::mouseClick(Teile(o.f).polarauswertungKnopf, Qt::LeftButton);
    Fertig(o.f);
    QCOMPARE(o.meldungen, QStringList({kK2Fehler, meldung}));
    QVERIFY(!std::filesystem::exists(d / "S1.TXT"));
    QVERIFY(!std::filesystem::exists(d / "S1.LST"));
    QVERIFY(Teile(o.f).polarauswertungKnopf->isEnabled());
    o.a.beiLaufmeldung = nullptr;
    QTest::mouseClick(Teile(o.f).polarauswertungKnopf, Qt::LeftButton);
    Fertig(o.f);
    QVERIFY(LiesBytes(d / "S1.LST").starts_with("Orbalin Punkt K1\r\n"));
  }

  // "Keine weiteren Meldungen": the rest go to the report, counted in the
  // status bar.
  void keineWeiterenMeldungen() {
    Offen o;
    const Arbeitsordner d("tessavo_fenster_keineWeiteren");
    Teile(o.f).eingabeFeld->setText(Schreibe(d, "S1.dat", "x\ny\nz\n"));
    o.a.laufantworten = {Laufantwort::kKeineWeiteren};
    QTest::mouseClick(Teile(o.f).polarauswertungKnopf, Qt::LeftButton);
    Fertig(o.f);
    QCOMPARE(o.meldungen.size(), 1);
    QCOMPARE(Teile(o.f).statusleiste->currentMessage(),
             QString("Polarauswertung beendet – geschrieben: S1.TXT, S1.LST; "
                     "0 Punkte zenrtiert, 3 weitere Meldungen nur im Protokoll"));
    QVERIFY(Teile(o.f).berichtAnsicht->Text().endsWith(
        QString::fromUtf8("Kugelmittelnpunkt Fehler (x, Zeilen 1–3)")));
    QVERIFY(LiesBytes(d / "S1.LST").find("Kugelmittelnpunkt Fehler") != std::string::npos);
  }

  // The dialog opens at the name in the field and shows every file.
  void dateiwahl() {
    Antworten a;
    a.dateien = {QString(), QString("/daten/S1.dat")};
    Hauptfenster f(std::make_unique<Vorgaben>(a));
    Teile(f).eingabeFeld->setText("alt.dat");
    f.show();
    QTest::mouseDClick(Teile(f).eingabeFeld, Qt::LeftButton);
    QCOMPARE(Teile(f).eingabeFeld->text(), QString("alt.dat"));
    QTest::mouseDClick(Teile(f).eingabeFeld, Qt::LeftButton);
    QCOMPARE(Teile(f).eingabeFeld->text(), QString("/daten/S1.dat"));
    QCOMPARE(a.starte, QStringList({"alt.dat", "alt.dat"}));
    QCOMPARE(a.filter, QStringList({QString(), QString()}));
  }

  // F1 opens the help: a window of its own at a readable size, describing
  // the buttons, the files they write and the keys.
  void hilfe() {
    Offen o;
    QString hilfe;
    QSize groesse;
    QString offen;
    QTimer::singleShot(0, &o.f, [&] {
      QWidget* fenster = QApplication::activeModalWidget();
      if (!fenster) return;
      offen = fenster->objectName();
      if (auto* text = fenster->findChild<QTextBrowser*>(QStringLiteral("hilfeText")))
        hilfe = text->toPlainText();
      groesse = fenster->size();
      fenster->close();
    });
    QTest::keyClick(&o.f, Qt::Key_F1);
    QCOMPARE(offen, QStringLiteral("hilfeFenster"));
    QVERIFY(o.meldungen.isEmpty());
    for (const char* stichwort :
         {"Rechne Datei", "Polarauswertung", "Konvert", "Datenformat", "Strg+O", "Strg+Tab",
          "Lauf abbrechen?", "Sicherungskopie anlegen", "Zuletzt verwendet", "MESSUNG.LST"})
      QVERIFY2(hilfe.contains(QString::fromUtf8(stichwort)), stichwort);
    QVERIFY(groesse.width() >= 640 && groesse.height() >= 480);
  }

  // F5 computes from the grid, Ctrl+O opens the
  // file dialog, Ctrl+Q ends; Tab leaves the report, Ctrl+Tab turns the page.
  void tasten() {
    Offen o;
    o.a.dateien = {QString("/daten/K.txt")};
    Teile(o.f).punkteTabelle->model()->setData(Teile(o.f).punkteTabelle->model()->index(1, 3),
                                               "71.4");
    QTest::keyClick(Teile(o.f).punkteTabelle, Qt::Key_F5);
    QCOMPARE(Zelle(o.f, 3, 2), QString("      71.400"));
    QCOMPARE(Teile(o.f).rechneKnopf->toolTip(), QString("Rechne (F5)"));

    Teile(o.f).radiusFeld->setFocus();
    QTest::keyClick(Teile(o.f).radiusFeld, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(Teile(o.f).eingabeFeld->text(), QString("/daten/K.txt"));

    Teile(o.f).seiten->setCurrentWidget(Teile(o.f).berichtSeite);
    Teile(o.f).berichtAnsicht->setFocus();
    QTest::keyClick(Teile(o.f).berichtAnsicht, Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != Teile(o.f).berichtAnsicht);
    Teile(o.f).berichtAnsicht->setFocus();
    QTest::keyClick(Teile(o.f).berichtAnsicht, Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(Teile(o.f).seiten->currentWidget(), Teile(o.f).punkteSeite);

    QTest::keyClick(&o.f, Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!o.f.isVisible());
  }

  // A dropped file fills the file-name field; of several the first is taken
  // and the rest named in one message; nothing while a command works.
  void ablage() {
    Offen o;
    const Arbeitsordner d("tessavo_fenster_ablage");
    const QString p1 = Schreibe(d, "a.txt", "x\n");
    const QString p2 = Schreibe(d, "b.txt", "x\n");
    const QString ordner = gui::Q(d.pfad().string());
    QVERIFY(gui::test::LegeAb(Teile(o.f).punkteTabelle->viewport(), {ordner, p2, p1}));
    QCOMPARE(Teile(o.f).eingabeFeld->text(), p2);
    QCOMPARE(o.meldungen.size(), 1);
    QVERIFY(o.meldungen[0].contains(ordner));
    QVERIFY(o.meldungen[0].contains(p1));

    // While "Polarauswertung" waits on its message nothing is taken.
    Teile(o.f).eingabeFeld->setText(Schreibe(d, "S1.dat", PolarMitFehler()));
    bool abgewiesen = false;
    o.a.beiLaufmeldung = [&](const QString&) {
      abgewiesen = o.f.Beschaeftigt() && !gui::test::LegeAb(Teile(o.f).eingabeFeld, {p1});
    };
    QTest::mouseClick(Teile(o.f).polarauswertungKnopf, Qt::LeftButton);
    Fertig(o.f);
    QVERIFY(abgewiesen);
    QCOMPARE(Teile(o.f).eingabeFeld->text(), gui::Q(d / "S1.dat"));
  }

  // File, layout, window and the recent files survive a restart; the
  // command line's file replaces the remembered one. The reflector height
  // does not: the start-up example keeps its own.
  void einstellungen() {
    const Arbeitsordner d("tessavo_fenster_einstellungen");
    const QString datei = Schreibe(d, "S1.dat", LiesBytes(TESSAVO_DATEN "/polar.dat"));
    QRect lage;
    {
      Offen o;
      o.f.setGeometry(30, 40, 640, 420);
      Teile(o.f).eingabeFeld->setText(datei);
      Teile(o.f).formatKnoepfe->button(5)->setChecked(true);
      Teile(o.f).radiusFeld->setText("2.5");
      QTest::mouseClick(Teile(o.f).polarauswertungKnopf, Qt::LeftButton);
      Fertig(o.f);
      lage = o.f.geometry();
      o.f.close();
    }
    {
      Offen o;
      QVERIFY(o.f.LageGemerkt());
      QCOMPARE(o.f.size(), lage.size());
      QVERIFY((o.f.pos() - lage.topLeft()).manhattanLength() <= 8);
      QCOMPARE(Teile(o.f).eingabeFeld->text(), datei);
      QCOMPARE(o.f.Datenformat(), 5);
      QCOMPARE(Teile(o.f).radiusFeld->text(), QString("3.642"));
      emit Teile(o.f).zuletztMenue->aboutToShow();
      QCOMPARE(Teile(o.f).zuletztMenue->actions().size(), 1);
      o.f.SetzeStartdatei("/m/anders.txt");
      QCOMPARE(Teile(o.f).eingabeFeld->text(), QString("/m/anders.txt"));
      Teile(o.f).zuletztMenue->actions()[0]->trigger();
      QCOMPARE(Teile(o.f).eingabeFeld->text(), datei);
      // Gone: removed when chosen, with a message.
      QFile::remove(datei);
      emit Teile(o.f).zuletztMenue->aboutToShow();
      o.f.SetzeStartdatei("/m/anders.txt");
      Teile(o.f).zuletztMenue->actions()[0]->trigger();
      QCOMPARE(Teile(o.f).eingabeFeld->text(), QString("/m/anders.txt"));
      QCOMPARE(o.meldungen.size(), 1);
      QVERIFY(o.meldungen[0].contains(datei));
      emit Teile(o.f).zuletztMenue->aboutToShow();
      QVERIFY(!Teile(o.f).zuletztMenue->actions()[0]->isEnabled());  // "(noch keine)"
    }
  }

  // The first start stands in the middle of the screen, and its example
  // computes again with F5: a height remembered from an earlier version
  // does not stand beside it.
  void ersterStart() {
    QSettings(QStringLiteral("Tessavo"), QStringLiteral("Tessavo"))
        .setValue(QStringLiteral("Felder/Reflektorhoehe"), QStringLiteral("0.1"));
    Antworten a;
    Hauptfenster f{std::make_unique<Vorgaben>(a)};
    QVERIFY(!f.LageGemerkt());
    const QRect frei = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2((f.geometry().center() - frei.center()).manhattanLength() <= 2,
             qPrintable(QString("%1,%2").arg(f.geometry().x()).arg(f.geometry().y())));
    f.show();
    f.activateWindow();
    (void)QTest::qWaitForWindowActive(&f);
    f.ZeigeStartbeispiel();
    QCOMPARE(Teile(f).radiusFeld->text(), QString("3.642"));
    const QString mitte = Zelle(f, 1, 1);
    Teile(f).rechnenAktion->trigger();
    QVERIFY2(a.meldungen.isEmpty(), qPrintable(a.meldungen.join(u'\n')));
    QCOMPARE(Zelle(f, 1, 1), mitte);
  }

  // "Zuletzt verwendet" keeps each file's layout; a file refused (missing,
  // not in the layout) is not listed.
  void zuletztMitDatenformat() {
    Offen o;
    const Arbeitsordner d("tessavo_fenster_zuletzt");
    const QString gut = Schreibe(d, "steil.txt",
                                 "101 57.114239 6.356769 140.419065 0.3\r\n"
                                 "102 60.000360 6.483733 140.205158 0.3\r\n"
                                 "103 61.224375 6.252832 140.999076 0.3\r\n"
                                 "104 59.934835 6.111557 142.812794 0.3\r\n");
    const QString binaer = Schreibe(d, "bild.txt", std::string_view("\x89PNG\0\0\x01\x02", 8));
    struct Fall {
      QString datei;
      int format;
    };
    for (const Fall& f : {Fall{gut, 6}, Fall{binaer, 0}, Fall{gui::Q(d / "fehlt.txt"), 3}}) {
      Teile(o.f).eingabeFeld->setText(f.datei);
      Teile(o.f).formatKnoepfe->button(f.format)->setChecked(true);
      QTest::mouseClick(Teile(o.f).rechneDateiKnopf, Qt::LeftButton);
      Fertig(o.f);
    }
    QCOMPARE(o.meldungen.size(), 2);  // the refusals
    emit Teile(o.f).zuletztMenue->aboutToShow();
    QCOMPARE(Teile(o.f).zuletztMenue->actions().size(), 1);
    QCOMPARE(Teile(o.f).zuletztMenue->actions()[0]->text(), QStringLiteral("&1 ") + gut);
    Teile(o.f).zuletztMenue->actions()[0]->trigger();
    QCOMPARE(Teile(o.f).eingabeFeld->text(), gut);
    QCOMPARE(o.f.Datenformat(), 6);
    QTest::mouseClick(Teile(o.f).rechneDateiKnopf, Qt::LeftButton);
    Fertig(o.f);
    QCOMPARE(o.meldungen.size(), 2);
    QCOMPARE(Zelle(o.f, 1, 1), QString("       6.403"));
  }
};

QTEST_MAIN(FensterTest)
#include "hauptfenster_test.moc"
