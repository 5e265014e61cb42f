#pragma once
// A host for the targets that run Orbalin: everything it is told kept in
// memory, every question answered Yes.

#include <cstdlib>
#include <string>
#include <vector>

#include "orbalin/host.h"

namespace fuzz {

class Speicherhost : public orbalin::HostOhneAnsichten {
 public:
  orbalin::Antwort ZeigeMeldung(const std::string& text) override {
    meldungen += text + "\n";
    return orbalin::Antwort::kOk;
  }
  void ZeigeFehler(const std::string& text) override { fehler = text; }
  bool FrageBestaetigung(const std::string&, const std::string&) override { return true; }
  void SetzeStatustext(const std::string& text) override {
    status += text + "\n";
    // The text is set again for other counts (an unoriented centre), so the
    // number it names counts, not how often it was set.
    if (text.find("Punkte zenrtiert") != std::string::npos) zentriert = std::atoi(text.c_str());
  }
  bool ProtokollGewuenscht() const override { return true; }
  void ProtokollAnhaengen(const std::string& zeile) override { protokoll.push_back(zeile); }
  std::string fehler;
  std::string meldungen;
  std::string status;
  std::vector<std::string> protokoll;
  int zentriert = 0;
};

}  // namespace fuzz
