#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "gui/zeilenspeicher.h"

using gui::Zeilenspeicher;

class ZeilenspeicherTest : public QObject {
  Q_OBJECT

 private slots:
  // UTF-8 lines come in as they read, ASCII or not; empty lines stay lines.
  void Utf8() {
    const std::vector<std::string> ein{"P1 1.5 KUG", "", "Höhe \xE2\x80\x93 ü", "x"};
    const Zeilenspeicher z(ein);
    QCOMPARE(z.Liste(), QStringList({"P1 1.5 KUG", "", "Höhe – ü", "x"}));
    QCOMPARE(z.Text(), QStringLiteral("P1 1.5 KUG\n\nHöhe – ü\nx"));
  }

  // Enough lines to fill many blocks, then edits: every line reads back as
  // written, the edited ones as edited.
  void VieleZeilenUndBearbeitungen() {
    Zeilenspeicher z;
    QStringList soll;
    for (int i = 0; i < 200000; ++i) {
      const QString zeile = QStringLiteral("Zeile %1 ").arg(i).repeated(1 + i % 7);
      z.append(QStringView(zeile));
      soll << zeile;
    }
    z.replace(5, u"fünf");
    soll[5] = QStringLiteral("fünf");
    z.insert(0, u"null");
    soll.insert(0, QStringLiteral("null"));
    z.insertLeer(3, 2);
    soll.insert(3, QString());
    soll.insert(3, QString());
    z.remove(10, 3);
    soll.remove(10, 3);
    QCOMPARE(z.size(), soll.size());
    QCOMPARE(z.Liste(), soll);
  }

  // A copy and the original each go on in blocks of their own: neither
  // overwrites the other's new lines.
  void KopienSchreibenGetrennt() {
    Zeilenspeicher a;
    a.append(u"gemeinsam");
    Zeilenspeicher b = a;
    a.append(u"nur a");
    b.append(u"nur b");
    b.replace(0, u"b neu");
    QCOMPARE(a.Liste(), QStringList({"gemeinsam", "nur a"}));
    QCOMPARE(b.Liste(), QStringList({"b neu", "nur b"}));
    Zeilenspeicher c = std::move(a);
    a.append(u"wieder a");
    c.append(u"nur c");
    QCOMPARE(a.Liste(), QStringList({"wieder a"}));
    QCOMPARE(c.Liste(), QStringList({"gemeinsam", "nur a", "nur c"}));
  }

  // Lines taken from another store, and a line shared with a printout,
  // stay readable after their store is gone; Latin-1 and wider lines alike.
  void GeteilterTextUeberlebtSeinenSpeicher() {
    auto quelle = std::make_unique<Zeilenspeicher>();
    for (int i = 0; i < 5000; ++i)
      quelle->append(QStringView(QStringLiteral("%1%2").arg(i % 2 ? u"Q" : u"€").arg(i)));
    Zeilenspeicher ziel;
    ziel.append(u"eigen");
    for (qsizetype i = 0; i < quelle->size(); i += 999) ziel.appendAus(*quelle, i);
    QVERIFY(quelle->IstLatin1(4999));
    QVERIFY(!quelle->IstLatin1(4998));
    const QString geteilt = quelle->Zeile(4998);
    const std::shared_ptr<const void> halter = quelle->Halter();
    quelle.reset();
    QCOMPARE(ziel.Liste(),
             QStringList({"eigen", "€0", "Q999", "€1998", "Q2997", "€3996", "Q4995"}));
    QCOMPARE(geteilt, QStringLiteral("€4998"));
  }

  // Room made ahead keeps its capacity when emptied.
  void Vorrat() {
    Zeilenspeicher v = Zeilenspeicher::Vorrat(1000);
    QVERIFY(v.capacity() >= 1000);
    QVERIFY(v.isEmpty());
    v.append(u"a");
    v.clear();
    QVERIFY(v.capacity() >= 1000);
  }
};

QTEST_GUILESS_MAIN(ZeilenspeicherTest)
#include "zeilenspeicher_test.moc"
