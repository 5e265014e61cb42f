#pragma once
// A total station's raw file where users meet it: converted into an
// observation file (and, on request, its coordinates into a coordinate
// file) by orbalin-import, and before a run by orbalin-batch and the window.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "orbalin/host.h"
#include "orbalin/lauf.h"
#include "rohdaten/rohdaten.h"

namespace orbalin {

// The format of a raw file, recognised from its first bytes; nullopt for
// any other file (an observation file among them) and for one that cannot
// be read (the run then reports that itself).
std::optional<rohdaten::Format> ErkenneRohdatei(const std::string& pfad);

// Whether the window takes `pfad` as a raw file (and proposes DatZurRohdatei
// as the output): by the content the run will see, whatever the name. Only
// a name with no readable file behind it yet (one named on the command
// line) goes by a raw file's usual extension.
bool IstRohdatei(const std::string& pfad);

// The observation file a raw file becomes: its name with ".DAT" in place of
// its extension; "NAME_Rohdaten.DAT" where that would be the raw file itself.
std::string DatZurRohdatei(const std::string& rohdatei);

struct Rohimport {
  std::string rohdatei;
  std::string datdatei;                    // "" : DatZurRohdatei
  std::string kordatei;                    // "" : the coordinates are not kept
  std::optional<rohdaten::Format> format;  // forced; else from the content
  bool sichern = true;                     // NAME.bak of a replaced file
};

struct Importergebnis {
  rohdaten::TKonvertierung konvertierung;
  std::string datdatei;
  bool datGeschrieben = false;
  bool datUnveraendert = false;  // it already held these lines: not written again
  std::string datSicherung;
  bool korGeschrieben = false;
  std::string korSicherung;
  std::size_t punkteNeu = 0;
  std::size_t punkteAktualisiert = 0;
  bool korImLauf = false;  // a run takes the coordinates into its file and names them
};

// Asked before a file that exists is replaced: the question's sentence
// ("Beobachtungsdatei überschreiben", "Koordinatendatei überschreiben") and
// the file it is about; true for Yes.
using Ersetzfrage = std::function<bool(const std::string& satz, const std::string& datei)>;

// Converts and writes. A No leaves that file as it is; a No for the
// observation file ends there. Throws rohdaten::UnbekanntesFormat (nothing
// written) and dateien::Dateifehler (a file that cannot be read or
// written, names that would make one file replace another). Messages of
// the coordinate file's reading go to `melde`.
Importergebnis ImportiereRohdatei(const Rohimport& auftrag, const std::string& frageDat,
                                  const Ersetzfrage& frage, const text::Meldungsziel& melde);

// The German summary: format, counts, messages, files written.
std::vector<std::string> Zusammenfassung(const Rohimport& auftrag, const Importergebnis& e);

// The question before the observation file made from raw data replaces one.
inline constexpr const char* kRohdatenFrage = "Beobachtungsdatei aus Rohdaten überschreiben";

// The run of the window and of orbalin-batch: a raw input is converted in
// memory and the run computes from those lines; DatZurRohdatei is written
// with the run's files as one set, after the same checks (the raw file, the
// file and its backup among them). An existing file of that name that holds
// other lines is replaced only after one question, asked before anything
// is computed (No ends the run with nothing written); where it is the
// run's output, that is the only question about it. The summary opens the
// protocol. With Host::RohkoordinatenUebernehmen the raw file's
// coordinates go into the run's coordinate file. Any other input goes to
// the run as it is.
Laufende KonvertiereUndRechne(const std::string& eingabedatei, const std::string& ausgabedatei,
                              const std::string& koordinatendatei, Host& host);
Laufende KonvertiereUndRechneMit(const std::string& eingabedatei, const std::string& ausgabedatei,
                                 const std::string& koordinatendatei, Host& host,
                                 Laufoptionen optionen);

}  // namespace orbalin
