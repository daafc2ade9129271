#!/usr/bin/env bash
# Builds the three presets and runs every test: host tests natively, the host unit tests
# again under sanitizers, a short fuzzing run, then the Windows tests under wine64, the test
# programs side by side, each with a Wine prefix and an X display of its own. The time of
# each stage is printed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/stages.sh
source scripts/lib/stages.sh

build_preset() {
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1"
}

fuzz_briefly() {
    mkdir -p build
    if ! tests/fuzz/run.sh "${QVL_FUZZ_SECONDS:-15}" >build/fuzz.log 2>&1; then
        tail -40 build/fuzz.log
        echo "fuzzing found a problem: see build/fuzz.log and build/fuzz/artifacts/" >&2
        return 1
    fi
    grep -E "^==|^Done" build/fuzz.log || true
}

stage "packages" scripts/install-deps.sh
stage "build host" build_preset host
stage "build win64" build_preset win64
stage "build win32" build_preset win32
stage "host tests" ctest --preset host -j2
stage "build host-asan" build_preset host-asan
stage "host unit tests under sanitizers" ctest --preset host-asan -j2
stage "fuzz targets (short run)" fuzz_briefly
stage "Windows tests (wine64)" ctest --preset win64 -j"${QVL_WINE_JOBS:-4}"
