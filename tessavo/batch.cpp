// tessavo-batch: Tessavo's file commands without a window.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/genauigkeit.h"
#include "projekt_version.h"
#include "tessavo/programm.h"
#include "tessavo/zahlen.h"
#include "text/format.h"
#include "text/hauptprogramm.h"
#include "text/texte.h"

namespace {

constexpr int kFalscheBenutzung = 2;

void Schreibe(std::FILE* ziel, const std::string& zeile) {
  std::fwrite(zeile.data(), 1, zeile.size(), ziel);
  std::fputc('\n', ziel);
}

// Messages go to stderr as they come, one per line. Memo lines are kept
// only where they are printed; "polarauswertung" writes them to its LST
// file itself.
class BatchHost : public tessavo::SpeicherHost {
 public:
  explicit BatchHost(bool memoBehalten = true) : memoBehalten_(memoBehalten) {}
  void MemoZeile(const std::string& zeile) override {
    if (memoBehalten_) SpeicherHost::MemoZeile(zeile);
  }
  void Meldung(const std::string& text) override {
    std::string zeile = text;
    for (char& c : zeile)
      if (c == '\n' || c == '\r') c = ' ';
    Schreibe(stderr, zeile);
  }

 private:
  bool memoBehalten_;
};

const char* const kHilfe =
    "Aufruf:\n"
    "  tessavo-batch rechne-datei --format N [--sigma MM] DATEI\n"
    "  tessavo-batch polarauswertung [--sigma MM] [--no-backup] DATEI\n"
    "  tessavo-batch konvert [--no-backup] [EINGABE.beb AUSGABE.Kor]\n"
    "  tessavo-batch --help\n"
    "  tessavo-batch --version\n"
    "\n"
    "Befehle:\n"
    "  rechne-datei     Liest DATEI im Datenformat N (0 bis 7) und berechnet den\n"
    "                   Kugelmittelpunkt. Ausgabe: die Protokollzeilen, dann jede\n"
    "                   Zeile der Punkttabelle (Kopfzeile eingeschlossen), die\n"
    "                   Zellen durch Tabulatoren getrennt.\n"
    "  polarauswertung  Wertet eine Datei mit Polarbeobachtungen aus und schreibt\n"
    "                   DATEI mit den Endungen \"TXT\" und \"LST\" (ohne Endung aus\n"
    "                   drei Zeichen mit \".TXT\" und \".LST\" dahinter).\n"
    "  konvert          Rechnet Polarbeobachtungen (Nr Ri Zd S R) in örtliche\n"
    "                   Koordinaten um (Standpunkt bei X = Y = Z = 100).\n"
    "                   Ohne Dateinamen: ~/Tessavo/Konvert.beb nach\n"
    "                   ~/Tessavo/Konvert.Kor.\n"
    "\n"
    "Eine ersetzte TXT-Datei der Polarauswertung oder Ausgabe von konvert bleibt\n"
    "als Sicherungskopie daneben erhalten (DATEI.TXT.bak, Konvert.Kor.bak; eine\n"
    "Generation). Die Zeile \"Sicherung der alten Datei: ...\" steht dann am Ende\n"
    "der LST-Datei, bei konvert auf der Standardausgabe.\n"
    "\n"
    "Optionen:\n"
    "  --sigma MM       Genauigkeit eines Kugelpunkts in mm für den Hinweis auf\n"
    "                   grobe Fehler (Vorgabe 3).\n"
    "  --no-backup      keine Sicherungskopie (.bak) der ersetzten Datei anlegen.\n"
    "\n"
    "Datenformate:\n"
    "  0 Nr X Y Z R     1 Nr Y X Z R     2 Nr Ri S dH R   3 Nr Ri S  Zd R\n"
    "  4 Nr Ri Zd S R   5 Nr Ri D dH R   6 Nr Ri D Zd R   7 Nr Ri ZD D R\n"
    "\n"
    "Meldungen erscheinen zeilenweise auf der Standardfehlerausgabe.\n"
    "Rückgabewert: 0 erfolgreich (auch nach \"Kugelmittelnpunkt Fehler\" oder einem\n"
    "ungültigen Zahlenwert in der Polarauswertung), 1 wenn eine Datei nicht\n"
    "geöffnet, gelesen oder geschrieben werden kann oder ein Wert der Datei keine\n"
    "Zahl ist, 2 bei falschem Aufruf.\n";

int FalscherAufruf(const std::string& warum) {
  Schreibe(stderr, "tessavo-batch: " + warum);
  Schreibe(stderr, "Hilfe: tessavo-batch --help");
  return kFalscheBenutzung;
}

int Ende(tessavo::Status s) { return s == tessavo::Status::Ok ? 0 : 1; }

// Takes "--sigma MM" out of the arguments; false for a missing or invalid value.
bool NimmGenauigkeit(std::vector<std::string>& args, double& sigma, std::string& fehler) {
  for (std::size_t k = 0; k < args.size(); ++k) {
    if (args[k] != "--sigma") continue;
    if (k + 1 >= args.size()) {
      fehler = "--sigma verlangt einen Wert in mm.";
      return false;
    }
    const std::optional<double> wert = core::GenauigkeitAusMillimetern(args[k + 1]);
    if (!wert) {
      fehler = "Ungültige Genauigkeit \"" + args[k + 1] + "\" (mm, größer 0).";
      return false;
    }
    sigma = *wert;
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(k),
               args.begin() + static_cast<std::ptrdiff_t>(k) + 2);
    --k;
  }
  return true;
}

