// The raw-file path past the readers, on any bytes: format detection,
// `Konvertiere` and the run on a raw file with its file handling.
// - Detection and conversion agree: what is recognised converts in that
//   format, what is not is refused with UnbekanntesFormat.
// - Detection never takes an observation file or a coordinate file for a
//   raw file: neither the observation file a conversion gives nor one and a
//   coordinate file built from the input's bytes as Orbalin writes them.
// - The run on a recognised raw file equals the run on the observation file
//   it was converted into: the same output, coordinate file and protocol
//   (after the conversion's summary).
// - A survey drawn from the input's bytes, written as GSI-8 and GSI-16, as
//   M5 and as SDR33 in every angle and distance unit, converts back to its
//   values within the unit's resolution.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz/hilfe.h"
#include "fuzz/lauf_hilfe.h"
#include "orbalin/host.h"
#include "orbalin/lauf.h"
#include "orbalin/rohimport.h"
#include "rohdaten/rohdaten.h"
#include "text/format.h"

namespace {

// Bytes of the input taken in turn; zeros once it is used up.
class Quelle {
 public:
  explicit Quelle(std::string_view daten) : daten_(daten) {}
  bool Leer() const { return i_ >= daten_.size(); }
  unsigned char Byte() { return i_ < daten_.size() ? static_cast<unsigned char>(daten_[i_++]) : 0; }
  // A point number or code: 1 to 8 characters that the observation file
  // carries in a word.
  std::string Name() {
    static constexpr std::string_view kZeichen =
        "ABCKPQSTXZ0123456789_.+/abcdefghijklmnopqrstuvwxyz";
    std::string s(1 + Byte() % 8, 'A');
    for (char& c : s) c = kZeichen[Byte() % kZeichen.size()];
    if (s.front() == '+' || s.front() == '.') s.front() = 'P';
    return s;
  }
  double Zahl(double bis) {
    const unsigned wert = static_cast<unsigned>(Byte()) << 8 | Byte();
    return bis * wert / 65535.0;
  }

