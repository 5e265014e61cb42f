// Tessavo's readers and commands on any file: "Rechne Datei" in every
// layout, "Polarauswertung" and "Konvert". Nothing crashes, and no written
// file and no memo line holds inf or nan unless the input did. The picture
// of a computed sphere lands on finite pixels.

#include <cmath>
#include <string>

#include "fuzz/hilfe.h"
#include "tessavo/programm.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  if (groesse < 1) return 0;
  const std::string inhalt(reinterpret_cast<const char*>(daten) + 1, groesse - 1);
  const std::string ein = fuzz::Datei("ein.dat", inhalt);
  const bool eingabeOhne = !fuzz::HatInfNan(inhalt);

  tessavo::SpeicherHost host;
  tessavo::Programm programm(host);
  programm.RechneDatei(ein, daten[0] % tessavo::kFormate);
  std::string alles;
  for (const auto& z : host.MemoZeilen()) alles += z + "\n";
  for (int r = 0; r < host.Zeilenzahl(); ++r)
    for (int s = 0; s < tessavo::kSpalten; ++s) alles += host.Zelle(s, r) + " ";

  if (const auto bild = tessavo::Entwirf(host.bild, {0, 0, 800, 600}, 14)) {
    for (const tessavo::Ansicht* a : {&bild->grundriss, &bild->schnitt})
      for (const tessavo::Bildpunkt& p : a->punkte)
        fuzz::Pruefe(std::isfinite(p.ort.x + p.ort.y + p.ende.x + p.ende.y),
                     "Bildpunkt nicht endlich");
  }

  programm.Polarauswertung(ein);
  for (const auto& z : host.MemoZeilen()) alles += z + "\n";
  alles += fuzz::LiesDatei((fuzz::Ordner() / "ein.TXT").string());
  alles += fuzz::LiesDatei((fuzz::Ordner() / "ein.LST").string());

  const std::string kor = (fuzz::Ordner() / "aus.Kor").string();
  programm.Konvert(ein, kor);
  alles += fuzz::LiesDatei(kor);
  if (eingabeOhne) fuzz::Pruefe(!fuzz::HatInfNan(alles), "inf/nan in einer Ausgabe");
  return 0;
}
