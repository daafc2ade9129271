#!/usr/bin/env bash
# Builds setup.exe and installs the bundled example package under Wine through
# the wizard: on your display you click through it; headless (a private Xvfb)
# the window driver clicks and each page is saved under build/demo/. Then it
# prints what went where and removes it again with the quiet uninstall command
# of its Add/Remove Programs entry. Then it packs the same package into one
# program with qvltool, installs that unattended and removes it too. It builds
# only what it runs: the 64-bit setup.exe (with the uninstaller inside), the
# window driver, the launcher and qvltool.
# Usage: scripts/demo.sh [package folder]   (default: examples/hello-tool)
# Headless without the build step: QVL_DEMO_INNER=1 scripts/with-display.sh scripts/demo.sh
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/x-windows.sh
source scripts/lib/x-windows.sh
root=$PWD
package_src=$(realpath "${1:-examples/hello-tool}")

if [ -z "${QVL_DEMO_INNER:-}" ]; then
    echo "== The demo: it installs the Debian packages it needs when any is missing (Wine and the"
    echo "   64-bit Windows compiler: about 1 minute), builds setup.exe and the window driver for"
    echo "   64-bit Windows (about 5 minutes the first time, seconds once the compiler cache has"
    echo "   them), then installs examples/hello-tool under Wine through the wizard and removes it"
    echo "   again (about 1 minute, most of it making a Wine prefix the first time)."
    scripts/install-deps.sh cmake ninja-build ccache g++-mingw-w64-x86-64 googletest \
        wine wine64 fonts-wine xvfb xauth imagemagick x11-utils
    echo "== building setup.exe and the window driver (every 10th step is shown)"
    cmake --preset win64 >/dev/null
    cmake --build --preset win64 --target setup window_driver launcher qvltool 2>&1 |
        sed -u -n '/^FAILED/,$p; /error:/p; /^\[[0-9]*0\/[0-9]*\]/p'
    [ -x build/win64/bin/setup.exe ] && [ -x build/win64/bin/window_driver.exe ] &&
        [ -x build/win64/bin/launcher.exe ] && [ -x build/win64/bin/qvltool.exe ] ||
        { echo "build failed"; exit 1; }
    echo "== built: build/win64/bin/setup.exe (scripts/build.sh builds everything else)"
    export QVL_DEMO_INNER=1
    exec scripts/with-display.sh "$0" "$@"
fi

[ -n "${DISPLAY:-}" ] || exec scripts/with-display.sh "$0" "$@" # headless: a private Xvfb
export WINEPREFIX=$root/build/demo/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$root/build/demo"
tests/wine/run.sh "$WINEPREFIX" cmd.exe /c exit 0 >/dev/null 2>&1 || true # make the prefix
package=$root/build/demo/package
rm -rf "$package"
cp -r "$package_src" "$package"
cp build/win64/bin/setup.exe "$package/"
temp_dir=$(/usr/lib/wine/wine64 cmd.exe /c echo %TEMP% 2>/dev/null | tr -d '\r')
temp_unix=$(/usr/lib/wine/wine64 winepath -u "$temp_dir" 2>/dev/null || true)
rm -f "$temp_unix/qvlreturnerror.dat"

target='C:\Program Files\Hello Tool Demo'
title="Hello Tool 1.0 Install"
if [ -z "${QVL_PRIVATE_DISPLAY:-}" ]; then
    echo "== installing through the wizard on your display (DISPLAY=$DISPLAY): click it through"
    echo "   setup.exe \"/DIR=$target\" in build/demo/package"
    (cd "$package" && /usr/lib/wine/wine64 setup.exe "/DIR=$target") && code=0 || code=$?
else
    echo "== installing through the wizard on a private display; the window driver clicks"
    driver=$root/build/win64/bin/window_driver.exe
    shots=$root/build/demo/screenshots
    rm -rf "$shots"
    mkdir -p "$shots"
    drive() { /usr/lib/wine/wine64 "$driver" "$@" 2>/dev/null || echo "   the driver gave up: $*"; }
    # snap <file> <window title>: the window as it stands, its path printed.
    snap() {
        local id
        id=$(x_window "$2")
        [ -n "$id" ] || { echo "   no window \"$2\" to take"; return; }
        take_window "$id" "$shots/$1.png" 0.5 && echo "   screenshot: build/demo/screenshots/$1.png"
    }
    wine_draws_title_bars
    (cd "$package" && /usr/lib/wine/wine64 setup.exe "/DIR=$target") &
    setup_pid=$!
    drive wait "$title" "Next"
    snap 1-folder "$title"
    drive click "$title" "Next"
    snap 2-create-folder "Create Folder?"
    drive click "Create Folder?" "Yes"
    snap 3-progress "$title"
    drive wait "$title" "OK"
    snap 4-finish "$title"
    # Nobody would read the README here: its box is cleared before OK.
    drive uncheck "$title" "Open the README file when you click OK"
    drive click "$title" "OK"
    wait "$setup_pid" && code=0 || code=$?
