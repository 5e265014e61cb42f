// orbalin-batch: Orbalin's scan-and-compute run from a console.

#include <charconv>
#include <cstdio>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/genauigkeit.h"
#include "dateien/dateischutz.h"
#include "dateien/ersetzen.h"
#include "konsole/befehlszeile.h"
#include "konsole/hauptprogramm.h"
#include "konsole/terminal.h"
#include "observations/beobachtung.h"
#include "orbalin/host.h"
#include "orbalin/lauf.h"
#include "orbalin/rohimport.h"
#include "orbalin/uebersicht.h"
#include "projekt_version.h"
#include "text/format.h"
#include "text/texte.h"

#ifdef ORBALIN_PDF
#include "orbalin/pdfhelfer.h"
#endif

namespace {

constexpr int kErfolg = 0;
constexpr int kDateifehler = 1;
constexpr int kAufruffehler = 2;

constexpr std::string_view kAufruf =
    "Aufruf: orbalin-batch [--overwrite | --keep] [--no-backup] [--sigma MM]\n"
    "                     [--summary DATEI.csv] [--threads N] EINGABE.DAT AUSGABE.DAT\n"
    "                     [KOORDINATEN.KOR]\n";

constexpr std::string_view kHilfe =
    "Aufruf: orbalin-batch [--overwrite | --keep] [--no-backup] [--sigma MM]\n"
    "                     [--summary DATEI.csv] [--threads N] EINGABE.DAT AUSGABE.DAT\n"
    "                     [KOORDINATEN.KOR]\n"
    "\n"
    "Rechnet eine Messung wie \"Scannen und Rechnen\" in Orbalin: sucht jede Folge von\n"
    "drei oder mehr Beobachtungen zum selben Punkt, berechnet den Kugelmittelpunkt,\n"
    "kommentiert die Folge aus und fügt davor eine polare Beobachtung zum Mittelpunkt\n"
    "ein. Mit einer Koordinatendatei werden die Standpunkte orientiert und die\n"
    "Koordinaten der Mittelpunkte in die Koordinatendatei übernommen.\n"
    "\n"
    "EINGABE.DAT darf auch die Rohdatei eines Tachymeters sein (Leica GSI-8/16,\n"
    "Zeiss M5, Sokkia SDR33; am Inhalt erkannt, eine Beobachtungsdatei\n"
    "bleibt eine Beobachtungsdatei). Sie wird in eine Beobachtungsdatei neben ihr\n"
    "umgewandelt (ihr Name mit \".DAT\" statt der Endung; eine vorhandene Datei dieses\n"
    "Namens mit anderem Inhalt wird nur nach Rückfrage ersetzt, sonst wird nichts\n"
    "gerechnet), die mit den übrigen Dateien des Laufs geprüft und geschrieben wird;\n"
    "gerechnet wird mit den umgewandelten Zeilen, die Zusammenfassung der Umwandlung\n"
    "steht oben im Protokoll. Koordinaten aus Rohdaten übernimmt orbalin-import.\n"
    "\n"
    "Geschrieben werden:\n"
    "  AUSGABE.DAT       die geänderte Beobachtungsdatei (darf EINGABE.DAT sein)\n"
    "  AUSGABE.LST       das Protokoll (Endung der Ausgabedatei durch \"LST\" ersetzt,\n"
    "                    ohne Endung aus drei Zeichen \".LST\" angehängt); wird ohne\n"
    "                    Rückfrage ersetzt, aber nie anstelle der Ausgabe-, Eingabe-\n"
    "                    oder Koordinatendatei\n"
    "  KOORDINATEN.KOR   die ergänzte Koordinatendatei (ohne Angabe keine)\n"
    "  DATEI.csv         mit --summary eine Zeile je Kugel wie die Seite \"Übersicht\"\n"
    "                    (Punkt, Standpunkt, n, R, m0, größtes |v|, mXM/mYM/mZM,\n"
    "                    Koordinaten, Zustand); Semikolon als Trenner, Dezimalpunkt,\n"
    "                    UTF-8 mit BOM; wird ohne Rückfrage ersetzt\n"
    "Jede Datei wird erst vollständig geschrieben und dann ausgetauscht; scheitert das\n"
    "Schreiben, bleibt die alte Datei unverändert. Eine ersetzte Beobachtungs- oder\n"
    "Koordinatendatei bleibt als Sicherungskopie daneben erhalten: AUSGABE.DAT.bak,\n"
    "KOORDINATEN.KOR.bak (eine Generation, die vorige Sicherung wird ersetzt); das\n"
    "Protokoll nennt jede geschriebene Sicherung.\n"
    "\n"
    "Optionen:\n"
    "  --overwrite   vorhandene Beobachtungs- und Koordinatendatei ohne Rückfrage ersetzen\n"
    "  --keep        vorhandene Beobachtungs- und Koordinatendatei nie ersetzen\n"
    "  --no-backup   keine Sicherungskopie (.bak) der ersetzten Dateien anlegen\n"
    "  --sigma MM    Genauigkeit eines Kugelpunkts in mm für den Hinweis auf grobe\n"
    "                Fehler (Vorgabe 3)\n"
#ifdef _WIN32
    "  --pdf DATEI   unter Windows nicht: das PDF schreibt das Fenster Orbalin\n"
    "                (Werkzeugleiste \"Als PDF speichern\")\n"
#else
    "  --pdf DATEI   das Protokoll zusätzlich als PDF schreiben (A4 hoch, Kopf mit\n"
    "                Programm, Version, Protokolldatei, Datum und Zeit, \"Seite 1 von n\");\n"
    "                nur nach einem Lauf bis zum Ende, braucht keinen Bildschirm\n"
#endif
    "  --summary DATEI.csv\n"
    "                die Übersicht aller Kugeln als CSV-Datei schreiben\n"
    "  --threads N   Kugeln auf N Threads rechnen (Vorgabe: einer je Prozessorkern,\n"
    "                höchstens 8; 1 rechnet alles nacheinander); die Ergebnisse sind\n"
    "                dieselben\n"
    "  -h, --help    diese Hilfe zeigen\n"
    "  --version     die Versionsnummer zeigen\n"
    "  --            alles Weitere sind Dateinamen, auch wenn sie mit \"-\" beginnen\n"
    "Ohne --overwrite und --keep wird am Terminal gefragt. Ist die Standardeingabe kein\n"
    "Terminal, lautet die Antwort Nein und die Datei bleibt unverändert.\n"
    "\n"
    "Meldungen (etwa ungültige Zahlen oder \"Kugelmittelnpunkt Fehler\") stehen zeilenweise\n"
    "auf stderr. Am Ende steht auf stdout der letzte Statustext (\"n Punkte zenrtiert\");\n"
    "wurde keine Kugel zentriert oder nichts geschrieben, bleibt stdout leer.\n"
    "\n"
    "Rückgabewert:\n"
    "  0  der Lauf ist bis zum Ende gekommen\n"
    "  1  eine Datei konnte nicht gelesen oder geschrieben werden (auch die Übersicht),\n"
    "     die Koordinatendatei blieb zu lange von einem anderen Lauf gesperrt, die\n"
    "     Rohdatei ließ sich nicht umwandeln, oder der Speicher reichte nicht (Grund\n"
    "     auf stderr)\n"
    "  2  falscher Aufruf\n";

using konsole::Schreibe;
using Antwort = konsole::Ersetzen;

// The views exist only in the window.
class Konsolenhost : public orbalin::HostOhneAnsichten {
 public:
  Konsolenhost(Antwort antwort, double sigma, bool sichern, bool mitUebersicht)
      : antwort_(antwort), sigma_(sigma), sichern_(sichern), mitUebersicht_(mitUebersicht) {}