 private:
  std::string_view daten_;
  std::size_t i_ = 0;
};

// An observation file and a coordinate file as Orbalin writes them, from
// the input's bytes: stations, observations, commented observations.
std::string BeobachtungsdateiAus(std::string_view daten) {
  Quelle q(daten);
  std::string dat;
  for (int zeilen = 0; !q.Leer() && zeilen < 400; ++zeilen) {
    const unsigned art = q.Byte() % 8;
    if (art == 0) {
      dat += text::Fmt("-%s %.3f\r\n", q.Name(), q.Zahl(2));
      continue;
    }
    const std::string zeile = text::Fmt("%s %.4f %.4f %.4f %.3f %s", q.Name(), q.Zahl(400),
                                        q.Zahl(500), q.Zahl(400), q.Zahl(0.2), q.Name());
    dat += (art == 1 ? "*" : "") + zeile + "\r\n";
  }
  return dat;
}

std::string KoordinatendateiAus(std::string_view daten) {
  Quelle q(daten);
  std::string kor = "*Punktnummer Rechts Hoch Höhe Code Bemerkung\r\n";
  for (int zeilen = 0; !q.Leer() && zeilen < 400; ++zeilen)
    kor += text::Fmt("%s %.3f %.3f %.3f %s %s\r\n", q.Name(), 1e5 + q.Zahl(1e6), 5e6 + q.Zahl(1e6),
                     q.Zahl(1000), q.Name(), q.Name());
  return kor;
}

void PruefeKeineRohdatei(const std::string& name, const std::string& inhalt) {
  fuzz::Pruefe(!rohdaten::ErkenneFormat(inhalt).has_value(),
               name + " gilt als Rohdatei: " + inhalt.substr(0, 200));
  fuzz::Pruefe(!orbalin::ErkenneRohdatei(fuzz::Datei(name, inhalt)).has_value(),
               name + " gilt beim Lauf als Rohdatei");
}

struct Lauf {
  orbalin::Laufende ende{};
  fuzz::Speicherhost host;
  std::string dat, lst, kor;
};

// A run in an emptied folder, so that every text naming a file names it
// alike in both runs.
Lauf Rechne(const std::string& name, std::string_view eingabe, bool roh) {
  const std::filesystem::path ordner = fuzz::Ordner() / "roh";
  std::filesystem::remove_all(ordner);
  std::filesystem::create_directories(ordner);
  const auto pfad = [&](const char* datei) { return (ordner / datei).string(); };
  fuzz::Datei("roh/" + name, eingabe);
  fuzz::Datei("roh/KOORD.KOR", "ST1 1000.000 2000.000 100.000 SP\r\n");
  Lauf l;
  orbalin::Laufoptionen optionen;
  optionen.threads = 1;
  const std::string ein = (ordner / name).string();
  l.ende =
      roh ? orbalin::KonvertiereUndRechneMit(ein, pfad("AUS.DAT"), pfad("KOORD.KOR"), l.host,
                                             optionen)
          : orbalin::ScanneUndRechneMit(ein, pfad("AUS.DAT"), pfad("KOORD.KOR"), l.host, optionen);
  l.dat = fuzz::LiesDatei(pfad("AUS.DAT"));
  l.lst = fuzz::LiesDatei(pfad("AUS.LST"));
  l.kor = fuzz::LiesDatei(pfad("KOORD.KOR"));
  return l;
}

// GSI units: the unit digit, the decimals of the value and one unit in gon
// or metres.
struct Einheit {
  char ziffer;
  int stellen;
  double wert;
  bool gms = false;  // degrees, minutes, seconds: DDDMMSSs
};
constexpr Einheit kWinkel[] = {
    {'2', 5, 1}, {'3', 5, 400.0 / 360}, {'4', 1, 400.0 / 360 / 3600, true}, {'5', 4, 400.0 / 6400}};
constexpr Einheit kStrecken[] = {
    {'0', 3, 1}, {'1', 3, 0.3048}, {'6', 4, 1}, {'7', 4, 0.3048}, {'8', 5, 1}};

// The digits of a value in a unit, and the value they stand for (in gon or
// metres), `breite` digits wide.
std::pair<std::string, double> GsiWert(double wert, const Einheit& e, std::size_t breite,
                                       bool winkel) {
  char ziffern[64];
  if (e.gms) {
    const long long t = std::llround(wert / e.wert * 10) % (360LL * 36000);  // tenths of seconds
    std::snprintf(ziffern, sizeof ziffern, "%0*lld%02lld%03lld", static_cast<int>(breite) - 5,
                  t / 36000, t / 600 % 60, t % 600);
    return {ziffern, static_cast<double>(t) * e.wert / 10};
  }
  const double faktor = std::pow(10.0, e.stellen);
  double einheiten = std::round(wert / e.wert * faktor);
  if (winkel) einheiten = std::fmod(einheiten, std::round(400 / e.wert * faktor));
  std::snprintf(ziffern, sizeof ziffern, "%0*.0f", static_cast<int>(breite), einheiten);
  return {ziffern, einheiten / faktor * e.wert};
}

double Winkelabstand(double a, double b) {
  const double d = std::fabs(std::fmod(a - b, 400.0));
  return std::min(d, 400 - d);
}

// The decimals a number in an output line was written with.
int Dezimalen(std::string_view feld) {
  const std::size_t punkt = feld.find('.');
  return punkt == std::string_view::npos ? 0 : static_cast<int>(feld.size() - punkt - 1);
}

// A point number that every format carries unchanged.
std::string Punktnummer(Quelle& q) {
  std::string nr = q.Name();
  std::replace(nr.begin(), nr.end(), '.', 'P');
  std::replace(nr.begin(), nr.end(), '/', 'Q');
  std::replace(nr.begin(), nr.end(), '+', 'R');
  if (nr.front() == '0') nr.front() = 'N';
  return nr;
}

// The one observation that `satz` (one record in `format`) converts to
// gives point `nr` and the written values hz, s and z within half the
// output's last decimal, and that decimal is no coarser than the unit.
void PruefeUmwandlung(const std::string& satz, rohdaten::Format format, const std::string& nr,
                      const Einheit& w, const Einheit& d, double hz, double s, double z) {
  rohdaten::TKonvertierung k;
  try {
    k = rohdaten::Konvertiere("R", satz, format);
  } catch (const rohdaten::UnbekanntesFormat&) {
    fuzz::Befund("Satz abgewiesen: " + satz);
  }
  fuzz::Pruefe(k.beobachtungen == 1 && k.zeilen.size() == 1 && k.meldungen.empty(),
               "Satz gibt keine Beobachtung: " + satz);
  const std::vector<std::string_view> felder = fuzz::Woerter(k.zeilen[0]);
  fuzz::Pruefe(felder.size() >= 5 && felder[0] == nr, "Punktnummer verloren: " + satz);
  const auto halb = [](std::string_view feld) { return 0.5 * std::pow(10.0, -Dezimalen(feld)); };
  const auto zahl = [](std::string_view feld) { return std::stod(std::string(feld)); };
  const double eps = 1e-9;
  const double winkel = w.wert / std::pow(10.0, w.stellen);
  const double strecke = d.wert / std::pow(10.0, d.stellen);
  const std::string wo = satz + " -> " + k.zeilen[0];
  fuzz::Pruefe(Winkelabstand(zahl(felder[1]), hz) <= halb(felder[1]) + eps &&
                   halb(felder[1]) <= winkel + eps,
               "Hz nicht in der Auflösung der Einheit: " + wo);
  fuzz::Pruefe(
      std::fabs(zahl(felder[2]) - s) <= halb(felder[2]) + eps && halb(felder[2]) <= strecke + eps,
      "Strecke nicht in der Auflösung der Einheit: " + wo);
  fuzz::Pruefe(
      Winkelabstand(zahl(felder[3]), z) <= halb(felder[3]) + eps && halb(felder[3]) <= winkel + eps,
      "Zenitwinkel nicht in der Auflösung der Einheit: " + wo);
}

void PruefeGsiRundreise(Quelle& q) {
  const bool gsi16 = q.Byte() % 2;
  const Einheit& w = kWinkel[q.Byte() % std::size(kWinkel)];
  const Einheit& d = kStrecken[q.Byte() % std::size(kStrecken)];
  const std::size_t breite = gsi16 ? 16 : 8;
  const std::string nr = Punktnummer(q);
  const auto [hzText, hz] = GsiWert(q.Zahl(400), w, breite, true);
  const auto [zText, z] = GsiWert(q.Zahl(400), w, breite, true);
  const auto [sText, s] = GsiWert(0.5 + q.Zahl(900), d, breite, false);
  const std::string block = std::string(gsi16 ? "*" : "") + "110001+" +
                            std::string(breite - nr.size(), '0') + nr + " 21.10" + w.ziffer + "+" +
                            hzText + " 22.10" + w.ziffer + "+" + zText + " 31..0" + d.ziffer + "+" +
                            sText + (gsi16 ? " " : "") + "\r\n";
  PruefeUmwandlung(block, rohdaten::Format::Gsi, nr, w, d, hz, s, z);
}

// M5 units: the unit's name, its decimals and one unit in gon or metres;
// "dms" is DDD.MMSS with whole seconds.
struct M5Einheit {
  const char* name;
  Einheit einheit;
};
constexpr M5Einheit kM5Winkel[] = {{"gon", {' ', 4, 1}},
                                   {"deg", {' ', 5, 400.0 / 360}},
                                   {"dms", {' ', 0, 400.0 / 360 / 3600, true}},
                                   {"mil", {' ', 4, 400.0 / 6400}}};
constexpr M5Einheit kM5Strecken[] = {
    {"m", {' ', 3, 1}}, {"m", {' ', 4, 1}}, {"ft", {' ', 3, 0.3048}}};

std::pair<std::string, double> M5Wert(double wert, const Einheit& e, bool winkel) {
  char text[64];
  if (e.gms) {
    const long long t = std::llround(wert / e.wert) % (360LL * 3600);  // seconds
    std::snprintf(text, sizeof text, "%lld.%02lld%02lld", t / 3600, t / 60 % 60, t % 60);
    return {text, static_cast<double>(t) * e.wert};
  }
  const double faktor = std::pow(10.0, e.stellen);
  double einheiten = std::round(wert / e.wert * faktor);
  if (winkel) einheiten = std::fmod(einheiten, std::round(400 / e.wert * faktor));
  std::snprintf(text, sizeof text, "%.*f", e.stellen, einheiten / faktor);
  return {text, einheiten / faktor * e.wert};
}

void PruefeM5Rundreise(Quelle& q) {
  const M5Einheit& w = kM5Winkel[q.Byte() % std::size(kM5Winkel)];
  const M5Einheit& d = kM5Strecken[q.Byte() % std::size(kM5Strecken)];
  const std::string nr = Punktnummer(q);
  const auto [hzText, hz] = M5Wert(q.Zahl(400), w.einheit, true);
  const auto [zText, z] = M5Wert(q.Zahl(400), w.einheit, true);
  const auto [sText, s] = M5Wert(0.5 + q.Zahl(900), d.einheit, false);
  char zeile[256];
  std::snprintf(zeile, sizeof zeile,
                "For M5|Adr 00001|PI1 %10s%-5s%12s|D  %14s %-4s|Hz %14s %-4s|V1 %14s %-4s| \r\n",
                "", "", nr.c_str(), sText.c_str(), d.name, hzText.c_str(), w.name, zText.c_str(),
                w.name);
  PruefeUmwandlung(zeile, rohdaten::Format::M5, nr, w.einheit, d.einheit, hz, s, z);
}

// SDR33 units of the header (degrees are left out: the recorder's DMS and
// decimal degrees look alike) and the distance units.
struct SdrEinheit {
  char ziffer;
  Einheit einheit;
};
constexpr SdrEinheit kSdrWinkel[] = {{'2', {' ', 4, 1}}, {'4', {' ', 4, 400.0 / 6400}}};
constexpr SdrEinheit kSdrStrecken[] = {{'1', {' ', 3, 1}}, {'2', {' ', 3, 0.3048}}};

void PruefeSdrRundreise(Quelle& q) {
  const SdrEinheit& w = kSdrWinkel[q.Byte() % std::size(kSdrWinkel)];
  const SdrEinheit& d = kSdrStrecken[q.Byte() % std::size(kSdrStrecken)];
  const std::string nr = Punktnummer(q);
  const auto [hzText, hz] = M5Wert(q.Zahl(400), w.einheit, true);
  const auto [zText, z] = M5Wert(q.Zahl(400), w.einheit, true);
  const auto [sText, s] = M5Wert(0.5 + q.Zahl(900), d.einheit, false);
  // Fields of 16 characters, left-aligned.
  const auto satz = [](const std::string& art, std::initializer_list<std::string> felder) {
    std::string t = art;
    for (const std::string& f : felder)
      t += f + std::string(16 - std::min<std::size_t>(f.size(), 16), ' ');
    return t;
  };
  std::string datei = satz("00NM", {"SDR33 V04-04.02"}) + "0000" + satz("", {"15-DEC-26 16:00"});
  datei += w.ziffer;
  datei += d.ziffer;
  datei += "1111\r\n";
  datei += satz("09F1", {"ST1", nr, sText, zText, hzText}) + "\r\n";
  PruefeUmwandlung(datei, rohdaten::Format::Sdr33, nr, w.einheit, d.einheit, hz, s, z);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  const std::string_view inhalt(reinterpret_cast<const char*>(daten), groesse);

  {
    Quelle q(inhalt);
    for (int satz = 0; satz < 4 && !q.Leer(); ++satz) {
      PruefeGsiRundreise(q);
      PruefeM5Rundreise(q);
      PruefeSdrRundreise(q);
    }
  }

  PruefeKeineRohdatei("B.DAT", BeobachtungsdateiAus(inhalt));
  PruefeKeineRohdatei("K.KOR", KoordinatendateiAus(inhalt));

  const std::optional<rohdaten::Format> format = rohdaten::ErkenneFormat(inhalt);
  rohdaten::TKonvertierung k;
  try {
    k = rohdaten::Konvertiere("M.gsi", inhalt);
  } catch (const rohdaten::ZuLangeZeile&) {
    // Refused whatever format its records look like.
    return 0;
  } catch (const rohdaten::UnbekanntesFormat&) {
    fuzz::Pruefe(!format.has_value(), "ein erkanntes Format wird abgewiesen");
    return 0;
  }
  fuzz::Pruefe(format.has_value() && k.format == *format, "Konvertiere liest ein anderes Format");
  std::string dat;
  for (const std::string& z : k.zeilen) dat += z + "\r\n";
  PruefeKeineRohdatei("M.DAT", dat);
  if (k.beobachtungen == 0) return 0;

  // The run on the raw file, and on the observation file it was converted
  // into, under the name the conversion gives it.
  const Lauf roh = Rechne("M.gsi", inhalt, true);
  const std::string abgeleitet = fuzz::LiesDatei((fuzz::Ordner() / "roh" / "M.DAT").string());
  const Lauf beob = Rechne("M.DAT", abgeleitet, false);
  fuzz::Pruefe(roh.ende == beob.ende,
               "Laufende verschieden: " + roh.host.fehler + " | " + beob.host.fehler);
  fuzz::Pruefe(roh.dat == beob.dat, "Ausgabedatei verschieden");
  fuzz::Pruefe(roh.kor == beob.kor, "Koordinatendatei verschieden");
  fuzz::Pruefe(roh.host.meldungen.ends_with(beob.host.meldungen), "Meldungen verschieden");
  fuzz::Pruefe(roh.lst.ends_with(beob.lst), "Protokoll verschieden");
  fuzz::Pruefe(roh.host.protokoll.size() >= beob.host.protokoll.size() &&
                   std::equal(beob.host.protokoll.rbegin(), beob.host.protokoll.rend(),
                              roh.host.protokoll.rbegin()),
               "Protokollansicht verschieden");
  return 0;
}
