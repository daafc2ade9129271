#!/usr/bin/env bash
# Takes screenshots of the setup program's windows under Xvfb and Wine:
# the welcome splash and the notice in English, Japanese and Russian.
# Usage: scripts/with-display.sh scripts/screenshots.sh [output folder]
# (default: docs/screenshots). Needs the win64 build, an X display, fc-list and
# a WenQuanYi font, xwininfo and ImageMagick; it installs the packages when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-docs/screenshots}")
mkdir -p "$out"

# East Asian text needs a font that Wine can fall back to; fc-list shows it is there.
scripts/install-deps.sh fontconfig fonts-wqy-microhei x11-utils imagemagick
if ! fc-list | grep -qi "wqy"; then
    echo "fc-list finds no WenQuanYi font: Japanese text would show as boxes." >&2
    exit 1
fi
[ -n "${DISPLAY:-}" ] || { echo "No X display: run scripts/with-display.sh $0" >&2; exit 1; }

setup_exe=$PWD/build/win64/bin/setup.exe
[ -f "$setup_exe" ] || { echo "Build the win64 preset first (scripts/build.sh)." >&2; exit 1; }
export WINEPREFIX=$PWD/build/win64/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
tests/wine/run.sh "$WINEPREFIX" cmd.exe /c exit 0 >/dev/null 2>&1 || true # make the prefix
# Xvfb has no window manager: let Wine draw the title bars itself.
/usr/lib/wine/wine64 reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# shoot <name> <window title or ""> <x11 class hint> <locale> <definition or -> [args]
shoot() {
    local name=$1 title=$2 locale=$3 definition=$4
    shift 4
    local pkg=$work/$name
    mkdir -p "$pkg"
    [ "$definition" = "-" ] || printf '%b' "$definition" >"$pkg/QVLset.dat"
    (cd "$pkg" && LANG=$locale LC_ALL=$locale /usr/lib/wine/wine64 "$setup_exe" "$@" >/dev/null 2>&1) &
    local pid=$! id=""
    if [ -z "$title" ]; then
        # The splash has no title: take the screen once it has faded, and trim
        # the empty desktop around it.
        sleep 2.2
        import -window root "$work/root.png"
        convert "$work/root.png" -trim +repage "$out/$name.png"
        echo "$out/$name.png"
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
        return
    fi
    for _ in $(seq 100); do
        id=$(xwininfo -root -tree 2>/dev/null | grep -F "\"$title\"" | awk '{print $1}' | head -1 || true)
        [ -n "$id" ] && break
        sleep 0.2
    done
    if [ -z "$id" ]; then
        echo "no window \"$title\" for $name" >&2
    else
        sleep 1.2 # let the window paint (and the splash fade)
        import -window "$id" "$out/$name.png"
        echo "$out/$name.png"
    fi
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    /usr/lib/wine/wineserver -k 2>/dev/null || true
}

program='<PROGRAMINFO>\r\nNAME:Sample Tool\r\nVERSION:1.0\r\nTYPE:UPGRADEONLY\r\nUPGRADETHIS:Sample Tool 0.9\r\n</PROGRAMINFO>\r\n<INSTALL>\r\ntool.exe<TO><PROGRAMFOLDER>\r\n</INSTALL>\r\n'
splash='<PROGRAMINFO>\r\nNAME:Sample Tool\r\nVERSION:1.0\r\n</PROGRAMINFO>\r\n<GUI>\r\nSHOWWELCOME:1\r\nWELCOMEVERSION:1\r\n</GUI>\r\n<INSTALL>\r\ntool.exe<TO><PROGRAMFOLDER>\r\n</INSTALL>\r\n'
gui() { printf '%s' "${program/<\/PROGRAMINFO>/<\/PROGRAMINFO>\\r\\n<GUI>\\r\\nUSELANGUAGE:$1\\r\\n<\/GUI>}"; }

shoot splash-english "" en_US.UTF-8 "$splash"
shoot notice-english "Notice" en_US.UTF-8 -
shoot notice-english-upgrade "Notice" en_US.UTF-8 "$(gui ENGLISH)"
shoot notice-japanese "お知らせ" ja_JP.UTF-8 "$(gui JAPANESE)"
shoot notice-russian "Уведомление" ru_RU.UTF-8 "$(gui RUSSIAN)"

dotnet() { printf '%s' "<PROGRAMINFO>\r\nNAME:Sample Tool\r\nVERSION:1.0\r\n</PROGRAMINFO>\r\n<GUI>\r\nUSELANGUAGE:$1\r\n</GUI>\r\n<PREREQUISITES>\r\nDOTNETVERSION:6.1\r\n</PREREQUISITES>\r\n<INSTALL>\r\ntool.exe<TO><PROGRAMFOLDER>\r\n</INSTALL>\r\n"; }
shoot missing-requirement-english "Missing Requirement" en_US.UTF-8 "$(dotnet ENGLISH)"
shoot missing-requirement-german "Fehlende Voraussetzung" de_DE.UTF-8 "$(dotnet GERMAN)"
