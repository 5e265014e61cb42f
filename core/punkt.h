#pragma once
// The records shared by the sphere-centre computation and its report.

#include <string>

namespace core {

struct TPunkt {
  std::string PktNr;  // point number or name (UTF-8)
  double X = 0;       // m
  double Y = 0;       // m
  double Z = 0;       // m
  double v = 0;       // residual, m
};

// A sphere centre, or a triple of per-axis figures belonging to one.
struct Zentrum {
  double X = 0;
  double Y = 0;
  double Z = 0;
};

// Result codes of BerechneKugelmittelpunkt.
enum Kugelergebnis : int {
  kErfolg = 0,
  kZuWenigPunkte = -1,          // n < 3
  kKeinDritterPunkt = -2,       // all points on one line in plan (or coincide in plan)
  kKollinear = -3,              // three chosen points collinear in space, or R = 0
  kKreisSingulaer = -4,         // no circle through the three chosen points
  kRadiusZuKlein = -5,          // R smaller than the circle of the three points
  kNormalmatrixSingulaer = -6,  // normal matrix has a pivot below 1e-32
  kNichtKonvergiert = -7        // the adjustment's passes did not settle
};

// Why a computation failed, finer than its result code, with the figures
// that its report line names.
struct Fehlschlag {
  enum class Art {
    ZuWenigPunkte,
    ImGrundrissEinPunkt,
    ImGrundrissGerade,
    ReflektorhoeheNull,
    PunkteAufGerade,
    KreisUnbestimmt,
    RadiusZuKlein,
    NormalgleichungenSingulaer,
    NichtKonvergiert
  };
  Art art = Art::ZuWenigPunkte;
  int n = 0;               // points given
  double R = 0;            // the known radius, m
  double kreisradius = 0;  // radius of the three points' circle, m
  int durchgaenge = 0;     // passes of the adjustment
};

}  // namespace core
