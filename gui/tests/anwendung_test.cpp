// The set-up both programs make right after QApplication.

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QSettings>
#include <QtTest>
#include <clocale>

#include "gui/anwendung.h"
#include "gui/text.h"

class AnwendungTest : public QObject {
  Q_OBJECT

 private slots:
  // Qt's own texts in German; the number format with a decimal point even
  // where the desktop asks for a comma.
  void DeutscheStandardtexteUndDezimalpunkt() {
    const bool komma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    QPixmap bild(16, 16);
    bild.fill(Qt::red);
    QVERIFY(gui::RichteAnwendungEin(*qApp, QIcon(bild), QStringLiteral("Orbalin")));
    QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("?"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Open);
    QCOMPARE(box.button(QMessageBox::Yes)->text().remove(u'&'), QStringLiteral("Ja"));
    QCOMPARE(box.button(QMessageBox::No)->text().remove(u'&'), QStringLiteral("Nein"));
    QCOMPARE(box.button(QMessageBox::Cancel)->text().remove(u'&'), QStringLiteral("Abbrechen"));
    QCOMPARE(box.button(QMessageBox::Open)->text().remove(u'&'), QStringLiteral("Öffnen"));
    QCOMPARE(std::localeconv()->decimal_point[0], '.');
    if (!komma) qInfo("de_DE.UTF-8 fehlt: nur der Dezimalpunkt ohne vorheriges Komma geprüft");
    QCOMPARE(QLocale().language(), QLocale::German);
    QVERIFY(!QApplication::windowIcon().isNull());
    // A default QSettings is the program's own, the one its windows use.
    QCOMPARE(QSettings().fileName(), gui::Einstellungen(QStringLiteral("Orbalin")).fileName());
    // Message boxes keep the program file's name whatever name is set.
    QCOMPARE(gui::Programmname(), QStringLiteral("gui_anwendung_test"));
  }

  // UTF-8 both ways, also past a NUL and with characters outside the BMP.
  void TexteUtf8() {
    const std::string utf8("H\xC3\xB6he \xE2\x82\xAC \xF0\x9D\x84\x9E\0x", 16);
    const QString q = gui::Q(utf8);
    QCOMPARE(q.size(), 11);
    QCOMPARE(q.at(1), QChar(0x00F6));
    QCOMPARE(q.at(9), QChar(0));
    QCOMPARE(gui::S(q), utf8);
    QCOMPARE(gui::Zeilenliste({"a", "\xC3\x84", ""}), QStringList({"a", "Ä", ""}));
  }
};

QTEST_MAIN(AnwendungTest)
#include "anwendung_test.moc"