fi
echo "== setup.exe ended with exit code $code (0 installed, 3010 installed and a restart is needed, 1603 not installed)"
if [ -f "$temp_unix/qvlreturnerror.dat" ]; then
    echo "   return-error file: $(cat "$temp_unix/qvlreturnerror.dat")"
fi
# The entry of the product, where a 32-bit setup.exe writes it (the 64-bit build does the same).
arp='HKLM\Software\WOW6432Node\Microsoft\Windows\CurrentVersion\Uninstall\Hello Tool 1.0'
arp_value() {
    { /usr/lib/wine/wine64 reg query "$arp" /v "$1" 2>/dev/null || true; } |
        sed -n 's/.*REG_SZ *//p' | tr -d '\r'
}

# show_and_remove <exit code> <folder asked for> <log>: what went where, then the
# quiet uninstall command of the Add/Remove Programs entry.
show_and_remove() {
    local code=$1 target=$2 log=$3 installed target_unix uninstall ucode
    # The folder chosen in the wizard, as its Add/Remove Programs entry records it.
    installed=$(arp_value InstallLocation)
    [ -n "$installed" ] && target=$installed
    target_unix=$(/usr/lib/wine/wine64 winepath -u "$target" 2>/dev/null | tr -d '\r')
    [ "$code" = 0 ] || [ "$code" = 3010 ] || return 0
    echo "   installed into $target:"
    (cd "$target_unix" && find . -type f | sed 's|^\./|      |' | sort)
    echo "   desktop link: $(cd "$WINEPREFIX/drive_c/users" && find . -iname 'Hello Tool*.lnk' | sed 's|^\./||')"
    uninstall=$(arp_value QuietUninstallString)
    echo "   Add/Remove Programs entry \"Hello Tool 1.0\": $uninstall"
    [ -f "$log" ] && echo "   installation log: ${log#"$root/"} ($(wc -l <"$log") lines;" \
        "bootstrapper warning: $(grep -q 'Not using the main setup bootstrapper' "$log" && echo yes || echo no))"
    [ -n "$uninstall" ] || return 0
    echo "== removing it again with the entry's quiet uninstall command"
    eval "set -- $uninstall" # the quoted program, the quoted QVLun.dat, /QUIET
    /usr/lib/wine/wine64 "$@" && ucode=0 || ucode=$?
    sleep 3 # the uninstaller's own file goes a moment after it has ended
    echo "   uninstaller exit code $ucode; folder left: $([ -e "$target_unix" ] && echo yes || echo no);" \
        "desktop link left: $(cd "$WINEPREFIX/drive_c/users" && find . -iname 'Hello Tool*.lnk' | grep -q . && echo yes || echo no);" \
        "registry key left: $(/usr/lib/wine/wine64 reg query 'HKCU\Software\Example Publisher\Hello Tool' >/dev/null 2>&1 && echo yes || echo no)"
}
show_and_remove "$code" "$target" "$package/Install Log-HelloTool.txt"
echo "   The windows again, by hand: cd build/demo/package && WINEPREFIX=$WINEPREFIX wine64 setup.exe"

# The same package as the one program a publisher ships: packed, then installed
# unattended by running that program. Its log goes to the temporary folder.
packed=$root/build/demo/HelloTool.exe
packed_win=$(/usr/lib/wine/wine64 winepath -w "$packed" 2>/dev/null | tr -d '\r')
rm -f "$packed" "$temp_unix/Install Log-HelloTool.txt"
rm -f "$package"/Install\ Log-*
echo "== packing the package into one program: qvltool.exe pack build/demo/package build/demo/HelloTool.exe"
/usr/lib/wine/wine64 "$root/build/win64/bin/qvltool.exe" pack \
    "$(/usr/lib/wine/wine64 winepath -w "$package" 2>/dev/null | tr -d '\r')" "$packed_win" | sed 's/^/   /'
[ -f "$packed" ] || { echo "   packing failed"; exit 1; }
echo "   $(stat -c %s "$packed") bytes: the launcher, then every file of the package, each compressed on its own"
packed_target='C:\Program Files\Hello Tool Packed'
echo "== installing it unattended: HelloTool.exe /QUIET \"/DIR=$packed_target\" /NOREMOVELOGFILE"
/usr/lib/wine/wine64 "$packed" /QUIET "/DIR=$packed_target" /NOREMOVELOGFILE && code=0 || code=$?
echo "== HelloTool.exe ended with exit code $code (setup's own, handed back by the launcher)"
show_and_remove "$code" "$packed_target" "$temp_unix/Install Log-HelloTool.txt"
echo "   By hand, with the wizard: WINEPREFIX=$WINEPREFIX wine64 build/demo/HelloTool.exe"
