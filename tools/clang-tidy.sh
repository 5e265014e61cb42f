#!/usr/bin/env bash
# The clang-tidy gate over the engine and the windows, with the checks in .clang-tidy.
# Usage: tools/clang-tidy.sh [BUILD_DIR]  (a configured build with compile_commands.json)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/clang}
if [ ! -f "$build/compile_commands.json" ]; then
  echo "keine compile_commands.json in $build: erst konfigurieren (cmake --preset clang)" >&2
  exit 2
fi
dateien=$(ls core/*.cpp text/*.cpp dateien/*.cpp konsole/*.cpp observations/*.cpp rohdaten/*.cpp \
  orbalin/*.cpp tessavo/*.cpp gui/*.cpp orbalin/ui/*.cpp tessavo/ui/*.cpp)
# Two at a time: the machines this runs on have two cores.
printf '%s\n' $dateien | xargs -P 2 -n 4 clang-tidy -p "$build" --quiet
