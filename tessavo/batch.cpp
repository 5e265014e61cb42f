// tessavo-batch: Tessavo's file commands without a window.

#include <cstdint>
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/genauigkeit.h"
#include "konsole/befehlszeile.h"
#include "konsole/hauptprogramm.h"
#include "konsole/terminal.h"
#include "tessavo/programm.h"
#include "tessavo/zahlen.h"
#include "text/format.h"
#include "text/texte.h"

namespace {

// Runs one of three commands, rechne-datei, polarauswertung or konvert, from the command line.
// Hauptprogramm splits the arguments into command, file names and options, checks them, and passes
// them to that command's function. The function builds a BatchHost before the tessavo::Programm
// that refers to it, sets the options in vorgaben and only then starts the work. Messages reach
// stderr during the run, while memo lines and table cells collect in the host and are printed
// afterwards. The exit code is 0 for Status::Ok, 1 for another status and 2 for a wrong call.
constexpr int kFalscheBenutzung = 2;

void Schreibe(std::FILE* ziel, const std::string& zeile) {
  konsole::SchreibeGepuffert(ziel, zeile);
  konsole::SchreibeGepuffert(ziel, "\n");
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
  // Replaces each CR and LF by a space so that one message stays one line on stderr; a CR LF pair
  // leaves two spaces.
  void Meldung(const std::string& text) override {
    std::string zeile = text;
    for (char& c : zeile)
      if (c == '\n' || c == '\r') c = ' ';
    Schreibe(stderr, zeile);
  }

 private:
  bool memoBehalten_;
};

// The default 3 for --sigma and the formats 0 to 7 are plain text here, while the code takes them
// from core::kStandardSigma and tessavo::kFormate. A change to either constant needs this text
// changed too.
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
#ifdef _WIN32
    "                   Ohne Dateinamen: %USERPROFILE%\\Tessavo\\Konvert.beb\n"
    "                   nach %USERPROFILE%\\Tessavo\\Konvert.Kor.\n"
#else
    "                   Ohne Dateinamen: ~/Tessavo/Konvert.beb nach\n"
    "                   ~/Tessavo/Konvert.Kor.\n"
#endif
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

// Returns the exit code so that a caller can report and leave in one statement; Hauptprogramm also
// hands it to konsole::Vorab as the error handler.
int FalscherAufruf(const std::string& warum) {
  Schreibe(stderr, "tessavo-batch: " + warum);
  Schreibe(stderr, "Hilfe: tessavo-batch --help");
  return kFalscheBenutzung;
}

int Ende(tessavo::Status s) { return s == tessavo::Status::Ok ? 0 : 1; }

int RechneDatei(const std::vector<std::string>& namen, const std::optional<std::string>& format,
                double sigma) {
  // The order of the checks decides which error is named: a bad number comes before a surplus
  // name, and that before a missing format or file. With "--format 9" and no file, the format is
  // reported.
  std::int64_t n = -1;
  if (format && !tessavo::LiesGanzzahl(*format, 0, tessavo::kFormate - 1, n))
    return FalscherAufruf("Ungültiges Datenformat \"" + text::Zitat(*format) +
                          "\" (erlaubt: 0 bis 7).");
  if (namen.size() > 1)
    return FalscherAufruf("Unerwartetes Argument \"" + text::Zitat(namen[1]) + "\".");
  if (!format) return FalscherAufruf("rechne-datei verlangt --format N.");
  if (namen.empty()) return FalscherAufruf("rechne-datei verlangt einen Dateinamen.");
  const std::string& datei = namen.front();

  BatchHost host;
  tessavo::Programm programm(host);
  programm.vorgaben.sigma = sigma;
  // A missing format has returned by now, so n holds 0 to kFormate - 1 and the cast to int loses
  // nothing.
  const tessavo::Status s = programm.RechneDatei(datei, static_cast<int>(n));
  // Results are printed only on Ok. After a failure stdout stays empty and stderr has the
  // messages.
  if (s == tessavo::Status::Ok) {
    for (const std::string& z : host.MemoZeilen()) Schreibe(stdout, z);
    for (int r = 0; r < host.Zeilenzahl(); ++r) {
      std::string zeile;
      for (int c = 0; c < tessavo::kSpalten; ++c) {
        // The tab goes before each cell but the first, so a row has kSpalten - 1 tabs even where
        // cells are empty, and columns keep their place.
        if (c > 0) zeile += '\t';
        zeile += host.Zelle(c, r);
      }
      Schreibe(stdout, zeile);
    }
  }
  return Ende(s);
}

int Polarauswertung(const std::vector<std::string>& args, double sigma, bool sichern) {
  // An empty string given as the name is refused like a missing one.
  if (args.size() != 1 || args[0].empty())
    return FalscherAufruf("polarauswertung verlangt genau einen Dateinamen.");
  BatchHost host(false);
  tessavo::Programm programm(host);
  // The braces fill vorgaben by position: sigma first, then the backup switch.
  programm.vorgaben = {sigma, sichern};
  return Ende(programm.Polarauswertung(args[0]));
}

int Konvert(const std::vector<std::string>& args, bool sichern) {
  if (!args.empty() && args.size() != 2)
    return FalscherAufruf("konvert verlangt keine oder zwei Dateinamen (Eingabe und Ausgabe).");
  BatchHost host;
  tessavo::Programm programm(host);
  programm.vorgaben.sicherung = sichern;
  // Without names the overload with its own default paths runs; a single name was refused above,
  // since input and output come as a pair.
  const tessavo::Status s = args.empty() ? programm.Konvert() : programm.Konvert(args[0], args[1]);
  // The memo holds nothing but the line naming a backup.
  for (const std::string& z : host.MemoZeilen()) Schreibe(stdout, z);
  return Ende(s);
}

// The text is the complaint for an option lacking its value. --no-backup has none, and
// Hauptprogramm reads no value for it.
constexpr konsole::Option kOptionen[] = {
    {"--sigma", "--sigma verlangt einen Wert in mm."},
    {"--format", "--format verlangt eine Zahl von 0 bis 7."},
    {"--no-backup"},
};

// The options each command takes; another one is an unexpected argument.
bool NimmtOption(const std::string& befehl, std::string_view option) {
  if (option == "--sigma") return befehl == "rechne-datei" || befehl == "polarauswertung";
  if (option == "--format") return befehl == "rechne-datei";
  // Hauptprogramm has already limited befehl to the three commands, so this means polarauswertung
  // or konvert.
  return option == "--no-backup" && befehl != "rechne-datei";
}

int Hauptprogramm(int argc, char** argv) {
  const konsole::Befehlszeile befehlszeile =
      konsole::LiesBefehlszeile("Tessavo", argc, argv, kOptionen);
  // This comes before the command is looked at, so a call that ends here needs no command.
  if (const std::optional<int> ende = konsole::Vorab(befehlszeile, kHilfe, FalscherAufruf))
    return *ende;
  std::vector<std::string> namen = befehlszeile.Namen();
  if (namen.empty()) return FalscherAufruf("Kein Befehl angegeben.");
  // A copy, not a reference: the erase below moves the next name into the first place.
  const std::string befehl = namen.front();
  namen.erase(namen.begin());
  if (befehl != "rechne-datei" && befehl != "polarauswertung" && befehl != "konvert")
    return FalscherAufruf("Unbekannter Befehl \"" + text::Zitat(befehl) + "\".");
  double sigma = core::kStandardSigma;
  std::optional<std::string> format;
  bool sichern = true;
  // A later entry overwrites an earlier one. Each --sigma is checked here, but --format stays text
  // until RechneDatei, so only its last value is checked.
  for (const konsole::Angabe& angabe : befehlszeile.angaben) {
    if (angabe.option.empty()) continue;
    if (!NimmtOption(befehl, angabe.option))
      return FalscherAufruf("Unerwartetes Argument \"" + std::string(angabe.option) + "\".");
    if (angabe.option == "--sigma") {
      const std::optional<double> wert = core::GenauigkeitAusMillimetern(angabe.wert);
      if (!wert)
        return FalscherAufruf("Ungültige Genauigkeit \"" + angabe.wert + "\" (mm, größer 0).");
      sigma = *wert;
    } else if (angabe.option == "--format") {
      format = angabe.wert;
    } else {
      // This branch takes whatever is not --sigma or --format. A new option needs its own branch
      // here, besides entries in kOptionen and NimmtOption, or it would switch the backup off.
      sichern = false;
    }
  }
  if (befehl == "rechne-datei") return RechneDatei(namen, format, sigma);
  if (befehl == "polarauswertung") return Polarauswertung(namen, sigma, sichern);
  // Only konvert is left, because other names were refused above.
  return Konvert(namen, sichern);
}

}  // namespace

int main(int argc, char** argv) { return konsole::MitSpeichermeldung(Hauptprogramm, argc, argv); }
