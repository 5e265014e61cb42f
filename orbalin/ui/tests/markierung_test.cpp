/*
 * Tests the view RichEditAnsicht and the search FindeAlle against results worked out
 * independently. The view tests fill a fresh view, insert or mark lines, then compare its text or
 * formats, mostly through the picture Markenbild reads back from the document. Several put the
 * calls between BeginneStapel and BeendeStapel, because a batch has to end in the same state as
 * single steps. Two tests draw random input from fixed seeds: one is measured against a plain
 * list, the other against the simple search in Schlicht.
 */
#include <QApplication>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QtTest>

#include "orbalin/ui/markierung.h"

using orbalin::kFett;
using orbalin::kKursiv;
using orbalin::kRot;
using orbalin::ui::RichEditAnsicht;

namespace {

// Marked characters of the view: one string per line, '#' marked red bold,
// '.' anything else.
QStringList Markenbild(RichEditAnsicht& ansicht) {
  QStringList bild;
  for (QTextBlock b = ansicht.document()->begin(); b.isValid(); b = b.next()) {
    // A block's length counts its closing separator, so a line of three characters has length 4,
    // and an empty line gives an empty string.
    QString zeile(b.length() - 1, u'.');
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment f = it.fragment();
      const QTextCharFormat fmt = f.charFormat();
      const bool rot = fmt.hasProperty(QTextFormat::ForegroundBrush) &&
                       fmt.foreground().color() == QColor(255, 0, 0);
      const bool fett = fmt.fontWeight() == QFont::Bold;
      if (rot && fett) {
        // Fragment positions count from the start of the document; subtracting the block's
        // position turns them into columns of this line.
        for (int i = 0; i < f.length(); ++i) zeile[f.position() - b.position() + i] = u'#';
      }
    }
    bild.append(zeile);
  }
  return bild;
}

// The same searches done the plain way: one search of the whole text per mark.
std::vector<std::vector<orbalin::ui::Fundstelle>> Schlicht(const std::vector<QString>& zeilen,
                                                           const std::vector<QString>& muster) {
  // Hits are grouped by pattern and, within a pattern, ordered by line and then column, the order
  // the comparison with FindeAlle relies on.
  std::vector<std::vector<orbalin::ui::Fundstelle>> funde(muster.size());
  for (std::size_t m = 0; m < muster.size(); ++m) {
    for (std::size_t z = 0; z < zeilen.size(); ++z) {
      qsizetype p = zeilen[z].indexOf(muster[m], 0, Qt::CaseInsensitive);
      while (p >= 0) {
        funde[m].push_back({z, p});
        // Going on behind the hit keeps hits from overlapping: "aa" in "aaaaa" is found at 0 and
        // 2, and the search from 4 finds nothing. Patterns must not be empty, or the position
        // would never advance and the loop never end.
        p = zeilen[z].indexOf(muster[m], p + muster[m].size(), Qt::CaseInsensitive);
      }
    }
  }
  return funde;
}

}  // namespace

class MarkierungTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt Test runs MarkiertJedesVorkommen once per row here, pairing the two by the suffix _data;
  // the column names must match those in its QFETCH calls.
  void MarkiertJedesVorkommen_data() {
    QTest::addColumn<QStringList>("zeilen");
    QTest::addColumn<QString>("suche");
    QTest::addColumn<QStringList>("bild");

    QTest::newRow("benachbarte gleiche Zeilen")
        << QStringList{"K7 1 2", "K7 1 2", "K7 1 2", "x"} << QStringLiteral("K7 1 2")
        << QStringList{"######", "######", "######", "."};
    QTest::newRow("Gross und klein, mitten in der Zeile")
        << QStringList{"ab kugel cd", "KUGEL", "kuGel kugel"} << QStringLiteral("Kugel")
        << QStringList{"...#####...", "#####", "#####.#####"};
    // The hits cover columns 0 to 1 and 2 to 3; the fifth character has no partner left and stays
    // unmarked.
    QTest::newRow("aneinander ohne Luecke")
        << QStringList{"aaaaa"} << QStringLiteral("aa") << QStringList{"####."};
    QTest::newRow("am Ende des Textes")
        << QStringList{"x", "ende"} << QStringLiteral("ende") << QStringList{".", "####"};
    QTest::newRow("Umlaute") << QStringList{"Höhe HÖHE"} << QStringLiteral("höhe")
                             << QStringList{"####.####"};
    QTest::newRow("leerer Suchtext markiert nichts")
        << QStringList{"abc", ""} << QString() << QStringList{"...", ""};
    QTest::newRow("nicht vorhanden")
        << QStringList{"abc"} << QStringLiteral("abd") << QStringList{"..."};
  }

  void MarkiertJedesVorkommen() {
    QFETCH(QStringList, zeilen);
    QFETCH(QString, suche);
    QFETCH(QStringList, bild);
    // Each row runs in single steps and as one batch, with a new view each time so that no marks
    // carry over.
    for (const bool stapel : {false, true}) {
      RichEditAnsicht ansicht;
      if (stapel) ansicht.BeginneStapel();
      ansicht.Setzen(zeilen);
      ansicht.Markiere(suche, kRot, kFett);
      if (stapel) ansicht.BeendeStapel();
      QCOMPARE(Markenbild(ansicht), bild);
      // Marking may change formats only, so the text has to come back exactly as it was set.
      QCOMPARE(ansicht.toPlainText(), zeilen.join(u'\n'));
    }
  }

  void StilWirdGenauGesetzt() {
    RichEditAnsicht ansicht;
    ansicht.Setzen({"abc abc"});
    ansicht.Markiere(QStringLiteral("abc"), 0x00FF00, kKursiv);
    // This hit covers columns 2 to 4 and so overlaps both green words. On the shared "c" the later
    // mark has to replace the earlier style, not add to it: red and bold, no longer italic.
    ansicht.Markiere(QStringLiteral("c a"), kRot, kFett);
    QTextCursor c(ansicht.document());
    c.setPosition(1);  // format of the character before the position
    QCOMPARE(c.charFormat().foreground().color(), QColor(0, 255, 0));
    QVERIFY(c.charFormat().fontItalic());
    c.setPosition(3);
    QCOMPARE(c.charFormat().foreground().color(), QColor(255, 0, 0));
    QCOMPARE(c.charFormat().fontWeight(), int(QFont::Bold));
    QVERIFY(!c.charFormat().fontItalic());
  }

  void CaretBleibtStehen() {
    RichEditAnsicht ansicht;
    ansicht.Setzen({"eins", "zwei zwei", "drei"});
    QTextCursor c(ansicht.document()->findBlockByNumber(1));
    const int zeilenanfang = c.position();
    // The anchor goes to column 7 and the caret back to column 3, so the selection runs backwards
    // and the caret is not at its end. Marking has to keep the caret at 3 and drop the selection.
    c.setPosition(zeilenanfang + 7);
    c.setPosition(zeilenanfang + 3, QTextCursor::KeepAnchor);  // the user's selection
    ansicht.setTextCursor(c);
    ansicht.Markiere(QStringLiteral("zwei"), kRot, kFett);
    ansicht.MarkiereZeile(2, kRot, kFett);
    QCOMPARE(ansicht.textCursor().blockNumber(), 1);
    QCOMPARE(ansicht.textCursor().positionInBlock(), 3);
    QVERIFY(!ansicht.textCursor().hasSelection());
    // Inserting lines above keeps the caret's line and column as numbers.
    ansicht.BeginneStapel();
    ansicht.Einfuegen(0, QStringLiteral("neu"));
    ansicht.Markiere(QStringLiteral("neu"), kRot, kFett);
    ansicht.BeendeStapel();
    QCOMPARE(ansicht.textCursor().blockNumber(), 1);
    QCOMPARE(ansicht.textCursor().positionInBlock(), 3);
    QCOMPARE(Markenbild(ansicht), (QStringList{"###", "....", "####.####", "####"}));
  }

  void MarkeErreichtNurZeilenDieSchonDaSind() {
    // A mark asked for before a line is inserted does not reach that line,
    // in a batch just as in single steps.
    for (const bool stapel : {false, true}) {
      RichEditAnsicht ansicht;
      if (stapel) ansicht.BeginneStapel();
      ansicht.Setzen({"a", "b"});
      ansicht.Einfuegen(1, QStringLiteral("K1 RI"));
      ansicht.Markiere(QStringLiteral("K1 RI"), kRot, kFett);
      // The inserted line has the same text as the marked one and pushes it from index 1 to 2.
      // Only the older one may be red in the picture.
      ansicht.Einfuegen(0, QStringLiteral("K1 RI"));
      ansicht.Einfuegen(99, QStringLiteral("ende"));
      ansicht.MarkiereZeile(4, kRot, kFett);
      ansicht.MarkiereZeile(17, kRot, kFett);
      if (stapel) ansicht.BeendeStapel();
      QCOMPARE(ansicht.Zeilen(), (QStringList{"K1 RI", "a", "K1 RI", "b", "ende"}));
      QCOMPARE(Markenbild(ansicht), (QStringList{".....", ".", "#####", ".", "####"}));
    }
  }

  // Insertions in a batch, at rising indexes as a run makes them and now
  // and then behind or beyond the last one, give the lines a plain list
  // would hold, also when read in the middle of the batch.
  void EinfuegenImStapelWieInEinerListe() {
    QRandomGenerator zufall(4711);
    for (int runde = 0; runde < 50; ++runde) {
      RichEditAnsicht ansicht;
      ansicht.BeginneStapel();
      QStringList modell;
      for (int i = 0; i < 40; ++i) modell << QString::number(i);
      ansicht.Setzen(modell);
      qsizetype index = 0;
      for (int k = 0; k < 30; ++k) {
        const quint32 art = zufall.bounded(10);
        if (art < 7) {
          index += 1 + zufall.bounded(4);  // a run's next centre line
        } else if (art < 9) {
          // The upper bound of bounded is exclusive, so the added 1 lets the index equal the size,
          // which means appending.
          index = zufall.bounded(static_cast<int>(modell.size()) + 1);  // anywhere
        } else {
          index = modell.size() + 5;  // beyond the end: appended
        }
        const QString neu = QStringLiteral("neu%1").arg(k);
        ansicht.Einfuegen(static_cast<std::size_t>(index), neu);
        // QStringList accepts no index above its size, so the model clamps it, mirroring the
        // view's appending.
        modell.insert(std::min(index, modell.size()), neu);
        // Steps back to the last line if the index went past it: with 40 lines, index 45 inserts
        // at 40 and goes on from 40.
        index = std::min(index, modell.size() - 1);
        // Reads while the batch is still open; the 14 insertions after it check that reading in
        // between does not disturb the batch.
        if (k == 15) QCOMPARE(ansicht.Zeilen(), modell);
      }
      ansicht.BeendeStapel();
      QCOMPARE(ansicht.Zeilen(), modell);
      QCOMPARE(ansicht.toPlainText(), modell.join(u'\n'));
    }
  }

  // This batch has no call to Setzen, so the mark on "alt" from before it has to survive next to
  // the new one.
  void StapelOhneNeuenInhaltBehaeltAlteMarken() {
    RichEditAnsicht ansicht;
    ansicht.Setzen({"alt", "mitte"});
    ansicht.Markiere(QStringLiteral("alt"), kRot, kFett);
    ansicht.BeginneStapel();
    ansicht.Einfuegen(1, QStringLiteral("neu"));
    ansicht.Markiere(QStringLiteral("neu"), kRot, kFett);
    ansicht.BeendeStapel();
    QCOMPARE(Markenbild(ansicht), (QStringList{"###", "###", "....."}));
  }

  void AutomatFindetWasDieSchlichteSucheFindet() {
    QRandomGenerator zufall(20261215);
    // So few characters, in both cases and with an umlaut, make hits, repeats and patterns
    // contained in one another frequent.
    const QString alphabet = QStringLiteral("abAB ä1");
    auto wort = [&](int max) {
      QString w;
      const int n = 1 + static_cast<int>(zufall.bounded(max));
      for (int i = 0; i < n; ++i) w.append(alphabet[zufall.bounded(alphabet.size())]);
      return w;
    };
    for (int runde = 0; runde < 300; ++runde) {
      std::vector<QString> zeilen;
      // Lines and patterns both go through Falte before they reach FindeAlle.
      for (int i = 0; i < 12; ++i) zeilen.push_back(orbalin::ui::Falte(wort(30)));
      std::vector<QString> muster;
      for (int i = 0; i < 6; ++i) {
        const QString m = orbalin::ui::Falte(wort(4));
        // Keeps the patterns distinct, so a round may search for fewer than six.
        if (std::find(muster.begin(), muster.end(), m) == muster.end()) muster.push_back(m);
      }
      const auto erwartet = Schlicht(zeilen, muster);
      const auto gefunden = orbalin::ui::FindeAlle(zeilen, muster);
      for (std::size_t m = 0; m < muster.size(); ++m) {
        // Comparing the counts first keeps the index k below within both lists.
        QCOMPARE(gefunden[m].size(), erwartet[m].size());
        for (std::size_t k = 0; k < erwartet[m].size(); ++k) {
          QCOMPARE(gefunden[m][k].zeile, erwartet[m][k].zeile);
          QCOMPARE(gefunden[m][k].spalte, erwartet[m][k].spalte);
        }
      }
    }
  }
};

// The class is declared in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(MarkierungTest)
#include "markierung_test.moc"
