// Orbalin's whole run on an observation file and a coordinate file (the
// input split at "\n====\n"), with a host that keeps everything in memory.
// The run goes twice, on one thread and on three, and must give the same
// bytes in every file, the same protocol and the same messages. No output
// holds inf or nan; the output file is the input, every line trimmed or a
// line that was no comment commented out, plus one parseable centre line
// per centred sphere; the protocol shows each centre line, and every centre
// given coordinates in the protocol stands with them in the coordinate file.
// A third run, with names the input picks (outputs on the input, on each
// other, on a protocol or a backup), is the file-conflict oracle: no input,
// output or backup is ever replaced by another output, and a refused run
// leaves every file as it was.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "dateien/lesen.h"
#include "fuzz/hilfe.h"
#include "fuzz/lauf_hilfe.h"
#include "observations/beobachtung.h"
#include "observations/koordinaten.h"
#include "orbalin/host.h"
#include "orbalin/lauf.h"
#include "text/tokens.h"

namespace {

struct Lauf {
  orbalin::Laufende ende{};
  fuzz::Speicherhost host;
  std::string dat, lst, kor;
};

// Both runs use one folder, emptied first, so every text that names a file
// names it alike. Rewriting the folder's name in the texts instead would
// let an input that holds the name itself tell the runs apart.
Lauf Rechne(std::string_view dat, std::string_view kor, unsigned threads) {
  const std::filesystem::path ordner = fuzz::Ordner() / "lauf";
  std::filesystem::remove_all(ordner);
  std::filesystem::create_directories(ordner);
  const auto pfad = [&](const char* name) { return (ordner / name).string(); };
  fuzz::Datei("lauf/EIN.DAT", dat);
  fuzz::Datei("lauf/KOORD.KOR", kor);
  Lauf l;
  orbalin::Laufoptionen optionen;
  optionen.threads = threads;
  l.ende = orbalin::ScanneUndRechneMit(pfad("EIN.DAT"), pfad("AUS.DAT"), pfad("KOORD.KOR"), l.host,
                                       optionen);
  l.dat = fuzz::LiesDatei(pfad("AUS.DAT"));
  l.lst = fuzz::LiesDatei(pfad("AUS.LST"));
  l.kor = fuzz::LiesDatei(pfad("KOORD.KOR"));
  return l;
}

bool IstMittelpunktzeile(std::string zeile) {
  bool gut = true;
  const text::Meldungsziel melde = [&](const std::string&) { gut = false; };
  if (text::orbalin::HoleWort(zeile).empty() && zeile.empty()) return false;
  for (int i = 0; i < 3; ++i) {
    const double x = text::orbalin::HoleReal(zeile, melde);
    if (!std::isfinite(x)) return false;
  }
  return gut && text::orbalin::HoleWort(zeile) == "0.00";
}

// The protocol shows a centre line with its fields marked (RI, DI, ZD, RF),
// each mark standing alone or in front of a value that fills its column.
bool ZeigtMittelpunkt(std::string_view anzeige, std::string_view datei) {
  constexpr std::string_view kMarken[] = {"RI", "DI", "ZD", "RF"};
  const std::vector<std::string_view> soll = fuzz::Woerter(datei);
  std::size_t marke = 0;
  std::size_t j = 0;
  for (const std::string_view w : fuzz::Woerter(anzeige)) {
    if (j < soll.size() && w == soll[j]) {
      ++j;
    } else if (marke < 4 && w == kMarken[marke]) {
      ++marke;
    } else if (marke < 4 && w.starts_with(kMarken[marke]) && j < soll.size() &&
               w.substr(2) == soll[j]) {
      ++marke;
      ++j;
    } else {
      return false;
    }
  }
  return j == soll.size() && marke == 4;
}

// Point number and Y, X, Z of a coordinate line as the protocol and the
// coordinate file write them.
struct Koordinate {
  double y = 0, x = 0, z = 0;
};

void PruefeGleich(const Lauf& eins, const Lauf& drei) {
  fuzz::Pruefe(eins.ende == drei.ende, "Laufende hängt von der Zahl der Threads ab");
  fuzz::Pruefe(eins.dat == drei.dat, "Ausgabedatei hängt von der Zahl der Threads ab");
  fuzz::Pruefe(eins.lst == drei.lst, "Protokolldatei hängt von der Zahl der Threads ab");
  fuzz::Pruefe(eins.kor == drei.kor, "Koordinatendatei hängt von der Zahl der Threads ab");
  fuzz::Pruefe(eins.host.protokoll == drei.host.protokoll,
               "Protokoll hängt von der Zahl der Threads ab");
  fuzz::Pruefe(eins.host.meldungen == drei.host.meldungen,
               "Meldungen hängen von der Zahl der Threads ab");
  fuzz::Pruefe(eins.host.status == drei.host.status,
               "Statustexte hängen von der Zahl der Threads ab");
  fuzz::Pruefe(
      eins.host.fehler == drei.host.fehler,
      "Fehler hängt von der Zahl der Threads ab: " + eins.host.fehler + " | " + drei.host.fehler);
}

// Output names that fall on the input, on each other, on the protocol or
// on a backup, beside two harmless ones.
struct Namen {
  const char* aus;
  const char* kor;
};
constexpr Namen kNamen[] = {
    {"AUS.DAT", "KOORD.KOR"},       {"EIN.DAT", "KOORD.KOR"},   {"AUS.DAT", "AUS.LST"},
    {"KOORD.KOR", "KOORD.KOR"},     {"AUS.DAT", "EIN.DAT"},     {"AUS.DAT", "AUS.DAT"},
    {"KOORD.KOR.bak", "KOORD.KOR"}, {"AUS.DAT", "EIN.LST"},     {"EIN.LST", "KOORD.KOR"},
    {"AUS.DAT", "AUS.DAT.bak"},     {"KOORD.LST", "KOORD.KOR"}, {"X.DAT", "KOORD.KOR"},
};

std::map<std::string, std::string> Inhalt(const std::filesystem::path& ordner) {
  std::map<std::string, std::string> dateien;
  for (const auto& e : std::filesystem::directory_iterator(ordner))
    dateien[e.path().filename().string()] = fuzz::LiesDatei(e.path().string());
  return dateien;
}

void PruefeDateikonflikte(std::string_view dat, std::string_view kor, std::size_t wahl) {
  const Namen& n = kNamen[wahl % std::size(kNamen)];
  const std::filesystem::path ordner = fuzz::Ordner() / "konflikt";
  std::filesystem::remove_all(ordner);
  std::filesystem::create_directories(ordner);
  fuzz::Datei("konflikt/EIN.DAT", dat);
  fuzz::Datei("konflikt/KOORD.KOR", kor);
  fuzz::Datei("konflikt/AUS.DAT", "alte Ausgabe\r\n");
  fuzz::Datei("konflikt/AUS.LST", "altes Protokoll\r\n");
  fuzz::Datei("konflikt/KOORD.KOR.bak", "alte Sicherung\r\n");
  const auto vorher = Inhalt(ordner);
  fuzz::Speicherhost host;
  orbalin::Laufoptionen optionen;
  optionen.threads = 1;
  const std::string aus = n.aus;
  const std::string lst = aus.substr(0, aus.size() - 3) + "LST";
  const auto ende =
      orbalin::ScanneUndRechneMit((ordner / "EIN.DAT").string(), (ordner / aus).string(),
                                  (ordner / n.kor).string(), host, optionen);
  const auto nachher = Inhalt(ordner);
  const std::string fall = std::string(" (") + n.aus + ", " + n.kor + ")";
  if (ende != orbalin::Laufende::kFertig) {
    fuzz::Pruefe(nachher == vorher, "ein abgewiesener Lauf hat Dateien geändert" + fall);
    return;
  }
  // What the run wrote, each under a name of its own: the output (which may
  // replace the input it came from), its protocol, the coordinate file and
  // the backups of files it replaced.
  std::vector<std::string> geschrieben = {aus, lst, n.kor};
  for (const std::string& ziel : {aus, std::string(n.kor)})
    if (vorher.contains(ziel)) geschrieben.push_back(ziel + ".bak");
  for (std::size_t a = 0; a < geschrieben.size(); ++a) {
    for (std::size_t b = a + 1; b < geschrieben.size(); ++b)
      fuzz::Pruefe(geschrieben[a] != geschrieben[b],
                   "zwei Ausgaben unter einem Namen: " + geschrieben[a] + fall);
    if (geschrieben[a] != aus)
      fuzz::Pruefe(geschrieben[a] != "EIN.DAT",
                   "die Eingabe durch eine andere Ausgabe ersetzt" + fall);
  }
  for (const auto& [name, bytes] : vorher) {
    if (std::find(geschrieben.begin(), geschrieben.end(), name) != geschrieben.end()) continue;
    fuzz::Pruefe(nachher.contains(name) && nachher.at(name) == bytes,
                 "eine Datei, die keine Ausgabe ist, wurde geändert: " + name + fall);
  }
  // A replaced file's backup holds the old file; a file that would not
  // change is not replaced, and a backup it had stays as it was.
  for (const std::string& ziel : {aus, std::string(n.kor)}) {
    if (!vorher.contains(ziel) || !nachher.contains(ziel + ".bak")) continue;
    const bool ersetzt = !nachher.contains(ziel) || nachher.at(ziel) != vorher.at(ziel);
    if (ersetzt)
      fuzz::Pruefe(nachher.at(ziel + ".bak") == vorher.at(ziel),
                   "die Sicherung hält nicht die alte Datei: " + ziel + fall);
    else if (vorher.contains(ziel + ".bak"))
      fuzz::Pruefe(nachher.at(ziel + ".bak") == vorher.at(ziel + ".bak"),
                   "die Sicherung einer unveränderten Datei wurde ersetzt: " + ziel + fall);
  }
  for (const auto& [name, bytes] : nachher)
    fuzz::Pruefe(vorher.contains(name) ||
                     std::find(geschrieben.begin(), geschrieben.end(), name) != geschrieben.end(),
                 "fremde Datei nach dem Lauf: " + name + fall);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  const auto [dat, kor] = fuzz::Teile({reinterpret_cast<const char*>(daten), groesse});
  const Lauf lauf = Rechne(dat, kor, 1);
  PruefeGleich(lauf, Rechne(dat, kor, 3));
  PruefeDateikonflikte(
      dat, kor, std::hash<std::string_view>{}({reinterpret_cast<const char*>(daten), groesse}));
  const fuzz::Speicherhost& host = lauf.host;
  // The files are the second run's, which the comparison found equal.
  const std::string ein = (fuzz::Ordner() / "lauf" / "EIN.DAT").string();
  const std::string aus = (fuzz::Ordner() / "lauf" / "AUS.DAT").string();
  const std::string koord = (fuzz::Ordner() / "lauf" / "KOORD.KOR").string();

  // A binary or unreadable file is refused before the run, and nothing is written.
  if (lauf.ende == orbalin::Laufende::kDateifehler &&
      host.fehler.find("ist keine Beobachtungsdatei") != std::string::npos) {
    fuzz::Pruefe(lauf.dat.empty(), "abgewiesene Datei hat eine Ausgabe");
    return 0;
  }
  fuzz::Pruefe(lauf.ende == orbalin::Laufende::kFertig, "Lauf endet mit Fehler: " + host.fehler);

  std::string protokoll;
  for (const std::string& z : host.protokoll) protokoll += z + "\n";
  const std::string eingabe(reinterpret_cast<const char*>(daten), groesse);
  if (!fuzz::HatInfNan(eingabe)) {
    fuzz::Pruefe(!fuzz::HatInfNan(lauf.dat), "inf/nan in der Ausgabedatei");
    fuzz::Pruefe(!fuzz::HatInfNan(protokoll), "inf/nan im Protokoll");
    fuzz::Pruefe(!fuzz::HatInfNan(lauf.lst), "inf/nan in der Protokolldatei");
    fuzz::Pruefe(!fuzz::HatInfNan(lauf.kor), "inf/nan in der Koordinatendatei");
  }

  const std::vector<std::string> vorher = dateien::LiesTextdatei(ein).zeilen;
  const std::vector<std::string> nachher = dateien::LiesTextdatei(aus).zeilen;
  fuzz::Pruefe(nachher.size() == vorher.size() + static_cast<std::size_t>(host.zentriert),
               "eine Zeile zu viel oder zu wenig");
  std::size_t i = 0;
  std::vector<std::string> mittelpunkte;
  for (const std::string& z : nachher) {
    if (i < vorher.size()) {
      // A comment stays as it is: only an observation is commented out.
      const std::string t = text::Trimme(vorher[i]);
      if (z == t || (!t.starts_with('*') && z == "*" + t)) {
        ++i;
        continue;
      }
    }
    fuzz::Pruefe(IstMittelpunktzeile(z), "fremde Zeile in der Ausgabe: " + z.substr(0, 200));
    mittelpunkte.push_back(z);
  }
  fuzz::Pruefe(i == vorher.size(), "eine Eingabezeile fehlt in der Ausgabe");
  fuzz::Pruefe(mittelpunkte.size() == static_cast<std::size_t>(host.zentriert),
               "Mittelpunktzeilen passen nicht zur Zählung");

  // Each centre in the protocol: its line as written, and its coordinates
  // (the last ones given for a point number are the file's).
  std::size_t gezeigt = 0;
  std::map<std::string, Koordinate> koordiniert;
  for (std::size_t k = 0; k < host.protokoll.size(); ++k) {
    if (host.protokoll[k] == "Polarkoordinaten des Kugelmittelpunktes") {
      fuzz::Pruefe(gezeigt < mittelpunkte.size() && k + 1 < host.protokoll.size() &&
                       ZeigtMittelpunkt(host.protokoll[k + 1], mittelpunkte[gezeigt]),
                   "Protokoll zeigt die Mittelpunktzeile nicht");
      ++gezeigt;
    }
    if (host.protokoll[k] == "Koordinaten des Kugelmittelpunktes") {
      fuzz::Pruefe(k + 1 < host.protokoll.size(), "Koordinaten fehlen im Protokoll");
      std::string zeile = host.protokoll[k + 1];
      const std::string nr = text::orbalin::HoleWort(zeile);
      Koordinate c;
      for (double* wert : {&c.y, &c.x, &c.z}) {
        text::orbalin::HoleWort(zeile);
        *wert = text::orbalin::HoleReal(zeile, {});
      }
      koordiniert[nr] = c;
    }
  }
  fuzz::Pruefe(gezeigt == mittelpunkte.size(), "Protokoll zeigt nicht jeden Mittelpunkt");

  observations::Koordinatenliste alt, neu;
  observations::LiesKoordinatendatei(fuzz::Datei("ALT.KOR", kor), alt, {});
  observations::LiesKoordinatendatei(koord, neu, {});
  std::size_t neueNummern = 0;
  for (const auto& [nr, c] : koordiniert) {
    if (!alt.Finde(nr)) ++neueNummern;
    // The file is written in its own encoding; a number it cannot hold is
    // no finding of the run.
    if (std::any_of(nr.begin(), nr.end(), [](char b) { return (b & 0x80) != 0; })) continue;
    const auto index = neu.Finde(nr);
    fuzz::Pruefe(index.has_value(),
                 "koordinierter Mittelpunkt fehlt in der Koordinatendatei: " + nr);
    const observations::TKoord& k = neu[*index];
    fuzz::Pruefe(k.Y == c.y && k.X == c.x && k.Z == c.z,
                 "Koordinaten in Protokoll und Koordinatendatei verschieden: " + nr);
  }
  fuzz::Pruefe(neu.size() == alt.size() + neueNummern,
               "Koordinatendatei hat nicht einen Eintrag je neuem Mittelpunkt");
  return 0;
}
