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

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  const std::string_view inhalt(reinterpret_cast<const char*>(daten), groesse);

  PruefeKeineRohdatei("B.DAT", BeobachtungsdateiAus(inhalt));
  PruefeKeineRohdatei("K.KOR", KoordinatendateiAus(inhalt));

  const std::optional<rohdaten::Format> format = rohdaten::ErkenneFormat(inhalt);
  rohdaten::TKonvertierung k;
  try {
    k = rohdaten::Konvertiere("M.gsi", inhalt);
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
