#!/usr/bin/env bash
# Runs one fuzz target for a while on its checked-in corpus.
#   fuzz/run.sh TARGET SECONDS     e.g. fuzz/run.sh lauf 600
# Targets: tokens format textdatei beobachtung koordinaten lauf tessavo kugel rtf gsi m5 sdr
# rohimport.
# Builds the "fuzz" preset first. New inputs go to build/fuzz/corpus/TARGET
# (the checked-in corpus stays as it is); a finding is saved under
# build/fuzz/befunde/ and printed with the command that reproduces it.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -ne 2 ]; then
  echo "Aufruf: fuzz/run.sh ZIEL SEKUNDEN" >&2
  exit 2
fi
ziel=$1
sekunden=$2
if [ ! -d "fuzz/corpus/$ziel" ]; then
  echo "Unbekanntes Ziel: $ziel" >&2
  exit 2
fi

[ -f build/fuzz/build.ninja ] || cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target "${ziel}_fuzz" >/dev/null

programm="build/fuzz/fuzz/${ziel}_fuzz"
arbeit="build/fuzz/corpus/$ziel"
befunde="build/fuzz/befunde"
mkdir -p "$arbeit" "$befunde"
protokoll="build/fuzz/${ziel}.log"

export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:symbolize=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen

status=0
"$programm" "$arbeit" "fuzz/corpus/$ziel" \
  -max_total_time="$sekunden" -timeout=25 -rss_limit_mb=2560 -max_len=65536 \
  -artifact_prefix="$befunde/${ziel}-" -print_final_stats=1 >"$protokoll" 2>&1 || status=$?

ausfuehrungen=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$protokoll" | grep -o '[0-9]*$' || true)
echo "$ziel: ${ausfuehrungen:-?} Ausführungen in $sekunden s"
if [ "$status" -ne 0 ]; then
  echo "$ziel: BEFUND (Status $status)" >&2
  grep -E 'BEFUND|ERROR: (AddressSanitizer|libFuzzer|UndefinedBehaviorSanitizer)|runtime error|SUMMARY' "$protokoll" | head -20 >&2 || true
  for datei in "$befunde/${ziel}-"*; do
    [ -f "$datei" ] || continue
    echo "Eingabe: $datei" >&2
    echo "Nachstellen: $programm $datei" >&2
    od -c "$datei" | head -20 >&2 || true  # od ends on SIGPIPE once head has its lines
  done
  exit 1
fi
