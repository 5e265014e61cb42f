#include "core/numerik.h"

#include <cmath>

namespace core {

TVektor NeuerVektor(int k) { return TVektor(static_cast<std::size_t>(k < 0 ? 0 : k) + 1, 0.0); }

TMatrix NeueMatrix(int k) {
  const std::size_t groesse = static_cast<std::size_t>(k < 0 ? 0 : k) + 1;
  return TMatrix(groesse, TVektor(groesse, 0.0));
}

int Vorzeichen(double x) {
  if (x < 0) return -1;
  if (x > 0) return 1;
  return 0;
}

void RichtungStrecke(double dX, double dY, double& t, double& s) {
  const long double x = dX;
  const long double y = dY;
  long double w;
  if (dX != 0)
    w = std::atan(y / x);
  else
    w = static_cast<long double>(Vorzeichen(dY)) * pi / 2;
  if (dX < 0) w = w + pi;
  if (w < 0) w = w + 2 * pi;
  t = static_cast<double>(w);
  // A tiny negative angle plus 2 pi rounds up to 2 pi itself; the direction
  // is then 0, as the half-open range asks.
  if (t >= static_cast<double>(2 * pi)) t = 0;
  s = static_cast<double>(std::sqrt(y * y + x * x));
  if (dX == 0 && dY == 0) t = 0;
}

bool Invertiere(TMatrix& A, int n) { return InvertiereMatrix(A, n); }

namespace {

// Sine and cosine of |a| <= pi/4 in one x87 instruction: the same values
// the library's sinl and cosl give on x86, at a fraction of the cost.
void SinCosKlein(long double a, long double& s, long double& c) {
#if defined(__x86_64__) || defined(__i386__)
  __asm__("fsincos" : "=t"(c), "=u"(s) : "0"(a));
#else
  s = std::sin(a);
  c = std::cos(a);
#endif
}

}  // namespace

void SinCosGon(long double gon, long double& sinus, long double& kosinus) {
  if (!(std::fabs(gon) < 1e15L)) {
    sinus = std::sin(gon / rho);
    kosinus = std::cos(gon / rho);
    return;
  }
  // Quarter turns on integers; 100 * viertel is exact below 1e15.
  const long long viertel = std::llrint(gon / 100);
  const long double a = (gon - 100 * static_cast<long double>(viertel)) / rho;  // |a| <= pi/4
  long double s = 0, c = 0;
  SinCosKlein(a, s, c);
  switch (viertel & 3) {
    case 0:
      sinus = s;
      kosinus = c;
      break;
    case 1:
      sinus = c;
      kosinus = -s;
      break;
    case 2:
      sinus = -s;
      kosinus = -c;
      break;
    default:
      sinus = -c;
      kosinus = s;
      break;
  }
}

}  // namespace core
