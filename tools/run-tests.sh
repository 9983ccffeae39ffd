#!/usr/bin/env bash
# Installs what is missing, builds the test configuration (AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs the whole suite under a virtual display.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${TARSINE_TEST_BUILD_DIR:-$root/build-tests}"
jobs="${TARSINE_JOBS:-$(nproc)}"
# The sanitized test build and the release build together outgrow ccache's
# default 5 GB, which then evicts the objects a warm rebuild needs.
export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-15G}"

bash "$root/tools/install-deps.sh" --tests
# Names a program the tests call that is missing, before a test fails on it.
python3 "$root/tools/check_test_programs.py"

cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=Debug \
    -DTARSINE_SANITIZE=ON \
    -DTARSINE_BUILD_TESTS=ON
cmake --build "$build" -j "$jobs"

# GUI tests need a display: start a private Xvfb unless one is given.
xvfb_pid=""
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
    display_number=$((90 + RANDOM % 400))
    Xvfb ":$display_number" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":$display_number"
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
cd "$build"
ctest --output-on-failure -j "$jobs" --timeout 600
