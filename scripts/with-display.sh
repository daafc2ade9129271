#!/usr/bin/env bash
# Runs a command with an X display: the user's when there is one, otherwise a
# private Xvfb that ends with the command (QVL_PRIVATE_DISPLAY=1 tells the
# command that nobody is looking).
set -euo pipefail
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
    exec "$@"
fi
# shellcheck source=scripts/lib/private-display.sh
source "$(dirname "$0")/lib/private-display.sh"
start_private_display
trap stop_private_display EXIT
"$@"
