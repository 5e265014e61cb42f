// Leica GSI-8 and GSI-16: one block per line, words of a two-digit word
// index, four information characters (the last one the unit), a sign and
// 8 or 16 data characters. A GSI-16 block starts with '*'.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rohdaten/intern.h"
#include "text/format.h"
#include "text/tokens.h"

namespace rohdaten::intern {

namespace {

// The word indices the reader understands; it passes over any other word.
constexpr int kPunktnummer = 11;
constexpr int kHorizontalrichtung = 21;
constexpr int kZenitwinkel = 22;
constexpr int kSchraegstrecke = 31;
constexpr int kHorizontalstrecke = 32;
constexpr int kHoehenunterschied = 33;
constexpr int kCode = 41;       // opens a code block
constexpr int kCodeInfo1 = 42;  // in a set-up's code block: the station
constexpr int kCodeInfo2 = 43;  // ... and the instrument height
constexpr int kPpmUndPrismenkonstante = 51;
constexpr int kPunktcode = 71;
constexpr int kZielRechts = 81;  // a target's easting, northing and height
constexpr int kZielHoch = 82;
constexpr int kZielHoehe = 83;
constexpr int kStandRechts = 84;  // the station's easting, northing and height
constexpr int kStandHoch = 85;
constexpr int kStandHoehe = 86;
constexpr int kReflektorhoehe = 87;
constexpr int kInstrumentenhoehe = 88;

struct TWort {
  int index = 0;       // word index, 11 ... 99
  char einheit = '.';  // last information character
  bool negativ = false;
  std::string_view daten;
};

std::optional<TWort> ZerlegeWort(std::string_view w) {
  if (w.size() < 8 || w.size() > 23 || !IstZiffer(w[0]) || !IstZiffer(w[1])) return std::nullopt;
  for (std::size_t i = 2; i < 6; ++i)
    if (!IstZiffer(w[i]) && w[i] != '.') return std::nullopt;
  if (w[6] != '+' && w[6] != '-') return std::nullopt;
  TWort t;
  t.index = (w[0] - '0') * 10 + (w[1] - '0');
  t.einheit = w[5];
  t.negativ = w[6] == '-';
  t.daten = w.substr(7);
  return t;
}

// Words of a block without the GSI-16 mark.
std::vector<std::string_view> Blockwoerter(std::string_view zeile) {
  std::string_view z = text::Getrimmt(zeile);
  if (!z.empty() && z.front() == '*') z.remove_prefix(1);
  return Woerter(z);
}

bool IstGsiZeile(std::string_view zeile) {
  const auto w = Blockwoerter(zeile);
  return !w.empty() && ZerlegeWort(w.front()).has_value();
}

// Text data are padded with leading zeros: "00000H66" is H66.
std::string_view OhneNullen(std::string_view d) {
  while (d.size() > 1 && d.front() == '0') d.remove_prefix(1);
  return d;
}

// The data as a whole number; nothing unless they are digits only.
std::optional<unsigned long long> Ganzzahl(std::string_view d) {
  if (d.empty()) return std::nullopt;
  unsigned long long n = 0;
  for (const char c : d) {
    if (!IstZiffer(c)) return std::nullopt;
    n = n * 10 + static_cast<unsigned long long>(c - '0');
  }
  return n;
}

long double Zehntel(int n) {
  long double p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

// A numeric word by its unit digit; nothing for a unit that does not fit.
std::optional<TWert> Winkel(const TWort& w) {
  const auto ganz = Ganzzahl(w.daten);
  if (!ganz) return std::nullopt;
  const unsigned long long n = *ganz;
  const long double v = static_cast<long double>(n) * (w.negativ ? -1.0L : 1.0L);
  switch (w.einheit) {
    case '2':
      return NachGon({v / Zehntel(5), 5}, Winkeleinheit::Gon);
    case '3':
      return NachGon({v / Zehntel(5), 5}, Winkeleinheit::Grad);
    case '4':
      return AusGradMinSek(w.negativ, n, 1);
    case '5':
      return NachGon({v / Zehntel(4), 4}, Winkeleinheit::Mil);
    default:
      return std::nullopt;
  }
}

std::optional<TWert> Laenge(const TWort& w) {
  const auto ganz = Ganzzahl(w.daten);
  if (!ganz) return std::nullopt;
  const long double v = static_cast<long double>(*ganz) * (w.negativ ? -1.0L : 1.0L);
  switch (w.einheit) {
    case '0':
      return NachMeter({v / Zehntel(3), 3}, Laengeneinheit::Meter);
    case '1':
      return NachMeter({v / Zehntel(3), 3}, Laengeneinheit::Fuss);
    case '6':
      return NachMeter({v / Zehntel(4), 4}, Laengeneinheit::Meter);
    case '7':
      return NachMeter({v / Zehntel(4), 5}, Laengeneinheit::Fuss);
    case '8':
      return NachMeter({v / Zehntel(5), 5}, Laengeneinheit::Meter);
    default:
      return std::nullopt;
  }
}

bool IstWinkelwort(int i) { return i == kHorizontalrichtung || i == kZenitwinkel; }
bool IstLaengenwort(int i) {
  return (i >= kSchraegstrecke && i <= kHoehenunterschied) ||
         (i >= kZielRechts && i <= kInstrumentenhoehe);
}

// Code words that name a station set-up recorded as a code block.
bool IstStationscode(std::string_view c) {
  std::string g(c);
  for (char& ch : g)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  for (const char* s : {"ST", "STN", "STAT", "STATION", "STANDPUNKT", "STPKT", "SETUP"})
    if (g == s) return true;
  return false;
}

class Leser {
 public:
  explicit Leser(Ausgabe& aus) : aus_(aus) {}

  void Block(std::size_t nr, std::string_view zeile) {
    std::string_view z = text::Getrimmt(zeile);
    if (z.empty()) {
      aus_.Uebersprungen();
      return;
    }
    if (z.front() == '*') z.remove_prefix(1);
    woerter_.clear();
    bool gut = true;
    JedesWort(z, [&](std::string_view roh) {
      if (!gut) return;
      const auto t = ZerlegeWort(roh);
      if (!t) {
        aus_.Meldung(nr, "kein GSI-Wort: " + text::Zitat(roh));
        aus_.Kommentar(nr, "fehlerhafter Block", zeile);
        gut = false;
        return;
      }
      std::optional<TWert> v;
      if (IstWinkelwort(t->index) || IstLaengenwort(t->index)) {
        v = IstWinkelwort(t->index) ? Winkel(*t) : Laenge(*t);
        if (!v) {
          aus_.Meldung(nr, "Wort " + std::to_string(t->index) +
                               " hat keinen gültigen Wert in der Einheit " +
                               std::string(1, t->einheit) + ": " + text::Zitat(roh));
          aus_.Kommentar(nr, "fehlerhafter Block", zeile);
          gut = false;
          return;
        }
      }
      woerter_.push_back({*t, v});
    });
    if (!gut) return;
    const auto txt = [&](int i) -> std::string_view {
      const TWort* t = Wort(i);
      return t ? OhneNullen(t->daten) : std::string_view();
    };
    const auto hat = [&](int i) { return Wert(i).has_value(); };

    if (hat(kReflektorhoehe)) hr_ = *Wert(kReflektorhoehe);
    if (const TWort* t = Wort(kPpmUndPrismenkonstante)) Zusatz(nr, *t);

    if (hat(kHorizontalrichtung) || hat(kZenitwinkel) || hat(kSchraegstrecke) ||
        hat(kHorizontalstrecke) || hat(kHoehenunterschied)) {
      Messung(nr, txt(kPunktnummer), txt(kPunktcode), zeile);
    } else if (Wort(kCode)) {
      Codeblock(nr, txt, zeile);
    } else if (hat(kInstrumentenhoehe)) {
      aus_.Station(nr, txt(kPunktnummer), *Wert(kInstrumentenhoehe), zeile);
      if (hat(kStandRechts) || hat(kStandHoch) || hat(kStandHoehe))
        aus_.Koordinate(nr, txt(kPunktnummer), Zahl(kStandRechts), Zahl(kStandHoch),
                        Zahl(kStandHoehe), {}, zeile, false);
    } else if (hat(kZielRechts) || hat(kZielHoch) || hat(kZielHoehe) || hat(kStandRechts) ||
               hat(kStandHoch) || hat(kStandHoehe)) {
      const bool stand = !(hat(kZielRechts) || hat(kZielHoch) || hat(kZielHoehe));
      aus_.Koordinate(nr, txt(kPunktnummer), Zahl(stand ? kStandRechts : kZielRechts),
                      Zahl(stand ? kStandHoch : kZielHoch), Zahl(stand ? kStandHoehe : kZielHoehe),
                      txt(kPunktcode), zeile, true);
    } else if (hat(kReflektorhoehe)) {
      aus_.Kommentar(nr, "Reflektorhöhe", zeile);
    } else {
      aus_.Kommentar(nr, "nicht umgesetzt", zeile);
    }
  }

 private:
  // A word of the block and, for angle and length words, its value.
  struct TEintrag {
    TWort wort;
    std::optional<TWert> wert;
  };

  // A block holds a handful of words, so a search beats a map. A repeated
  // word index: its text is the first word's, its value the last one's.
  const TWort* Wort(int i) const {
    for (const TEintrag& e : woerter_)
      if (e.wort.index == i) return &e.wort;
    return nullptr;
  }
  std::optional<TWert> Wert(int i) const {
    for (auto e = woerter_.rbegin(); e != woerter_.rend(); ++e)
      if (e->wort.index == i && e->wert) return e->wert;
    return std::nullopt;
  }
  long double Zahl(int i) const {
    const auto v = Wert(i);
    return v ? v->wert : 0.0L;
  }

  void Messung(std::size_t nr, std::string_view punkt, std::string_view code,
               std::string_view zeile) {
    const auto hz = Wert(kHorizontalrichtung);
    if (!hz) {
      aus_.Kommentar(nr, "Messung ohne Horizontalrichtung", zeile);
      return;
    }
    std::optional<TWert> s = Wert(kSchraegstrecke), z = Wert(kZenitwinkel);
    if (!s && Wert(kHorizontalstrecke)) {
      if (const auto p =
              SchraegAusHorizontal(*Wert(kHorizontalstrecke), z, Wert(kHoehenunterschied))) {
        s = p->S;
        z = p->z;
      }
    }
    if (!s) {
      aus_.Kommentar(nr, "Messung ohne Strecke", zeile);
      return;
    }
    if (!z) {
      aus_.Kommentar(nr, "Messung ohne Zenitwinkel", zeile);
      return;
    }
    aus_.Beobachtung(nr, punkt, *hz, *s, *z, hr_, code, zeile);
  }

  template <class Text>
  void Codeblock(std::size_t nr, const Text& txt, std::string_view zeile) {
    if (!IstStationscode(txt(kCode))) {
      aus_.Kommentar(nr, "Codeblock", zeile);
      return;
    }
    TWert iH;
    if (const auto v = Wert(kInstrumentenhoehe)) {
      iH = *v;
    } else if (const auto h = LiesDezimal(txt(kCodeInfo2))) {
      iH = *h;
    } else if (!txt(kCodeInfo1).empty()) {
      aus_.Meldung(nr, "Aufstellung ohne Instrumentenhöhe, 0 angenommen.");
    }
    aus_.Station(nr, txt(kCodeInfo1), iH, zeile);
  }

  // Atmospheric ppm and prism constant: kept as a comment line where they change.
  void Zusatz(std::size_t nr, const TWort& w) {
    std::string daten(1, w.negativ ? '-' : '+');
    daten += w.daten;
    if (daten == zusatz_) return;
    zusatz_ = daten;
    const std::string_view d = daten;
    const std::size_t teil = d.find_first_of("+-", 1);
    const auto zahl = [](std::string_view t) {
      return std::string(1, t.front()) + std::string(OhneNullen(t.substr(1)));
    };
    std::string info = "ppm " + zahl(d.substr(0, teil));
    if (teil != std::string_view::npos && teil + 1 < d.size())
      info += ", Prismenkonstante " + zahl(d.substr(teil)) + " mm";
    aus_.Kommentar(nr, "Zusatzinformation", info);
  }

  Ausgabe& aus_;
  std::vector<TEintrag> woerter_;
  TWert hr_{0, 4};
  std::string zusatz_;
};

}  // namespace

bool IstGsi(std::string_view inhalt, bool nachsichtig) {
  return HatZeilen(inhalt, IstGsiZeile, IstGsiZeile, nachsichtig);
}

void LiesGsi(std::string_view inhalt, Ausgabe& aus) {
  Leser leser(aus);
  JedeZeile(inhalt, [&](std::size_t nr, std::string_view z) { leser.Block(nr, z); });
}

}  // namespace rohdaten::intern
