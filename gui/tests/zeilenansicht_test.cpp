// The line view of long reports.

#include <QApplication>
#include <QClipboard>
#include <QScrollBar>
#include <QtTest>

#include "gui/zeilenansicht.h"

class ZeilenansichtTest : public QObject {
  Q_OBJECT

 private slots:
  // Lines keep their order and blanks, empty lines included; a view at its
  // end follows new lines, one scrolled up stays where it is.
  void AnhaengenUndFolgen() {
    gui::Zeilenansicht v;
    v.resize(300, 120);
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    v.Anhaengen(QStringList{"  a", "", "b  "});
    QCOMPARE(v.Text(), QString("  a\n\nb  "));
    QStringList viele;
    for (int i = 0; i < 1000; ++i) viele << QString::number(i);
    v.Anhaengen(viele);
    QCOMPARE(v.Zeilenzahl(), 1003);
    QScrollBar* s = v.verticalScrollBar();
    QCOMPARE(s->value(), s->maximum());
    s->setValue(10);
    v.Anhaengen(QStringLiteral("neu"));
    QCOMPARE(s->value(), 10);
    QCOMPARE(v.Zeilen().last(), QString("neu"));
    v.Leeren();
    QCOMPARE(v.Zeilenzahl(), 0);
    QCOMPARE(v.Text(), QString());
  }

  // Ctrl+A and Ctrl+C copy every line; a click selects one line.
  void MarkierenUndKopieren() {
    gui::Zeilenansicht v;
    v.resize(300, 200);
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    v.Anhaengen(QStringList{"eins", "zwei", "drei"});
    QTest::keyClick(&v, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&v, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QString("eins\nzwei\ndrei"));
    const int hoehe = v.fontMetrics().lineSpacing();
    QTest::mouseClick(v.viewport(), Qt::LeftButton, {}, QPoint(5, hoehe + hoehe / 2));
    v.Kopiere();
    QCOMPARE(QApplication::clipboard()->text(), QString("zwei"));
  }
};

QTEST_MAIN(ZeilenansichtTest)
#include "zeilenansicht_test.moc"
