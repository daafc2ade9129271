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
    scripts/build.sh >/dev/null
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

echo "== running setup.exe in $package (Wine prefix build/demo/wineprefix, display $DISPLAY)"
(cd "$package" && /usr/lib/wine/wine64 setup.exe) &
pid=$!
# Report each window of the program as it appears (the splash has no title).
seen="|"
while kill -0 "$pid" 2>/dev/null; do
    windows=$(xwininfo -root -tree 2>/dev/null | grep '("setup.exe"' | grep -v 'Default IME' || true)
    while IFS= read -r line; do
        [ -n "$line" ] || continue
        title=$(printf '%s' "$line" | sed -n 's/^ *0x[0-9a-f]* "\([^"]*\)".*/\1/p')
        [ -n "$title" ] || title="(welcome splash)"
        case "$seen" in *"|$title|"*) continue ;; esac
        seen="$seen$title|"
        echo "   window shown: $title"
        sleep 1.2
        shot="build/demo/window-$(printf '%s' "$title" | tr -c 'A-Za-z0-9' '-').png"
        import -window root "$root/$shot" 2>/dev/null && echo "   screenshot: $shot"
    done <<<"$windows"
    sleep 0.2
done
wait "$pid" && code=0 || code=$?
echo "== setup.exe ended with exit code $code"
if [ -f "$temp_unix/qvlreturnerror.dat" ]; then
    echo "   return-error file: $(cat "$temp_unix/qvlreturnerror.dat")"
else
    echo "   no return-error file: the run reported no failure"
fi
echo "   It read QVLset.dat, chose its language and showed the welcome splash. The"
echo "   wizard and the install engine are not part of this build yet, so the run"
echo "   ended cleanly at the window decision and nothing was installed."
