#pragma once
// Orbalin's one computation over the three files named in its window.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dateien/dateischutz.h"
#include "dateien/ersetzen.h"
#include "dateien/lesen.h"
#include "observations/koordinaten.h"
#include "orbalin/host.h"

namespace orbalin {

enum class Laufende {
  kFertig,       // the run reached its end
  kDateifehler,  // a file could not be opened, read or written (reason went to ZeigeFehler)
  kAbgebrochen   // the user ended it; no file was written
};

Laufende ScanneUndRechne(const std::string& eingabedatei, const std::string& ausgabedatei,
                         const std::string& koordinatendatei, Host& host);

// A file the caller writes with the run's own as one set (the observation
// file made from a raw file, the summary): checked with them before
// anything is computed, filled once the scan is done, replaced with them.
struct Zusatzdatei {
  dateien::Ausgabe ausgabe;
  dateien::Kodierung kodierung = dateien::Kodierung::Windows1252;
  bool sichern = false;  // NAME.bak of the file it replaces
  std::function<void(dateien::Textschreiber&)> fuelle;
};

struct Laufoptionen {
  // Threads that compute sphere groups, the run's own included: 0 one per
  // core up to kMeisteThreads, 1 everything on the run's thread. The files,
  // the protocol and every call of the host are the same for any number.
  unsigned threads = 0;
  // Files the caller writes after the run (the summary, a PDF): held to the
  // same checks as the run's own before anything is computed.
  std::vector<dateien::Ausgabe> weitereAusgaben{};
  // Lines that open the protocol, before the run's own (the summary of a
  // raw file converted for this run).
  std::vector<std::string> vorspann{};
  // The input as converted in memory: no file is read, `eingabedatei` only
  // names it. Then `geschuetzt` names what no output may replace instead.
  std::shared_ptr<const dateien::Textpuffer> eingabe{};
  std::vector<dateien::Ausgabe> geschuetzt{};
  std::vector<Zusatzdatei> zusatzdateien{};
  // Replacing the output was settled before the run: no question for it.
  bool ausgabeBeantwortet = false;
  // Taken into the coordinate file's list before the scan (a raw file's
  // known points); none without a coordinate file.
  std::vector<observations::TKoord> zusatzkoordinaten{};
};
inline constexpr unsigned kMeisteThreads = 8;

Laufende ScanneUndRechneMit(const std::string& eingabedatei, const std::string& ausgabedatei,
                            const std::string& koordinatendatei, Host& host,
                            const Laufoptionen& optionen);

}  // namespace orbalin
