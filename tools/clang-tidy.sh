#!/usr/bin/env bash
# The clang-tidy gate over the engine and the windows, with the checks in .clang-tidy.
# Usage: tools/clang-tidy.sh [BUILD_DIR [WINDOWS_BUILD_DIR]]
# (configured builds with compile_commands.json; the Windows files are checked
# when the second, a build of the windows preset, has been configured)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/clang}
windows=${2:-build/windows}
if [ ! -f "$build/compile_commands.json" ]; then
  echo "keine compile_commands.json in $build: erst konfigurieren (cmake --preset clang)" >&2
  exit 2
fi
dateien=$(ls core/*.cpp text/*.cpp dateien/*.cpp konsole/*.cpp observations/*.cpp rohdaten/*.cpp \
  orbalin/*.cpp tessavo/*.cpp gui/*.cpp orbalin/ui/*.cpp tessavo/ui/*.cpp | grep -v '_windows\.cpp$')
# Two at a time: the machines this runs on have two cores.
printf '%s\n' $dateien | xargs -P 2 -n 4 clang-tidy -p "$build" --quiet

# The files for Windows, as the MinGW cross build compiles them. The C
# runtime hands a file's HANDLE over as an integer (_get_osfhandle), so the
# cast from integer to pointer is Windows' own idiom there.
if [ -f "$windows/compile_commands.json" ]; then
  cxx=$(ls -d /usr/lib/gcc/x86_64-w64-mingw32/*-posix/include/c++ | head -n 1)
  ls dateien/*_windows.cpp konsole/*_windows.cpp tessavo/*_windows.cpp |
    xargs -P 2 -n 2 clang-tidy -p "$windows" --quiet --checks=-performance-no-int-to-ptr \
      --extra-arg=--target=x86_64-w64-mingw32 --extra-arg=-Wno-unknown-warning-option \
      --extra-arg=-isystem"$cxx" --extra-arg=-isystem"$cxx/x86_64-w64-mingw32" \
      --extra-arg=-isystem"$cxx/backward"
else
  echo "clang-tidy: keine Windows-Konfiguration in $windows, die Windows-Dateien bleiben ungeprüft" >&2
fi
