// orbalin-import: a total station's raw file into an observation file.

#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dateien/dateifehler.h"
#include "orbalin/konsole.h"
#include "orbalin/rohimport.h"
#include "projekt_version.h"
#include "rohdaten/rohdaten.h"
#include "text/format.h"
#include "text/hauptprogramm.h"

namespace {

constexpr int kErfolg = 0;
constexpr int kFehler = 1;
constexpr int kAufruffehler = 2;

using orbalin::Schreibe;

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
    "  --help           diese Hilfe zeigen\n"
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

int Hauptprogramm(int argc, char** argv) {
  if (ProjektVersionGefragt("Orbalin", argc, argv)) return kErfolg;
  orbalin::Rohimport auftrag;
  auto antwort = orbalin::Ersetzen::kFragen;
  std::vector<std::string> dateien;
  bool optionenEnde = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (!optionenEnde && arg == "--help") {
      Schreibe(stdout, kHilfe);
      return kErfolg;
    }
    if (!optionenEnde && arg == "--overwrite") {
      antwort = orbalin::Ersetzen::kJa;
      continue;
    }
    if (!optionenEnde && arg == "--kor") {
      if (i + 1 >= argc || argv[i + 1][0] == '\0')
        return Aufruffehler("--kor verlangt einen Dateinamen");
      auftrag.kordatei = argv[++i];
      continue;
    }
    if (!optionenEnde && arg == "--format") {
      if (i + 1 >= argc) return Aufruffehler("--format verlangt ein Format");
      auftrag.format = rohdaten::FormatAusName(argv[++i]);
      if (!auftrag.format)
        return Aufruffehler(text::Fmt("unbekanntes Format \"%s\" (gsi, m5 oder sdr33)", argv[i]));
      continue;
    }
    if (!optionenEnde && arg == "--") {
      optionenEnde = true;
      continue;
    }
    if (!optionenEnde && arg.size() > 1 && arg[0] == '-')
      return Aufruffehler(text::Fmt("unbekannte Option %s", arg));
    dateien.push_back(arg);
  }
  if (dateien.empty() || dateien.size() > 2)
    return Aufruffehler(dateien.empty() ? "Rohdatei fehlt" : "zu viele Dateinamen");
  if (dateien[0].empty()) return Aufruffehler("leerer Name der Rohdatei");
  auftrag.rohdatei = dateien[0];
  if (dateien.size() == 2) {
    if (dateien[1].empty()) return Aufruffehler("leerer Name der Ausgabedatei");
    auftrag.datdatei = dateien[1];
  }

  const std::string dat =
      auftrag.datdatei.empty() ? orbalin::DatZurRohdatei(auftrag.rohdatei) : auftrag.datdatei;
  const auto frage = [&](const std::string& f) {
    return orbalin::FrageAmTerminal(f, f.starts_with("Koordinatendatei") ? auftrag.kordatei : dat,
                                    antwort);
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

int main(int argc, char** argv) { return text::MitSpeichermeldung(Hauptprogramm, argc, argv); }
