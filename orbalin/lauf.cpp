#include "orbalin/lauf.h"

#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/kugel.h"
#include "core/numerik.h"
#include "observations/beobachtung.h"
#include "observations/koordinaten.h"
#include "observations/textdatei.h"
#include "orbalin/stationierung.h"
#include "text/format.h"
#include "text/tokens.h"

namespace orbalin {

namespace {

// The output name less its last three characters, plus "LST".
std::string Protokollname(const std::string& ausgabedatei) {
  const std::size_t zeichen = text::ZaehleZeichen(ausgabedatei);
  return text::SchneideZeichen(ausgabedatei, zeichen > 3 ? zeichen - 3 : 0) + "LST";
}

struct Polar {
  double Hz = 0;  // gon
  double S = 0;   // m
  double z = 0;   // gon
};

// Polar observation from the instrument to the centre (X0, Y0, Z0).
Polar PolarZumMittelpunkt(const core::TPunkt& m) {
  using core::rho;
  const long double X0 = m.X;
  const long double Y0 = m.Y;
  const long double Z0 = m.Z;
  Polar p;
  p.S = static_cast<double>(std::sqrt(X0 * X0 + Y0 * Y0 + Z0 * Z0));
  double t = 0;
  double s = 0;
  core::RichtungStrecke(m.X, m.Y, t, s);
  p.Hz = static_cast<double>(t * rho);
  // atan2 keeps a centre straight above or below the instrument finite.
  p.z = static_cast<double>(100 - rho * std::atan2(Z0, static_cast<long double>(s)));
  return p;
}

// The run's working list. Lines before the scan position are final and kept
// in `fertig`; the rest is still the input, read from `eingabe[pos]` on. A
// centre line is inserted only at the scan position, so appending it to
// `fertig` gives the same list as inserting it in the middle would.
class Arbeitsliste {
 public:
  explicit Arbeitsliste(std::vector<std::string>& eingabe) : eingabe_(eingabe) {
    fertig_.reserve(eingabe.size() + eingabe.size() / 4);
  }

  // Index of the scan position in the whole list.
  std::size_t Position() const { return fertig_.size(); }
  // Lines from the scan position to the end.
  std::size_t Rest() const { return eingabe_.size() - pos_; }
  // Line `i` counted from the scan position.
  std::string& Zeile(std::size_t i) { return eingabe_[pos_ + i]; }

  // Moves `anzahl` lines from the scan position into the final part.
  void Weiter(std::size_t anzahl) {
    for (std::size_t i = 0; i < anzahl; ++i) fertig_.push_back(std::move(eingabe_[pos_ + i]));
    pos_ += anzahl;
  }
  void Einfuegen(std::string zeile) { fertig_.push_back(std::move(zeile)); }

  std::vector<std::string> Abschliessen() {
    Weiter(Rest());
    std::vector<std::string>().swap(eingabe_);
    return std::move(fertig_);
  }

 private:
  std::vector<std::string>& eingabe_;
  std::size_t pos_ = 0;
  std::vector<std::string> fertig_;
};

// The protocol, kept as blocks of lines joined by CR LF for the file. A
// survey of 100,000 spheres writes two million protocol lines, and a string
// of its own per line would cost twice the text.
class Protokollpuffer {
 public:
  void Anhaengen(const std::string& zeile) {
    if (bloecke_.empty() || bloecke_.back().size() >= kBlockgroesse) {
      bloecke_.emplace_back();
      bloecke_.back().reserve(kBlockgroesse + 256);
    } else {
      bloecke_.back().append("\r\n");
    }
    bloecke_.back().append(zeile);
  }
  // The writer ends every block with CR LF, as it would every line.
  const std::vector<std::string>& Bloecke() const { return bloecke_; }

 private:
  static constexpr std::size_t kBlockgroesse = 1 << 16;
  std::vector<std::string> bloecke_;
};

class Lauf {
 public:
  explicit Lauf(Host& host)
      : host_(host), melde_([this](const std::string& t) { host_.ZeigeMeldung(t); }) {}

  bool Ausfuehren(const std::string& eingabedatei, const std::string& ausgabedatei,
                  const std::string& koordinatendatei);

 private:
  void Protokoll(const std::string& zeile) {
    protokoll_.Anhaengen(zeile);
    host_.ProtokollAnhaengen(zeile);
  }
  void Scanne(Arbeitsliste& liste);
  // Returns true when the sphere was centred.
  bool Zentriere(Arbeitsliste& liste, std::size_t n);
  bool SchreibeAusgaben(const std::string& ausgabedatei, const std::string& koordinatendatei,
                        std::vector<std::string> beobachtungszeilen,
                        observations::Kodierung kodierung);

