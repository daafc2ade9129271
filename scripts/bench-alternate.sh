#!/usr/bin/env bash
# Times installers in turn, round after round, on the benchmark's prefix, so that builds
# compare under the same load: one slow minute then slows each of them alike.
#
# Usage: scripts/bench-alternate.sh NAME=PROGRAM [NAME=PROGRAM...]
#   A NAME starting with "peer" is run as the peer installer (/S /D=...), any other as a
#   packed program of ours (/QUIET /DIR=...); every program must install the same tree.
# Knobs: ROUNDS [5]  GAP [0.5] seconds between runs, and those of $BENCH/bench_lib.sh.
# Prints each program's times and median; exits 1 when a run did not exit 0.
set -uo pipefail
BENCH=${BENCH:-/work/shared/bench}
ROUNDS=${ROUNDS:-5}
GAP=${GAP:-0.5}
[ $# -gt 0 ] || { sed -n '2,10p' "$0" >&2; exit 2; }
. "$BENCH/bench_lib.sh"
wine_up >/dev/null 2>&1 </dev/null
target=$DRIVE_C/alternate_target
declare -A times
failed=0
for round in $(seq 1 "$ROUNDS"); do
    for spec in "$@"; do
        name=${spec%%=*} program=${spec#*=}
        rm -rf "$target"; sync
        if [[ $name == peer* ]]; then args=(/S '/D=C:\alternate_target')
        else args=(/QUIET '/DIR=C:\alternate_target'); fi
        start=$(now); $WINE "$program" "${args[@]}" >/dev/null 2>&1; rc=$?; end=$(now)
        times[$name]+="$(printf '%.3f' "$(elapsed "$start" "$end")") "
        [ "$rc" = 0 ] || { echo "$name round $round: exit code $rc" >&2; failed=1; }
        # Our installs register the product (the 64-bit build below WOW6432Node, where the
        # 32-bit one would): the next one would be refused as installed already.
        for software in 'Software' 'Software\WOW6432Node'; do
            $WINE reg query "HKLM\\$software\\Microsoft\\Windows\\CurrentVersion\\Uninstall" \
                2>/dev/null | tr -d '\r' | grep -i '\\Uninstall\\Bench Tree' |
                while read -r key; do $WINE reg delete "$key" /f >/dev/null 2>&1; done
        done
        sleep "$GAP"
    done
done
rm -rf "$target"
for spec in "$@"; do
    name=${spec%%=*}
    # shellcheck disable=SC2086
    echo "$name: ${times[$name]}median $(median ${times[$name]})"
done
exit $failed
