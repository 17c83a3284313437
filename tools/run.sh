#!/usr/bin/env bash
# Installs what is needed, builds, and starts the catalogue. When the build's movie server is
# on this machine (the default), it first serves the demo collection there, and stops it when
# the catalogue ends. Without a display it starts one of its own, saves a screenshot of the
# window and keeps running until stopped.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/tools/setup.sh"
bin="$root/build/bin"

pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
}
trap cleanup EXIT
trap 'exit 130' INT TERM

server=$(sed -n 's/^CATALOGUE_MOVIE_SERVER:STRING=//p' "$root/build/CMakeCache.txt")
if [[ "$server" =~ ^http://127\.0\.0\.1:([0-9]+)$ ]]; then
    "$bin/movieserver" --root "$root/build/demo" --port "${BASH_REMATCH[1]}" &
    pids+=($!)
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    . "$root/tools/xvfb.sh"
    start_virtual_display
    pids+=("$xvfb_pid")
    "$bin/catalogue" &
    program_pid=$!
    shot="$root/build/screenshot.png"
    for _ in $(seq 100); do
        if xwininfo -root -tree 2>/dev/null | grep -q '"Form21"'; then
            sleep 2 # let the first paint land
            import -window root "$shot"
            break
        fi
        sleep 0.2
    done
    echo "The catalogue runs on the virtual display $DISPLAY (process $program_pid)."
    echo "Screenshot: $shot"
    echo "Stop it with Ctrl+C, or: kill $program_pid"
    wait "$program_pid" || true
else
    "$bin/catalogue" || true
fi
