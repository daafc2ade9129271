#!/usr/bin/env bash
# Takes a screenshot of the patch window (Patch1) in English: installs a small
# product quietly, then starts a patch for it and shoots its window.
# Usage: scripts/with-display.sh scripts/patch-screenshot.sh [output folder]
# (default: docs/screenshots). Needs the win64 build, an X display, xwininfo
# and ImageMagick.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/x-windows.sh
source scripts/lib/x-windows.sh
out=$(realpath -m "${1:-docs/screenshots}")
mkdir -p "$out"
[ -n "${DISPLAY:-}" ] || { echo "No X display: run scripts/with-display.sh $0" >&2; exit 1; }
setup_exe=$PWD/build/win64/bin/setup.exe
[ -f "$setup_exe" ] || { echo "Build the win64 preset first (scripts/build.sh)." >&2; exit 1; }
use_screenshot_prefix "$PWD/build/win64/wineprefix"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
wpath() { /usr/lib/wine/wine64 winepath -w "$1" 2>/dev/null | tr -d '\r'; }

mkdir -p "$work/product" "$work/patch" "$work/target"
echo tool >"$work/product/tool.txt"
echo fixed >"$work/patch/tool.txt"
printf '%b' '<PROGRAMINFO>\r\nNAME:Sample Tool\r\nVERSION:2.0\r\n</PROGRAMINFO>\r\n<INSTALL>\r\ntool.txt<TO><PROGRAMFOLDER>\r\n</INSTALL>\r\n' >"$work/product/QVLset.dat"
printf '%b' '<PROGRAMINFO>\r\nNAME:Sample Tool Fix\r\nVERSION:1.1\r\nTYPE:PATCH\r\nPATCHTHIS:Sample Tool 2.0\r\nPATCHINFO:Fixes the crash when a file is saved to a network folder.\r\n</PROGRAMINFO>\r\n<INSTALL>\r\nOVERWRITE:1\r\ntool.txt<TO><PROGRAMFOLDER>\r\n</INSTALL>\r\n' >"$work/patch/QVLset.dat"

target=$(wpath "$work/target/Sample Tool")
(cd "$work/product" && /usr/lib/wine/wine64 "$setup_exe" "$(wpath "$work/product")\\QVLset.dat" /QUIET "/DIR=$target" >/dev/null 2>&1)

(cd "$work/patch" && /usr/lib/wine/wine64 "$setup_exe" "$(wpath "$work/patch")\\QVLset.dat" >/dev/null 2>&1) &
pid=$!
id=$(x_window "Sample Tool Fix 1.1")
if [ -z "$id" ]; then
    echo "no patch window" >&2
else
    take_window "$id" "$out/patch-english.png" 1.2 && echo "$out/patch-english.png"
fi
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
/usr/lib/wine/wineserver -k 2>/dev/null || true
# The product goes again: the prefix is shared with the tests.
for root in HKLM HKCU; do
    /usr/lib/wine/wine64 reg delete "$root\\SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\UNINSTALL\\Sample Tool 2.0" /f >/dev/null 2>&1 || true
done
