#!/usr/bin/env bash
# Builds everything and installs the bundled example package under Wine: on
# your display when there is one, otherwise headless under Xvfb. Prints what
# the setup program did and where to look.
# Usage: scripts/demo.sh [package folder]   (default: examples/hello-tool)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
package_src=$(realpath "${1:-examples/hello-tool}")

if [ -z "${QVL_DEMO_INNER:-}" ]; then
    scripts/install-deps.sh
    echo "== building (a first build takes several minutes; every 10th step is shown)"
    scripts/build.sh 2>&1 | sed -u -n '/^== /p; /^FAILED/,$p; /error:/p; /^\[[0-9]*0\/[0-9]*\]/p'
    [ -x build/win64/bin/setup.exe ] || { echo "build failed"; exit 1; }
    echo "== built: build/win64/bin/setup.exe, build/win64/bin/Pellox.dll (and the win32 and host builds)"
    export QVL_DEMO_INNER=1
    exec scripts/with-display.sh "$0" "$@"
fi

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
target_unix=$WINEPREFIX/drive_c/Program\ Files/Hello\ Tool\ Demo
echo "== installing: setup.exe /QUIET \"/DIR=$target\" in $package"
echo "   (Wine prefix build/demo/wineprefix, display $DISPLAY)"
(cd "$package" && /usr/lib/wine/wine64 setup.exe /QUIET "/DIR=$target") && code=0 || code=$?
echo "== setup.exe ended with exit code $code (0 installed, 3010 installed and a restart is needed, 1603 not installed)"
if [ -f "$temp_unix/qvlreturnerror.dat" ]; then
    echo "   return-error file: $(cat "$temp_unix/qvlreturnerror.dat")"
fi
if [ "$code" = 0 ] || [ "$code" = 3010 ]; then
    echo "   installed into $target:"
    (cd "$target_unix" && find . -type f | sed 's|^\./|      |' | sort)
    echo "   desktop link: $(cd "$WINEPREFIX/drive_c/users" && find . -iname 'Hello Tool*.lnk' | sed 's|^\./||')"
    uninstall=$(/usr/lib/wine/wine64 reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Hello Tool 1.0' /v QuietUninstallString 2>/dev/null |
        sed -n 's/.*REG_SZ *//p' | tr -d '\r')
    echo "   Add/Remove Programs entry \"Hello Tool 1.0\": $uninstall"
    log="$package/Install Log-HelloTool.txt"
    [ -f "$log" ] && echo "   installation log: build/demo/package/Install Log-HelloTool.txt ($(wc -l <"$log") lines)"
    if [ -n "$uninstall" ]; then
        echo "== removing it again with the entry's quiet uninstall command"
        eval "set -- $uninstall" # the quoted program, the quoted QVLun.dat, /QUIET
        /usr/lib/wine/wine64 "$@" && ucode=0 || ucode=$?
        sleep 3 # the uninstaller's own file goes a moment after it has ended
        echo "   uninstaller exit code $ucode; folder left: $([ -e "$target_unix" ] && echo yes || echo no);" \
            "desktop link left: $(cd "$WINEPREFIX/drive_c/users" && find . -iname 'Hello Tool*.lnk' | grep -q . && echo yes || echo no);" \
            "registry key left: $(/usr/lib/wine/wine64 reg query 'HKCU\Software\Example Publisher\Hello Tool' >/dev/null 2>&1 && echo yes || echo no)"
    fi
fi
echo "   The interactive windows (wizard, classic window) run with: cd build/demo/package && wine64 setup.exe"