  orbalin::Antwort ZeigeMeldung(const std::string& text) override {
    Schreibe(stderr, text + "\n");
    return orbalin::Antwort::kOk;
  }
  void ZeigeFehler(const std::string& text) override { Schreibe(stderr, text + "\n"); }

  bool FrageBestaetigung(const std::string& satz, const std::string& datei) override {
    return konsole::FrageAmTerminal(satz, datei, antwort_);
  }

  void SetzeStatustext(const std::string& text) override { status_ = text; }
  double Genauigkeit() const override { return sigma_; }
  bool SicherungAnlegen() const override { return sichern_; }
  const std::string& Statustext() const { return status_; }
  void KugelErfasst(const orbalin::Kugelzeile& zeile) override {
    if (mitUebersicht_) kugeln_.push_back(zeile);
  }
  const std::vector<orbalin::Kugelzeile>& Kugeln() const { return kugeln_; }

  // The protocol's lines are kept only for a PDF.
  void SammleProtokoll() { sammeln_ = true; }
  bool ProtokollGewuenscht() const override { return sammeln_; }
  void ProtokollLeeren() override { protokoll_.clear(); }
  void ProtokollAnhaengen(const std::string& zeile) override {
    if (sammeln_) protokoll_.push_back(zeile);
  }
  const std::vector<std::string>& Protokoll() const { return protokoll_; }

