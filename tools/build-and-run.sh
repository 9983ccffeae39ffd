#!/usr/bin/env bash
# Installs what is missing, builds the release configuration and installs the
# deliverables under the install prefix (default: ~/.local, plug-in bundle in ~/.vst3).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TARSINE_RELEASE_BUILD_DIR:-$root/build-release}"
prefix="${TARSINE_INSTALL_PREFIX:-$HOME/.local}"
jobs="${TARSINE_JOBS:-$(nproc)}"

bash "$root/tools/install-deps.sh"

cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release \
    -DTARSINE_BUILD_TESTS=OFF \
    -DCMAKE_INSTALL_PREFIX="$prefix"
cmake --build "$build" -j "$jobs"
cmake --install "$build"
echo "Installed into $prefix"
