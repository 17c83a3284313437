#!/usr/bin/env bash
# Installs what is needed, builds, and starts the catalogue. When the build's movie server is
# on this machine (the default), it first serves the demo collection there, and stops it when
# the catalogue ends. Without a display it starts one of its own, saves a screenshot of the
# window and keeps running until stopped.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/tools/setup.sh"
bin="$root/build/bin"

# Whatever ends the script, it stops what it started in this order: the program before the
# display it draws on (which it would otherwise report lost), the movie server last.
program_pid=
xvfb_pid=
server_pid=
stop() {
    if [ -n "$1" ]; then
        kill "$1" 2>/dev/null || true
        wait "$1" 2>/dev/null || true
    fi
}
cleanup() {
    stop "$program_pid"
    stop "$xvfb_pid"
    stop "$server_pid"
}
trap cleanup EXIT
# Ctrl+C and kill end the program as a quit does (exit code 0), and the script with it.
trap 'exit 0' INT TERM

# Without a login session (root on a fresh machine) there is no runtime folder: the folder Qt
# would make itself, made here, so that it has nothing to warn of.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
    export XDG_RUNTIME_DIR="/tmp/runtime-$(id -un)"
    mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
fi

server=$(sed -n 's/^CATALOGUE_MOVIE_SERVER:STRING=//p' "$root/build/CMakeCache.txt")
if [[ "$server" =~ ^http://127\.0\.0\.1:([0-9]+)$ ]]; then
    # In a session of its own, as the virtual display is (tools/xvfb.sh): Ctrl+C in the terminal
    # reaches the program alone, and the server is stopped after it.
    setsid "$bin/movieserver" --root "$root/build/demo" --port "${BASH_REMATCH[1]}" &
    server_pid=$!
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    . "$root/tools/xvfb.sh"
    start_virtual_display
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
else
    "$bin/catalogue" &
    program_pid=$!
fi
wait "$program_pid" || true