  Host& host_;
  text::Meldungsziel melde_;
  Protokollpuffer protokoll_;
  observations::Koordinatenliste koordinaten_;
  std::optional<observations::Kodierung> koordinatenkodierung_;
  Stationierung station_;
  std::vector<std::size_t> markierteZeilen_;
  std::vector<core::TPunkt> kugelpunkte_;
  std::string feldpuffer_;
  int zentriert_ = 0;
  int verdaechtig_ = 0;  // centred spheres with a blunder hint
};

bool Lauf::Ausfuehren(const std::string& eingabedatei, const std::string& ausgabedatei,
                      const std::string& koordinatendatei) {
  host_.ProtokollLeeren();
  observations::Textinhalt eingabe = observations::LiesTextdatei(eingabedatei);
  koordinatenkodierung_ =
      observations::LiesKoordinatendatei(koordinatendatei, koordinaten_, melde_);
  host_.MessdatenSetzen(eingabe.zeilen);
  for (std::string& zeile : eingabe.zeilen) {
    // Most lines need no trimming; copying them all would double the reading.
    if (!zeile.empty() && (static_cast<unsigned char>(zeile.front()) <= ' ' ||
                           static_cast<unsigned char>(zeile.back()) <= ' '))
      zeile = text::Trimme(zeile);
  }

  Arbeitsliste liste(eingabe.zeilen);
  Scanne(liste);
  return SchreibeAusgaben(ausgabedatei, koordinatendatei, liste.Abschliessen(), eingabe.kodierung);
}

void Lauf::Scanne(Arbeitsliste& liste) {
  // Line 0 is always examined; after that a line among the last three of
  // the list (whose length grows with every centre) never begins a group.
  if (liste.Rest() == 0) return;
  do {
    observations::Beobachtungsfelder felder;
    felder.iH = station_.iH;
    const observations::Zeilenart art =
        observations::ZerlegeBeobachtung(liste.Zeile(0), felder, melde_);
    if (!koordinaten_.empty()) {
      AktualisiereStationierung(station_, koordinaten_, art, felder.punktnummer, felder.Hz,
                                felder.S, felder.z, felder.iH);
    }

    std::size_t n = 0;  // lines of the group starting here
    if (liste.Rest() >= 3) {
      const std::string schluessel = observations::HolePunktnummer(liste.Zeile(0));
      if (observations::HolePunktnummer(liste.Zeile(1)) == schluessel &&
          observations::HolePunktnummer(liste.Zeile(2)) == schluessel) {
        n = 3;
        while (n < liste.Rest() && observations::HolePunktnummer(liste.Zeile(n)) == schluessel) ++n;
      }
    }

    if (n == 0) {
      liste.Weiter(1);
    } else if (Zentriere(liste, n)) {
      // The centre line now stands in front of the commented group; the
      // scan goes on at the group's last line.
      liste.Weiter(n - 1);
    } else {
      liste.Weiter(n);
    }
  } while (liste.Rest() > 3);
}

bool Lauf::Zentriere(Arbeitsliste& liste, std::size_t n) {
  using core::rho;
  kugelpunkte_.assign(n + 1, core::TPunkt{});
  double R = 0;
  for (std::size_t i = 1; i <= n; ++i) {
    std::string& zeile = feldpuffer_;  // keeps its capacity from line to line
    zeile.assign(liste.Zeile(i - 1));
    core::TPunkt& p = kugelpunkte_[i];
    p.PktNr = text::orbalin::HoleWort(zeile);
    // The values as written: face II converts to the same point.
    const long double Hz = text::orbalin::HoleReal(zeile, melde_);
    const long double S = text::orbalin::HoleReal(zeile, melde_);
    const long double z = text::orbalin::HoleReal(zeile, melde_);
    R = text::orbalin::HoleReal(zeile, melde_);
    long double sinHz = 0, cosHz = 0, sinZ = 0, cosZ = 0;
    core::SinCosGon(Hz, sinHz, cosHz);
    core::SinCosGon(z, sinZ, cosZ);
    p.X = static_cast<double>((cosHz * S) * sinZ);
    p.Y = static_cast<double>((sinHz * S) * sinZ);
    p.Z = static_cast<double>(cosZ * S);
    p.v = 0;
  }
  kugelpunkte_[0].PktNr = kugelpunkte_[1].PktNr;

  const core::Bericht bericht{core::Berichtsart::Orbalin,
                              [this](const std::string& t) { Protokoll(t); }};
  core::Kugelbefund befund;
  if (core::BerechneKugelmittelpunkt(kugelpunkte_, static_cast<int>(n), false, R, bericht,
                                     host_.Genauigkeit(), &befund) != core::kErfolg) {
    host_.ZeigeMeldung("Kugelmittelnpunkt Fehler");
    return false;
  }

  ++zentriert_;
  if (befund.grobeFehlerVerdacht) ++verdaechtig_;
  std::string status = text::Fmt("%d Punkte zenrtiert", zentriert_);
  if (verdaechtig_ > 0) status += text::Fmt(", %d mit Verdacht auf groben Fehler", verdaechtig_);
  host_.SetzeStatustext(status);
  for (std::size_t i = 0; i < n; ++i) liste.Zeile(i) = observations::Auskommentiert(liste.Zeile(i));

  const std::string& punktnummer = kugelpunkte_[0].PktNr;
  const Polar polar = PolarZumMittelpunkt(kugelpunkte_[0]);
  std::string rest = liste.Zeile(0);
  for (int i = 0; i < 5; ++i) text::orbalin::HoleWort(rest);

  const std::size_t index = liste.Position();
  liste.Einfuegen(
      observations::MittelpunktzeileDatei(punktnummer, polar.Hz, polar.S, polar.z, rest));
  const std::string anzeige =
      observations::MittelpunktzeileAnzeige(punktnummer, polar.Hz, polar.S, polar.z, rest);
  host_.MessdatenEinfuegen(index, anzeige);
  host_.MessdatenMarkieren(anzeige, befund.grobeFehlerVerdacht ? kOrange : kRot, kFett);

  Protokoll("Polarkoordinaten des Kugelmittelpunktes");
  Protokoll(anzeige);
  if (!koordinaten_.empty()) {
    if (auto zeile =
            KoordiniereMittelpunkt(station_, koordinaten_, punktnummer, polar.Hz, polar.S, polar.z,
                                   rest, [this](const std::string& t) { Protokoll(t); })) {
      markierteZeilen_.push_back(*zeile);
    }
  }
  return true;
}

bool Lauf::SchreibeAusgaben(const std::string& ausgabedatei, const std::string& koordinatendatei,
                            std::vector<std::string> beobachtungszeilen,
                            observations::Kodierung kodierung) {
  // Without a name there is neither an output file nor a protocol name.
  if (ausgabedatei.empty()) {
    host_.ZeigeFehler(
        "Keine Ausgabedatei angegeben: Beobachtungsdatei, Protokoll und Koordinatendatei wurden "
        "nicht geschrieben.");
    return false;
  }
  if (!observations::DateiExistiert(ausgabedatei) ||
      host_.FrageBestaetigung("Beobachtungsdatei überschreiben")) {
    observations::SchreibeTextdatei(ausgabedatei, beobachtungszeilen, kodierung);
  }
  // The observation lines are written; free them before the protocol's
  // file image is built.
  beobachtungszeilen.clear();
  beobachtungszeilen.shrink_to_fit();
  observations::SchreibeTextdatei(Protokollname(ausgabedatei), protokoll_.Bloecke(),
                                  observations::Kodierung::Windows1252);

  const std::vector<std::string> koordinatenzeilen =
      observations::FormatiereKoordinaten(koordinaten_);
  host_.KoordinatenSetzen(koordinatenzeilen);
  for (std::size_t index : markierteZeilen_)
    host_.KoordinatenZeileMarkieren(index + 1, kRot, kFett);

  observations::SchreibeKoordinatendatei(
      koordinatendatei, koordinatenzeilen,
      koordinatenkodierung_.value_or(observations::Kodierung::Windows1252),
      [this](const std::string& frage) { return host_.FrageBestaetigung(frage); });
  return true;
}

}  // namespace

bool ScanneUndRechne(const std::string& eingabedatei, const std::string& ausgabedatei,
                     const std::string& koordinatendatei, Host& host) {
  Lauf lauf(host);
  try {
    return lauf.Ausfuehren(eingabedatei, ausgabedatei, koordinatendatei);
  } catch (const observations::Dateifehler& fehler) {
    host.ZeigeFehler(fehler.what());
    return false;
  }
}

}  // namespace orbalin
