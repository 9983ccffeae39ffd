#!/usr/bin/env bash
# Installs what is missing, builds the release configuration, installs the
# deliverables (the self-contained plug-in bundle, resources included, into ~/.vst3 or
# TARSINE_VST3_INSTALL_DIR; the other deliverables under the install prefix, default
# ~/.local) and renders a demo: the installed bundle plays a short phrase with its
# factory Default preset in the test host, which writes a WAV file.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TARSINE_RELEASE_BUILD_DIR:-$root/build-release}"
prefix="${TARSINE_INSTALL_PREFIX:-$HOME/.local}"
vst3_dir="${TARSINE_VST3_INSTALL_DIR:-$HOME/.vst3}"
jobs="${TARSINE_JOBS:-$(nproc)}"
demo="${TARSINE_DEMO_WAV:-$build/tarsine-demo.wav}"

bash "$root/tools/install-deps.sh"

cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release \
    -DTARSINE_BUILD_TESTS=OFF \
    -DTARSINE_BUILD_TEST_HOST=ON \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DTARSINE_VST3_INSTALL_DIR="$vst3_dir"
cmake --build "$build" -j "$jobs"
cmake --install "$build"
echo "Installed into $prefix; plug-in bundle in $vst3_dir/tarsine_vst3.vst3"

# The bundle carries its resources (Contents/Resources); what the plug-in writes for
# the user goes under $XDG_DATA_HOME (else ~/.local/share) or TARSINE_DATA_ROOT.
bundle="$vst3_dir/tarsine_vst3.vst3"
report="$("$build/tests/tarsine/host/tarsine_test_host" --bundle "$bundle" \
    --preset "$bundle/Contents/Resources/preset/Tarsine Synth3/Factory/Factory/Default" \
    --render "$demo" --seconds 4 | grep -v '^\[LOG\]')"
echo "$report" | grep -E '^(name|vendor|outputs|latency):'
echo "Demo WAV: $(echo "$report" | sed -n 's/^rendered: //p')"
echo "Peak level: $(echo "$report" | sed -n 's/^peak: //p')"
echo "Peak level of the first note: $(echo "$report" | sed -n 's/^first note peak: //p')"
