// orbalin-import: a total station's raw file into an observation file.

#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dateien/dateifehler.h"
#include "konsole/befehlszeile.h"
#include "konsole/hauptprogramm.h"
#include "konsole/terminal.h"
#include "orbalin/rohimport.h"
#include "rohdaten/rohdaten.h"
#include "text/format.h"

namespace {

constexpr int kErfolg = 0;
constexpr int kFehler = 1;
constexpr int kAufruffehler = 2;

using konsole::Schreibe;

constexpr std::string_view kAufruf =
    "Aufruf: orbalin-import ROHDATEI [AUSGABE.DAT] [--kor DATEI.KOR]\n"
    "                      [--format gsi|m5|sdr33] [--overwrite]\n";

constexpr std::string_view kHilfe =
    "Aufruf: orbalin-import ROHDATEI [AUSGABE.DAT] [--kor DATEI.KOR]\n"
    "                      [--format gsi|m5|sdr33] [--overwrite]\n"
    "\n"
    "Wandelt die Rohdatei eines Tachymeters in eine Beobachtungsdatei um, die Orbalin\n"
    "und orbalin-batch rechnen: je Aufstellung eine Standpunktzeile \"-STANDPUNKT iH\",\n"
    "je polarer Beobachtung eine Zeile mit Punktnummer, Hz [gon], Schrägstrecke [m],\n"
    "Zenitdistanz [gon], Reflektorhöhe [m] und Code. Was keine Beobachtung werden kann,\n"
    "wird eine Kommentarzeile (\"*\" mit Zeilennummer und Inhalt der Rohdatei).\n"
    "\n"
    "Formate (am Inhalt erkannt, nicht an der Endung):\n"
    "  gsi      Leica GSI-8 und GSI-16\n"
    "  m5       Zeiss/Trimble M5\n"
    "  sdr33    Sokkia SDR33\n"
    "\n"
    "Geschrieben werden:\n"
    "  AUSGABE.DAT    die Beobachtungsdatei (ohne Angabe der Name der Rohdatei mit\n"
    "                 \".DAT\" statt ihrer Endung); nie anstelle der Rohdatei\n"
    "  DATEI.KOR      mit --kor die Koordinaten der Rohdatei (bekannte Punkte,\n"
    "                 Standpunkte), zusammengeführt mit einer vorhandenen Datei wie\n"
    "                 die Mittelpunkte eines Laufs: ein vorhandener Punkt erhält die\n"
    "                 neuen Koordinaten, ein neuer wird angehängt\n"
    "Jede Datei wird erst vollständig geschrieben und dann ausgetauscht; eine ersetzte\n"
    "Datei bleibt als Sicherungskopie NAME.bak daneben erhalten. Eine vorhandene\n"
    "Datei mit genau den umgewandelten Zeilen bleibt, wie sie ist.\n"
    "\n"
    "Optionen:\n"
    "  --kor DATEI.KOR  die Koordinaten in diese Koordinatendatei übernehmen\n"
    "  --format NAME    das Format vorgeben, statt es am Inhalt zu erkennen\n"
    "  --overwrite      vorhandene Dateien ohne Rückfrage ersetzen\n"
    "  -h, --help       diese Hilfe zeigen\n"
    "  --version        die Versionsnummer zeigen\n"
    "  --               alles Weitere sind Dateinamen, auch wenn sie mit \"-\" beginnen\n"
    "Ohne --overwrite wird am Terminal gefragt, bevor eine vorhandene Datei ersetzt\n"
    "wird. Ist die Standardeingabe kein Terminal, lautet die Antwort Nein und die Datei\n"
    "bleibt unverändert.\n"
    "\n"
    "Auf stdout steht die Zusammenfassung: erkanntes Format, Standpunkte,\n"
    "Beobachtungen, Koordinatensätze, erzeugte Kommentarzeilen, übersprungene Zeilen,\n"
    "Meldungen zu fehlerhaften Sätzen (mit Zeilennummer) und die geschriebenen Dateien.\n"
    "\n"
    "Rückgabewert:\n"
    "  0  alle verlangten Dateien sind geschrieben (oder enthielten das schon)\n"
    "  1  die Datei ist keine Rohdatei eines bekannten Formats, eine Datei konnte nicht\n"
    "     gelesen oder geschrieben werden, oder eine vorhandene Datei sollte nicht\n"
    "     ersetzt werden (Grund auf stderr)\n"
    "  2  falscher Aufruf\n";

int Aufruffehler(std::string_view grund) {
  Schreibe(stderr, text::Fmt("orbalin-import: %s\n", grund));
  Schreibe(stderr, kAufruf);
  Schreibe(stderr, "Mehr mit: orbalin-import --help\n");
  return kAufruffehler;
}

constexpr konsole::Option kOptionen[] = {
    {"--overwrite"},
    {"--kor", "--kor verlangt einen Dateinamen", true},
    {"--format", "--format verlangt ein Format"},
};

int Hauptprogramm(int argc, char** argv) {
  const konsole::Befehlszeile befehlszeile =
      konsole::LiesBefehlszeile("Orbalin", argc, argv, kOptionen);
  if (const std::optional<int> ende = konsole::Vorab(befehlszeile, kHilfe, Aufruffehler))
    return *ende;
  orbalin::Rohimport auftrag;
  auto antwort = konsole::Ersetzen::kFragen;
  std::vector<std::string> namen;
  for (const konsole::Angabe& angabe : befehlszeile.angaben) {
    if (angabe.option.empty()) {
      namen.push_back(angabe.wert);
    } else if (angabe.option == "--overwrite") {
      antwort = konsole::Ersetzen::kJa;
    } else if (angabe.option == "--kor") {
      auftrag.kordatei = angabe.wert;
    } else if (angabe.option == "--format") {
      auftrag.format = rohdaten::FormatAusName(angabe.wert);
      if (!auftrag.format)
        return Aufruffehler(
            text::Fmt("unbekanntes Format \"%s\" (gsi, m5 oder sdr33)", angabe.wert));
    }
  }
  if (namen.empty() || namen.size() > 2)
    return Aufruffehler(namen.empty() ? "Rohdatei fehlt" : "zu viele Dateinamen");
  if (namen[0].empty()) return Aufruffehler("leerer Name der Rohdatei");
  auftrag.rohdatei = namen[0];
  if (namen.size() == 2) {
    if (namen[1].empty()) return Aufruffehler("leerer Name der Ausgabedatei");
    auftrag.datdatei = namen[1];
  }

  const auto frage = [antwort](const std::string& satz, const std::string& datei) {
    return konsole::FrageAmTerminal(satz, datei, antwort);
  };
  const auto melde = [](const std::string& t) { Schreibe(stderr, t + "\n"); };
  try {
    const orbalin::Importergebnis e =
        orbalin::ImportiereRohdatei(auftrag, "Beobachtungsdatei überschreiben", frage, melde);
    std::string text;
    for (const std::string& zeile : orbalin::Zusammenfassung(auftrag, e)) text += zeile + "\n";
    Schreibe(stdout, text);
    const bool datOk = e.datGeschrieben || e.datUnveraendert;
    const bool korOk =
        auftrag.kordatei.empty() || e.konvertierung.koordinaten.empty() || e.korGeschrieben;
    return datOk && korOk ? kErfolg : kFehler;
  } catch (const rohdaten::UnbekanntesFormat& fehler) {
    Schreibe(stderr, std::string(fehler.what()) + "\n");
  } catch (const dateien::Dateifehler& fehler) {
    Schreibe(stderr, std::string(fehler.what()) + "\n");
  }
  return kFehler;
}

}  // namespace

int main(int argc, char** argv) { return konsole::MitSpeichermeldung(Hauptprogramm, argc, argv); }
