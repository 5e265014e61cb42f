/*
 * Converts between polar values in gon and rectangular local coordinates, point by point or for a
 * whole list in place.
 */
#include "core/polar.h"

#include <cmath>

#include "core/numerik.h"

namespace core {

Lokalpunkt AusBeobachtung(long double Hz, long double S, long double z) {
  long double sinHz = 0, cosHz = 0, sinZ = 0, cosZ = 0;
  SinCosGon(Hz, sinHz, cosHz);
  SinCosGon(z, sinZ, cosZ);
  // Face II (Hz + 200, 400 - z) flips the sign of sinZ and of both Hz terms, so the products keep
  // their sign.
  return {(cosHz * S) * sinZ, (sinHz * S) * sinZ, cosZ * S};
}

void AusRichtung(long double Hz, long double D, long double& X, long double& Y) {
  long double sinHz = 0, cosHz = 0;
  SinCosGon(Hz, sinHz, cosHz);
  X = cosHz * D;
  Y = sinHz * D;
}

Polarwerte ZumPunkt(double X, double Y, double Z) {
  const long double x = X;
  const long double y = Y;
  const long double z = Z;
  double t = 0;
  Polarwerte p;
  RichtungStrecke(X, Y, t, p.D);
  const long double hoehe = rho * std::atan2(z, static_cast<long double>(p.D));
  p.Hz = static_cast<double>(t * rho);
  p.S = static_cast<double>(std::sqrt(x * x + y * y + z * z));
  p.z = static_cast<double>(100 - hoehe);
  p.Hoehenwinkel = static_cast<double>(hoehe);
  return p;
}

void AusPolar(std::vector<TPunkt>& punkte) {
  for (TPunkt& p : punkte) {
    long double x = 0, y = 0;
    AusRichtung(p.Y, p.X, x, y);
    p.X = static_cast<double>(x);
    p.Y = static_cast<double>(y);
  }
}

void ZuPolar(std::vector<TPunkt>& punkte) {
  for (TPunkt& p : punkte) {
    const Polarwerte w = ZumPunkt(p.X, p.Y, p.Z);
    p.X = w.D;
    p.Y = w.Hz;
    // Z becomes an angle here, which AusPolar leaves as it is, so the two are no round trip for Z.
    p.Z = w.Hoehenwinkel;
  }
}

}  // namespace core
