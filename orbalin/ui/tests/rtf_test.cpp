/*
 * Tests LiesRtf, which fills a QTextDocument from RTF bytes. One test checks formats, colours and
 * characters on a small sample, another the fallback for input that is not RTF. Damaged and random
 * input then has to leave a document that still works, and the shipped help file has to come out
 * without leftover markup.
 */
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QtTest>

#include "gui/text.h"
#include "orbalin/ui/rtf.h"

using orbalin::ui::LiesRtf;

namespace {

// Fills the caller's document and returns its address; nothing is allocated, so ownership stays
// with the caller.
QTextDocument* Lies(const QByteArray& rtf, QTextDocument& doc) {
  LiesRtf(rtf, doc);
  return &doc;
}

// Format of the first character of `text` in the document.
QTextCharFormat FormatVon(QTextDocument& doc, const QString& text) {
  // The search ignores case and takes the first hit, so the sample texts must not occur earlier in
  // another word. A text that is not found gives a format with no properties set.
  const QTextCursor fund = doc.find(text);
  if (fund.isNull()) return {};
  QTextCursor c(&doc);
  // A cursor reports the format of the character before it, hence one position past the start of
  // the hit.
  c.setPosition(fund.selectionStart() + 1);
  return c.charFormat();
}

}  // namespace

class RtfTest : public QObject {
  Q_OBJECT