 private:
  Antwort antwort_;
  double sigma_;
  bool sichern_;
  bool mitUebersicht_;
  std::vector<orbalin::Kugelzeile> kugeln_;
  std::string status_;
  bool sammeln_ = false;
  std::vector<std::string> protokoll_;
};

int Aufruffehler(std::string_view grund) {
  Schreibe(stderr, text::Fmt("orbalin-batch: %s\n", grund));
  Schreibe(stderr, kAufruf);
  Schreibe(stderr, "Mehr mit: orbalin-batch --help\n");
  return kAufruffehler;
}

constexpr konsole::Option kOptionen[] = {
    {"--overwrite"},
    {"--keep"},
    {"--no-backup"},
    {"--sigma", "--sigma verlangt einen Wert in mm"},
    {"--threads", "--threads verlangt eine Anzahl"},
    {"--pdf", "--pdf verlangt einen Dateinamen", true},
    {"--summary", "--summary verlangt einen Dateinamen", true},
};

int Hauptprogramm(int argc, char** argv) {
  const konsole::Befehlszeile befehlszeile =
      konsole::LiesBefehlszeile("Orbalin", argc, argv, kOptionen);
  if (const std::optional<int> ende = konsole::Vorab(befehlszeile, kHilfe, Aufruffehler))
    return *ende;
  Antwort antwort = Antwort::kFragen;
  double sigma = core::kStandardSigma;
  orbalin::Laufoptionen optionen;
  std::string pdf;
  bool sichern = true;
  std::vector<std::string> namen;
  std::optional<std::string> uebersicht;
  for (const konsole::Angabe& angabe : befehlszeile.angaben) {
    const std::string_view option = angabe.option;
    const std::string& wert = angabe.wert;
    if (option.empty()) {
      namen.push_back(wert);
    } else if (option == "--overwrite" || option == "--keep") {
      const Antwort neu = option == "--overwrite" ? Antwort::kJa : Antwort::kNein;
      if (antwort != Antwort::kFragen && antwort != neu)
        return Aufruffehler("--overwrite und --keep schließen einander aus");
      antwort = neu;
    } else if (option == "--no-backup") {
      sichern = false;
    } else if (option == "--sigma") {
      const std::optional<double> mm = core::GenauigkeitAusMillimetern(wert);
      if (!mm) return Aufruffehler(text::Fmt("ungültige Genauigkeit \"%s\" (mm, größer 0)", wert));
      sigma = *mm;
    } else if (option == "--threads") {
      unsigned n = 0;
      const auto [ende, fehler] = std::from_chars(wert.data(), wert.data() + wert.size(), n);
      if (fehler != std::errc{} || ende != wert.data() + wert.size() || n < 1 || n > 256)
        return Aufruffehler(
            text::Fmt("ungültige Anzahl Threads \"%s\" (ganze Zahl von 1 bis 256)", wert));
      optionen.threads = n;
    } else if (option == "--pdf") {
      pdf = wert;
    } else if (option == "--summary") {
      uebersicht = wert;
    }
  }
  if (namen.size() < 2 || namen.size() > 3) {
    return Aufruffehler(namen.size() < 2 ? "Eingabe- oder Ausgabedatei fehlt"
                                         : "zu viele Dateinamen");
  }
  if (namen.size() == 2) namen.emplace_back();
  std::string pdfHelfer;
  if (!pdf.empty()) {
#if defined(_WIN32)
    return Aufruffehler(
        "--pdf: unter Windows schreibt das Fenster Orbalin das PDF (Werkzeugleiste „Als PDF "
        "speichern“, Strg+Umschalt+P); orbalin-batch rechnet ohne --pdf wie gewohnt");
#elif !defined(ORBALIN_PDF)
    return Aufruffehler("--pdf: dieses orbalin-batch wurde ohne Qt gebaut");
#else
    std::string fehlt;
    pdfHelfer = orbalin::PdfHelfer(fehlt);
    if (pdfHelfer.empty()) {
      Schreibe(stderr, fehlt + "\n");
      return kDateifehler;
    }
#endif
  }
  Konsolenhost host(antwort, sigma, sichern, uebersicht.has_value());
  // The summary is replaced with the run's files as one set; the PDF, which
  // the helper writes afterwards, is checked with them before anything is
  // computed.
  if (uebersicht) {
    optionen.zusatzdateien.push_back({{"die Übersicht", *uebersicht},
                                      dateien::Kodierung::Utf8,
                                      false,
                                      [&host](dateien::Textschreiber& datei) {
                                        orbalin::SchreibeUebersicht(datei, host.Kugeln());
                                      }});
  }
  if (!pdf.empty()) optionen.weitereAusgaben.push_back({"die PDF-Datei", pdf});

  if (!pdf.empty()) host.SammleProtokoll();
  bool ok = orbalin::KonvertiereUndRechneMit(namen[0], namen[1], namen[2], host, optionen) ==
            orbalin::Laufende::kFertig;
  // A run that wrote nothing centred nothing the user could use.
  const bool geschrieben = ok;
#ifdef ORBALIN_PDF
  if (ok && !pdf.empty()) {
    std::string fehler;
    ok = orbalin::SchreibePdfMitHelfer(pdfHelfer, pdf, host.Protokoll(), "Orbalin", PROJEKT_VERSION,
                                       observations::Ausgabebasis(namen[1]) + "LST", fehler);
    if (!fehler.empty()) Schreibe(stderr, fehler + "\n");
  }
#endif
  if (geschrieben && !host.Statustext().empty()) Schreibe(stdout, host.Statustext() + "\n");
  return ok ? kErfolg : kDateifehler;
}

}  // namespace

int main(int argc, char** argv) { return konsole::MitSpeichermeldung(Hauptprogramm, argc, argv); }
