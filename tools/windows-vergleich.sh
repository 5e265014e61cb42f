#!/usr/bin/env bash
# Runs the console programs of a Linux build and of the Windows build (under
# Wine) on the same inputs and compares everything they leave: exit status,
# stdout, stderr and every file, byte for byte.
#
#   tools/windows-vergleich.sh [LINUX_BUILD] [WINDOWS_BUILD]
#
# Defaults: build/release and build/windows. Each case runs in two scratch
# folders of its own, with names relative to the folder, so the messages
# that name files read the same on both.
set -euo pipefail
cd "$(dirname "$0")/.."
quelle=$PWD
linux=$(realpath "${1:-build/release}")
windows=$(realpath "${2:-build/windows}")
wine="$quelle/tools/wine.sh"

arbeit=$(mktemp -d "${TMPDIR:-/tmp}/windows-vergleich.XXXXXX")
trap 'rm -rf "$arbeit"' EXIT

faelle=0
fehler=0

# fall NAME ORDNER_IM_FALL PROGRAMM ARGUMENTE... ; the inputs are copied in by
# the command in $vorbereiten before each side runs.
fall() {
  local name=$1 unterordner=$2 programm=$3
  shift 3
  faelle=$((faelle + 1))
  local seite
  for seite in linux windows; do
    local ordner="$arbeit/$faelle-$seite/$unterordner"
    mkdir -p "$ordner"
    (cd "$ordner" && eval "$vorbereiten")
    local status=0
    if [ "$seite" = linux ]; then
      (cd "$ordner" && "$linux/$programm" "$@" </dev/null >"$arbeit/$faelle-$seite.out" \
        2>"$arbeit/$faelle-$seite.err") || status=$?
    else
      (cd "$ordner" && "$wine" "$windows/$programm.exe" "$@" </dev/null \
        >"$arbeit/$faelle-$seite.out" 2>"$arbeit/$faelle-$seite.err") || status=$?
    fi
    echo "$status" >"$arbeit/$faelle-$seite.status"
  done
  local unterschied=""
  for teil in status out err; do
    cmp -s "$arbeit/$faelle-linux.$teil" "$arbeit/$faelle-windows.$teil" ||
      unterschied+=" $teil"
  done
  if ! diff -r "$arbeit/$faelle-linux" "$arbeit/$faelle-windows" >/dev/null; then
    unterschied+=" Dateien"
  fi
  local dateien
  dateien=$(cd "$arbeit/$faelle-linux" && find . -type f | wc -l)
  if [ -n "$unterschied" ]; then
    fehler=$((fehler + 1))
    echo "VERSCHIEDEN  $name:$unterschied"
    diff -r "$arbeit/$faelle-linux" "$arbeit/$faelle-windows" | head -20 || true
    for teil in out err; do
      diff <(od -c "$arbeit/$faelle-linux.$teil") <(od -c "$arbeit/$faelle-windows.$teil") |
        head -10 || true
    done
  else
    echo "gleich       $name (Status $(cat "$arbeit/$faelle-linux.status"), $dateien Dateien)"
  fi
}

golden=orbalin/tests/golden
for g in grenzen grob lage2_komma; do
  vorbereiten="cp '$quelle/$golden/$g'/*.* ."
  fall "golden $g" . orbalin/orbalin-batch --overwrite EIN.DAT AUS.DAT KOORD.KOR
done
vorbereiten="cp '$quelle/$golden/wiederholung/EIN.DAT' ."
fall "golden wiederholung" . orbalin/orbalin-batch --overwrite EIN.DAT EIN.DAT
fall "golden wiederholung ohne --overwrite, kein Terminal" . orbalin/orbalin-batch EIN.DAT EIN.DAT

vorbereiten="cp '$quelle'/examples/* ."
fall "Beispiel mit Koordinaten und Übersicht" . orbalin/orbalin-batch --overwrite \
  --summary Übersicht.csv --threads 2 Messung.DAT Neu.DAT Messung.KOR
fall "Beispiel an Ort und Stelle, zweimal gesichert" . orbalin/orbalin-batch --overwrite \
  Messung.DAT Messung.DAT Messung.KOR
fall "Beispiel ohne Sicherung" . orbalin/orbalin-batch --overwrite --no-backup --sigma 1.5 \
  Messung.DAT Messung.DAT Messung.KOR
fall "Eingabe fehlt" . orbalin/orbalin-batch --overwrite Fehlt.DAT Neu.DAT
fall "falscher Aufruf" . orbalin/orbalin-batch --sigma
# orbalin-batch's and tessavo-batch's help differ on Windows by design (--pdf,
# the Konvert folder); orbalin-import's is the same.
fall "Hilfe von orbalin-import" . orbalin/orbalin-import --help
fall "Version" . orbalin/orbalin-batch --version

vorbereiten="cp '$quelle/examples/Messung.DAT' 'Müller Straße.DAT' &&
  cp '$quelle/examples/Messung.KOR' 'Müller Straße.KOR'"
fall "Müller Straße.DAT in einem Ordner mit Leerzeichen" "Job Ordner mit Leerzeichen" \
  orbalin/orbalin-batch --overwrite "Müller Straße.DAT" "Müller Straße.DAT" "Müller Straße.KOR"

vorbereiten="cp '$quelle'/orbalin/tests/rohdaten/*.* ."
for roh in 180416-1.m5 20151125.sdr gsisample.gsi kugel.gsi network.GSI; do
  fall "orbalin-import $roh" . orbalin/orbalin-import --overwrite --kor Roh.KOR "$roh"
  fall "orbalin-batch auf $roh" . orbalin/orbalin-batch --overwrite "$roh" Aus.DAT Roh.KOR
done
fall "orbalin-import: keine Rohdatei" . orbalin/orbalin-import README.md

vorbereiten="cp '$quelle'/examples/* '$quelle'/tessavo/tests/daten/polar.dat ."
fall "tessavo polarauswertung Beispiel" . tessavo/tessavo-batch polarauswertung Polar.dat
fall "tessavo polarauswertung Testdaten" . tessavo/tessavo-batch polarauswertung \
  --sigma 2 polar.dat
for format in 0 1 4 7; do
  fall "tessavo rechne-datei --format $format" . tessavo/tessavo-batch rechne-datei \
    --format "$format" Kugel.txt
done
fall "tessavo konvert" . tessavo/tessavo-batch konvert Konvert.beb Konvert.Kor
fall "tessavo falscher Befehl" . tessavo/tessavo-batch rechne

echo "$faelle Fälle, $fehler verschieden"
[ "$fehler" -eq 0 ]