 private slots:
  // The sample's colour table starts with an empty entry, so \cf1 is red and \cf2 is the blue 0,
  // 0, 160. \fs counts half points, which makes \fs32 16 points.
  void Formatierungen() {
    QTextDocument doc;
    Lies(QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Tahoma;}}"
                    "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue160;}"
                    "{\\*\\generator Versteckt;}{\\info{\\title Versteckt}}"
                    "Normal {\\b Fett} {\\i Kursiv} {\\ul Unter}\\ulnone  {\\strike Durch} "
                    "{\\cf1 Rot} {\\cf2\\fs32 Blau16}\\par "
                    "Zeile\\line zwei\\tab Ende\\par "
                    "\\'e4\\'f6\\'fc\\'df \\'80 {\\uc1\\u8364?} {\\uc2\\u-3913 xx}Rest}"),
         doc);
    const QString text = doc.toPlainText();
    QVERIFY2(!text.contains(QStringLiteral("Versteckt")), qPrintable(text));
    QVERIFY(!text.contains(QStringLiteral("Tahoma")));
    QVERIFY(FormatVon(doc, QStringLiteral("Fett")).fontWeight() == QFont::Bold);
    QVERIFY(FormatVon(doc, QStringLiteral("Normal")).fontWeight() == QFont::Normal);
    QVERIFY(FormatVon(doc, QStringLiteral("Kursiv")).fontItalic());
    QVERIFY(FormatVon(doc, QStringLiteral("Unter")).fontUnderline());
    QVERIFY(FormatVon(doc, QStringLiteral("Durch")).fontStrikeOut());
    // Formats end with their group: the underline of the word before must not reach this one.
    QVERIFY(!FormatVon(doc, QStringLiteral("Durch")).fontUnderline());
    QCOMPARE(FormatVon(doc, QStringLiteral("Rot")).foreground().color(), QColor(255, 0, 0));
    QCOMPARE(FormatVon(doc, QStringLiteral("Blau16")).foreground().color(), QColor(0, 0, 160));
    QCOMPARE(FormatVon(doc, QStringLiteral("Blau16")).fontPointSize(), 16.0);
    // Without \cf no colour may be set at all, not even black.
    QVERIFY(!FormatVon(doc, QStringLiteral("Normal")).hasProperty(QTextFormat::ForegroundBrush));
    QCOMPARE(doc.blockCount(), 3);
    // \line breaks within the paragraph, so two \par give three blocks. The block's text is
    // compared because toPlainText would turn the line separator into a newline.
    QCOMPARE(doc.findBlockByNumber(1).text(),
             QStringLiteral("Zeile") + QChar(QChar::LineSeparator) + QStringLiteral("zwei\tEnde"));
    QCOMPARE(doc.findBlockByNumber(2).text(),
             QStringLiteral("äöüß € € ") + QChar(0xF0B7) + QStringLiteral("Rest"));
  }

  void KeinRtfWirdAlsTextGezeigt() {
    QTextDocument doc;
    // Without the RTF header, braces are plain text, the byte e4 is read as "ä" and each \r\n
    // becomes one line break.
    Lies(QByteArray("Einfacher Text\r\nmit \xe4 und {Klammern}\r\n"), doc);
    QCOMPARE(doc.toPlainText(), QStringLiteral("Einfacher Text\nmit ä und {Klammern}\n"));
  }

  // Whatever the file holds, the reader ends and leaves a usable document.
  void BoeseEingaben_data() {
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("erwartet");  // text that must appear, may be empty

    QTest::newRow("leer") << QByteArray() << QString();
    QTest::newRow("nur Kopf") << QByteArray("{\\rtf") << QString();
    QTest::newRow("offene Gruppen") << QByteArray("{\\rtf1 {{{{ offen") << QStringLiteral("offen");
    // Closing braces beyond the outermost group must not end the reading; the text after them
    // still counts.
    QTest::newRow("zu viele Schliesser")
        << QByteArray("{\\rtf1 a}}}}}}} b {\\b c") << QStringLiteral("a b c");
    // A reader that called itself for each group could run out of stack at this depth.
    QTest::newRow("tiefe Schachtelung") << (QByteArray("{\\rtf1 ") + QByteArray(200000, '{') +
                                            "tief" + QByteArray(200000, '}') + " danach}")
                                        << QStringLiteral("tief danach");
    QTest::newRow("riesige Zahlen")
        << QByteArray(
               "{\\rtf1\\fs999999999999999999999999 a\\cf-99999999999999 b"
               "\\u99999999999999999 c\\uc999999999 d\\b-00000000000000000001 e}")
        << QStringLiteral("ab");
    // The announced length is the largest 32-bit integer, far beyond the data, so adding it to a
    // position could overflow.
    QTest::newRow("riesiges bin") << QByteArray("{\\rtf1 x\\bin2147483647 abc}")
                                  << QStringLiteral("x");
    // A negative length skips nothing, and "abc" stays text.
    QTest::newRow("negatives bin") << QByteArray("{\\rtf1 x\\bin-5 abc}") << QStringLiteral("abc");
    QTest::newRow("halbes hex") << QByteArray("{\\rtf1 a\\'4") << QStringLiteral("a");
    QTest::newRow("falsches hex") << QByteArray("{\\rtf1 a\\'zz b}") << QStringLiteral("zz b");
    QTest::newRow("Backslash am Ende") << QByteArray("{\\rtf1 a\\") << QStringLiteral("a");
    QTest::newRow("langes Steuerwort")
        << (QByteArray("{\\rtf1 \\") + QByteArray(100000, 'x') + " nach}")
        << QStringLiteral("nach");
    QTest::newRow("halbes Ersatzpaar")
        << QByteArray("{\\rtf1\\uc0 \\u-10179 x\\u-8704 y\\u-10179\\u-8704 z}")
        << QStringLiteral("x");
    QTest::newRow("Farbtabelle kaputt")
        << QByteArray("{\\rtf1{\\colortbl\\red999\\green-5;;;}\\cf1 a\\cf70000 b}")
        << QStringLiteral("ab");
    // The length is given explicitly, since the data holds a zero byte at which a plain C string
    // would end.
    QTest::newRow("Nullbytes") << QByteArray("{\\rtf1 a\0b\x01\x7f}", 13) << QStringLiteral("ab");
    QTest::newRow("Stern ohne Gruppe") << QByteArray("{\\rtf1 \\* weg}") << QString();
  }

  void BoeseEingaben() {
    QFETCH(QByteArray, rtf);
    QFETCH(QString, erwartet);
    QTextDocument doc;
    LiesRtf(rtf, doc);
    QVERIFY2(doc.toPlainText().contains(erwartet), qPrintable(doc.toPlainText()));
    // The document is still whole: it can be laid out and edited.
    QTextCursor c(&doc);
    // Editing at the end shows that the document's structure is still intact.
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("!"));
    QVERIFY(doc.toPlainText().endsWith(u'!'));
  }

  void ZufallsbytesUeberleben() {
    QRandomGenerator zufall(4711);
    for (int runde = 0; runde < 200; ++runde) {
      // The valid header makes the reader treat the bytes as RTF and not as plain text.
      QByteArray daten("{\\rtf1 ");
      const int laenge = static_cast<int>(zufall.bounded(4000));
      // Biased towards the characters that steer the reader.
      static const char steuernd[] = "{}\\'*ubinfscpar0123456789- ;";
      for (int i = 0; i < laenge; ++i) {
        if (zufall.bounded(2) == 0) {
          // The subtracted 1 leaves out the array's terminating zero.
          daten.append(steuernd[zufall.bounded(static_cast<int>(sizeof steuernd - 1))]);
        } else {
          daten.append(static_cast<char>(zufall.bounded(256)));
        }
      }
      QTextDocument doc;
      LiesRtf(daten, doc);
      QVERIFY(doc.blockCount() >= 1);
    }
  }

  void LiestAusgeliefertesHilfedokument() {
    QFile datei(QStringLiteral(ORBALIN_UI_QUELLE "/HELP.RTF"));
    QVERIFY(datei.open(QIODevice::ReadOnly));
    QTextDocument doc;
    LiesRtf(datei.readAll(), doc);
    const QString text = doc.toPlainText();
    for (const char* stichwort : {"Scannen und Rechnen", "Eingabedatei", "Ausgabedatei",
                                  "Koordinatendatei", "Protokoll", "Kugelmittelpunkt"}) {
      QVERIFY2(text.contains(gui::Q(stichwort)), stichwort);
    }
    // A backslash or brace in the text would be markup that the reader failed to consume.
    QVERIFY(!text.contains(u'\\'));
    QVERIFY(!text.contains(u'{'));
  }
};

QTEST_MAIN(RtfTest)
#include "rtf_test.moc"
