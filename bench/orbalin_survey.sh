#!/usr/bin/env bash
# Times orbalin-batch on generated surveys of 10k, 100k and 200k sphere groups
# (about 60k, 600k and 1.2M lines) and prints time and peak memory per size.
#
#   bash bench/orbalin_survey.sh [path/to/orbalin-batch] [groups ...]
#
# Without a path it builds orbalin-batch in build/dev (Release-like flags).
set -euo pipefail
cd "$(dirname "$0")/.."

programm=${1:-}
if [ -z "$programm" ]; then
  cmake --preset dev >/dev/null
  cmake --build --preset dev --target orbalin-batch >/dev/null
  programm=build/dev/orbalin/orbalin-batch
else
  shift
fi
exec python3 bench/orbalin_survey.py "$programm" "$@"
