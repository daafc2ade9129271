#!/usr/bin/env bash
# Takes every screenshot of docs/screenshots under Xvfb and Wine: the welcome
# splash, the notices, the classic window and its dialogs (disclaimer, Create
# Folder question, the "Installing ..." window) clicked through by the window
# driver, the wizard's pages in every style and in Japanese, Russian and German
# (scripts/wizard-screenshots.sh), the folder selection window, the About
# notice, one wizard page at 150 % and 200 % DPI (Wine prefixes of their own), the
# question and success windows of an upgrade and the uninstaller's question, progress
# and result windows (scripts/lifecycle-screenshots.sh), and the patch window
# (scripts/patch-screenshot.sh).
# Usage: scripts/screenshots.sh [output folder] (default: docs/screenshots); without
# an X display it runs itself under a private Xvfb (scripts/with-display.sh). Needs the win64 build (targets setup,
# wizard_preview, window_driver, e2e_tests, win_tests), an X display, Wine's own fonts
# (fonts-wine) and a CJK font (fonts-wqy-microhei), xwininfo and ImageMagick;
# it installs the packages when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/x-windows.sh
source scripts/lib/x-windows.sh
out=$(realpath -m "${1:-docs/screenshots}")
mkdir -p "$out"

# East Asian text needs a font that Wine can fall back to; fc-list shows it is there.
scripts/install-deps.sh fontconfig fonts-wine fonts-wqy-microhei x11-utils imagemagick
if ! fc-list | grep -qi "wqy"; then
    echo "fc-list finds no WenQuanYi font: Japanese text would show as boxes." >&2
    exit 1
fi
[ -n "${DISPLAY:-}" ] || exec scripts/with-display.sh "$0" "$@" # a private Xvfb

setup_exe=$PWD/build/win64/bin/setup.exe
driver=$PWD/build/win64/bin/window_driver.exe
for program in "$setup_exe" "$driver" build/win64/bin/wizard_preview.exe; do
    [ -f "$program" ] || { echo "Build the win64 preset first (scripts/build.sh): no $program" >&2; exit 1; }
done
use_screenshot_prefix "$PWD/build/win64/wineprefix"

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
    id=$(x_window "$title")
    if [ -z "$id" ]; then
        echo "no window \"$title\" for $name" >&2
    else
        # 1.2 s: the window paints (and the splash fades)
        take_window "$id" "$out/$name.png" 1.2 && echo "$out/$name.png"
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

# snap <name> <window title>: the window as it stands now.
snap() {
    local id
    id=$(x_window "$2")
    if [ -z "$id" ]; then
        echo "no window \"$2\" for $1" >&2
        return
    fi
    take_window "$id" "$out/$1.png" 0.8 && echo "$out/$1.png"
}
drive() { /usr/lib/wine/wine64 "$driver" "$@" >/dev/null 2>&1; }

# The classic window, clicked through: its disclaimer, the Create Folder
# question and the "Installing ..." window (enough files that it stays a while).
pkg=$work/classic
mkdir -p "$pkg/many"
for i in $(seq 2000); do echo x >"$pkg/many/f$i.txt"; done
printf 'XYThis licence lets you use Sample Tool on any number of computers. It comes without any warranty.' >"$pkg/licence.txt"
printf '%b' '<PROGRAMINFO>\r\nNAME:Sample Tool\r\nVERSION:1.0\r\n</PROGRAMINFO>\r\n<GUI>\r\nGUITYPE:CLASSIC\r\nSHOWWELCOME:0\r\n</GUI>\r\n<DISCLAIMER>\r\nDEFAULT<USE>licence.txt\r\n</DISCLAIMER>\r\n<INSTALL>\r\nmany\\*.*<TO><PROGRAMFOLDER>\r\n</INSTALL>\r\n' >"$pkg/QVLset.dat"
rm -rf "$WINEPREFIX/drive_c/Sample Screens"
(cd "$pkg" && /usr/lib/wine/wine64 "$setup_exe" "$pkg/QVLset.dat" '/DIR=C:\Sample Screens\Sample Tool' >/dev/null 2>&1) &
pid=$!
snap classic-english "Sample Tool 1.0 Setup Program"
drive click "Sample Tool 1.0 Setup Program" "Install Now!"
snap dialog-disclaimer "Sample Tool 1.0 Information"
drive click "Sample Tool 1.0 Information" "Install Sample Tool"
snap dialog-create-folder "Create Folder?"
drive click "Create Folder?" "Yes"
snap dialog-install-message "Installing Sample Tool"
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
/usr/lib/wine/wineserver -k 2>/dev/null || true
rm -rf "$WINEPREFIX/drive_c/Sample Screens"

