#pragma once
// Small numeric toolkit of the sphere-centre computation.
//
// Vectors and matrices are used from index 1; element 0, row 0 and column 0
// are allocated but never touched. Expressions are evaluated in extended
// precision (long double, x87 80-bit) and rounded to double when stored.

#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

namespace core {

using TVektor = std::vector<double>;
using TMatrix = std::vector<TVektor>;

// rho = 200/pi: radians to gon.
inline constexpr long double rho = 63.661977236758134307553505349005744813783858296182579499L;
inline constexpr long double pi = 3.141592653589793238462643383279502884197169399375105820974944L;

// New zero-filled vector of k+1 elements / matrix of (k+1) x (k+1) for k unknowns.
TVektor NeuerVektor(int k);
TMatrix NeueMatrix(int k);

// Sign of x: -1, 0 or +1.
int Vorzeichen(double x);

// Direction t (radians, 0 <= t < 2 pi, counted from +X towards +Y) and
// horizontal distance s (m) of the difference (dX, dY). (0, 0) gives t = 0, s = 0.
void RichtungStrecke(double dX, double dY, double& t, double& s);

// Sine and cosine of an angle in gon. Whole quarter turns come off exactly
// in gon, so no large radian argument has to be reduced (the slowest path
// of the extended-precision library) and quarter turns give exact 0 and 1.
void SinCosGon(long double gon, long double& sinus, long double& kosinus);

// A k x k matrix of fixed size, used from index 1 like TMatrix, without heap.
template <std::size_t K>
using FesteMatrix = std::array<std::array<double, K + 1>, K + 1>;
template <std::size_t K>
using FesterVektor = std::array<double, K + 1>;

// Inverts rows/columns 1..n of A in place (exchange-form Gauss-Jordan,
// diagonal pivots in order, no pivot search). False when a pivot's magnitude
// is below 1e-32 (or NaN); A is then left part-way. One body for TMatrix and
// FesteMatrix, so both give the same bits. A fixed matrix inverted whole
// (Fest = its size) has its loops unrolled; the operations stay the same.
template <class Matrix, std::size_t Fest = 0>
bool InvertiereMatrix(Matrix& A, int n) {
  const auto N = Fest != 0 ? Fest : static_cast<std::size_t>(n < 0 ? 0 : n);
  for (std::size_t kk = 1; kk <= N; ++kk) {
    // Written so that a NaN pivot fails too.
    if (!(std::fabs(A[kk][kk]) >= 1e-32)) return false;
    const double q = static_cast<double>(1.0L / static_cast<long double>(A[kk][kk]));
    A[kk][kk] = q;
    for (std::size_t i = 1; i <= N; ++i) {
      if (i == kk) continue;
      A[i][kk] = static_cast<double>(-static_cast<long double>(q) * A[i][kk]);
      for (std::size_t j = 1; j <= N; ++j) {
        if (j == kk) continue;
        A[i][j] = static_cast<double>(static_cast<long double>(A[i][kk]) * A[kk][j] + A[i][j]);
      }
    }
    for (std::size_t j = 1; j <= N; ++j) {
      if (j == kk) continue;
      A[kk][j] = static_cast<double>(static_cast<long double>(q) * A[kk][j]);
    }
  }
  return true;
}

bool Invertiere(TMatrix& A, int n);
template <std::size_t Zeilen>
bool Invertiere(std::array<std::array<double, Zeilen>, Zeilen>& A, int n) {
  using Matrix = std::array<std::array<double, Zeilen>, Zeilen>;
  if (n == static_cast<int>(Zeilen) - 1) return InvertiereMatrix<Matrix, Zeilen - 1>(A, n);
  return InvertiereMatrix(A, n);
}

}  // namespace core
