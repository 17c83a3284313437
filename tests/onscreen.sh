#!/usr/bin/env bash
# Runs a test on a virtual screen of its own: onscreen.sh <width>x<height> <scale> <test> [args].
# The scale is the platform's (QT_SCALE_FACTOR), as a high-density screen sets it.
set -euo pipefail
size=$1 scale=$2
shift 2
# -displayfd: the server takes a free display number itself and tells it, so runs in parallel
# never race for one.
exec 3< <(Xvfb -displayfd 1 -screen 0 "${size}x24" -nolisten tcp -noreset 2>/dev/null)
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
read -r -t 30 number <&3
export DISPLAY=":$number" QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR="$scale"
"$@"
