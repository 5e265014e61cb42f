// The shared pieces of the windows' handling: key names, the command line,
// dropped files and the "Zuletzt verwendet" list.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QSettings>
#include <QStyleOptionMenuItem>
#include <QTemporaryDir>
#include <QUrl>
#include <QVBoxLayout>
#include <QtTest>

#include "gui/ablage.h"
#include "gui/bedienung.h"
#include "gui/befehlszeile.h"
#include "gui/zuletzt.h"

namespace {

// Expected names are built from the current folder, so the rows hold wherever the test is started.
// The file need not exist.
QString Absolut(const QString& datei) {
  return QDir::toNativeSeparators(QDir::current().absoluteFilePath(datei));
}

// Exposes how the menu draws an entry.
class OffenesMenue : public gui::ZuletztMenue {
 public:
  explicit OffenesMenue(const gui::ZuletztVerwendet& liste) : ZuletztMenue(liste) {}
  // `initStyleOption` is protected in QMenu, hence the subclass. The palette it fills in is the
  // one handed to the style, so greying can be checked without painting anything.
  QPalette Farben(const QAction* a) const {
    QStyleOptionMenuItem o;
    initStyleOption(&o, a);
    return o.palette;
  }
};

}  // namespace

// A slot with a `_data` partner runs once per row, the others once. The slots share no members, so
// their order does not matter.
class BedienungTest : public QObject {
  Q_OBJECT