# The About notice from the wizard's About button.
pkg=$work/about
mkdir -p "$pkg"
echo x >"$pkg/tool.txt"
printf '%b' '<PROGRAMINFO>\r\nNAME:Sample Tool\r\nVERSION:1.0\r\n</PROGRAMINFO>\r\n<GUI>\r\nGUITYPE:WIZARD1\r\nSHOWWELCOME:0\r\nSHOWABOUTBUTTON:1\r\n</GUI>\r\n<INSTALL>\r\ntool.txt<TO><PROGRAMFOLDER>\r\n</INSTALL>\r\n' >"$pkg/QVLset.dat"
(cd "$pkg" && /usr/lib/wine/wine64 "$setup_exe" "$pkg/QVLset.dat" >/dev/null 2>&1) &
pid=$!
drive click "Sample Tool 1.0 Install" "About"
snap dialog-about "Notice"
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
/usr/lib/wine/wineserver -k 2>/dev/null || true

# The wizard's pages: every page of WIZARD1, the folder page of the other
# styles, three languages, and the folder selection window.
rm -f "$out"/wizard-*.png
scripts/wizard-screenshots.sh "$out" \
    wizard-WIZARD1-folder=100:WIZARD1:folder wizard-WIZARD1-agreement=100:WIZARD1:agreement \
    wizard-WIZARD1-progress=100:WIZARD1:progress wizard-WIZARD1-finish=100:WIZARD1:finish \
    wizard-WIZARD2-folder=100:WIZARD2:folder wizard-WIZARD3-folder=100:WIZARD3:folder \
    wizard-WIZARD4-folder=100:WIZARD4:folder wizard-WIZARD5-folder=100:WIZARD5:folder \
    wizard-WIZARD6-folder=100:WIZARD6:folder \
    wizard-japanese=800:WIZARD1:folder:ja_JP.UTF-8 wizard-russian=1200:WIZARD3:folder:ru_RU.UTF-8 \
    wizard-german=400:WIZARD4:folder:de_DE.UTF-8 \
    dialog-folder-browse=100:WIZARD1:browse

# 150 % and 200 %: each a prefix of its own whose screen has 144 or 192 dots per inch
# (100 % is wizard-WIZARD3-folder above).
for scale in 150:144 200:192; do
    dpi_prefix=$PWD/build/win64/wineprefix-dpi${scale%%:*}
    WINEPREFIX=$dpi_prefix tests/wine/run.sh "$dpi_prefix" cmd.exe /c exit 0 >/dev/null 2>&1 || true
    WINEPREFIX=$dpi_prefix /usr/lib/wine/wine64 reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "${scale##*:}" /f >/dev/null 2>&1
    WINEPREFIX=$dpi_prefix /usr/lib/wine/wineserver -k 2>/dev/null || true
    WIZARD_PREFIX=$dpi_prefix scripts/wizard-screenshots.sh "$out" \
        "wizard-WIZARD3-folder-${scale%%:*}dpi=100:WIZARD3:folder"
done

# The question before running programs are ended and the success window, as the
# life-cycle Wine test drives them through an upgrade (needs e2e_tests), and the
# uninstaller's windows, as its Wine test drives a removal (needs win_tests).
/usr/lib/wine/wineserver -k 2>/dev/null || true
scripts/lifecycle-screenshots.sh "$out"

# The patch window.
/usr/lib/wine/wineserver -k 2>/dev/null || true
scripts/patch-screenshot.sh "$out"
