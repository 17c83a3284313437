#!/usr/bin/env bash
# Installs what is needed, builds, and starts the catalogue. Without a display it starts one of
# its own, saves a screenshot of the window and keeps running until stopped.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/tools/setup.sh"
program="$root/build/bin/catalogue"

if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec "$program"
fi

. "$root/tools/xvfb.sh"
start_virtual_display
"$program" &
program_pid=$!
trap 'kill "$program_pid" 2>/dev/null || true; kill "$xvfb_pid" 2>/dev/null || true' EXIT INT TERM

shot="$root/build/screenshot.png"
for _ in $(seq 100); do
    if xwininfo -root -tree 2>/dev/null | grep -q '"Form21"'; then
        sleep 1 # let the first paint land
        import -window root "$shot"
        break
    fi
    sleep 0.2
done
echo "The catalogue runs on the virtual display $DISPLAY (process $program_pid)."
echo "Screenshot: $shot"
echo "Stop it with Ctrl+C, or: kill $program_pid"
wait "$program_pid"
