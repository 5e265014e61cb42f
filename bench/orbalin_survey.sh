#!/usr/bin/env bash
# Times orbalin-batch and tessavo-batch polarauswertung on generated surveys
# of 10k, 100k and 200k sphere groups (about 60k, 600k and 1.2M lines)
# beside the plain read-parse-write limit program, and prints time, peak
# memory and the ratio to the limit per size.
#
#   bash bench/orbalin_survey.sh [orbalin-batch [tessavo-batch]] [groups ...]
#
# Without paths it builds the programs in build/dev (Release-like flags).
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset dev >/dev/null
cmake --build --preset dev --target orbalin-batch tessavo-batch grenze >/dev/null
orbalin=build/dev/orbalin/orbalin-batch
tessavo=build/dev/tessavo/tessavo-batch
if [ $# -gt 0 ] && [ -x "$1" ] && [ ! -d "$1" ]; then orbalin=$1; shift; fi
if [ $# -gt 0 ] && [ -x "$1" ] && [ ! -d "$1" ]; then tessavo=$1; shift; fi
exec python3 bench/orbalin_survey.py --orbalin "$orbalin" --tessavo "$tessavo" \
  --grenze build/dev/bench/grenze "$@"
