#!/usr/bin/env bash
# Builds the three presets and runs every test: host unit tests natively, then
# the Windows tests under wine64 on an X display (Xvfb when there is none).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
echo "== host tests"
ctest --preset host -j2
echo "== Windows tests (wine64)"
scripts/with-display.sh ctest --preset win64
