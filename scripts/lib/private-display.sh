# shellcheck shell=bash
# start_private_display: starts an Xvfb of this shell's own and exports DISPLAY; the server
# ends with the shell (stop_private_display). Xvfb picks a free display number itself
# (-displayfd), so programs started side by side never race for the same one.
start_private_display() {
    local dir
    dir=$(mktemp -d)
    mkfifo "$dir/number"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$dir/number" >/dev/null 2>&1 &
    qvl_xvfb_pid=$!
    local number
    read -r -t 30 number <"$dir/number" || number=
    rm -rf "$dir"
    if [ -z "$number" ]; then
        echo "could not start Xvfb" >&2
        return 1
    fi
    export DISPLAY=":$number" QVL_PRIVATE_DISPLAY=1
}

stop_private_display() {
    [ -n "${qvl_xvfb_pid:-}" ] && kill "$qvl_xvfb_pid" 2>/dev/null
    wait "${qvl_xvfb_pid:-}" 2>/dev/null || true
}
