// BerechneKugelmittelpunkt on noisy cap points, report collected into a
// line list as the batch programs do, beside a plain hand Gauss-Newton
// (the floor). At the end the times are printed as ratios to the floor.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/bericht.h"
#include "core/kugel.h"

namespace {

std::vector<core::TPunkt> Kappe(int n) {
  std::mt19937_64 zufall(42);
  std::uniform_real_distribution<double> eins(0, 1);
  std::normal_distribution<double> gauss(0, 0.0015);
  const double cX = 802192.5, cY = 585698.3, cZ = 67.86, R = 3.642;
  std::vector<core::TPunkt> P(static_cast<std::size_t>(n) + 1);
  P[0].PktNr = "K1";
  for (int i = 1; i <= n; ++i) {
    const double theta = (8 + 12 * eins(zufall)) * 3.14159265358979 / 180;
    const double phi = 2 * 3.14159265358979 * (i + 0.3 * eins(zufall)) / n;
    core::TPunkt& p = P[static_cast<std::size_t>(i)];
    p.PktNr = std::to_string(1000 + i);
    p.X = cX + R * std::sin(theta) * std::cos(phi) + gauss(zufall);
    p.Y = cY + R * std::sin(theta) * std::sin(phi) + gauss(zufall);
    p.Z = cZ + R * std::cos(theta) + gauss(zufall);
  }
  return P;
}

void Kugelmittelpunkt(benchmark::State& state, core::Berichtsart art, bool mitBericht = true) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<core::TPunkt> vorlage = Kappe(n);
  std::vector<std::string> zeilen;
  zeilen.reserve(64);
  core::Bericht bericht;
  bericht.art = art;
  if (mitBericht) bericht.zeile = [&zeilen](const std::string& z) { zeilen.push_back(z); };
  const std::vector<core::TPunkt> punkte(vorlage.begin() + 1, vorlage.end());
  for (auto _ : state) {
    zeilen.clear();
    const core::Kugelloesung l = core::BerechneKugelmittelpunkt(punkte, 3.642);
    core::BerichteKugel(bericht, "K", punkte, l);
    benchmark::DoNotOptimize(l.code);
    benchmark::DoNotOptimize(zeilen.data());
  }
  state.counters["Zeilen"] = static_cast<double>(zeilen.size());
}

// The floor: Gauss-Newton at the known radius with a 3x3 Cholesky, from the
// centroid moved down by R, until the step is below 1e-9 m (at most 10
// steps), with the residuals; in double, no report, no heap.
int HandGaussNewton(std::vector<core::TPunkt>& P, int n, double R) {
  double m[3] = {0, 0, 0};
  for (int i = 1; i <= n; ++i) {
    m[0] += P[static_cast<std::size_t>(i)].X;
    m[1] += P[static_cast<std::size_t>(i)].Y;
    m[2] += P[static_cast<std::size_t>(i)].Z;
  }
  for (double& k : m) k /= n;
  m[2] -= R;
  for (int schritt = 0; schritt < 10; ++schritt) {
    double N[3][3] = {}, w[3] = {};
    for (int i = 1; i <= n; ++i) {
      const core::TPunkt& p = P[static_cast<std::size_t>(i)];
      const double d[3] = {m[0] - p.X, m[1] - p.Y, m[2] - p.Z};
      const double s = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
      const double a[3] = {d[0] / s, d[1] / s, d[2] / s};
      const double l = s - R;
      for (int r = 0; r < 3; ++r) {
        w[r] += a[r] * l;
        for (int c = 0; c <= r; ++c) N[r][c] += a[r] * a[c];
      }
    }
    double L[3][3] = {};
    for (int r = 0; r < 3; ++r) {
      for (int c = 0; c <= r; ++c) {
        double summe = N[r][c];
        for (int k = 0; k < c; ++k) summe -= L[r][k] * L[c][k];
        if (r == c) {
          if (summe <= 0) return -6;
          L[r][r] = std::sqrt(summe);
        } else {
          L[r][c] = summe / L[c][c];
        }
      }
    }
    double y[3], dx[3];
    for (int r = 0; r < 3; ++r) {
      double summe = w[r];
      for (int k = 0; k < r; ++k) summe -= L[r][k] * y[k];
      y[r] = summe / L[r][r];
    }
    for (int r = 2; r >= 0; --r) {
      double summe = y[r];
      for (int k = r + 1; k < 3; ++k) summe -= L[k][r] * dx[k];
      dx[r] = summe / L[r][r];
    }
    for (int r = 0; r < 3; ++r) m[r] -= dx[r];
    if (std::fabs(dx[0]) + std::fabs(dx[1]) + std::fabs(dx[2]) < 1e-9) break;
  }
  P[0].X = m[0];
  P[0].Y = m[1];
  P[0].Z = m[2];
  for (int i = 1; i <= n; ++i) {
    core::TPunkt& p = P[static_cast<std::size_t>(i)];
    const double d[3] = {m[0] - p.X, m[1] - p.Y, m[2] - p.Z};
    p.v = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]) - R;
  }
  return 0;
}

void Orbalin(benchmark::State& state) { Kugelmittelpunkt(state, core::Berichtsart::Orbalin); }
void Tessavo(benchmark::State& state) { Kugelmittelpunkt(state, core::Berichtsart::Tessavo); }
// The computation alone, to tell it apart from the formatting of the lines.
void OhneBericht(benchmark::State& state) {
  Kugelmittelpunkt(state, core::Berichtsart::Orbalin, false);
}
void Handloeser(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<core::TPunkt> vorlage = Kappe(n);
  std::vector<core::TPunkt> P;
  for (auto _ : state) {
    P = vorlage;
    benchmark::DoNotOptimize(HandGaussNewton(P, n, 3.642));
    benchmark::DoNotOptimize(P.data());
  }
}

// Console output as usual, and the times kept for the ratios.
class Verhaeltnisse : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration) zeiten[r.benchmark_name()] = r.GetAdjustedCPUTime();
  }
  std::map<std::string, double> zeiten;
};

}  // namespace

BENCHMARK(Handloeser)->Arg(4)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(OhneBericht)->Arg(4)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(Orbalin)->Arg(4)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(Tessavo)->Arg(4)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  Verhaeltnisse bericht;
  benchmark::RunSpecifiedBenchmarks(&bericht);
  std::printf(
      "\nVerhältnis zum Handlöser (Gauss-Newton, 3x3 Cholesky), CPU-Zeit, gleicher Lauf:\n");
  std::printf("%4s %14s %14s %14s\n", "n", "ohne Bericht", "Orbalin", "Tessavo");
  for (const char* n : {"4", "8", "32"}) {
    const auto zeit = [&](const std::string& name) {
      const auto it = bericht.zeiten.find(name + "/" + n);
      return it == bericht.zeiten.end() ? 0.0 : it->second;
    };
    const double boden = zeit("Handloeser");
    if (boden <= 0) continue;
    std::printf("%4s %13.2fx %13.2fx %13.2fx\n", n, zeit("OhneBericht") / boden,
                zeit("Orbalin") / boden, zeit("Tessavo") / boden);
  }
  benchmark::Shutdown();
  return 0;
}
