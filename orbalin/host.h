#pragma once
// What the scan-and-compute run asks of the program around it: the window,
// the batch program or a test. No toolkit types cross this line.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/kugel.h"
#include "orbalin/uebersicht.h"
#include "text/antwort.h"

namespace orbalin {

// Colour as 0x00BBGGRR (red in the low byte): kRot = 255.
using Farbe = std::uint32_t;
inline constexpr Farbe kRot = 0x0000FF;
// A centre whose observations hold a possible blunder.
inline constexpr Farbe kOrange = 0x00A5FF;
inline constexpr Farbe kSchwarz = 0x000000;

// Font styles, combinable.
enum Stil : unsigned { kFett = 1, kKursiv = 2, kUnterstrichen = 4, kDurchgestrichen = 8 };

// What the user answered to a message of the run.
using Antwort = text::Antwort;

class Host {
 public:
  virtual ~Host() = default;

  // Modal message ("Kugelmittelnpunkt Fehler", number errors).
  virtual Antwort ZeigeMeldung(const std::string& text) = 0;
  // A file that cannot be opened, read or written has ended the run.
  virtual void ZeigeFehler(const std::string& text) = 0;
  // Modal Yes/No question about the file `datei` ("Beobachtungsdatei
  // überschreiben"); true for Yes. The host shows the file beside the text.
  virtual bool FrageBestaetigung(const std::string& text, const std::string& datei) = 0;
  virtual void SetzeStatustext(const std::string& text) = 0;
  // The a-priori standard deviation of a sphere point (m) for the blunder hint.
  virtual double Genauigkeit() const { return core::kStandardSigma; }
  // Whether an observation or coordinate file that is replaced is first
  // kept as NAME.bak beside it. Asked once, when the files are written.
  virtual bool SicherungAnlegen() const { return true; }
  // Whether the known points of a raw input go into the run's coordinate
  // file.
  virtual bool RohkoordinatenUebernehmen() const { return false; }

  // Now and then during the scan: lines scanned of all lines, spheres centred.
  virtual void MeldeFortschritt(std::size_t /*zeile*/, std::size_t /*zeilen*/,
                                std::size_t /*kugeln*/) {}
  // Asked between lines until the files are written; true ends the run and
  // leaves every file as it was. May be called from the run's own thread.
  virtual bool AbbruchVerlangt() { return false; }

  // Once per sphere group, in the order of the file, failed ones included.
  // May be called from the run's own thread.
  virtual void KugelErfasst(const Kugelzeile& /*zeile*/) {}

  // The protocol view. The run keeps the lines itself and writes the file.
  virtual void ProtokollLeeren() = 0;
  virtual void ProtokollAnhaengen(const std::string& zeile) = 0;

  // The observation view: the input file's lines as read (untrimmed); each
  // centre line is inserted at the same index as in the output file, at a
  // rising index, and drawn with its mark.
  virtual void MessdatenSetzen(const std::vector<std::string>& zeilen) = 0;
  virtual void MessdatenEinfuegen(std::size_t index, const std::string& zeile, Farbe farbe,
                                  unsigned stil) = 0;

  // The coordinate view: header line, then one line per list entry.
  virtual void KoordinatenSetzen(const std::vector<std::string>& zeilen) = 0;
  // Marks row `zeile` and no other.
  virtual void KoordinatenZeileMarkieren(std::size_t zeile, Farbe farbe, unsigned stil) = 0;
};

// A host without the window's views: the protocol, the observation view and
// the coordinate view are left out (the run writes the files all the same).
// For a host of this kind the run does not build the views' line lists at
// all, so a run's memory stays with the coordinate list.
class HostOhneAnsichten : public Host {
 public:
  // True when this host still wants the protocol's lines (for a PDF, say).
  virtual bool ProtokollGewuenscht() const { return false; }
  void ProtokollLeeren() override {}
  void ProtokollAnhaengen(const std::string&) override {}
  void MessdatenSetzen(const std::vector<std::string>&) override {}
  void MessdatenEinfuegen(std::size_t, const std::string&, Farbe, unsigned) override {}
  void KoordinatenSetzen(const std::vector<std::string>&) override {}
  void KoordinatenZeileMarkieren(std::size_t, Farbe, unsigned) override {}
};

}  // namespace orbalin
