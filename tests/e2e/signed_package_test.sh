#!/usr/bin/env bash
# A publisher signs the packed program after packing it; the signature table then follows the
# package. This packs the example package with qvltool.exe, signs the result with a throw-away
# certificate (openssl and osslsigncode run here, on the Linux side), and has the end-to-end
# program install and remove it under Wine.
# Usage: signed_package_test.sh <bin folder of the win64 build> <Wine prefix>
set -euo pipefail
bin=$1
prefix=$2
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
run=("$source_dir/tests/wine/run.sh" "$prefix")

work=$(mktemp -d "${TMPDIR:-/tmp}/qvl-signed-XXXXXX")
trap 'rm -rf "$work"' EXIT
windows_path() { echo "Z:$1" | tr '/' '\\'; }

mkdir "$work/package"
cp "$source_dir"/examples/hello-tool/* "$work/package/"
cp "$bin/setup.exe" "$work/package/"
"${run[@]}" "$bin/qvltool.exe" pack "$(windows_path "$work/package")" \
    "$(windows_path "$work/unsigned.exe")"

openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Throw-away Test Publisher" \
    -keyout "$work/key.pem" -out "$work/certificate.pem" 2>/dev/null
osslsigncode sign -certs "$work/certificate.pem" -key "$work/key.pem" -n "Hello Tool" \
    -in "$work/unsigned.exe" -out "$work/signed.exe" >/dev/null
# The signature is there: the signed file is the larger, and it carries a signature table.
unsigned_size=$(stat -c %s "$work/unsigned.exe")
signed_size=$(stat -c %s "$work/signed.exe")
if [ "$signed_size" -le "$unsigned_size" ]; then
    echo "signing added nothing ($unsigned_size -> $signed_size bytes)" >&2
    exit 1
fi
osslsigncode extract-signature -in "$work/signed.exe" -out "$work/signature.der" >/dev/null

QVL_SIGNED_PROGRAM=$(windows_path "$work/signed.exe") "${run[@]}" "$bin/e2e_tests.exe" \
    --gtest_also_run_disabled_tests --gtest_filter='SignedPackage.DISABLED_*'
