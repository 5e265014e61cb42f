/*
 * Measures how far a run of points scatters about its mean and compares that with what noise alone
 * could produce. PruefeKugelform returns spread, bound and verdict in a Kugelform; KeineKugelText
 * turns such a verdict into the protocol line. The text names the repeated target for any verdict
 * but kOhneRadius, so it fits only runs that were not judged kKugel.
 */
#include "core/kugelform.h"

#include <cmath>

#include "text/format.h"

namespace core {

namespace {

// Wilson and Hilferty's cube-root approximation of the chi-square quantile;
// within a few tenths of a percent from 6 degrees of freedom on.
long double ChiQuadratQuantil(long double freiheitsgrade, long double z) {
  const long double a = 2 / (9 * freiheitsgrade);
  const long double b = 1 - a + z * std::sqrt(a);
  return freiheitsgrade * b * b * b;
}

// One-sided 0.1 % point of the standard normal distribution.
constexpr long double kZ999 = 3.0902;

}  // namespace

Kugelform PruefeKugelform(const std::vector<TPunkt>& P, double R, double sigma) {
  Kugelform form;
  const std::size_t anzahl = P.size();
  // One point would divide by f = 0 below; the untouched result reads kKugel with zero spread,
  // even for R = 0.
  if (anzahl < 2) return form;
  // Relative to the first point: survey coordinates reach 1e6 m.
  long double mx = 0, my = 0, mz = 0;
  for (std::size_t i = 0; i < anzahl; ++i) {
    mx += static_cast<long double>(P[i].X) - P[0].X;
    my += static_cast<long double>(P[i].Y) - P[0].Y;
    mz += static_cast<long double>(P[i].Z) - P[0].Z;
  }
  mx /= anzahl;
  my /= anzahl;
  mz /= anzahl;
  long double quadrate = 0;
  for (std::size_t i = 0; i < anzahl; ++i) {
    const long double dx = static_cast<long double>(P[i].X) - P[0].X - mx;
    const long double dy = static_cast<long double>(P[i].Y) - P[0].Y - my;
    const long double dz = static_cast<long double>(P[i].Z) - P[0].Z - mz;
    quadrate += dx * dx + dy * dy + dz * dz;
  }
  const long double f = anzahl - 1;
  form.streuung = static_cast<double>(std::sqrt(quadrate / f));
  // Two points: f = 1, a = 2/27, b = 1.767, quantile 16.55; with sigma 0.003 the bound is about
  // 12.2 mm.
  form.grenze = static_cast<double>(sigma * std::sqrt(ChiQuadratQuantil(3 * f, kZ999) / f));
  // The negated test also catches a NaN radius, and it takes precedence over the spread.
  if (!(R > 0)) {
    form.art = Kugelform::Art::kOhneRadius;
  } else if (form.streuung <= form.grenze) {
    form.art = Kugelform::Art::kEinZiel;
  }
  return form;
}

std::string KeineKugelText(const Kugelform& form, const std::string& punkt, int n, double R) {
  const char* grund = form.art == Kugelform::Art::kOhneRadius
                          ? "ohne Reflektorhöhe kein Mittelpunkt"
                          : "ein Ziel wiederholt beobachtet";
  std::string t =
      text::Fmt("Keine Kugel %s: %d Beobachtungen, Streuung %.1f mm, Reflektorhöhe %.3f m: %s",
                punkt, n, form.streuung * 1000, R, grund);
  if (form.art == Kugelform::Art::kEinZiel)
    t += text::Fmt(" (Streuung bis %.1f mm ist Messrauschen)", form.grenze * 1000);
  t += ", Zeilen unverändert";
  return t;
}

}  // namespace core
