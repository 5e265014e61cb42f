// Printouts read back from the PDF: pages, header, footer, text and marks.

#include <QFile>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QtTest>

#include "gui/druck.h"
#include "gui/druckdialog.h"
#include "gui/hintergrundlauf.h"
#include "gui/tests/antworten.h"
#include "gui/tests/pdftext.h"
#include "gui/zeilendokument.h"

using gui::Druckauftrag;

namespace {

Druckauftrag Auftrag(int zeilen) {
  Druckauftrag a;
  a.programm = QStringLiteral("Prüfprogramm");
  a.version = QStringLiteral("7.6.5.4");
  a.datei = QStringLiteral("/daten/Messung Süd.LST");
  a.zeitpunkt = QDateTime(QDate(2026, 3, 4), QTime(5, 6));
  QStringList z;
  for (int i = 1; i <= zeilen; ++i) z << QStringLiteral("Zeile-%1 Höhe").arg(i, 4, 10, QChar(u'0'));
  a.zeilen = gui::Druckzeilen(z);
  return a;
}

// The printout of a view whose second line is marked red bold, as a run
// marks it. The document is gone before the job is printed, as when a
// window closes during a printout.
Druckauftrag Markiert() {
  gui::Zeilendokument v;
  v.Setzen(
      {QStringLiteral("erste Zeile"), QStringLiteral("ab KUGEL cd"), QStringLiteral("dritte")});
  v.SetzeZeilenart(gui::Zeilennr(1), {QColor(255, 0, 0)});
  Druckauftrag a = Auftrag(0);
  v.HaengeDruckzeilenAn(a);
  return a;
}

}  // namespace

class DruckTest : public QObject {
  Q_OBJECT

 private slots:
  void Seitenumbruch() {
    struct Fall {
      const char* name;
      std::vector<int> hoehen;
      int zeilenProSeite;
      std::vector<qsizetype> anfaenge;
    };
    const Fall faelle[] = {
        {"nichts: eine leere Seite", {}, 10, {0}},
        {"passt genau", {1, 1, 1, 1}, 4, {0}},
        {"eine Zeile zu viel", {1, 1, 1, 1, 1}, 4, {0, 4}},
        {"umbrochene Zeile bleibt beisammen", {1, 3, 1}, 3, {0, 1, 2}},
        {"höher als eine Seite steht allein", {1, 5, 1}, 3, {0, 1, 2}},
        {"Seitenhöhe unter einer Zeile", {1, 1}, 0, {0, 1}},
    };
    for (const Fall& f : faelle) {
      qInfo("%s", f.name);
      QCOMPARE(gui::Seitenanfaenge(f.hoehen, f.zeilenProSeite), f.anfaenge);
    }
  }

  void Schriftgroesse() {
    struct Fall {
      const char* name;
      qsizetype spalten;
      double breite;
      double punkte;
    };
    // A character 0.6 units wide per point.
    const Fall faelle[] = {
        {"kurze Zeilen: größte Schrift", 40, 600, 9},
        {"passt bei 7.5", 120, 120 * 0.6 * 7.9, 7.5},
        {"nie unter der kleinsten", 400, 600, 6.5},
        {"keine Zeilen", 0, 600, 9},
    };
    for (const Fall& f : faelle) {
      qInfo("%s", f.name);
      QCOMPARE(gui::Schriftgroesse(f.spalten, f.breite, 0.6), f.punkte);
    }
  }

  // Header and footer on every page, every line once, a long line wrapped
  // rather than cut.
  void PdfMitKopfUndSeiten() {
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("bericht.pdf"));
    Druckauftrag a = Auftrag(150);
    const QString lang =
        QStringLiteral("A").repeated(230) + QStringLiteral(" ENDE-DER-LANGEN-ZEILE");
    a.zeilen.insert(10, {lang, {}});
    const int seiten = gui::SchreibePdf(a, pfad);
    QVERIFY(seiten >= 2);

