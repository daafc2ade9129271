#!/usr/bin/env bash
# Takes screenshots of the wizard's pages with a stand-in install (the
# wizard_preview program of the win64 build) under Xvfb and Wine; part of
# scripts/screenshots.sh, which takes every picture of docs/screenshots.
# Usage: scripts/with-display.sh scripts/wizard-screenshots.sh [output folder] [shot ...]
# A shot is <file name>=<language base>:<GUITYPE>:<page>[:<locale>[:<HIRESOLUTIONSCALE>]],
# e.g. wizard-german=400:WIZARD3:agreement:de_DE.UTF-8; page is folder, agreement,
# progress, finish or browse (the folder selection window). WIZARD_PREFIX names
# another Wine prefix (e.g. one set to 150 % DPI).
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/x-windows.sh
source scripts/lib/x-windows.sh
out=$(realpath -m "${1:-docs/screenshots}")
shift || true
mkdir -p "$out"
[ -n "${DISPLAY:-}" ] || { echo "No X display: run scripts/with-display.sh $0" >&2; exit 1; }
preview=$PWD/build/win64/bin/wizard_preview.exe
[ -f "$preview" ] || { echo "Build the win64 target wizard_preview first." >&2; exit 1; }
use_screenshot_prefix "${WIZARD_PREFIX:-$PWD/build/win64/wineprefix}"

shots=("$@")
[ ${#shots[@]} -gt 0 ] || shots=(wizard-WIZARD1-folder=100:WIZARD1:folder)

for shot in "${shots[@]}"; do
    name=${shot%%=*}
    IFS=: read -r base gui page locale scale <<<"${shot#*=}"
    locale=${locale:-en_US.UTF-8}
    scale=${scale:-1}
    LANG=$locale LC_ALL=$locale /usr/lib/wine/wine64 "$preview" "$base" "$gui" "$page" "$scale" >/dev/null 2>&1 &
    pid=$!
    title="Sample Tool 1.0"
    [ "$page" != browse ] || title="Choose Folder"
    id=$(x_window_starting "$title")
    case $page in
    folder | browse) settle=1.5 ;; agreement) settle=2.5 ;; progress) settle=3 ;; *) settle=8 ;;
    esac
    if [ -n "$id" ]; then
        take_window "$id" "$out/$name.png" "$settle" && echo "$out/$name.png"
    else
        echo "no wizard window for $shot" >&2
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    /usr/lib/wine/wineserver -k 2>/dev/null || true
done