int RechneDatei(const std::vector<std::string>& args, double sigma) {
  std::string datei;
  std::int64_t format = -1;
  for (std::size_t k = 0; k < args.size(); ++k) {
    if (args[k] == "--format") {
      if (k + 1 >= args.size()) return FalscherAufruf("--format verlangt eine Zahl von 0 bis 7.");
      if (!tessavo::LiesGanzzahl(args[k + 1], 0, tessavo::kFormate - 1, format))
        return FalscherAufruf("Ungültiges Datenformat \"" + text::Zitat(args[k + 1]) +
                              "\" (erlaubt: 0 bis 7).");
      ++k;
    } else if (!datei.empty() || (args[k].size() > 1 && args[k][0] == '-')) {
      return FalscherAufruf("Unerwartetes Argument \"" + text::Zitat(args[k]) + "\".");
    } else {
      datei = args[k];
    }
  }
  if (format < 0) return FalscherAufruf("rechne-datei verlangt --format N.");
  if (datei.empty()) return FalscherAufruf("rechne-datei verlangt einen Dateinamen.");

  BatchHost host;
  tessavo::Programm programm(host);
  programm.vorgaben.sigma = sigma;
  const tessavo::Status s = programm.RechneDatei(datei, static_cast<int>(format));
  if (s == tessavo::Status::Ok) {
    for (const std::string& z : host.MemoZeilen()) Schreibe(stdout, z);
    for (int r = 0; r < host.Zeilenzahl(); ++r) {
      std::string zeile;
      for (int c = 0; c < tessavo::kSpalten; ++c) {
        if (c > 0) zeile += '\t';
        zeile += host.Zelle(c, r);
      }
      Schreibe(stdout, zeile);
    }
  }
  return Ende(s);
}

int Polarauswertung(const std::vector<std::string>& args, double sigma, bool sichern) {
  if (args.size() != 1 || args[0].empty())
    return FalscherAufruf("polarauswertung verlangt genau einen Dateinamen.");
  BatchHost host(false);
  tessavo::Programm programm(host);
  programm.vorgaben = {sigma, sichern};
  return Ende(programm.Polarauswertung(args[0]));
}

int Konvert(const std::vector<std::string>& args, bool sichern) {
  if (!args.empty() && args.size() != 2)
    return FalscherAufruf("konvert verlangt keine oder zwei Dateinamen (Eingabe und Ausgabe).");
  BatchHost host;
  tessavo::Programm programm(host);
  programm.vorgaben.sicherung = sichern;
  const tessavo::Status s = args.empty() ? programm.Konvert() : programm.Konvert(args[0], args[1]);
  // The memo holds nothing but the line naming a backup.
  for (const std::string& z : host.MemoZeilen()) Schreibe(stdout, z);
  return Ende(s);
}

int Hauptprogramm(int argc, char** argv) {
  if (ProjektVersionGefragt("Tessavo", argc, argv)) return 0;
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) return FalscherAufruf("Kein Befehl angegeben.");
  for (const std::string& a : args) {
    if (a == "--help" || a == "-h") {
      std::fputs(kHilfe, stdout);
      return 0;
    }
  }
  const std::string befehl = args.front();
  args.erase(args.begin());
  double sigma = core::kStandardSigma;
  std::string fehler;
  if ((befehl == "rechne-datei" || befehl == "polarauswertung") &&
      !NimmGenauigkeit(args, sigma, fehler))
    return FalscherAufruf(fehler);
  if (befehl == "rechne-datei") return RechneDatei(args, sigma);
  const auto ohneSicherung = std::remove(args.begin(), args.end(), std::string("--no-backup"));
  const bool sichern = ohneSicherung == args.end();
  args.erase(ohneSicherung, args.end());
  if (befehl == "polarauswertung") return Polarauswertung(args, sigma, sichern);
  if (befehl == "konvert") return Konvert(args, sichern);
  return FalscherAufruf("Unbekannter Befehl \"" + text::Zitat(befehl) + "\".");
}

}  // namespace

int main(int argc, char** argv) { return text::MitSpeichermeldung(Hauptprogramm, argc, argv); }
