#!/usr/bin/env bash
# Sets up a fresh Debian machine, builds both programs and starts Orbalin.
# Without a display it runs orbalin-batch on a copy of examples/ instead, in a
# scratch folder, so the repository's own files never change.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake --preset dev
cmake --build --preset dev

bin=build/dev
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ "${1:-}" != "--batch" ]; then
  exec "$bin/orbalin/ui/orbalin"
fi

echo "Kein Bildschirm gefunden: orbalin-batch rechnet das Beispiel in einem Arbeitsordner."
arbeit=$(mktemp -d "${TMPDIR:-/tmp}/orbalin-beispiel.XXXXXX")
cp examples/* "$arbeit/"
echo "Arbeitsordner: $arbeit"
status=0
"$bin/orbalin/orbalin-batch" --overwrite "$arbeit/Messung.DAT" "$arbeit/Messung.DAT" \
  "$arbeit/Messung.KOR" || status=$?
echo
echo "== Protokoll ($arbeit/Messung.LST)"
cat "$arbeit/Messung.LST" 2>/dev/null | tr -d '\r' | iconv -f WINDOWS-1252 -t UTF-8 || true
exit $status
