#!/usr/bin/env bash
# Installs the Debian packages the build needs, and with --tests or --bench also
# what the test suite or the benchmarks run. Safe to run again: it refreshes the
# package lists once and installs only what is missing.
#   bash tools/install-deps.sh           building, installing and running the plug-in
#   bash tools/install-deps.sh --tests   and the test suite
#   bash tools/install-deps.sh --bench   and the benchmarks
set -euo pipefail

with_tests=0
with_bench=0
for argument in "$@"; do
  case "$argument" in
    --tests) with_tests=1 ;;
    --bench) with_bench=1 ;;
    *) echo "install-deps: unknown option $argument (use --tests or --bench)" >&2; exit 2 ;;
  esac
done

# Building the deliverables, assembling their resources and rendering the demo.
build_packages=(
  build-essential cmake ninja-build ccache pkg-config python3
  juce-modules-source
  libboost-dev libboost-serialization-dev libboost-filesystem-dev libboost-system-dev
  libpoco-dev libssl-dev librapidxml-dev libutfcpp-dev
  libsqlite3-dev libsqlite3-0 libsndfile1-dev libsndfile1 fst-dev
  libx11-dev libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev libxtst-dev
  libfreetype-dev libfontconfig-dev libasound2-dev libgl-dev libgl1-mesa-dri
  zlib1g-dev libpng-dev libjpeg-dev
  libwebkit2gtk-4.0-dev libgtk-3-dev
  fonts-roboto-unhinted fonts-font-awesome python3-fonttools librsvg2-bin
)

# The test suite: GoogleTest, the virtual display, the programs the tests call
# (tools/data/test_programs.tsv names each one's package), the memory check, the
# decimal-comma locale, and the DAW whose plug-in scanner loads the bundle.
test_packages=(
  googletest libgtest-dev libgmock-dev
  xvfb xauth openssl unzip valgrind locales iproute2
  ardour
)

# The benchmarks: Google Benchmark, the host benchmark's peer plug-in, a display for
# the editor's, callgrind, and a window manager for the DAW's windows.
bench_packages=(
  libbenchmark-dev synthv1-lv2 xvfb xauth valgrind openbox
)

packages=("${build_packages[@]}")
if [ "$with_tests" -eq 1 ]; then packages+=("${test_packages[@]}"); fi
if [ "$with_bench" -eq 1 ]; then packages+=("${bench_packages[@]}"); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: everything is installed"
else
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Tests read the description's numbers under a decimal-comma locale, as some hosts
# set it.
if [ "$with_tests" -eq 1 ] && ! locale -a | grep -qix 'de_DE\.utf-\?8'; then
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8
fi
