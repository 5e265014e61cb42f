// The fixed-pitch font of the data views, on whatever fonts this machine has.

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QtTest>

#include "gui/schrift.h"

class SchriftTest : public QObject {
  Q_OBJECT

 private slots:
  // A proportional face as the wish takes the fallback: the system's fixed
  // font, still asked for with fixed pitch and at the wished size.
  void ProportionalerWunschNimmtSystemschrift() {
    const QString proportional = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    QFont wunsch(proportional);
    wunsch.setPixelSize(13);
    wunsch.setBold(true);
    if (QFontInfo(wunsch).fixedPitch()) QSKIP("Die allgemeine Schrift ist hier festbreit.");
    const QFont f = gui::FesteSchrift(wunsch);
    QCOMPARE(f.family(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
    QVERIFY(f.fixedPitch());
    QCOMPARE(f.styleHint(), QFont::TypeWriter);
    QCOMPARE(f.pixelSize(), 13);
    QVERIFY(f.bold());
    QVERIFY(QFontInfo(f).fixedPitch());
  }

  // A wish that is laid out with fixed pitch is kept.
  void FesterWunschBleibt() {
    QFont wunsch = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (!QFontInfo(wunsch).fixedPitch()) QSKIP("Keine festbreite Schrift auf diesem Rechner.");
    wunsch.setPointSize(17);
    const QFont f = gui::FesteSchrift(wunsch);
    QCOMPARE(f.family(), wunsch.family());
    QCOMPARE(f.pointSize(), 17);
    QVERIFY(f.fixedPitch());
  }

  void StandardIstFestbreit() { QVERIFY(QFontInfo(gui::FesteSchrift()).fixedPitch()); }
};

QTEST_MAIN(SchriftTest)
#include "schrift_test.moc"
