#pragma once
// Raw files of total stations (Leica GSI-8/16, Zeiss M5, Sokkia SDR33)
// turned into observation-file lines and coordinates.
// The format is recognised from the content; a caller may force one.

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "observations/koordinaten.h"

namespace rohdaten {

// Only formats that have a reader: a format is added here with its reader.
enum class Format { Gsi, M5, Sdr33 };

// "gsi", "m5", "sdr33" (the --format values); nullopt otherwise.
std::optional<Format> FormatAusName(std::string_view name);

// German name for summaries, e.g. "Leica GSI-16", "Zeiss M5", "Sokkia SDR33".
std::string FormatBezeichnung(Format f);

// Recognised from the content only (not the file name); nullopt: no known raw format.
std::optional<Format> ErkenneFormat(std::string_view inhalt);

struct TMeldung {
  std::size_t zeile;  // line of the raw file, from 1
  std::string text;   // German; names the file and the line
};

struct TKonvertierung {
  Format format{};
  std::vector<std::string> zeilen;                // observation-file lines, no line ends
  std::vector<observations::TKoord> koordinaten;  // known points / station coordinates found
  std::size_t stationen = 0, beobachtungen = 0, koordinatensaetze = 0, kommentarzeilen = 0;
  std::size_t uebersprungen = 0;    // raw lines that are neither (blank etc.)
  std::vector<TMeldung> meldungen;  // malformed records; the conversion goes on
};

class UnbekanntesFormat : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A line longer than any record of the format could fill: no field data,
// whatever format its records look like.
class ZuLangeZeile : public UnbekanntesFormat {
  using UnbekanntesFormat::UnbekanntesFormat;
};

// `dateiname` is only used in messages. `inhalt` is the file's bytes, read as
// 8-bit text with CR LF, LF or CR line ends. Throws UnbekanntesFormat (German
// message naming the file) when the content is no raw file of a known format
// (or of the forced format).
TKonvertierung Konvertiere(std::string_view dateiname, std::string_view inhalt,
                           std::optional<Format> erzwungen = std::nullopt);

// Raw-file extensions (lower case, no dot): the window's "Rohdaten" filter,
// and the guess for a name with no file behind it yet.
const std::vector<std::string>& RohdatenEndungen();

// Whether `endung` (no dot) is one of them, in either letter case.
bool IstRohdatenendung(std::string_view endung);

}  // namespace rohdaten
