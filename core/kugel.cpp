#include "core/kugel.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>

#include "core/bericht.h"
#include "core/numerik.h"
#include "core/polar.h"

// MinGW runs a thread_local's destructor on storage winpthreads has already
// freed, which crashes a worker thread as it ends: on Windows the buffers
// are made anew for each sphere.
#ifdef _WIN32
#define KUGEL_PUFFER
#else
#define KUGEL_PUFFER thread_local
#endif

namespace core {

namespace {

constexpr int kMaxDurchgaenge = 10;
constexpr double kKonvergenz = 1e-9;   // m
constexpr double kGleicherOrt = 1e-6;  // m: two adjustments that end this close met
// Two-sided 0.1 % bound of a standard normal test value.
constexpr double kGrenze = 3.29;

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
  FesteMatrix<4> M{};
  FesterVektor<4> b{};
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
  FesterVektor<4> u{};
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

struct Dreipunktstart {
  Kugelergebnis code = kErfolg;
  Zentrum m;
  // The start from the circle of the three points in their own plane, where
  // it exists; m itself when the plan circle failed.
  std::optional<Zentrum> raum;
  Fehlschlag fehler;

  static Dreipunktstart Fehler(Kugelergebnis code, Fehlschlag::Art art, double kreisradius = 0) {
    Dreipunktstart s;
    s.code = code;
    s.fehler.art = art;
    s.fehler.kreisradius = kreisradius;
    return s;
  }
};

// The start where the plan circle fails: the circle through the three points
// in their own plane, and the centre off that plane along its normal, below
// the points, by sqrt(R^2 - r^2). On a tilted pole the plan circle can be
// wider than R although the points' own circle is not.
Dreipunktstart RaumkreisStart(const TPunkt& p1, const TPunkt& p2, const TPunkt& p3, double R) {
  using V = std::array<long double, 3>;
  const auto kreuz = [](const V& a, const V& b) {
    return V{a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
  };
  const auto quadrat = [](const V& a) { return a[0] * a[0] + a[1] * a[1] + a[2] * a[2]; };
  const V a{static_cast<long double>(p2.X) - p1.X, static_cast<long double>(p2.Y) - p1.Y,
            static_cast<long double>(p2.Z) - p1.Z};
  const V b{static_cast<long double>(p3.X) - p1.X, static_cast<long double>(p3.Y) - p1.Y,
            static_cast<long double>(p3.Z) - p1.Z};
  const V normale = kreuz(a, b);
  const long double nn = quadrat(normale);
  const long double aa = quadrat(a), bb = quadrat(b);
  // Circle centre relative to p1: (|a|^2 b - |b|^2 a) x (a x b) / (2 |a x b|^2).
  const V x =
      kreuz(V{aa * b[0] - bb * a[0], aa * b[1] - bb * a[1], aa * b[2] - bb * a[2]}, normale);
  const V mitte{x[0] / (2 * nn), x[1] / (2 * nn), x[2] / (2 * nn)};
  const long double r2 = quadrat(mitte);
  const long double h2 = static_cast<long double>(R) * R - r2;
  if (!std::isfinite(r2) || !(nn > 0))
    return Dreipunktstart::Fehler(kKreisSingulaer, Fehlschlag::Art::KreisUnbestimmt);
  if (!(h2 > 0))
    return Dreipunktstart::Fehler(kRadiusZuKlein, Fehlschlag::Art::RadiusZuKlein,
                                  static_cast<double>(std::sqrt(r2)));
  // Unit normal turned upwards (as the plan path does), the centre against it.
  long double h = std::sqrt(h2 / nn);
  if (normale[2] < 0) h = -h;
  Dreipunktstart s;
  s.m = {static_cast<double>(p1.X + mitte[0] - h * normale[0]),
         static_cast<double>(p1.Y + mitte[1] - h * normale[1]),
         static_cast<double>(p1.Z + mitte[2] - h * normale[2])};
  if (!Endlich(s.m))
    return Dreipunktstart::Fehler(kKreisSingulaer, Fehlschlag::Art::KreisUnbestimmt);
  s.raum = s.m;
  return s;
}

Dreipunktstart DreiPunkte(const std::vector<TPunkt>& P, int n, double R) {
  using Art = Fehlschlag::Art;
  if (n < 0 || P.empty())
    return Dreipunktstart::Fehler(kKeinDritterPunkt, Art::ImGrundrissEinPunkt);
  const std::size_t anzahl = std::min(static_cast<std::size_t>(n), P.size() - 1);

  const auto [i1, i2] = Basispaar(P, anzahl);
  // All points coincide in plan: there is no base line to stand off from.
  if (i1 == 0) return Dreipunktstart::Fehler(kKeinDritterPunkt, Art::ImGrundrissEinPunkt);

  const std::size_t i3 = DritterPunkt(P, anzahl, i1, i2);
  if (i3 == 0) return Dreipunktstart::Fehler(kKeinDritterPunkt, Art::ImGrundrissGerade);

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
  if (R == 0) return Dreipunktstart::Fehler(kKollinear, Art::ReflektorhoeheNull);
  if (!(betrag > 0) || !std::isfinite(betrag))
    return Dreipunktstart::Fehler(kKollinear, Art::PunkteAufGerade);
  nX = static_cast<double>(nX / static_cast<long double>(betrag));
  nY = static_cast<double>(nY / static_cast<long double>(betrag));
  nZ = static_cast<double>(nZ / static_cast<long double>(betrag));

  // Plan circle through the three points. The right sides come from absolute
  // coordinates (squares up to 1e13), so each is one extended expression.
  FesteMatrix<2> M{};
  FesterVektor<2> u{};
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
  if (!Invertiere(M, 2)) return RaumkreisStart(p1, p2, p3, R);
  const double xc = static_cast<double>(static_cast<long double>(M[1][1]) * u[1] +
                                        static_cast<long double>(M[1][2]) * u[2]);
  const double yc = static_cast<double>(static_cast<long double>(M[2][1]) * u[1] +
                                        static_cast<long double>(M[2][2]) * u[2]);
  if (!std::isfinite(xc) || !std::isfinite(yc)) return RaumkreisStart(p1, p2, p3, R);

  // Offset from the circle's plane that the radius asks for.
  const long double dxc = static_cast<long double>(xc) - p1.X;
  const long double dyc = static_cast<long double>(yc) - p1.Y;
  const long double h2 = static_cast<long double>(R) * R - dxc * dxc - dyc * dyc;
  if (!(h2 > 0)) return RaumkreisStart(p1, p2, p3, R);
  double h = static_cast<double>(std::sqrt(h2));
  const double zc = static_cast<double>((static_cast<long double>(p1.Z) + p2.Z + p3.Z) / 3);

  // The centre lies below the plane of the points.
  if (nZ < 0) h = -h;
  const Zentrum m{static_cast<double>(xc - static_cast<long double>(h) * nX),
                  static_cast<double>(yc - static_cast<long double>(h) * nY),
                  static_cast<double>(zc - static_cast<long double>(h) * nZ)};
  // Only absurd magnitudes overflow here.
  if (!Endlich(m)) return Dreipunktstart::Fehler(kKreisSingulaer, Art::KreisUnbestimmt);
  Dreipunktstart ergebnis;
  ergebnis.m = m;
  if (const Dreipunktstart raum = RaumkreisStart(p1, p2, p3, R); raum.code == kErfolg)
    ergebnis.raum = raum.m;
  return ergebnis;
}

// The choice as it has always been made: each point's distance from the
// base line through its direction and the sine of the angle to the line.
std::size_t DritterPunktUeberRichtungen(const std::vector<TPunkt>& P, std::size_t anzahl,
                                        std::size_t i1, std::size_t i2) {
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
  return i3;
}

// A correction small enough to stop. Far from the origin a double cannot
// resolve 1e-9 m; one unit in the last place of the centre is then as
// settled as it gets.
bool Klein(double d, double koordinate) {
  const double grenze = std::max(
      kKonvergenz, std::nextafter(std::fabs(koordinate), HUGE_VAL) - std::fabs(koordinate));
  return std::fabs(d) <= grenze;
}

// Newton's method on the fixed-point condition of the adjustment below,
// F(M) = sum (M - P_i)(d_i - R) = 0, with the Jacobian
// sum ((d_i - R) I + (M - P_i)(M - P_i)^T / d_i). True when it settled.
bool NewtonZumFixpunkt(const std::vector<TPunkt>& P, std::size_t anzahl, double R, Zentrum& m) {
  Zentrum z = m;
  for (int schritt = 1; schritt <= kMaxDurchgaenge; ++schritt) {
    std::array<long double, 4> F{};
    FesteMatrix<3> J{};
    std::array<std::array<long double, 4>, 4> j{};
    for (std::size_t i = 1; i <= anzahl; ++i) {
      const std::array<long double, 4> a{0, static_cast<long double>(z.X) - P[i].X,
                                         static_cast<long double>(z.Y) - P[i].Y,
                                         static_cast<long double>(z.Z) - P[i].Z};
      const long double d = std::sqrt(a[1] * a[1] + a[2] * a[2] + a[3] * a[3]);
      if (!(d > 0)) return false;
      for (std::size_t r = 1; r <= 3; ++r) {
        F[r] += a[r] * (d - R);
        for (std::size_t c = 1; c <= 3; ++c) j[r][c] += (r == c ? d - R : 0) + a[r] * a[c] / d;
      }
    }
    for (std::size_t r = 1; r <= 3; ++r)
      for (std::size_t c = 1; c <= 3; ++c) J[r][c] = static_cast<double>(j[r][c]);
    if (!Invertiere(J, 3)) return false;
    std::array<double, 4> dx{};
    for (std::size_t r = 1; r <= 3; ++r) {
      long double summe = 0;
      for (std::size_t c = 1; c <= 3; ++c) summe += static_cast<long double>(J[r][c]) * F[c];
      dx[r] = static_cast<double>(summe);
    }
    z = Zentrum{static_cast<double>(static_cast<long double>(z.X) - dx[1]),
                static_cast<double>(static_cast<long double>(z.Y) - dx[2]),
                static_cast<double>(static_cast<long double>(z.Z) - dx[3])};
    if (!Endlich(z)) return false;
    if (Klein(dx[1], z.X) && Klein(dx[2], z.Y) && Klein(dx[3], z.Z)) {
      m = z;
      return true;
    }
  }
  return false;
}

// The design matrix at m (rows 1..n), the misclosures and the inverted
// normal matrix; false when the normal matrix is singular.
bool Normalgleichungen(const std::vector<TPunkt>& P, std::size_t anzahl, double R, const Zentrum& m,
                       std::vector<std::array<double, 4>>& A, std::vector<double>& l,
                       FesteMatrix<3>& N) {
  for (std::size_t i = 1; i <= anzahl; ++i) {
    const long double dx = static_cast<long double>(m.X) - P[i].X;
    const long double dy = static_cast<long double>(m.Y) - P[i].Y;
    const long double dz = static_cast<long double>(m.Z) - P[i].Z;
    // Divided by the given radius, as the report's cofactors and NV assume:
    // a centre settled this way is the one every earlier protocol shows.
    A[i][1] = static_cast<double>(dx / R);
    A[i][2] = static_cast<double>(dy / R);
    A[i][3] = static_cast<double>(dz / R);
    l[i] = static_cast<double>(std::sqrt(dx * dx + dy * dy + dz * dz) - R);
  }
  // N is symmetric to the bit (the same products in the same order), so
  // its lower half is copied.
  for (std::size_t r = 1; r <= 3; ++r) {
    for (std::size_t c = r; c <= 3; ++c) {
      long double summe = 0;
      for (std::size_t i = 1; i <= anzahl; ++i)
        summe += static_cast<long double>(A[i][r]) * A[i][c];
      N[r][c] = static_cast<double>(summe);
      N[c][r] = N[r][c];
    }
  }
  return Invertiere(N, 3);
}

// Linearised steps at the fixed radius from one start, repeated from each
// new centre until the correction vanishes; one step from a poor start can
// leave the centre decimetres off.
struct Ausgleich {
  Kugelergebnis code = kErfolg;  // or kNormalmatrixSingulaer, kNichtKonvergiert
  Zentrum start;
  Zentrum m;
  // Design matrix of the last pass, rows 1..n; the caller's, kept from
  // sphere to sphere so that no call allocates.
  const std::vector<std::array<double, 4>>* A = nullptr;
  FesteMatrix<3> N{};  // inverse normal matrix of the last pass
  long double vv = 0;  // sum of squared residuals at m
};

Ausgleich Ausgleiche(const std::vector<TPunkt>& P, std::size_t anzahl, double R,
                     const Zentrum& start, std::vector<std::array<double, 4>>& A) {
  Ausgleich e;
  e.start = start;
  e.m = start;
  A.resize(anzahl + 1);
  e.A = &A;
  KUGEL_PUFFER std::vector<double> l;
  l.resize(anzahl + 1);
  auto& N = e.N;
  Zentrum& m = e.m;
  bool konvergiert = false;
  for (int durchgang = 1; durchgang <= kMaxDurchgaenge && !konvergiert; ++durchgang) {
    if (!Normalgleichungen(P, anzahl, R, m, A, l, N)) {
      e.code = kNormalmatrixSingulaer;
      return e;
    }
    std::array<double, 4> w{};
    for (std::size_t r = 1; r <= 3; ++r) {
      long double summe = 0;
      for (std::size_t i = 1; i <= anzahl; ++i) summe += static_cast<long double>(A[i][r]) * l[i];
      w[r] = static_cast<double>(summe);
    }
    const auto schritt = [&w, &m](const FesteMatrix<3>& inverse, std::array<double, 4>& dx) {
      for (std::size_t r = 1; r <= 3; ++r) {
        long double summe = 0;
        for (std::size_t c = 1; c <= 3; ++c)
          summe += static_cast<long double>(inverse[r][c]) * w[c];
        dx[r] = static_cast<double>(summe);
      }
      return Zentrum{static_cast<double>(static_cast<long double>(m.X) - dx[1]),
                     static_cast<double>(static_cast<long double>(m.Y) - dx[2]),
                     static_cast<double>(static_cast<long double>(m.Z) - dx[3])};
    };
    std::array<double, 4> dx{};
    Zentrum neu = schritt(N, dx);
    // A pivot just above the threshold can still blow the step up.
    if (!Endlich(neu)) {
      e.code = kNormalmatrixSingulaer;
      return e;
    }
    m = neu;
    konvergiert = Klein(dx[1], m.X) && Klein(dx[2], m.Y) && Klein(dx[3], m.Z);
  }
  // Points near one small circle (a pole hardly tilted) leave these steps
  // creeping towards their fixed point. Newton's method on the same
  // condition, sum (M - P_i)(d_i - R) = 0, reaches the same centre in a few
  // steps; spheres that settle above are never touched by it.
  if (!konvergiert && NewtonZumFixpunkt(P, anzahl, R, m)) {
    konvergiert = true;
    if (!Normalgleichungen(P, anzahl, R, m, A, l, N)) {
      e.code = kNormalmatrixSingulaer;
      return e;
    }
  }
  if (!konvergiert) {
    e.code = kNichtKonvergiert;
    return e;
  }
  e.vv = Radiusfehler(P, static_cast<int>(anzahl), m, R);
  return e;
}

bool GleicherOrt(const Zentrum& a, const Zentrum& b) {
  return std::fabs(a.X - b.X) <= kGleicherOrt && std::fabs(a.Y - b.Y) <= kGleicherOrt &&
         std::fabs(a.Z - b.Z) <= kGleicherOrt;
}

}  // namespace

namespace {

// The squared plan distance as the pair search has always computed it, with
// the point of the lower index first: the ranking, ties included, rests on
// these very doubles.
double Grundrissquadrat(const TPunkt& frueher, const TPunkt& spaeter) {
  const long double dx = static_cast<long double>(spaeter.X) - frueher.X;
  const long double dy = static_cast<long double>(spaeter.Y) - frueher.Y;
  return static_cast<double>(dx * dx + dy * dy);
}

// Every pair of `punkte` (ascending indices) in index order.
std::pair<std::size_t, std::size_t> JedesPaar(const std::vector<TPunkt>& P,
                                              const std::vector<std::size_t>& punkte) {
  std::pair<std::size_t, std::size_t> paar{0, 0};
  double groesste = 0;
  for (std::size_t a = 0; a < punkte.size(); ++a) {
    for (std::size_t b = a + 1; b < punkte.size(); ++b) {
      const double d2 = Grundrissquadrat(P[punkte[a]], P[punkte[b]]);
      if (d2 > groesste) {
        groesste = d2;
        paar = {punkte[a], punkte[b]};
      }
    }
  }
  return paar;
}

}  // namespace

// Comparing every pair takes hours on a group of millions of points (a
// constant point number from an instrument). A point can belong to the
// farthest pair, or to one that ties with it after rounding, only where
// nothing of the group lies beyond it: a point p inside the hull by delta
// is at most D - delta from any other (go on from the partner through p to
// the hull's edge; D is the diameter). So the points well inside a polygon
// inscribed in the hull drop out at once; of the rest, those whose farthest
// hull vertex falls short of D drop out too; the pairs of the few left are
// compared as before, in index order. The tolerance is many orders above
// the rounding of the distances and of the hull, so no tying pair is lost.
std::pair<std::size_t, std::size_t> BasispaarUeberAllePaare(const std::vector<TPunkt>& P,
                                                            std::size_t anzahl) {
  anzahl = std::min(anzahl, P.empty() ? 0 : P.size() - 1);
  std::vector<std::size_t> alle(anzahl);
  for (std::size_t i = 0; i < anzahl; ++i) alle[i] = i + 1;
  return JedesPaar(P, alle);
}

std::pair<std::size_t, std::size_t> Basispaar(const std::vector<TPunkt>& P, std::size_t anzahl) {
  anzahl = std::min(anzahl, P.empty() ? 0 : P.size() - 1);
  std::vector<std::size_t> alle(anzahl);
  for (std::size_t i = 0; i < anzahl; ++i) alle[i] = i + 1;
  constexpr std::size_t kWenige = 64;
  if (anzahl <= kWenige) return JedesPaar(P, alle);

  double minX = HUGE_VAL, maxX = -HUGE_VAL, minY = HUGE_VAL, maxY = -HUGE_VAL;
  for (std::size_t i = 1; i <= anzahl; ++i) {
    minX = std::min(minX, P[i].X);
    maxX = std::max(maxX, P[i].X);
    minY = std::min(minY, P[i].Y);
    maxY = std::max(maxY, P[i].Y);
    // Squares that overflow a double tie at infinity, and NaN compares
    // with nothing: such a group keeps the plain search.
    if (!std::isfinite(P[i].X) || !std::isfinite(P[i].Y)) return JedesPaar(P, alle);
  }
  const double groessterBetrag = std::max(std::max(std::fabs(minX), std::fabs(maxX)),
                                          std::max(std::fabs(minY), std::fabs(maxY)));
  if (groessterBetrag > 1e150) return JedesPaar(P, alle);
  if (minX == maxX && minY == maxY) return {0, 0};

  // Equal plan positions rank alike, and of equal pairs the one of the
  // first indices wins: one point per position, the first.
  std::sort(alle.begin(), alle.end(), [&P](std::size_t a, std::size_t b) {
    if (P[a].X != P[b].X) return P[a].X < P[b].X;
    if (P[a].Y != P[b].Y) return P[a].Y < P[b].Y;
    return a < b;
  });
  std::vector<std::size_t> orte;
  orte.reserve(alle.size());
  for (const std::size_t i : alle)
    if (orte.empty() || P[orte.back()].X != P[i].X || P[orte.back()].Y != P[i].Y) orte.push_back(i);

  // Convex hull (monotone chain) of the positions, counter-clockwise, in
  // coordinates about the middle of the box.
  const long double mx = (static_cast<long double>(minX) + maxX) / 2;
  const long double my = (static_cast<long double>(minY) + maxY) / 2;
  const auto x = [&](std::size_t i) { return static_cast<long double>(P[i].X) - mx; };
  const auto y = [&](std::size_t i) { return static_cast<long double>(P[i].Y) - my; };
  const auto kreuz = [&](std::size_t o, std::size_t a, std::size_t b) {
    return (x(a) - x(o)) * (y(b) - y(o)) - (y(a) - y(o)) * (x(b) - x(o));
  };
  std::vector<std::size_t> huelle(2 * orte.size());
  std::size_t h = 0;
  for (std::size_t k = 0; k < orte.size(); ++k) {
    while (h >= 2 && kreuz(huelle[h - 2], huelle[h - 1], orte[k]) <= 0) --h;
    huelle[h++] = orte[k];
  }
  for (std::size_t k = orte.size() - 1, unten = h + 1; k-- > 0;) {
    while (h >= unten && kreuz(huelle[h - 2], huelle[h - 1], orte[k]) <= 0) --h;
    huelle[h++] = orte[k];
  }
  huelle.resize(h > 1 ? h - 1 : h);

  const long double diagonale =
      std::sqrt((static_cast<long double>(maxX) - minX) * (static_cast<long double>(maxX) - minX) +
                (static_cast<long double>(maxY) - minY) * (static_cast<long double>(maxY) - minY));
  const long double toleranz = 1e-9L * diagonale + 1e-13L * groessterBetrag + 1e-150L;

  // The polygon of the hull vertices farthest out in a fixed set of
  // directions lies inside the hull; each edge as an inward unit normal and
  // its offset.
  constexpr std::size_t kRichtungen = 64;
  std::vector<std::size_t> innen;
  if (huelle.size() >= 3) {
    std::vector<bool> gewaehlt(huelle.size(), false);
    for (std::size_t r = 0; r < kRichtungen; ++r) {
      const long double w = 2 * std::numbers::pi_v<long double> * static_cast<long double>(r) /
                            static_cast<long double>(kRichtungen);
      const long double ux = std::cos(w), uy = std::sin(w);
      std::size_t beste = 0;
      for (std::size_t k = 1; k < huelle.size(); ++k)
        if (ux * x(huelle[k]) + uy * y(huelle[k]) > ux * x(huelle[beste]) + uy * y(huelle[beste]))
          beste = k;
      gewaehlt[beste] = true;
    }
    for (std::size_t k = 0; k < huelle.size(); ++k)
      if (gewaehlt[k]) innen.push_back(huelle[k]);
  }
  // Doubles suffice for this test: their rounding is far below the tolerance.
  struct Kante {
    double nx, ny, c;
  };
  std::vector<Kante> kanten;
  if (innen.size() >= 3) {
    for (std::size_t k = 0; k < innen.size(); ++k) {
      const std::size_t a = innen[k], b = innen[(k + 1) % innen.size()];
      const long double ex = x(b) - x(a), ey = y(b) - y(a);
      const long double laenge = std::sqrt(ex * ex + ey * ey);
      const long double nx = -ey / laenge, ny = ex / laenge;
      kanten.push_back({static_cast<double>(nx), static_cast<double>(ny),
                        static_cast<double>(nx * x(a) + ny * y(a))});
    }
  }
  const auto tiefInnen = [&](std::size_t i) {
    if (kanten.empty()) return false;
    const double px = static_cast<double>(x(i)), py = static_cast<double>(y(i));
    const double grenze = static_cast<double>(toleranz);
    for (const Kante& k : kanten)
      if (!(k.nx * px + k.ny * py - k.c > grenze)) return false;
    return true;
  };

  // Of the rest, the distance to the farthest hull vertex; the largest of
  // these is the diameter.
  std::vector<std::pair<std::size_t, long double>> rand;
  long double durchmesser = 0;
  for (const std::size_t i : orte) {
    if (tiefInnen(i)) continue;
    long double weiteste = 0;
    for (const std::size_t v : huelle) {
      const long double dx = x(v) - x(i), dy = y(v) - y(i);
      weiteste = std::max(weiteste, dx * dx + dy * dy);
    }
    weiteste = std::sqrt(weiteste);
    durchmesser = std::max(durchmesser, weiteste);
    rand.emplace_back(i, weiteste);
  }
  std::vector<std::size_t> kandidaten;
  for (const auto& [i, weiteste] : rand)
    if (weiteste >= durchmesser - 2 * toleranz) kandidaten.push_back(i);
  std::sort(kandidaten.begin(), kandidaten.end());
  return JedesPaar(P, kandidaten);
}

std::size_t DritterPunkt(const std::vector<TPunkt>& P, std::size_t anzahl, std::size_t i1,
                         std::size_t i2) {
  // Twice the triangle's area over the base line, |b x d_k|, ranks the
  // points as their distances from the line do. The choice through the
  // directions differs from it by rounding alone: its directions are
  // doubles (about 1e-15 rad), so its distances are off by at most a few
  // 1e-15 of the base length (every point lies within it of P[i1], the base
  // being the longest pair). Where the best point leads clearly, both pick
  // it; near a tie, or with every point close to the line, the directions
  // decide as before.
  const long double bx = static_cast<double>(static_cast<long double>(P[i2].X) - P[i1].X);
  const long double by = static_cast<double>(static_cast<long double>(P[i2].Y) - P[i1].Y);
  const long double toleranz = 1e-13L * (bx * bx + by * by);
  std::size_t beste = 0;
  long double erste = 0, zweite = 0;
  for (std::size_t k = 1; k <= anzahl; ++k) {
    if (k == i2) continue;
    const long double dx = static_cast<double>(static_cast<long double>(P[k].X) - P[i1].X);
    const long double dy = static_cast<double>(static_cast<long double>(P[k].Y) - P[i1].Y);
    const long double c = std::fabs(bx * dy - by * dx);
    if (c > erste) {
      zweite = erste;
      erste = c;
      beste = k;
    } else if (c > zweite) {
      zweite = c;
    }
  }
  if (std::isfinite(toleranz) && std::isfinite(erste) && erste > toleranz &&
      erste - zweite > toleranz)
    return beste;
  return DritterPunktUeberRichtungen(P, anzahl, i1, i2);
}

Kugelergebnis DreiPunktLoesung(const std::vector<TPunkt>& P, int n, double R, double& XM,
                               double& YM, double& ZM) {
  const Dreipunktstart s = DreiPunkte(P, n, R);
  if (s.code != kErfolg) return s.code;
  XM = s.m.X;
  YM = s.m.Y;
  ZM = s.m.Z;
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

namespace {

// The starts of the adjustment in the order they are tried.
struct Starts {
  std::array<Zentrum, 3> m{};
  std::array<Startart, 3> art{};
  std::size_t anzahl = 0;
};

// The free-radius four-point centre is often far off on a small cap; it is
// the first start only when it fits the known radius better. The own-plane
// start comes last, where it differs from the three-point start.
Starts OrdneStarts(const std::vector<TPunkt>& P, std::size_t anzahl, double R,
                   const Dreipunktstart& drei, const Zentrum* m4) {
  const int n = static_cast<int>(anzahl);
  Starts s;
  s.m[0] = drei.m;
  s.art[0] = Startart::kDreiPunkte;
  s.anzahl = 1;
  if (m4 != nullptr) {
    if (Radiusfehler(P, n, *m4, R) <= Radiusfehler(P, n, drei.m, R)) {
      s.m = {*m4, drei.m};
      s.art = {Startart::kVierPunkte, Startart::kDreiPunkte};
    } else {
      s.m[1] = *m4;
      s.art[1] = Startart::kVierPunkte;
    }
    s.anzahl = 2;
  }
  if (drei.raum && !GleicherOrt(*drei.raum, drei.m)) {
    s.m[s.anzahl] = *drei.raum;
    s.art[s.anzahl++] = Startart::kRaumkreis;
  }
  return s;
}

// Mirror centres. Points of a pole turned at a fixed tilt lie near one
// circle, and two spheres of radius R pass through a circle: one centre
// below the points, one above (through three points there are exactly
// these two). Both fit the radius alike, so no start can tell them apart:
// the four-point start may well be the upper one, and a plan-circle start
// off a steep plane can slide there. Hence every start is adjusted: the
// plan-circle or own-plane three-point start, the four-point start and the
// own-plane start below the three points. Of the centres reached, the one
// with the clearly best fit wins; among those whose sums of squared
// residuals exceed the best by no more than the noise explains
// ((3.29 sigma)^2, the bound of the blunder test), the lowest wins: the
// reflector sits above the centre it is turned around. Centres that meet
// keep the first start, the one the report has always shown. `anzahl`
// when none settled.
std::size_t WaehleAusgleich(const std::array<Ausgleich, 3>& erreicht, std::size_t anzahl,
                            double sigma) {
  const long double rauschen = kGrenze * kGrenze * static_cast<long double>(sigma) * sigma;
  long double besteVV = HUGE_VALL;
  for (std::size_t k = 0; k < anzahl; ++k)
    if (erreicht[k].code == kErfolg) besteVV = std::min(besteVV, erreicht[k].vv);
  std::size_t gewaehlt = anzahl;
  for (std::size_t k = 0; k < anzahl; ++k) {
    const Ausgleich& e = erreicht[k];
    if (e.code != kErfolg || e.vv > besteVV + rauschen) continue;
    if (gewaehlt == anzahl ||
        (e.m.Z < erreicht[gewaehlt].m.Z && !GleicherOrt(e.m, erreicht[gewaehlt].m)))
      gewaehlt = k;
  }
  return gewaehlt;
}

// The figures of the adjustment `e` that won: residuals, mean errors,
// corrections, normalised residuals and the blunder test.
void Werte(const std::vector<TPunkt>& P, std::size_t anzahl, double R, double sigma,
           const Ausgleich& e, Kugelloesung& l) {
  const Zentrum m = e.m;
  const auto& A = *e.A;
  const FesteMatrix<3>& N = e.N;
  l.code = kErfolg;
  l.start = e.start;
  l.mitte = m;
  l.v.assign(anzahl, 0.0);
  long double summeVV = 0;
  for (std::size_t i = 1; i <= anzahl; ++i) {
    const double v = static_cast<double>(Abstand(P[i], m) - R);
    l.v[i - 1] = v;
    summeVV += static_cast<long double>(v) * v;
  }
  l.m0 = anzahl > 3 ? static_cast<double>(std::sqrt(summeVV / static_cast<long double>(anzahl - 3)))
                    : 0.0;
  if (!std::isfinite(l.m0)) l.m0 = 0;
  l.mittel = {Mittelfehler(N[1][1], l.m0), Mittelfehler(N[2][2], l.m0),
              Mittelfehler(N[3][3], l.m0)};
  l.korrektur = {static_cast<double>(static_cast<long double>(e.start.X) - m.X),
                 static_cast<double>(static_cast<long double>(e.start.Y) - m.Y),
                 static_cast<double>(static_cast<long double>(e.start.Z) - m.Z)};

  // Normalised residuals with the cofactor q of the adjusted distance. The
  // blunder test divides by the residual's own cofactor 1 - q and by the
  // a-priori sigma instead, so that its value is a standard normal variate.
  l.nv.assign(anzahl, 0.0);
  double groessterW = 0;
  for (std::size_t i = 1; i <= anzahl; ++i) {
    const double v = l.v[i - 1];
    long double q = 0;
    for (std::size_t c = 1; c <= 3; ++c)
      for (std::size_t d = 1; d <= 3; ++d)
        q += static_cast<long double>(A[i][d]) * N[c][d] * A[i][c];
    const double qi = static_cast<double>(q);
    if (l.m0 > 0 && qi > 0) {
      const double nv = static_cast<double>(v / (std::sqrt(static_cast<long double>(qi)) * l.m0));
      l.nv[i - 1] = std::isfinite(nv) ? nv : 0;
    }
    if (anzahl >= 5 && 1 - q > 0) {
      const double w = static_cast<double>(v / (sigma * std::sqrt(1 - q)));
      if (std::isfinite(w) && std::fabs(w) > std::fabs(groessterW)) {
        groessterW = w;
        if (std::fabs(w) > kGrenze) l.verdaechtig = i;
      }
    }
  }
  l.w = groessterW;
  // One redundant point cannot say which observation is wrong.
  l.widerspruch = anzahl == 4 && l.m0 > kGrenze * sigma;
}

}  // namespace

Kugelloesung BerechneKugelmittelpunkt(const std::vector<TPunkt>& punkte, double R, double sigma) {
  Kugelloesung l;
  l.R = R;
  if (!(sigma > 0) || !std::isfinite(sigma)) sigma = kStandardSigma;
  const int n = static_cast<int>(std::min<std::size_t>(punkte.size(), 1u << 30));
  const auto scheitere = [&](Kugelergebnis code, Fehlschlag f) {
    f.n = n;
    f.R = R;
    f.durchgaenge = kMaxDurchgaenge;
    l.code = code;
    l.fehlschlag = f;
    l.grund = Fehlertext(f);
    return std::move(l);
  };
  if (n < 3) return scheitere(kZuWenigPunkte, Fehlschlag{});
  const auto anzahl = static_cast<std::size_t>(n);

  // The starts and the adjustment count the points from 1, as their
  // formulas do; the buffer lives on from sphere to sphere.
  KUGEL_PUFFER std::vector<TPunkt> P;
  P.resize(anzahl + 1);
  for (std::size_t i = 1; i <= anzahl; ++i) {
    P[i].X = punkte[i - 1].X;
    P[i].Y = punkte[i - 1].Y;
    P[i].Z = punkte[i - 1].Z;
  }

  const Dreipunktstart drei = DreiPunkte(P, n, R);
  if (drei.code != kErfolg) return scheitere(drei.code, drei.fehler);

  Zentrum m4;
  double R4 = 0;
  const bool vier = n > 3 && VierPunkte(P, n, m4, R4);
  const Starts starts = OrdneStarts(P, anzahl, R, drei, vier ? &m4 : nullptr);
  // Each start keeps its design matrix in a buffer that lives on from
  // sphere to sphere.
  KUGEL_PUFFER std::array<std::vector<std::array<double, 4>>, 3> designmatrizen;
  std::array<Ausgleich, 3> erreicht;
  for (std::size_t k = 0; k < starts.anzahl; ++k)
    erreicht[k] = Ausgleiche(P, anzahl, R, starts.m[k], designmatrizen[k]);
  const std::size_t gewaehlt = WaehleAusgleich(erreicht, starts.anzahl, sigma);

  l.startGefunden = true;
  l.dreiPunkte = gewaehlt < starts.anzahl && starts.art[gewaehlt] == Startart::kRaumkreis
                     ? *drei.raum
                     : drei.m;
  l.vierPunkteGesucht = n > 3;
  if (vier) {
    l.vierPunkte = m4;
    l.vierPunkteRadius = R4;
  }
  if (gewaehlt == starts.anzahl) {
    Fehlschlag f;
    f.art = erreicht.front().code == kNichtKonvergiert
                ? Fehlschlag::Art::NichtKonvergiert
                : Fehlschlag::Art::NormalgleichungenSingulaer;
    return scheitere(erreicht.front().code, f);
  }

  l.startart = starts.art[gewaehlt];
  Werte(P, anzahl, R, sigma, erreicht[gewaehlt], l);
  return l;
}

void TrageEin(const Kugelloesung& l, std::vector<TPunkt>& P) {
  if (l.code == kZuWenigPunkte || P.empty()) return;
  P[0].X = P[0].Y = P[0].Z = 0;
  if (l.code != kErfolg) return;
  P[0].X = l.mitte.X;
  P[0].Y = l.mitte.Y;
  P[0].Z = l.mitte.Z;
  for (std::size_t i = 0; i < l.v.size() && i + 1 < P.size(); ++i) P[i + 1].v = l.v[i];
}

}  // namespace core
