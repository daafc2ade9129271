#!/usr/bin/env bash
# Takes screenshots of the question before running programs are ended and of the success
# window, as the life-cycle test drives them through an upgrade (e2e_tests of the win64
# build) under Xvfb and Wine. The test holds each window while its picture is taken.
# Usage: scripts/with-display.sh scripts/lifecycle-screenshots.sh [output folder]
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/x-windows.sh
source scripts/lib/x-windows.sh
out=$(realpath -m "${1:-docs/screenshots}")
mkdir -p "$out"
[ -n "${DISPLAY:-}" ] || { echo "No X display: run scripts/with-display.sh $0" >&2; exit 1; }
tests=$PWD/build/win64/bin/e2e_tests.exe
[ -f "$tests" ] || { echo "Build the win64 targets setup and e2e_tests first." >&2; exit 1; }
# The test program makes its packages in C:\qvl-testwork: a prefix of its own, so that the
# other pictures' folder lists do not show that folder.
use_screenshot_prefix "$PWD/build/win64/wineprefix-lifecycle"
mkdir -p "$WINEPREFIX/drive_c/qvl-testwork"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
QVL_SCREENSHOT_PAUSE_MS=4000 /usr/lib/wine/wine64 "$tests" \
    --gtest_filter='LifeCycle.TheUserIsAsked*:LifeCycle.TheSuccessWindow*' >"$work/test.log" 2>&1 &
pid=$!

# shoot <window title> <name>: waits for the window, lets it paint, takes it.
shoot() {
    local title=$1 name=$2 id
    id=$(x_window "$title" 120)
    if [ -z "$id" ]; then
        echo "no window \"$title\"" >&2
        return 1
    fi
    take_window "$id" "$out/$name.png" 1.5 && echo "$out/$name.png"
    # The next window of the same title is another one.
    while xwininfo -id "$id" >/dev/null 2>&1; do sleep 0.2; done
}

status=0
shoot "Question" install-question-english || status=1
shoot "Install Successful" install-success-english || status=1
shoot "Install Successful" install-success-restart-english || status=1
wait "$pid" || { cat "$work/test.log" >&2; status=1; }
# The uninstaller the test ran removes its private copy once it has ended: let it finish
# before the display goes, or the Wine tests find the copy left behind.
timeout 60 /usr/lib/wine/wineserver -w || true
exit $status
