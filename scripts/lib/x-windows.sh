# shellcheck shell=bash
# Shared by the scripts that take pictures of the program's windows under Wine on an
# X display (source it). Needs xwininfo (x11-utils) and ImageMagick's import.

# Xvfb has no window manager: let Wine draw the title bars itself (in $WINEPREFIX).
wine_draws_title_bars() {
    /usr/lib/wine/wine64 reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
}

# use_screenshot_prefix <prefix>: the Wine prefix the pictures are taken in, made when
# missing, drawing its own title bars.
use_screenshot_prefix() {
    export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    tests/wine/run.sh "$WINEPREFIX" cmd.exe /c exit 0 >/dev/null 2>&1 || true # make the prefix
    wine_draws_title_bars
}

# x_window_matching <xwininfo text> <seconds>: the first X window id whose line holds the
# text, "" when none came in time.
x_window_matching() {
    local id="" tries=$(($2 * 5))
    for _ in $(seq "$tries"); do
        id=$(xwininfo -root -tree 2>/dev/null | grep -F "$1" | awk '{print $1}' | head -1 || true)
        [ -n "$id" ] && break
        sleep 0.2
    done
    echo "$id"
}

# x_window <title> [seconds, default 20]: the window with exactly this title.
x_window() { x_window_matching "\"$1\"" "${2:-20}"; }

# x_window_besides <title> <id> [seconds, default 20]: a window with exactly this title other
# than the window id, such as a notice over a window of the same title.
x_window_besides() {
    local id="" tries=$((${3:-20} * 5))
    for _ in $(seq "$tries"); do
        id=$(xwininfo -root -tree 2>/dev/null | grep -F "\"$1\"" | awk '{print $1}' |
            grep -vx "$2" | head -1 || true)
        [ -n "$id" ] && break
        sleep 0.2
    done
    echo "$id"
}

# x_window_starting <text> [seconds, default 20]: the window whose title starts so.
x_window_starting() { x_window_matching "\"$1" "${2:-20}"; }

# take_window <id> <png file> <seconds to let it paint>
take_window() {
    sleep "$3"
    import -window "$1" -strip "$2"
}
