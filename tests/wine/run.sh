#!/usr/bin/env bash
# Runs a Windows program under wine64 with the given prefix, creating the prefix
# on first use. Usage: run.sh <prefix> <program.exe> [args...]
# QVL_WINE_SLOT=<name> gives the run a prefix of its own beside the given one
# (<prefix>-<name>), and QVL_PRIVATE_XVFB=1 an X display of its own: test programs run
# side by side that way without sharing a registry, a file system or a screen.
set -euo pipefail
prefix=$1
shift
[ -n "${QVL_WINE_SLOT:-}" ] && prefix=$prefix-$QVL_WINE_SLOT
export WINEPREFIX=$prefix
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono/Gecko install prompts in a fresh prefix.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
wine=/usr/lib/wine/wine64

if [ ! -f "$prefix/.ready" ]; then
    mkdir -p "$(dirname "$prefix")"
    (
        flock 9
        if [ ! -f "$prefix/.ready" ]; then
            # Only a prefix that wineboot finished is marked ready; a failed one is
            # made again by the next run.
            booted=yes
            "$wine" wineboot -i >"$prefix.log" 2>&1 || booted=no
            /usr/lib/wine/wineserver -w || true # the registry is saved when it ends
            # The user's shell folders are links into the Linux home folder: make
            # them the prefix's own, so that links an install places stay in it.
            for folder in "$prefix"/drive_c/users/*/*; do
                if [ -L "$folder" ]; then rm "$folder" && mkdir "$folder"; fi
            done
            if [ "$booted" = yes ] && [ -f "$prefix/system.reg" ]; then
                touch "$prefix/.ready"
            else
                echo "run.sh: could not create the Wine prefix $prefix (see $prefix.log)" >&2
                exit 1
            fi
        fi
    ) 9>"$prefix.lock"
fi

# A test run's scratch folder (C:\qvl-testwork), on its prefix's own drive; the prefixes
# that pictures are taken in stay without it.
if [ -n "${QVL_WINE_SLOT:-}" ]; then mkdir -p "$prefix/drive_c/qvl-testwork"; fi

# The programs under test are 64-bit builds that take the paths of the shipped 32-bit program,
# so they look for the system's programs and libraries in the 32-bit system folder. On 64-bit
# Windows that folder holds a 32-bit twin of each; a prefix of this 64-bit-only Wine leaves it
# empty. The few they use get their 64-bit twins here.
# The same holds for the registry's 32-bit view: Internet Explorer's version gets its twin there.
wow64=$prefix/drive_c/windows/syswow64
if [ -d "$wow64" ] && [ ! -f "$prefix/.wow64-twins" ]; then
    for twin in cmd.exe notepad.exe ping.exe regsvr32.exe rundll32.exe msvcrt.dll msi.dll psapi.dll; do
        native=$prefix/drive_c/windows/system32/$twin
        if [ -f "$native" ] && [ ! -e "$wow64/$twin" ]; then cp "$native" "$wow64/$twin"; fi
    done
    ie='HKLM\Software\Wow6432Node\Microsoft\Internet Explorer'
    for value in Version svcVersion; do
        data=$(sed -n '/^\[Software\\\\Microsoft\\\\Internet Explorer\]/,/^$/p' "$prefix/system.reg" |
            sed -n "s/^\"$value\"=\"\\(.*\\)\"\r\{0,1\}$/\\1/p")
        if [ -n "$data" ]; then "$wine" reg add "$ie" /v "$value" /d "$data" /f >/dev/null 2>&1 || true; fi
    done
    # Its wineserver (and any desktop it made without a display) ends before the run starts.
    /usr/lib/wine/wineserver -w || true
    touch "$prefix/.wow64-twins"
fi

# Marlett, Wine's own font of the title-bar buttons (Debian's fonts-wine), lies where this
# Wine does not look: without it the close box is the letter "r". The prefix's font folder
# gets it. (Wine's other fonts stay out: with them bold texts come out thin.)
fonts=$prefix/drive_c/windows/Fonts
if [ -f /usr/share/wine/fonts/marlett.ttf ] && [ -d "$fonts" ] && [ ! -e "$fonts/marlett.ttf" ]; then
    cp /usr/share/wine/fonts/marlett.ttf "$fonts/"
fi

# Programs with windows need a display; use a private Xvfb when there is none.
if [ -z "${DISPLAY:-}" ] || [ -n "${QVL_PRIVATE_XVFB:-}" ]; then
    # shellcheck source=scripts/lib/private-display.sh
    source "$(dirname "$0")/../../scripts/lib/private-display.sh"
    start_private_display
    status=0
    "$wine" "$@" || status=$?
    stop_private_display
    exit "$status"
fi
exec "$wine" "$@"
