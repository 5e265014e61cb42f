#include "rohdaten/rohdaten.h"

#include <algorithm>

#include "rohdaten/intern.h"
#include "text/format.h"

namespace rohdaten {

std::optional<Format> FormatAusName(std::string_view name) {
  if (name == "gsi") return Format::Gsi;
  if (name == "m5") return Format::M5;
  if (name == "sdr33") return Format::Sdr33;
  return std::nullopt;
}

std::string FormatBezeichnung(Format f) {
  switch (f) {
    case Format::Gsi:
      return "Leica GSI-8/16";
    case Format::M5:
      return "Zeiss M5";
    case Format::Sdr33:
      return "Sokkia SDR33";
  }
  return "?";
}

namespace {

// Whether the content is of format f. A forced format needs only some of its
// lines: the user knows better.
bool Passt(Format f, std::string_view inhalt, bool nachsichtig = false) {
  switch (f) {
    case Format::Gsi:
      return intern::IstGsi(inhalt, nachsichtig);
    case Format::M5:
      return intern::IstM5(inhalt, nachsichtig);
    case Format::Sdr33:
      return intern::IstSdr(inhalt, nachsichtig);
  }
  return false;
}

// The longest line a record of the format can fill, with room for blanks
// at its end. A longer one is no field data (a file without line breaks)
// and would only be copied whole into a comment.
constexpr std::size_t kLaengsteGsiZeile = 4096;  // a block of every word index, 24 characters each
constexpr std::size_t kLaengsteSatzzeile = 512;  // M5 and SDR33 records of fixed columns

std::size_t LaengsteZeile(Format f) {
  return f == Format::Gsi ? kLaengsteGsiZeile : kLaengsteSatzzeile;
}

struct TLaengste {
  std::size_t zeile = 0;
  std::size_t laenge = 0;
};

TLaengste LaengsteZeileIn(std::string_view inhalt) {
  TLaengste l;
  intern::JedeZeile(inhalt, [&l](std::size_t nr, std::string_view z) {
    if (z.size() > l.laenge) l = {nr, z.size()};
  });
  return l;
}

[[noreturn]] void WirfZuLang(const std::string& name, TLaengste l, std::string_view formate) {
  throw ZuLangeZeile(text::Fmt(
      "%s, Zeile %d: %d Zeichen, länger als jeder Satz %s; die Datei wird nicht umgewandelt.", name,
      l.zeile, l.laenge, formate));
}

}  // namespace

std::optional<Format> ErkenneFormat(std::string_view inhalt) {
  for (const Format f : {Format::M5, Format::Sdr33, Format::Gsi})
    if (Passt(f, inhalt)) return f;
  return std::nullopt;
}

TKonvertierung Konvertiere(std::string_view dateiname, std::string_view inhalt,
                           std::optional<Format> erzwungen) {
  const std::string name(dateiname);
  // Before the formats look at the lines: a line of a gigabyte would be
  // split into words there.
  const TLaengste laengste = LaengsteZeileIn(inhalt);
  if (laengste.laenge > kLaengsteGsiZeile) WirfZuLang(name, laengste, "der gelesenen Formate");
  std::optional<Format> f;
  if (erzwungen) {
    if (!Passt(*erzwungen, inhalt, true))
      throw UnbekanntesFormat(name + " ist keine Rohdatei im Format " +
                              FormatBezeichnung(*erzwungen) + ".");
    f = erzwungen;
  } else {
    f = ErkenneFormat(inhalt);
    if (!f) throw UnbekanntesFormat(name + " ist keine Rohdatei eines bekannten Formats.");
  }
  if (laengste.laenge > LaengsteZeile(*f))
    WirfZuLang(name, laengste, "im Format " + FormatBezeichnung(*f));
  TKonvertierung k;
  k.format = *f;
  intern::Ausgabe aus(dateiname, k);
  switch (*f) {
    case Format::Gsi:
      intern::LiesGsi(inhalt, aus);
      break;
    case Format::M5:
      intern::LiesM5(inhalt, aus);
      break;
    case Format::Sdr33:
      intern::LiesSdr(inhalt, aus);
      break;
  }
  return k;
}

const std::vector<std::string>& RohdatenEndungen() {
  // The read formats' own extensions and the common names of recorder downloads.
  static const std::vector<std::string> endungen = {"gsi", "m5", "sdr", "raw", "rec"};
  return endungen;
}

bool IstRohdatenendung(std::string_view endung) {
  const auto gleich = [endung](const std::string& e) {
    if (e.size() != endung.size()) return false;
    for (std::size_t i = 0; i < e.size(); ++i) {
      const char c = endung[i];
      if (e[i] != (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c)) return false;
    }
    return true;
  };
  const std::vector<std::string>& endungen = RohdatenEndungen();
  return std::any_of(endungen.begin(), endungen.end(), gleich);
}

}  // namespace rohdaten
