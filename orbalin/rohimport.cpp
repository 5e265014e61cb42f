#include "orbalin/rohimport.h"

#include <filesystem>
#include <memory>
#include <new>
#include <utility>

#include "dateien/dateischutz.h"
#include "dateien/ersetzen.h"
#include "dateien/lesen.h"
#include "dateien/pfad.h"
#include "observations/beobachtung.h"
#include "observations/koordinaten.h"
#include "text/format.h"
#include "text/texte.h"

namespace orbalin {

namespace {

// Enough for every reader to know its records; a whole line at its end.
constexpr std::size_t kErkennungsbytes = std::size_t{64} * 1024;

// True when `pfad` holds exactly these lines, so that writing them again
// would change nothing but the file's age.
bool HaeltSchon(const std::string& pfad, const std::vector<std::string>& zeilen) {
  try {
    const dateien::Textpuffer alt = dateien::LiesTextpuffer(pfad);
    if (alt.kodierung() != dateien::Kodierung::Windows1252 || alt.size() != zeilen.size())
      return false;
    for (std::size_t i = 0; i < zeilen.size(); ++i)
      if (alt.Zeile(i) != zeilen[i]) return false;
    return true;
  } catch (const dateien::Dateifehler&) {
    return false;
  }
}

// The converter hands on the raw file's 8-bit text as it stands; inside the
// programs text is UTF-8, and a raw file is Windows-1252 like every other
// file without a byte-order mark (a code "Süd" stays "Süd").
void AlsUtf8(std::string& text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) {
      text = dateien::Windows1252NachUtf8(text);
      return;
    }
  }
}

void AlsUtf8(rohdaten::TKonvertierung& k) {
  for (std::string& zeile : k.zeilen) AlsUtf8(zeile);
  for (observations::TKoord& p : k.koordinaten) {
    AlsUtf8(p.NR);
    AlsUtf8(p.Code);
    AlsUtf8(p.Bem);
  }
}

// An output in the raw file's place would destroy the field data.
// The backups a replacement of these outputs would make take part too.
void PruefeRohdateinamen(const std::string& rohdatei, std::vector<dateien::Ausgabe> ausgaben,
                         bool sichern) {
  const std::size_t n = ausgaben.size();
  for (std::size_t i = 0; sichern && i < n; ++i) {
    const std::string ersetzt = dateien::ErsetzteDatei(ausgaben[i].name);
    if (dateien::DateiExistiert(ersetzt))
      ausgaben.push_back(
          {"die Sicherungskopie", ersetzt + std::string(dateien::kSicherungsendung)});
  }
  const std::string konflikt = dateien::Dateikonflikt(rohdatei, "die Rohdatei", false, ausgaben);
  if (!konflikt.empty()) throw dateien::Dateifehler(konflikt);
}

rohdaten::TKonvertierung LiesUndKonvertiere(const Rohimport& auftrag) {
  const std::string inhalt = dateien::LiesDateibytes(auftrag.rohdatei);
  rohdaten::TKonvertierung k = rohdaten::Konvertiere(auftrag.rohdatei, inhalt, auftrag.format);
  AlsUtf8(k);
  return k;
}

// Throws dateien::Dateifehler where the file cannot be read.
std::optional<rohdaten::Format> FormatDesAnfangs(const std::string& pfad) {
  std::string anfang = dateien::LiesDateibytes(pfad, kErkennungsbytes);
  if (anfang.size() == kErkennungsbytes) {
    const std::size_t ende = anfang.find_last_of("\r\n");
    if (ende != std::string::npos) anfang.resize(ende + 1);
  }
  return rohdaten::ErkenneFormat(anfang);
}

// The lines as the run reads them from the file they are written to.
std::shared_ptr<const dateien::Textpuffer> AlsEingabe(const std::vector<std::string>& zeilen) {
  std::size_t laenge = 0;
  for (const std::string& z : zeilen) laenge += z.size() + 1;
  std::string text;
  text.reserve(laenge);
  for (const std::string& z : zeilen) {
    text += z;
    text += '\n';
  }
  return std::make_shared<const dateien::Textpuffer>(std::move(text),
                                                     dateien::Kodierung::Windows1252);
}

}  // namespace

std::optional<rohdaten::Format> ErkenneRohdatei(const std::string& pfad) {
  if (pfad.empty()) return std::nullopt;
  try {
    return FormatDesAnfangs(pfad);
  } catch (const dateien::Dateifehler&) {
    return std::nullopt;
  }
}

bool IstRohdatei(const std::string& pfad) {
  if (pfad.empty()) return false;
  try {
    return FormatDesAnfangs(pfad).has_value();
  } catch (const dateien::Dateifehler&) {
    const std::string endung = dateien::Utf8(dateien::Pfad(pfad).extension());
    return !endung.empty() && rohdaten::IstRohdatenendung(std::string_view(endung).substr(1));
  }
}

