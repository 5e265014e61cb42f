#!/usr/bin/env bash
# Installs everything needed to build, test and run Orbalin and Tessavo on Debian.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential
  cmake
  clang
  clang-format
  clang-tidy
  libclang-rt-14-dev
  dpkg-dev
  file
  ninja-build
  pkg-config
  qt6-base-dev
  qt6-base-dev-tools
  qt6-tools-dev-tools
  qt6-translations-l10n
  qt6-svg-dev
  libqt6svg6
  qt6-qpa-plugins
  libgl-dev
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  xvfb
  # pdftotext and pdftoppm: the tests read printed PDFs back.
  poppler-utils
  xauth
  fonts-dejavu-core
  locales
  python3
  # The fuzz targets: clang with libFuzzer and the sanitizer runtimes.
  clang
  libclang-rt-14-dev
  # The Windows build: the MinGW-w64 cross compiler, Wine to run what it
  # builds.
  g++-mingw-w64-x86-64-posix
  wine64
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${packages[@]}"

# Tests read and write numbers under a comma-decimal locale too.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  if [ -f /etc/locale.gen ]; then
    $SUDO sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
    $SUDO locale-gen >/dev/null
  fi
fi
