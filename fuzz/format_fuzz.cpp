// The formatter against the C library in the "C" locale: every fixed
// conversion the programs write, for any finite double.

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz/hilfe.h"
#include "tests/support/wie_c.h"
#include "text/format.h"

namespace {

// The fuzzer picks an entry by its index, so reordering or extending the list changes what saved
// inputs test.
const char* const kMuster[] = {"%.0f",  "%.1f",  "%.2f",  "%10.2f", "%10.3f", "%12.3f",
                               "%4.3f", "%5.3f", "%6.3f", "%10.4f", "%12.4f", "%5.4f",
                               "%7.4f", "%9.4f", "%4.1f", "%f",     "%.19f",  "%-16.3f"};

using tests::support::WieC;

}  // namespace

// libFuzzer calls this once before the first input. It fixes the decimal point for the C side of
// the comparison.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  std::setlocale(LC_NUMERIC, "C");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* daten, std::size_t groesse) {
  // Eight bytes make the number and the ninth picks the pattern: with 18 patterns, a byte of 20
  // selects index 2, "%.2f".
  if (groesse < sizeof(double) + 1) return 0;
  double wert;
  std::memcpy(&wert, daten, sizeof wert);
  if (!std::isfinite(wert)) return 0;
  const char* muster = kMuster[daten[sizeof(double)] % std::size(kMuster)];
  const std::string unser = text::Fmt(muster, wert);
  const std::string c = WieC(muster, wert);
  if (unser != c) {
    char hex[64];
    // "%a" shows the double exactly, so a finding can be reproduced from the message.
    std::snprintf(hex, sizeof hex, "%a", wert);
    fuzz::Befund(std::string(muster) + " von " + hex + ": " + unser + " statt " + c);
  }
  return 0;
}
