#!/usr/bin/env bash
# Builds the three presets and runs every test: host tests natively, the host
# unit tests again under sanitizers, then the Windows tests under wine64 on an X
# display (Xvfb when there is none).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
echo "== host tests"
ctest --preset host -j2
echo "== host unit tests under AddressSanitizer and UndefinedBehaviorSanitizer"
cmake --preset host-asan >/dev/null
cmake --build --preset host-asan
ctest --preset host-asan -j2
echo "== fuzz targets (short run)"
mkdir -p build
if ! tests/fuzz/run.sh "${QVL_FUZZ_SECONDS:-15}" >build/fuzz.log 2>&1; then
    tail -40 build/fuzz.log
    echo "fuzzing found a problem: see build/fuzz.log and build/fuzz/artifacts/" >&2
    exit 1
fi
grep -E "^==|^Done" build/fuzz.log || true
echo "== Windows tests (wine64)"
scripts/with-display.sh ctest --preset win64
