#!/usr/bin/env bash
# Times an unattended install of our setup.exe against a peer installer on the
# same generated trees, in one run under wine64, and checks what we installed.
#
# Usage: scripts/bench.sh [A] [B]          (default: both trees)
# Knobs: RUNS [3]  SETUP_EXE [build/win64/bin/setup.exe]  PACKAGES [/tmp/bench_qvl]
#        SEALED [1]: also time the same package sealed (QVLTOOL [build/host/bin/qvltool])
#        PACKED [1]: also time the package packed into one program (qvltool pack, with
#        LAUNCHER [build/win64/bin/launcher.exe]) against the peer built with zlib
#        BENCH [/work/shared/bench]  and those of $BENCH/bench_lib.sh (TREES, WINEPREFIX).
# Prints per tree our median, the peer's median and ours/peer; exits 1 when an
# install failed or a tree did not arrive byte for byte.
set -uo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
BENCH=${BENCH:-/work/shared/bench}
SETUP_EXE=${SETUP_EXE:-$repo/build/win64/bin/setup.exe}
PACKAGES=${PACKAGES:-/tmp/bench_qvl}
SEALED=${SEALED:-1}
PACKED=${PACKED:-1}
LAUNCHER=${LAUNCHER:-$repo/build/win64/bin/launcher.exe}
QVLTOOL=${QVLTOOL:-$repo/build/host/bin/qvltool}
trees=("${@:-A}")
[ $# -eq 0 ] && trees=(A B)

[ -f "$SETUP_EXE" ] || { echo "No $SETUP_EXE: build it with cmake --build --preset win64 --target setup" >&2; exit 1; }
"$repo/scripts/install-deps.sh" nsis bc xvfb wine64 || exit 1
. "$BENCH/bench_lib.sh"
failures=$(mktemp)
trap 'wine_down; rm -f "$failures"' EXIT

# The trees are deterministic, so one copy serves every run.
[ -d "$TREES/A" ] && [ -d "$TREES/B" ] || "$BENCH/make_tree.sh" "$TREES" || exit 1

# A package folder per tree: setup.exe, its definition and the tree in files\,
# linked rather than copied. Uninstall support stays on (the default), so the
# uninstaller and the uninstall file land beside the tree's folder "app".
make_package() { # tree -> package folder
    local tree=$1 package=$PACKAGES/$1
    rm -rf "$package" && mkdir -p "$package" || return 1
    cp -al "$TREES/$tree" "$package/files" && cp "$SETUP_EXE" "$package/setup.exe" || return 1
    printf '%s\r\n' "<PROGRAMINFO>" "NAME:Bench Tree $tree" "VERSION:1.0" "TYPE:APPLICATION" \
        "</PROGRAMINFO>" "<MISCELLANEOUS>" "KEEPLOGFILE:1" "</MISCELLANEOUS>" "<INSTALL>" \
        'files\*.*<RECURSIVE><TO><PROGRAMFOLDER>\app' "</INSTALL>" >"$package/QVLset.dat"
    echo "$package"
}

# The same package with its seal (the files stay hard links of the tree).
seal_package() { # tree -> sealed package folder
    local package=$PACKAGES/$1-sealed
    rm -rf "$package" && cp -al "$PACKAGES/$1" "$package" && rm -f "$package"/Install\ Log-* &&
        "$QVLTOOL" seal "$package" >/dev/null && echo "$package"
}

# The package as one program, made before any run leaves a log in the folder.
pack_package() { # tree -> packed program
    local packed=$PACKAGES/$1-packed.exe
    rm -f "$packed" && "$QVLTOOL" pack --launcher "$LAUNCHER" "$PACKAGES/$1" "$packed" >/dev/null &&
        echo "$packed"
}

# The peer's own script with zlib, its default compression, in place of none: both
# installers then carry compressed files and inflate them.
zlib_peer() { # tree -> the peer's timing line, then "nsis-zlib-size <tree> <bytes>"
    local tree=$1 nsdir=${NSDIR:-/tmp/bench_nsis}
    local script=$nsdir/${tree}_zlib.nsi exe=$nsdir/setup_${tree}_zlib.exe
    sed -e 's/^SetCompress off$/SetCompressor zlib/' -e "s|setup_$tree.exe|setup_${tree}_zlib.exe|" \
        -e "s/BenchPeerNSIS$tree/BenchPeerNSISzlib$tree/g" "$nsdir/$tree.nsi" >"$script" &&
        makensis -V1 "$script" || return 1
    bench_method nsis-zlib-install "$tree" "$DRIVE_C/nsisz_${tree}_@RUN@" \
        "\$WINE '$exe' /S '/D=C:\\nsisz_${tree}_@RUN@'"
    echo "nsis-zlib-size $tree $(stat -c %s "$exe")"
}

# After each timed run: the tree byte for byte, and a log that says it copied
# every file and completed. Then the whole target goes, uninstaller included.
verify_run() { # tree run [package folder]
    local tree=$1 run=$2 target=$DRIVE_C/qvl_$1_$2
    local log="${3:-$PACKAGES/$tree}/Install Log-BenchTree$tree.txt"
    local copied
    copied=$(grep -c ' - Copy file: ' "$log" 2>/dev/null)
    if ! diff -rq "$TREES/$tree" "$target/app" >/dev/null 2>&1; then
        echo "$tree run $run: installed tree differs from the source" >>"$failures"
    elif ! grep -q '^\*\*PROGRAM INSTALLATION COMPLETE!\*\*' "$log" 2>/dev/null; then
        echo "$tree run $run: the log does not end with a completed installation" >>"$failures"
    elif [ "$copied" != "$(find "$TREES/$tree" -type f | wc -l)" ]; then
        echo "$tree run $run: the log lists $copied copied files" >>"$failures"
    fi
    rm -rf "$target"
    # Its Add/Remove Programs entry goes too, or the next run is refused as installed already:
    # the 64-bit build writes it where the 32-bit one would, below WOW6432Node.
    local software
    for software in "Software" "Software\\WOW6432Node"; do
        $WINE reg delete "HKLM\\$software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Bench Tree $tree 1.0" \
            /f >/dev/null 2>&1
    done
}

field() { awk -v n="$1" -v t="$2" '$1 == n && $2 == t { print $3 }'; }

wine_up
declare -A ours peers sealed packed packedPrograms packedSizes zlibPeers zlibSizes
tempFolder=$($WINE winepath -u "$($WINE cmd /c echo %TEMP% | tr -d '\r')" 2>/dev/null)
for tree in "${trees[@]}"; do
    package=$(make_package "$tree") || { echo "cannot make the package for $tree" >&2; exit 1; }
    if [ "$PACKED" = 1 ]; then
        packedPrograms[$tree]=$(pack_package "$tree") || { echo "cannot pack $tree" >&2; exit 1; }
    fi
    peer_out=$(KEEP_WINE=1 "$BENCH/nsis_peer.sh" "$tree" 2>&1)
    echo "$peer_out"
    peers[$tree]=$(field nsis-install "$tree" <<<"$peer_out")
    rm -rf "$DRIVE_C"/qvl_"$tree"_*
    our_out=$(bench_method qvl-install "$tree" "$DRIVE_C/qvl_${tree}_@RUN@/app" \
        "(cd '$package' && timeout 600 \$WINE setup.exe /QUIET '/DIR=C:\\qvl_${tree}_@RUN@')" \
        "verify_run $tree @RUN@" 2>&1)
    echo "$our_out"
    ours[$tree]=$(field qvl-install "$tree" <<<"$our_out")
    grep -q FAIL <<<"$our_out" && echo "$tree: a timed run failed" >>"$failures"
    if [ "$PACKED" = 1 ]; then
        zlib_out=$(zlib_peer "$tree" 2>&1)
        echo "$zlib_out"
        zlibPeers[$tree]=$(field nsis-zlib-install "$tree" <<<"$zlib_out")
        zlibSizes[$tree]=$(field nsis-zlib-size "$tree" <<<"$zlib_out")
        # Run from one program, setup writes its log to the temporary folder.
        packed_out=$(bench_method qvl-packed-install "$tree" "$DRIVE_C/qvl_${tree}_@RUN@/app" \
            "timeout 600 \$WINE '${packedPrograms[$tree]}' /QUIET '/DIR=C:\\qvl_${tree}_@RUN@'" \
            "verify_run $tree @RUN@ '$tempFolder'" 2>&1)
        echo "$packed_out"
        packed[$tree]=$(field qvl-packed-install "$tree" <<<"$packed_out")
        packedSizes[$tree]=$(stat -c %s "${packedPrograms[$tree]}")
        grep -q FAIL <<<"$packed_out" && echo "$tree: a timed packed run failed" >>"$failures"
    fi
    [ "$SEALED" = 1 ] || continue
    sealedPackage=$(seal_package "$tree") || { echo "cannot seal the package for $tree" >&2; exit 1; }
    sealed_out=$(bench_method qvl-sealed-install "$tree" "$DRIVE_C/qvl_${tree}_@RUN@/app" \
        "(cd '$sealedPackage' && timeout 600 \$WINE setup.exe /QUIET '/DIR=C:\\qvl_${tree}_@RUN@')" \
        "verify_run $tree @RUN@ '$sealedPackage'" 2>&1)
    echo "$sealed_out"
    sealed[$tree]=$(field qvl-sealed-install "$tree" <<<"$sealed_out")
    grep -q FAIL <<<"$sealed_out" && echo "$tree: a timed sealed run failed" >>"$failures"
done

echo
ratio_of() { [ -n "$1" ] && [ -n "$2" ] && echo "scale=3; $1 / $2" | bc -l; }
printf '%-5s %10s %10s %8s %10s %13s\n' tree ours_s peer_s ratio sealed_s sealed/ours
for tree in "${trees[@]}"; do
    printf '%-5s %10s %10s %8s %10s %13s\n' "$tree" "${ours[$tree]:-?}" "${peers[$tree]:-?}" \
        "$(ratio_of "${ours[$tree]}" "${peers[$tree]}")" "${sealed[$tree]:--}" \
        "$(ratio_of "${sealed[$tree]:-}" "${ours[$tree]}")"
done
if [ "$PACKED" = 1 ]; then
    echo
    printf '%-5s %10s %10s %8s %10s %8s %12s %12s %8s\n' tree packed_s zlib_s ratio peer_s ratio \
        packed_bytes zlib_bytes ratio
    for tree in "${trees[@]}"; do
        printf '%-5s %10s %10s %8s %10s %8s %12s %12s %8s\n' "$tree" "${packed[$tree]:-?}" \
            "${zlibPeers[$tree]:-?}" "$(ratio_of "${packed[$tree]}" "${zlibPeers[$tree]}")" \
            "${peers[$tree]:-?}" "$(ratio_of "${packed[$tree]}" "${peers[$tree]}")" \
            "${packedSizes[$tree]:-?}" "${zlibSizes[$tree]:-?}" \
            "$(ratio_of "${packedSizes[$tree]}" "${zlibSizes[$tree]}")"
    done
fi
if [ -s "$failures" ]; then
    echo "FAILED:" && cat "$failures"
    exit 1
fi
echo "every install exited 0 and placed its tree byte for byte"
