#!/usr/bin/env bash
# Takes screenshots of the question before running programs are ended and of the success
# window, as the life-cycle test drives them through an upgrade (e2e_tests of the win64
# build), and of the uninstaller's question, progress and result windows, as its Wine test
# drives a removal (win_tests), under Xvfb and Wine. The tests hold each window while its
# picture is taken.
# Usage: scripts/with-display.sh scripts/lifecycle-screenshots.sh [output folder]
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/x-windows.sh
source scripts/lib/x-windows.sh
out=$(realpath -m "${1:-docs/screenshots}")
mkdir -p "$out"
[ -n "${DISPLAY:-}" ] || { echo "No X display: run scripts/with-display.sh $0" >&2; exit 1; }
tests=$PWD/build/win64/bin/e2e_tests.exe
win_tests=$PWD/build/win64/bin/win_tests.exe
[ -f "$tests" ] && [ -f "$win_tests" ] ||
    { echo "Build the win64 targets setup, e2e_tests and win_tests first." >&2; exit 1; }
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

# The uninstaller: its question, the progress window while a program of the product holds the
# removal part-way, and the result notice over the full bar (all titled "Uninstall").
timeout 60 /usr/lib/wine/wineserver -w || true
QVL_SCREENSHOT_PAUSE_MS=4000 /usr/lib/wine/wine64 "$win_tests" \
    --gtest_filter='UninstallerWin.TheProgressBarFollowsTheRemovalToItsEnd' >"$work/win.log" 2>&1 &
pid=$!
shoot "Uninstall" uninstall-question-english || status=1
progress=$(x_window "Uninstall" 60)
if [ -n "$progress" ]; then
    # Let the first held program go and the bar move to its held place.
    take_window "$progress" "$out/uninstall-progress-english.png" 2.5 &&
        echo "$out/uninstall-progress-english.png"
    result=$(x_window_besides "Uninstall" "$progress" 60)
    if [ -n "$result" ]; then
        take_window "$result" "$out/uninstall-result-english.png" 1.5 &&
            echo "$out/uninstall-result-english.png"
    else
        echo "no result notice" >&2
        status=1
    fi
else
    echo "no progress window" >&2
    status=1
fi
wait "$pid" || { cat "$work/win.log" >&2; status=1; }
# The uninstaller the test ran removes its private copy once it has ended: let it finish
# before the display goes, or the Wine tests find the copy left behind.
timeout 60 /usr/lib/wine/wineserver -w || true
exit $status
