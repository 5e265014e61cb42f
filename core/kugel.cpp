#include "core/kugel.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/numerik.h"
#include "core/polar.h"

namespace core {

namespace {

constexpr int kMaxDurchgaenge = 10;
constexpr double kKonvergenz = 1e-9;  // m

bool Endlich(const Zentrum& m) {
  return std::isfinite(m.X) && std::isfinite(m.Y) && std::isfinite(m.Z);
}

long double Abstand(const TPunkt& p, const Zentrum& m) {
  const long double dx = static_cast<long double>(m.X) - p.X;
  const long double dy = static_cast<long double>(m.Y) - p.Y;
  const long double dz = static_cast<long double>(m.Z) - p.Z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// How well a centre fits the known radius: sum of (distance - R)^2.
long double Radiusfehler(const std::vector<TPunkt>& P, int n, const Zentrum& m, double R) {
  long double summe = 0;
  for (std::size_t i = 1; i <= static_cast<std::size_t>(n); ++i) {
    const long double d = Abstand(P[i], m) - R;
    summe += d * d;
  }
  return summe;
}

bool VierPunkte(const std::vector<TPunkt>& P, int n, Zentrum& m, double& R4) {
  if (n < 4 || P.size() < 5) return false;
  TMatrix M = NeueMatrix(4);
  TVektor b = NeuerVektor(4);
  for (std::size_t k = 1; k <= 4; ++k) {
    const double dX = static_cast<double>(static_cast<long double>(P[k].X) - P[1].X);
    const double dY = static_cast<double>(static_cast<long double>(P[k].Y) - P[1].Y);
    const double dZ = static_cast<double>(static_cast<long double>(P[k].Z) - P[1].Z);
    M[k][1] = 1;
    M[k][2] = dX;
    M[k][3] = dY;
    M[k][4] = dZ;
    b[k] =
        static_cast<double>(static_cast<long double>(dX) * dX + static_cast<long double>(dY) * dY +
                            static_cast<long double>(dZ) * dZ);
  }
  if (!Invertiere(M, 4)) return false;
  TVektor u = NeuerVektor(4);
  for (std::size_t i = 1; i <= 4; ++i) {
    long double summe = 0;
    for (std::size_t j = 1; j <= 4; ++j) summe += static_cast<long double>(M[i][j]) * b[j];
    u[i] = static_cast<double>(summe);
  }
  const long double ux = static_cast<long double>(u[2]) / 2;
  const long double uy = static_cast<long double>(u[3]) / 2;
  const long double uz = static_cast<long double>(u[4]) / 2;
  // u[1] is 0 by the first row; the guard only keeps a rounding sign out of the root.
  const long double r2 = ux * ux + uy * uy + uz * uz - u[1];
  Zentrum ergebnis{static_cast<double>(ux + P[1].X), static_cast<double>(uy + P[1].Y),
                   static_cast<double>(uz + P[1].Z)};
  const double radius = static_cast<double>(std::sqrt(r2 > 0 ? r2 : 0.0L));
  // A pivot just above the threshold can blow the solution up to inf.
  if (!Endlich(ergebnis) || !std::isfinite(radius)) return false;
  m = ergebnis;
  R4 = radius;
  return true;
}

double Mittelfehler(double kofaktor, double m0) {
  if (!(kofaktor > 0)) return 0;
  const double m = static_cast<double>(std::sqrt(static_cast<long double>(kofaktor)) * m0);
  return std::isfinite(m) ? m : 0;
}

}  // namespace

Kugelergebnis DreiPunktLoesung(const std::vector<TPunkt>& P, int n, double R, double& XM,
                               double& YM, double& ZM) {
  if (n < 0 || P.empty()) return kKeinDritterPunkt;
  const std::size_t anzahl = std::min(static_cast<std::size_t>(n), P.size() - 1);

  // Base pair: the two points farthest apart in plan; the first pair wins a tie.
  std::size_t i1 = 0, i2 = 0;
  double groesste = 0;
  for (std::size_t i = 1; i <= anzahl; ++i) {
    for (std::size_t j = i + 1; j <= anzahl; ++j) {
      const long double dx = static_cast<long double>(P[j].X) - P[i].X;
      const long double dy = static_cast<long double>(P[j].Y) - P[i].Y;
      const double d2 = static_cast<double>(dx * dx + dy * dy);
      if (d2 > groesste) {
        groesste = d2;
        i1 = i;
        i2 = j;
      }
    }
  }
  // All points coincide in plan: there is no base line to stand off from.
  if (i1 == 0) return kKeinDritterPunkt;

  // Third point: the one farthest from the base line in plan.
  double tb = 0, sb = 0;
  RichtungStrecke(static_cast<double>(static_cast<long double>(P[i2].X) - P[i1].X),
                  static_cast<double>(static_cast<long double>(P[i2].Y) - P[i1].Y), tb, sb);
  std::size_t i3 = 0;
  double hoechste = 0;
  for (std::size_t k = 1; k <= anzahl; ++k) {
    if (k == i2) continue;
    double tk = 0, sk = 0;
    RichtungStrecke(static_cast<double>(static_cast<long double>(P[k].X) - P[i1].X),
                    static_cast<double>(static_cast<long double>(P[k].Y) - P[i1].Y), tk, sk);
    // The angle difference goes through gon: its quarter turns come off
    // exactly there, not in the library's slow reduction of radians.
    long double sinus = 0, kosinus = 0;
    SinCosGon((static_cast<long double>(tk) - tb) * rho, sinus, kosinus);
    const double hk = static_cast<double>(std::fabs(sinus * sk));
    if (hk > hoechste) {
      hoechste = hk;
      i3 = k;
    }
  }
  if (i3 == 0) return kKeinDritterPunkt;

  const TPunkt& p1 = P[i1];
  const TPunkt& p2 = P[i2];
  const TPunkt& p3 = P[i3];

  // Normal of the plane through the three points.
  const double aX = static_cast<double>(static_cast<long double>(p2.X) - p1.X);
  const double aY = static_cast<double>(static_cast<long double>(p2.Y) - p1.Y);
  const double aZ = static_cast<double>(static_cast<long double>(p2.Z) - p1.Z);
  const double bX = static_cast<double>(static_cast<long double>(p3.X) - p1.X);
  const double bY = static_cast<double>(static_cast<long double>(p3.Y) - p1.Y);
  const double bZ = static_cast<double>(static_cast<long double>(p3.Z) - p1.Z);
  double nX =
      static_cast<double>(static_cast<long double>(aY) * bZ - static_cast<long double>(aZ) * bY);
  double nY =
      static_cast<double>(static_cast<long double>(aZ) * bX - static_cast<long double>(aX) * bZ);
  double nZ =
      static_cast<double>(static_cast<long double>(aX) * bY - static_cast<long double>(aY) * bX);
  const double betrag = static_cast<double>(std::sqrt(static_cast<long double>(nX) * nX +
                                                      static_cast<long double>(nY) * nY +
                                                      static_cast<long double>(nZ) * nZ));
  if (!(betrag > 0) || !std::isfinite(betrag) || R == 0) return kKollinear;
  nX = static_cast<double>(nX / static_cast<long double>(betrag));
  nY = static_cast<double>(nY / static_cast<long double>(betrag));
  nZ = static_cast<double>(nZ / static_cast<long double>(betrag));

  // Plan circle through the three points. The right sides come from absolute
  // coordinates (squares up to 1e13), so each is one extended expression.
  TMatrix M = NeueMatrix(2);
  TVektor u = NeuerVektor(2);
  M[1][1] = static_cast<double>(2 * (static_cast<long double>(p2.X) - p1.X));
  M[1][2] = static_cast<double>(2 * (static_cast<long double>(p2.Y) - p1.Y));
  M[2][1] = static_cast<double>(2 * (static_cast<long double>(p3.X) - p1.X));
  M[2][2] = static_cast<double>(2 * (static_cast<long double>(p3.Y) - p1.Y));
  u[1] = static_cast<double>(
      static_cast<long double>(p2.X) * p2.X - static_cast<long double>(p1.X) * p1.X +
      static_cast<long double>(p2.Y) * p2.Y - static_cast<long double>(p1.Y) * p1.Y);
  u[2] = static_cast<double>(
      static_cast<long double>(p3.X) * p3.X - static_cast<long double>(p1.X) * p1.X +
      static_cast<long double>(p3.Y) * p3.Y - static_cast<long double>(p1.Y) * p1.Y);
  if (!Invertiere(M, 2)) return kKreisSingulaer;
  const double xc = static_cast<double>(static_cast<long double>(M[1][1]) * u[1] +
                                        static_cast<long double>(M[1][2]) * u[2]);
  const double yc = static_cast<double>(static_cast<long double>(M[2][1]) * u[1] +
                                        static_cast<long double>(M[2][2]) * u[2]);
  if (!std::isfinite(xc) || !std::isfinite(yc)) return kKreisSingulaer;

  // Offset from the circle's plane that the radius asks for.
  const long double dxc = static_cast<long double>(xc) - p1.X;
  const long double dyc = static_cast<long double>(yc) - p1.Y;
  const long double h2 = static_cast<long double>(R) * R - dxc * dxc - dyc * dyc;
  if (!(h2 > 0)) return kRadiusZuKlein;
  double h = static_cast<double>(std::sqrt(h2));
  const double zc = static_cast<double>((static_cast<long double>(p1.Z) + p2.Z + p3.Z) / 3);

  // The centre lies below the plane of the points.
  if (nZ < 0) h = -h;
  const Zentrum m{static_cast<double>(xc - static_cast<long double>(h) * nX),
                  static_cast<double>(yc - static_cast<long double>(h) * nY),
                  static_cast<double>(zc - static_cast<long double>(h) * nZ)};
  // Only absurd magnitudes overflow here.
  if (!Endlich(m)) return kRadiusZuKlein;
  XM = m.X;
  YM = m.Y;
  ZM = m.Z;
  return kErfolg;
}

void VierPunktLoesung(const std::vector<TPunkt>& P, int n, double& XM, double& YM, double& ZM,
                      double& R4) {
  XM = YM = ZM = R4 = 0;
  Zentrum m;
  double r = 0;
  if (!VierPunkte(P, n, m, r)) return;
  XM = m.X;
  YM = m.Y;
  ZM = m.Z;
  R4 = r;
}

Kugelergebnis BerechneKugelmittelpunkt(std::vector<TPunkt>& P, int n, bool Polar, double R,
                                       const Bericht& bericht) {
  if (n < 3 || P.size() < static_cast<std::size_t>(n) + 1) return kZuWenigPunkte;
  const auto anzahl = static_cast<std::size_t>(n);
  P[0].X = P[0].Y = P[0].Z = 0;

  if (Polar) {
    for (std::size_t i = 1; i <= anzahl; ++i) {
      long double x = 0, y = 0;
      AusRichtung(P[i].Y, P[i].X, x, y);
      P[i].X = static_cast<double>(x);
      P[i].Y = static_cast<double>(y);
    }
  }

  Zentrum m3;
  const auto code = DreiPunktLoesung(P, n, R, m3.X, m3.Y, m3.Z);
  if (code != kErfolg) return code;

  BerichteKopf(bericht, P[0].PktNr, m3, R);

  // The free-radius four-point centre is often far off on a small cap; it
  // only replaces the three-point start when it fits the known radius better.
  Zentrum start = m3;
  if (n > 3) {
    Zentrum m4;
    double R4 = 0;
    const bool geloest = VierPunkte(P, n, m4, R4);
    BerichteVierPunkte(bericht, m4, R4);
    if (geloest && Radiusfehler(P, n, m4, R) <= Radiusfehler(P, n, m3, R)) start = m4;
  }

  // Linearised steps at the fixed radius, repeated from each new centre
  // until the correction vanishes; one step from a poor start can leave
  // the centre decimetres off.
  std::vector<std::array<double, 4>> A(anzahl + 1);
  std::vector<double> l(anzahl + 1);
  TMatrix N = NeueMatrix(3);
  Zentrum m = start;
  for (int durchgang = 1; durchgang <= kMaxDurchgaenge; ++durchgang) {
    for (std::size_t i = 1; i <= anzahl; ++i) {
      const long double dx = static_cast<long double>(m.X) - P[i].X;
      const long double dy = static_cast<long double>(m.Y) - P[i].Y;
      const long double dz = static_cast<long double>(m.Z) - P[i].Z;
      A[i][1] = static_cast<double>(dx / R);
      A[i][2] = static_cast<double>(dy / R);
      A[i][3] = static_cast<double>(dz / R);
      l[i] = static_cast<double>(std::sqrt(dx * dx + dy * dy + dz * dz) - R);
    }
    for (std::size_t r = 1; r <= 3; ++r) {
      for (std::size_t c = 1; c <= 3; ++c) {
        long double summe = 0;
        for (std::size_t i = 1; i <= anzahl; ++i)
          summe += static_cast<long double>(A[i][r]) * A[i][c];
        N[r][c] = static_cast<double>(summe);
      }
    }
    if (!Invertiere(N, 3)) return kNormalmatrixSingulaer;
    std::array<double, 4> w{};
    for (std::size_t r = 1; r <= 3; ++r) {
      long double summe = 0;
      for (std::size_t i = 1; i <= anzahl; ++i) summe += static_cast<long double>(A[i][r]) * l[i];
      w[r] = static_cast<double>(summe);
    }
    std::array<double, 4> dx{};
    for (std::size_t r = 1; r <= 3; ++r) {
      long double summe = 0;
      for (std::size_t c = 1; c <= 3; ++c) summe += static_cast<long double>(N[r][c]) * w[c];
      dx[r] = static_cast<double>(summe);
    }
    const Zentrum neu{static_cast<double>(static_cast<long double>(m.X) - dx[1]),
                      static_cast<double>(static_cast<long double>(m.Y) - dx[2]),
                      static_cast<double>(static_cast<long double>(m.Z) - dx[3])};
    // A pivot just above the threshold can still blow the step up.
    if (!Endlich(neu)) return kNormalmatrixSingulaer;
    m = neu;
    if (std::fabs(dx[1]) <= kKonvergenz && std::fabs(dx[2]) <= kKonvergenz &&
        std::fabs(dx[3]) <= kKonvergenz)
      break;
  }

  long double summeVV = 0;
  for (std::size_t i = 1; i <= anzahl; ++i) {
    const long double v = Abstand(P[i], m) - R;
    P[i].v = static_cast<double>(v);
    summeVV += static_cast<long double>(P[i].v) * P[i].v;
  }
  Ausgleichsbericht a;
  a.start = start;
  a.m0 = n > 3 ? static_cast<double>(std::sqrt(summeVV / (n - 3))) : 0.0;
  if (!std::isfinite(a.m0)) a.m0 = 0;
  a.mittel = {Mittelfehler(N[1][1], a.m0), Mittelfehler(N[2][2], a.m0),
              Mittelfehler(N[3][3], a.m0)};
  P[0].X = m.X;
  P[0].Y = m.Y;
  P[0].Z = m.Z;
  a.korrektur = {static_cast<double>(static_cast<long double>(start.X) - m.X),
                 static_cast<double>(static_cast<long double>(start.Y) - m.Y),
                 static_cast<double>(static_cast<long double>(start.Z) - m.Z)};

  // Normalised residuals with the cofactor of the adjusted distance.
  a.nv.assign(anzahl + 1, 0.0);
  for (std::size_t i = 1; i <= anzahl; ++i) {
    long double q = 0;
    for (std::size_t c = 1; c <= 3; ++c)
      for (std::size_t d = 1; d <= 3; ++d)
        q += static_cast<long double>(A[i][d]) * N[c][d] * A[i][c];
    const double qi = static_cast<double>(q);
    if (a.m0 > 0 && qi > 0) {
      const double nv =
          static_cast<double>(P[i].v / (std::sqrt(static_cast<long double>(qi)) * a.m0));
      a.nv[i] = std::isfinite(nv) ? nv : 0;
    }
  }

  BerichteAusgleichung(bericht, P, n, a);

  if (Polar) {
    for (std::size_t i = 0; i <= anzahl; ++i) {
      const Polarwerte p = ZumPunkt(P[i].X, P[i].Y, P[i].Z);
      P[i].X = p.D;
      P[i].Y = p.Hz;
      P[i].Z = p.Hoehenwinkel;
    }
  }
  return kErfolg;
}

}  // namespace core
