#!/usr/bin/env bash
# Installs the Debian packages the builds and tests need, when any is missing.
# With package names as arguments, those are checked and installed instead.
# Needs root, or sudo when there is one; otherwise it says what to run as root.
set -euo pipefail
packages=(cmake ninja-build ccache g++ clang libclang-rt-14-dev
    g++-mingw-w64-x86-64 g++-mingw-w64-i686 mingw-w64-tools
    wine wine64 fonts-wine fonts-wqy-microhei xvfb xauth imagemagick x11-utils
    googletest libgtest-dev libbenchmark-dev libssl-dev zlib1g-dev libz-mingw-w64-dev osslsigncode)
[ $# -gt 0 ] && packages=("$@")
missing=()
for p in "${packages[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
        echo "Missing Debian packages: ${missing[*]}" >&2
        echo "There is no sudo here; as root, run:" >&2
        echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
        exit 1
    fi
    as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
