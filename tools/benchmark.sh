#!/usr/bin/env bash
# Installs what is needed (Chromium too, for the comparison), builds, and prints the benchmark
# figures, on a virtual display when there is none. It prints; it decides nothing.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/tools/setup.sh"
bin="$root/build/bin"

if [ ! -x /usr/bin/chromium ]; then
    sudo=
    if [ "$(id -u)" -ne 0 ]; then
        sudo=sudo
    fi
    echo "Installing: chromium"
    $sudo apt-get update -q
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q chromium
fi

if [ -z "${DISPLAY:-}" ]; then
    . "$root/tools/xvfb.sh"
    start_virtual_display
    trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
    export QT_QPA_PLATFORM=xcb
fi

"$bin/benchmark" launch
"$bin/benchmark" repaint
player=$("$bin/benchmark" player)
echo "$player"
"$bin/benchmark" download
"$bin/benchmark" realsize
"$bin/benchmark" start
"$bin/benchmark" survival
"$bin/benchmark" fullscreen
chromium=$("$bin/benchmark" chromium)
echo "$chromium"
"$bin/benchmark" cpu
# As on a two-core laptop: Mesa's CPU driver counts the machine's cores, not the ones it may use.
echo "Pinned to two cores:"
taskset -c 0,1 env LP_NUM_THREADS=2 "$bin/benchmark" cpu

# Side by side: our cached tile click against the peer's click on a link, both to the movie on
# screen.
ours=$(sed -n 's/^cached click -> movie on screen, median of [0-9]*: \([0-9.]*\) ms.*/\1/p' \
    <<<"$player")
theirs=$(sed -n 's/.*click on a list link -> movie on screen, median of [0-9]*: \([0-9.]*\) ms.*/\1/p' \
    <<<"$chromium")
awk -v ours="$ours" -v theirs="$theirs" 'BEGIN {
    printf "click -> movie on screen: ours (cached tile) %s ms, Chromium (warm, link) %s ms", \
        ours, theirs
    if (ours > 0 && theirs > 0)
        printf ", ours %.2fx faster (goal >= 3x)", theirs / ours
    printf "\n"
}'
