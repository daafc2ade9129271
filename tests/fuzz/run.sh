#!/bin/sh
# Builds every fuzz target (tests/fuzz/*.cpp) with clang, libFuzzer, AddressSanitizer
# and UndefinedBehaviorSanitizer into build/fuzz, and runs each for a while.
#   tests/fuzz/run.sh [seconds per target, default 20]
# The seed corpus is every definition file (*.dat) under examples/, tests/packages/
# and tests/fixtures/, as kept and enciphered with and without decoys, and the example package
# packed. A crash fails the script and leaves its reproducer in build/fuzz/artifacts/.
set -eu

seconds=${1:-20}
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$root/build/fuzz

cmake -S "$root/tests/fuzz" -B "$build" -G Ninja \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build"
# The enciphered seeds come from the host build's qvltool (built here when missing).
qvltool=$root/build/host/bin/qvltool
if [ ! -x "$qvltool" ]; then
    (cd "$root" && cmake --preset host >/dev/null && cmake --build --preset host --target qvltool)
fi

seeds=$build/seeds
rm -rf "$seeds"
mkdir -p "$seeds" "$build/artifacts"
# A minimal definition, so that the corpus is never empty.
printf '<PROGRAMINFO>\r\nNAME:Seed\r\nVERSION: 1.0\r\n</PROGRAMINFO>\r\n<INSTALL>\r\n<PROGRAMFILES>\\Seed\tseed.exe\r\n</INSTALL>\r\n' \
    >"$seeds/minimal.dat"
# Every definition file the project keeps, each under a name of its own. The loop
# reads from a file, not a pipe, so that it runs in this shell and keeps counting.
find "$root/examples" "$root/tests/packages" "$root/tests/fixtures" -type f -name '*.dat' \
    2>/dev/null | sort >"$build/seed-files"
n=0
while IFS= read -r file; do
    n=$((n + 1))
    cp "$file" "$seeds/$n-$(basename "$file")"
done <"$build/seed-files"
for plain in "$seeds"/*.dat; do
    "$qvltool" encipher "$plain" "$plain.enc" >/dev/null 2>&1 || true
    "$qvltool" encipher "$plain" "$plain.decoys.enc" --decoys >/dev/null 2>&1 || true
done

# A packed program: the example package behind a stand-in launcher, with a stand-in setup.exe.
packing=$build/packing
rm -rf "$packing" && mkdir -p "$packing/package"
cp "$root"/examples/hello-tool/* "$packing/package/"
printf 'MZ setup stand-in' >"$packing/package/setup.exe"
printf 'MZ launcher stand-in' >"$packing/launcher.exe"
"$qvltool" pack "$packing/package" "$seeds/hello-tool.packed" --launcher "$packing/launcher.exe" \
    >/dev/null

for source in "$root"/tests/fuzz/*.cpp; do
    name=$(basename "$source" .cpp)
    corpus=$build/corpus/$name
    mkdir -p "$corpus"
    echo "== $name: ${seconds}s"
    "$build/bin/$name" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$build/artifacts/$name-" "$corpus" "$seeds"
done