 private slots:
  void TastenInDenHinweisen_data() {
    QTest::addColumn<QKeySequence>("taste");
    QTest::addColumn<QString>("hinweis");
    QTest::newRow("F5") << QKeySequence(Qt::Key_F5) << "Rechne (F5)";
    QTest::newRow("Strg") << QKeySequence(Qt::CTRL | Qt::Key_O) << "Rechne (Strg+O)";
    // No translator is installed here, so the German key names have to come from `MitTaste`
    // itself; Qt's portable text would be Ctrl+Shift+P.
    QTest::newRow("Umschalt") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)
                              << "Rechne (Strg+Umschalt+P)";
  }
  void TastenInDenHinweisen() {
    QFETCH(QKeySequence, taste);
    QFETCH(QString, hinweis);
    QCOMPARE(gui::MitTaste(QStringLiteral("Rechne"), taste), hinweis);
  }

  void Befehlszeile_data() {
    QTest::addColumn<QStringList>("argumente");
    QTest::addColumn<int>("hoechstens");
    QTest::addColumn<QStringList>("dateien");
    QTest::addColumn<QString>("fehler");
    const QString a = Absolut("a.DAT"), b = Absolut("b.KOR");
    QTest::newRow("nichts") << QStringList{} << 2 << QStringList{} << "";
    QTest::newRow("zwei") << QStringList{"a.DAT", "b.KOR"} << 2 << QStringList{a, b} << "";
    // Being absolute, the name gets no current folder in front, but it is still cleaned: /x/../y
    // becomes /y.
    QTest::newRow("absolut bleibt") << QStringList{"/x/../y/M.DAT"} << 2
                                    << QStringList{QDir::toNativeSeparators("/y/M.DAT")} << "";
    // One file too many rejects the whole line: the list stays empty instead of keeping the first
    // two.
    QTest::newRow("zu viele") << QStringList{"a.DAT", "b.KOR", "c"} << 2 << QStringList{}
                              << "Zu viele Dateien: höchstens 2 erwartet, 3 angegeben";
    QTest::newRow("unbekannt") << QStringList{"--rechne", "a.DAT"} << 2 << QStringList{}
                               << "Unbekannte Option: --rechne";
    // After "--" a leading dash no longer marks an option, so "-x" is a file. The "--" itself does
    // not count towards the limit of 1.
    QTest::newRow("nach --") << QStringList{"--", "-x"} << 1 << QStringList{Absolut("-x")} << "";
    // "--version" gives neither an error nor a file, and does not use up the limit of 1.
    QTest::newRow("Auskunft uebergangen")
        << QStringList{"--version", "a.DAT"} << 1 << QStringList{a} << "";
  }
  void Befehlszeile() {
    QFETCH(QStringList, argumente);
    QFETCH(int, hoechstens);
    const gui::Befehlszeile b = gui::LiesBefehlszeile(argumente, hoechstens);
    // QTEST compares with the named column of the current row, so these two need no QFETCH.
    QTEST(b.dateien, "dateien");
    QTEST(b.fehler, "fehler");
  }

  void JeArtDieErste() {
    // Gives the index of the file's place in `jeArt`, or -1 for a file of no known kind.
    const auto art = [](const QString& d) {
      if (d.endsWith(QStringLiteral(".DAT"), Qt::CaseInsensitive)) return 0;
      if (d.endsWith(QStringLiteral(".KOR"), Qt::CaseInsensitive)) return 1;
      return -1;
    };
    // a.dat takes place 0 and k.KOR place 1; b.DAT and l.kor find theirs filled and x.txt has
    // none, so these three are left over in their given order.
    const gui::Verteilung v =
        gui::VerteileJeArt({"x.txt", "a.dat", "b.DAT", "k.KOR", "l.kor"}, 2, art);
    QCOMPARE(v.jeArt, (std::vector<QString>{"a.dat", "k.KOR"}));
    QCOMPARE(v.uebrig, (QStringList{"x.txt", "b.DAT", "l.kor"}));
    // A kind without a file keeps its place as an empty name, so the index still tells the kind.
    const gui::Verteilung leer = gui::VerteileJeArt({"k.KOR"}, 2, art);
    QVERIFY(leer.jeArt[0].isEmpty());
    QVERIFY(leer.uebrig.isEmpty());
    const QString text = gui::NichtUebernommen(QStringLiteral("Regel."), v.uebrig);
    QVERIFY(text.startsWith(QStringLiteral("Regel.\nNicht übernommen:\n")));
    for (const QString& d : v.uebrig) QVERIFY(text.contains(d));
  }

  // Files are taken where they land, also on a field that would otherwise
  // paste their names; text drags stay the field's; nothing while busy.
  void AblageAufEinemFeld() {
    QWidget fenster;
    auto* feld = new QLineEdit(&fenster);
    (new QVBoxLayout(&fenster))->addWidget(feld);
    bool bereit = true;
    QList<QStringList> abgelegt;
    // Both lambdas capture by reference, so changing `bereit` below takes effect without
    // installing anything anew.
    new gui::DateiAblage(
        &fenster, [&] { return bereit; }, [&](const QStringList& d) { abgelegt.append(d); });

    QMimeData dateien;
    // The web address between the two local files must be left out without splitting the rest: one
    // call with two names is expected.
    dateien.setUrls({QUrl::fromLocalFile(QStringLiteral("/m/a.DAT")),
                     QUrl(QStringLiteral("https://example.org/b.DAT")),
                     QUrl::fromLocalFile(QStringLiteral("/m/c.KOR"))});
    const auto ablegen = [&](const QMimeData& daten, QWidget* ziel) {
      QDragEnterEvent hinein(QPoint(2, 2), Qt::CopyAction, &daten, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(ziel, &hinein);
      QDropEvent ab(QPointF(2, 2), Qt::CopyAction, &daten, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(ziel, &ab);
      return hinein.isAccepted();
    };
    QVERIFY(ablegen(dateien, feld));
    QCOMPARE(abgelegt, (QList<QStringList>{{QDir::toNativeSeparators("/m/a.DAT"),
                                            QDir::toNativeSeparators("/m/c.KOR")}}));
    QVERIFY(feld->text().isEmpty());

    bereit = false;
    QVERIFY(!ablegen(dateien, feld));
    // `ablegen` sends the drop even after a refused drag, so an unchanged count shows that the
    // drop was turned away too.
    QCOMPARE(abgelegt.size(), 1);

    // A field added later is covered as well; another window is not.
    bereit = true;
    auto* spaeter = new QLineEdit(&fenster);
    QMimeData eine;
    eine.setUrls({QUrl::fromLocalFile(QStringLiteral("/m/d.DAT"))});
    QVERIFY(ablegen(eine, spaeter));
    QCOMPARE(abgelegt.size(), 2);
    QLineEdit fremd;
    // The result is left unchecked, since a line edit may accept the drag by itself; what matters
    // is that the callback is not reached.
    ablegen(eine, &fremd);
    QCOMPARE(abgelegt.size(), 2);

    QMimeData text;
    text.setText(QStringLiteral("nur Text"));
    ablegen(text, feld);
    QCOMPARE(abgelegt.size(), 2);
  }

  // Eight at most, newest first, one entry per main file however written.
  void ZuletztVerwendet() {
    gui::ZuletztVerwendet z;
    // Ten files go into eight places: 1 and 2 fall out, leaving 10 in front and 3 at the end.
    for (int i = 1; i <= 10; ++i) z.Vermerke({QStringLiteral("/m/%1.DAT").arg(i)});
    QCOMPARE(z.Eintraege().size(), 8);
    QCOMPARE(z.Eintraege().first().first(), QStringLiteral("/m/10.DAT"));
    QCOMPARE(z.Eintraege().last().first(), QStringLiteral("/m/3.DAT"));
    // /m/x/../5.DAT is the same file as the listed /m/5.DAT, so the old entry goes and the size
    // stays 8. The new one moves to the front as written, with its second file.
    z.Vermerke({QStringLiteral("/m/x/../5.DAT"), QStringLiteral("/m/aus.DAT")});
    QCOMPARE(z.Eintraege().size(), 8);
    QCOMPARE(z.Eintraege().first(), (QStringList{"/m/x/../5.DAT", "/m/aus.DAT"}));
    QCOMPARE(z.Eintraege()[1].first(), QStringLiteral("/m/10.DAT"));
    for (const QStringList& e : z.Eintraege().mid(1)) QVERIFY(!e.first().endsWith("/5.DAT"));
    // Neither an empty main file nor an empty list makes an entry.
    z.Vermerke({QString()});
    z.Vermerke({});
    QCOMPARE(z.Eintraege().size(), 8);
    // Takes out the entry for 5.DAT and leaves seven; index 99 is out of range and changes
    // nothing.
    z.Entferne(0);
    z.Entferne(99);
    QCOMPARE(z.Eintraege().first().first(), QStringLiteral("/m/10.DAT"));

    QTemporaryDir ordner;
    QVERIFY(ordner.isValid());
    {
      // The block ends this QSettings before the next one opens the file; its destructor writes
      // out what is still pending.
      QSettings e(ordner.filePath("z.ini"), QSettings::IniFormat);
      z.Schreibe(e, QStringLiteral("Zuletzt"));
    }
    QSettings e(ordner.filePath("z.ini"), QSettings::IniFormat);
    gui::ZuletztVerwendet wieder;
    wieder.Lies(e, QStringLiteral("Zuletzt"));
    QCOMPARE(wieder.Eintraege(), z.Eintraege());
    // A shorter list leaves nothing of the longer one behind.
    wieder.Entferne(0);
    wieder.Schreibe(e, QStringLiteral("Zuletzt"));
    gui::ZuletztVerwendet kuerzer;
    kuerzer.Lies(e, QStringLiteral("Zuletzt"));
    // Seven entries were stored first and six after the removal; a leftover seventh would be read
    // back here.
    QCOMPARE(kuerzer.Eintraege().size(), 6);
  }

  // A file that is gone is drawn greyed, yet can still be chosen.
  void MenueGrautFehlendeAus() {
    QTemporaryDir ordner;
    const QString da = ordner.filePath("da.DAT");
    QFile f(da);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    gui::ZuletztVerwendet z;
    // Recorded first and never created on disk, so it ends up second, behind the newer da.DAT.
    z.Vermerke({ordner.filePath("weg.DAT")});
    z.Vermerke({da});
    OffenesMenue m(z);
    // Stands in for opening the menu, which would put a popup on the screen.
    emit m.aboutToShow();
    QCOMPARE(m.actions().size(), 2);
    QCOMPARE(m.actions()[0]->text(), QStringLiteral("&1 ") + da);
    const QAction* weg = m.actions()[1];
    // A disabled action would ignore `trigger()`, so the grey has to come from the palette alone.
    QVERIFY(weg->isEnabled());
    const QPalette p = m.palette();
    QCOMPARE(m.Farben(weg).color(QPalette::Text), p.color(QPalette::Disabled, QPalette::Text));
    QVERIFY(m.Farben(m.actions()[0]).color(QPalette::Text) !=
            p.color(QPalette::Disabled, QPalette::Text));
    QSignalSpy gewaehlt(&m, &gui::ZuletztMenue::Gewaehlt);
    m.actions()[1]->trigger();
    QCOMPARE(gewaehlt.size(), 1);
    // The signal carries the position in the list, counted from 0, while the menu text numbers
    // entries from 1.
    QCOMPARE(gewaehlt.first().first().toInt(), 1);

    // An empty list still shows one entry, which cannot be chosen.
    m.Zeige(gui::ZuletztVerwendet{});
    QCOMPARE(m.actions().size(), 1);
    QVERIFY(!m.actions()[0]->isEnabled());
  }
};

// Creates a QApplication, which the widgets above need. The include below brings in the
// meta-object code for the class, as it is declared in a source file.
QTEST_MAIN(BedienungTest)
#include "bedienung_test.moc"
