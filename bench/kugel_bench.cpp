// BerechneKugelmittelpunkt on noisy cap points, report collected into a
// line list as the batch programs do.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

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
  std::vector<core::TPunkt> P;
  for (auto _ : state) {
    // Copying the points back costs little next to the computation.
    P = vorlage;
    zeilen.clear();
    const int code = core::BerechneKugelmittelpunkt(P, n, false, 3.642, bericht);
    benchmark::DoNotOptimize(code);
    benchmark::DoNotOptimize(zeilen.data());
  }
  state.counters["Zeilen"] = static_cast<double>(zeilen.size());
}

void Orbalin(benchmark::State& state) { Kugelmittelpunkt(state, core::Berichtsart::Orbalin); }
void Tessavo(benchmark::State& state) { Kugelmittelpunkt(state, core::Berichtsart::Tessavo); }
// The computation alone, to tell it apart from the formatting of the lines.
void OhneBericht(benchmark::State& state) {
  Kugelmittelpunkt(state, core::Berichtsart::Orbalin, false);
}

}  // namespace

BENCHMARK(Orbalin)->Arg(4)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(Tessavo)->Arg(4)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(OhneBericht)->Arg(4)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