std::string DatZurRohdatei(const std::string& rohdatei) {
  std::filesystem::path dat = dateien::Pfad(rohdatei);
  dat.replace_extension(".DAT");
  if (dateien::GleicheDatei(dateien::Utf8(dat), rohdatei)) {
    dat.replace_filename(dateien::Pfad(dateien::Utf8(dat.stem()) + "_Rohdaten.DAT"));
  }
  return dateien::Utf8(dat);
}

Importergebnis ImportiereRohdatei(const Rohimport& auftrag, const std::string& frageDat,
                                  const Ersetzfrage& frage, const text::Meldungsziel& melde) {
  Importergebnis e;
  e.datdatei = auftrag.datdatei.empty() ? DatZurRohdatei(auftrag.rohdatei) : auftrag.datdatei;
  PruefeRohdateinamen(
      auftrag.rohdatei,
      {{"die Beobachtungsdatei", e.datdatei}, {"die Koordinatendatei", auftrag.kordatei}},
      auftrag.sichern);
  e.konvertierung = LiesUndKonvertiere(auftrag);
  const std::vector<std::string>& zeilen = e.konvertierung.zeilen;

  if (dateien::DateiExistiert(e.datdatei)) {
    if (HaeltSchon(e.datdatei, zeilen)) {
      e.datUnveraendert = true;
    } else if (!frage(frageDat, e.datdatei)) {
      return e;
    }
  }
  if (!e.datUnveraendert) {
    dateien::SchreibeTextdatei(e.datdatei, zeilen, dateien::Kodierung::Windows1252,
                               auftrag.sichern ? &e.datSicherung : nullptr);
    e.datGeschrieben = true;
  }

  if (auftrag.kordatei.empty() || e.konvertierung.koordinaten.empty()) return e;
  // Merged the way a run adds its centres, under the run's lock, so that a
  // run on the same file at the same time loses nothing.
  const dateien::Dateisperre sperre(auftrag.kordatei, dateien::Dateisperre::StandardFrist(), [] {});
  observations::Koordinatenliste liste;
  const auto kodierung = observations::LiesKoordinatendatei(auftrag.kordatei, liste, melde);
  for (const observations::TKoord& k : e.konvertierung.koordinaten) {
    ++(liste.Finde(k.NR) ? e.punkteAktualisiert : e.punkteNeu);
    liste.Uebernehmen(k);
  }
  e.korGeschrieben = observations::SchreibeKoordinatendatei(
      auftrag.kordatei, liste, kodierung.value_or(dateien::Kodierung::Windows1252),
      [&](const std::string& satz) { return frage(satz, auftrag.kordatei); },
      auftrag.sichern ? &e.korSicherung : nullptr);
  return e;
}

std::vector<std::string> Zusammenfassung(const Rohimport& auftrag, const Importergebnis& e) {
  const rohdaten::TKonvertierung& k = e.konvertierung;
  std::vector<std::string> z;
  z.push_back(text::Fmt("Rohdaten: %s", auftrag.rohdatei));
  z.push_back(text::Fmt("Format: %s (%s)", rohdaten::FormatBezeichnung(k.format),
                        auftrag.format ? "vorgegeben" : "am Inhalt erkannt"));
  z.push_back(text::Fmt("Standpunkte: %d", k.stationen));
  z.push_back(text::Fmt("Beobachtungen: %d", k.beobachtungen));
  z.push_back(text::Fmt("Koordinatensätze: %d", k.koordinatensaetze));
  z.push_back(text::Fmt("Kommentarzeilen: %d", k.kommentarzeilen));
  z.push_back(text::Fmt("Übersprungene Zeilen: %d", k.uebersprungen));
  z.push_back(text::Fmt("Meldungen: %d", k.meldungen.size()));
  for (const rohdaten::TMeldung& m : k.meldungen) z.push_back("  " + m.text);

  if (e.datGeschrieben) {
    z.push_back(text::Fmt("Beobachtungsdatei geschrieben: %s", e.datdatei));
    if (!e.datSicherung.empty())
      z.push_back(text::Fmt(text::kSicherungGeschrieben,
                            dateien::Sicherungsname(e.datdatei, e.datSicherung)));
  } else if (e.datUnveraendert) {
    z.push_back(text::Fmt("Beobachtungsdatei %s enthält diese Zeilen schon und bleibt, wie sie ist",
                          e.datdatei));
  } else {
    z.push_back(
        text::Fmt("Beobachtungsdatei nicht geschrieben: %s bleibt unverändert", e.datdatei));
  }

  if (k.koordinaten.empty() || e.korImLauf) return z;
  if (auftrag.kordatei.empty()) {
    z.push_back(text::Fmt("%d Koordinaten der Rohdaten nicht übernommen (orbalin-import --kor)",
                          k.koordinaten.size()));
  } else if (e.korGeschrieben) {
    z.push_back(text::Fmt("Koordinatendatei geschrieben: %s (%d Punkte neu, %d aktualisiert)",
                          auftrag.kordatei, e.punkteNeu, e.punkteAktualisiert));
    if (!e.korSicherung.empty())
      z.push_back(text::Fmt(text::kSicherungGeschrieben,
                            dateien::Sicherungsname(auftrag.kordatei, e.korSicherung)));
  } else {
    z.push_back(
        text::Fmt("Koordinatendatei nicht geschrieben: %s bleibt unverändert", auftrag.kordatei));
  }
  return z;
}