    const QString text = gui::test::PdfText(pfad);
    QCOMPARE(gui::test::Seitenzahl(text), seiten);
    const QStringList seitentexte = text.split(u'\f');
    for (int s = 1; s <= seiten; ++s) {
      const QString& t = seitentexte[s - 1];
      QVERIFY2(t.contains(QStringLiteral("Prüfprogramm 7.6.5.4")), qPrintable(t.left(200)));
      QVERIFY(t.contains(QStringLiteral("/daten/Messung Süd.LST")));
      QVERIFY(t.contains(QStringLiteral("04.03.2026 05:06")));
      QVERIFY(t.contains(QStringLiteral("Seite %1 von %2").arg(s).arg(seiten)));
    }
    for (int i = 1; i <= 150; ++i)
      QCOMPARE(text.count(QStringLiteral("Zeile-%1 Höhe").arg(i, 4, 10, QChar(u'0'))), 1);
    QVERIFY(text.contains(QStringLiteral("ENDE-DER-LANGEN-ZEILE")));
  }

  void LeererAuftragGibtEineSeite() {
    QTemporaryDir ordner;
    const QString pfad = ordner.filePath(QStringLiteral("leer.pdf"));
    QCOMPARE(gui::SchreibePdf(Auftrag(0), pfad), 1);
    QVERIFY(gui::test::PdfText(pfad).contains(QStringLiteral("Seite 1 von 1")));
  }

  // The marks of a view come along and print red; unmarked text does not.
  void MarkierungenDruckenRot() {
    Druckauftrag a = Markiert();
    const QList<gui::Druckzeile> zeilen = gui::AlleZeilen(a);
    QCOMPARE(zeilen.size(), 3);
    QCOMPARE(zeilen[1].text, QStringLiteral("ab KUGEL cd"));
    int rot = 0;
    for (const auto& r : zeilen[1].formate) {
      if (r.format.foreground().color() != QColor(255, 0, 0)) continue;
      ++rot;
      QCOMPARE(r.start, 0);
      QCOMPARE(r.length, 11);
      QCOMPARE(r.format.fontWeight(), int(QFont::Bold));
    }
    QCOMPARE(rot, 1);

    QTemporaryDir ordner;
    const QString mit = ordner.filePath(QStringLiteral("mit.pdf"));
    gui::SchreibePdf(a, mit);
    QVERIFY(gui::test::PdfText(mit).contains(QStringLiteral("ab KUGEL cd")));
    QVERIFY(gui::test::RotePunkte(gui::test::ErsteSeite(mit)) > 0);

    a.nachzureichen.clear();
    a.zeilen = gui::Druckzeilen(QStringList{QStringLiteral("ab KUGEL cd")});
    const QString ohne = ordner.filePath(QStringLiteral("ohne.pdf"));
    gui::SchreibePdf(a, ohne);
    const QImage bild = gui::test::ErsteSeite(ohne);
    QVERIFY(!bild.isNull());
    QCOMPARE(gui::test::RotePunkte(bild), 0);
  }

  // The figure's block is drawn where it was placed, inside its rectangle.
  void BildImFreiGehaltenenBlock() {
    QTemporaryDir ordner;
    Druckauftrag a = Auftrag(5);
    QRectF bekommen;
    a.bild.zeichne = [&](QPainter& p, const QRectF& r) {
      bekommen = r;
      p.fillRect(r, QColor(255, 0, 0));
    };
    a.bild.hoeheMm = 40;
    a.bild.vorZeile = 2;
    const QString pfad = ordner.filePath(QStringLiteral("bild.pdf"));
    QCOMPARE(gui::SchreibePdf(a, pfad), 1);
    QVERIFY(bekommen.height() > 0);
    const QImage seite = gui::test::ErsteSeite(pfad);
    // 40 mm at 50 dpi are about 79 pixels of red, the full text width.
    const int rot = gui::test::RotePunkte(seite);
    QVERIFY2(rot > 70 * 250, qPrintable(QString::number(rot)));
    // Two lines further down when placed in front of the third line.
    const double oben = bekommen.top();
    a.bild.vorZeile = 0;
    gui::SchreibePdf(a, pfad);
    QVERIFY(bekommen.top() < oben);
  }

  void Tabelle() {
    const QList<gui::Druckzeile> t = gui::Tabelle({
        {QStringLiteral("Punkt"), QStringLiteral("X"), QStringLiteral("Bemerkung")},
        {QStringLiteral("P1"), QStringLiteral("     1.000"), QStringLiteral("alt")},
        {QStringLiteral("P10"), QStringLiteral("-123.456"), QString()},
    });
    QStringList texte;
    for (const auto& z : t) texte << z.text;
    QCOMPARE(texte, (QStringList{
                        QStringLiteral("Punkt         X  Bemerkung"),
                        QStringLiteral("--------------------------"),
                        QStringLiteral("P1        1.000  alt"),
                        QStringLiteral("P10    -123.456"),
                    }));
    QCOMPARE(t[0].formate.size(), 1);
    QCOMPARE(t[0].formate[0].format.fontWeight(), int(QFont::Bold));
    QVERIFY(t[2].formate.isEmpty());
  }

  void PdfNameNeben() {
    const std::pair<QStringList, QString> faelle[] = {
        {{QStringLiteral("/a/OUT.LST")}, QStringLiteral("/a/OUT.pdf")},
        {{QStringLiteral("/a/OUT.LST"), QStringLiteral("_Messdaten")},
         QStringLiteral("/a/OUT_Messdaten.pdf")},
        {{QStringLiteral("ERGEBNIS")}, QStringLiteral("ERGEBNIS.pdf")},
        {{QStringLiteral("  ")}, QString()},
    };
    for (const auto& [ein, aus] : faelle) QCOMPARE(gui::PdfNameNeben(ein[0], ein.value(1)), aus);
  }

  // Cancelled dialogs write nothing and say nothing; a failed write is an
  // error box naming the file, and the old file stays.
  void DialogeUndFehler() {
    QTemporaryDir ordner;
    gui::test::Antworten a;
    gui::test::Vorgaben r(a);
    const Druckauftrag auftrag = Auftrag(3);
    const QString vorschlag = ordner.filePath(QStringLiteral("v.pdf"));

    QCOMPARE(gui::SpeichereAlsPdf(nullptr, r, QStringLiteral("T"), auftrag, vorschlag), QString());
    QCOMPARE(a.vorschlaege, QStringList{vorschlag});
    QCOMPARE(a.filter, QStringList{QStringLiteral("PDF-Dateien (*.pdf)")});
    QVERIFY(!gui::DruckeMitDialog(nullptr, r, QStringLiteral("T"), auftrag));
    QCOMPARE(a.druckdialoge, 1);
    QVERIFY(a.fehler.isEmpty());
    QVERIFY(QDir(ordner.path()).isEmpty());

    const QString falsch = ordner.filePath(QStringLiteral("fehlt/x.pdf"));
    a.speicherziele = {falsch};
    QCOMPARE(gui::SpeichereAlsPdf(nullptr, r, QStringLiteral("T"), auftrag, vorschlag), QString());
    QCOMPARE(a.fehler.size(), 1);
    QVERIFY2(a.fehler[0].contains(falsch), qPrintable(a.fehler[0]));
    QCOMPARE(a.titel.last(), QStringLiteral("T"));

    const QString alt = ordner.filePath(QStringLiteral("alt.pdf"));
    {
      QFile f(alt);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("alt");
    }
    a.speicherziele = {alt};
    QCOMPARE(gui::SpeichereAlsPdf(nullptr, r, QStringLiteral("T"), auftrag, vorschlag), alt);
    QCOMPARE(gui::test::Seitenzahl(gui::test::PdfText(alt)), 1);

    // The print dialog's choice is where the job goes.
    const QString gedruckt = ordner.filePath(QStringLiteral("gedruckt.pdf"));
    a.druckdateien = {gedruckt};
    QVERIFY(gui::DruckeMitDialog(nullptr, r, QStringLiteral("T"), Auftrag(200)));
    const QString text = gui::test::PdfText(gedruckt);
    QVERIFY(gui::test::Seitenzahl(text) >= 2);
    QVERIFY(text.contains(QStringLiteral("Zeile-0200 Höhe")));
  }

  // On a background run: the PDF and the printout are written there with
  // their pages as progress; "Abbrechen" leaves no file, not even a part.
  void ImHintergrund() {
    QTemporaryDir ordner;
    gui::test::Antworten a;
    gui::test::Vorgaben r(a);
    QWidget fenster;
    gui::Hintergrundlauf lauf(fenster, r, QStringLiteral("T"));
    QSignalSpy fertig(&lauf, &gui::Hintergrundlauf::Fertig);
    QSignalSpy stand(&lauf, &gui::Hintergrundlauf::Fortschritt);
    const Druckauftrag lang = Auftrag(20000);

    const QString pdf = ordner.filePath(QStringLiteral("lang.pdf"));
    QString gespeichert;
    a.speicherziele = {pdf};
    QCOMPARE(gui::SpeichereAlsPdf(&fenster, r, QStringLiteral("T"), lang, QString(), &lauf,
                                  [&](const QString& p) { gespeichert = p; }),
             pdf);
    QVERIFY(lauf.Laeuft());
    QVERIFY(fertig.wait(60000));
    QCOMPARE(gespeichert, pdf);
    QVERIFY(!stand.isEmpty());
    QVERIFY(gui::test::Seitenzahl(gui::test::PdfText(pdf)) > 100);

    for (const bool pdfDialog : {true, false}) {
      const QString weg = ordner.filePath(pdfDialog ? "weg.pdf" : "gedruckt-weg.pdf");
      gespeichert.clear();
      if (pdfDialog) {
        a.speicherziele = {weg};
        QVERIFY(!gui::SpeichereAlsPdf(&fenster, r, QStringLiteral("T"), lang, QString(), &lauf,
                                      [&](const QString& p) { gespeichert = p; })
                     .isEmpty());
      } else {
        a.druckdateien = {weg};
        QVERIFY(gui::DruckeMitDialog(&fenster, r, QStringLiteral("T"), lang, QString(), &lauf));
      }
      lauf.Abbrechen();
      QVERIFY(fertig.wait(60000));
      QVERIFY(gespeichert.isEmpty());
      QVERIFY2(!QFile::exists(weg), qPrintable(weg));
    }
    QVERIFY(a.fehler.isEmpty());
    QVERIFY(a.meldungen.isEmpty());
  }
};

QTEST_MAIN(DruckTest)
#include "druck_test.moc"