Laufende KonvertiereUndRechne(const std::string& eingabedatei, const std::string& ausgabedatei,
                              const std::string& koordinatendatei, Host& host) {
  return KonvertiereUndRechneMit(eingabedatei, ausgabedatei, koordinatendatei, host,
                                 Laufoptionen{});
}

Laufende KonvertiereUndRechneMit(const std::string& eingabedatei, const std::string& ausgabedatei,
                                 const std::string& koordinatendatei, Host& host,
                                 Laufoptionen optionen) {
  if (!ErkenneRohdatei(eingabedatei))
    return ScanneUndRechneMit(eingabedatei, ausgabedatei, koordinatendatei, host, optionen);
  Rohimport auftrag;
  auftrag.rohdatei = eingabedatei;
  auftrag.sichern = host.SicherungAnlegen();
  const bool mitKoordinaten = host.RohkoordinatenUebernehmen() && !koordinatendatei.empty();
  if (mitKoordinaten) auftrag.kordatei = koordinatendatei;
  Importergebnis e;
  e.datdatei = DatZurRohdatei(eingabedatei);
  try {
    e.konvertierung = LiesUndKonvertiere(auftrag);
    rohdaten::TKonvertierung& k = e.konvertierung;
    if (k.beobachtungen == 0 &&
        host.ZeigeMeldung(text::Fmt("Die Rohdatei „%s“ enthält keine Beobachtungen; es wird "
                                    "keine Kugel zentriert.",
                                    eingabedatei)) == Antwort::kLaufAbbrechen)
      return Laufende::kAbgebrochen;
    // The run computes from these lines, never from the file they go to:
    // another user may change that one between writing and reading.
    const std::shared_ptr<const dateien::Textpuffer> zeilen = AlsEingabe(k.zeilen);
    const bool vorhanden = dateien::DateiExistiert(e.datdatei);
    const bool gleich = vorhanden && HaeltSchon(e.datdatei, k.zeilen);
    std::vector<std::string>().swap(k.zeilen);
    // Asked once, before anything is computed, and only about a file that
    // held something else; the run's output in its place asks no more.
    if (vorhanden && !gleich && !host.FrageBestaetigung(kRohdatenFrage, e.datdatei)) {
      host.ZeigeFehler(
          text::Fmt("Die Rohdaten wurden nicht umgewandelt, %s bleibt unverändert. "
                    "Es wurde nichts gerechnet.",
                    e.datdatei));
      return Laufende::kAbgebrochen;
    }
    const dateien::Ausgabe dat{"die Beobachtungsdatei aus den Rohdaten", e.datdatei};
    optionen.geschuetzt.push_back({"die Rohdatei", eingabedatei});
    if (dateien::GleicheDatei(ausgabedatei, e.datdatei)) {
      optionen.ausgabeBeantwortet = true;
      e.datGeschrieben = true;
    } else if (gleich) {
      optionen.geschuetzt.push_back(dat);
      e.datUnveraendert = true;
    } else {
      // Written with the run's files, so that a run refused for any of them
      // leaves this one as it was too.
      optionen.zusatzdateien.insert(
          optionen.zusatzdateien.begin(),
          Zusatzdatei{dat, dateien::Kodierung::Windows1252, auftrag.sichern,
                      [zeilen](dateien::Textschreiber& s) {
                        for (std::size_t i = 0; i < zeilen->size(); ++i) s.Zeile(zeilen->Zeile(i));
                      }});
      e.datGeschrieben = true;
    }
    if (mitKoordinaten) {
      optionen.zusatzkoordinaten = k.koordinaten;
      e.korImLauf = true;
    }
    optionen.eingabe = zeilen;
    std::vector<std::string> vorspann = Zusammenfassung(auftrag, e);
    vorspann.emplace_back();
    vorspann.insert(vorspann.end(), optionen.vorspann.begin(), optionen.vorspann.end());
    optionen.vorspann = std::move(vorspann);
  } catch (const rohdaten::UnbekanntesFormat& fehler) {
    host.ZeigeFehler(fehler.what());
    return Laufende::kDateifehler;
  } catch (const dateien::Dateifehler& fehler) {
    host.ZeigeFehler(fehler.what());
    return Laufende::kDateifehler;
  } catch (const std::bad_alloc&) {
    host.ZeigeFehler(text::kKeinSpeicher);
    return Laufende::kDateifehler;
  }
  return ScanneUndRechneMit(e.datdatei, ausgabedatei, koordinatendatei, host, optionen);
}

}  // namespace orbalin
