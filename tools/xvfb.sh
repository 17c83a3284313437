# Sourced by the run, test and benchmark scripts: starts a virtual display, exports DISPLAY and
# leaves its process id in xvfb_pid for the caller to stop.
start_virtual_display() {
    local number=99
    while [ -e "/tmp/.X${number}-lock" ] || [ -e "/tmp/.X11-unix/X${number}" ]; do
        number=$((number + 1))
    done
    # -noreset: by default the server resets when its last client leaves, and drops a client
    # that connects meanwhile ("could not connect to display"): the next test, started as the
    # one before exits.
    # In a session of its own, so Ctrl+C in the terminal reaches the programs on the display and
    # not the display itself: the caller stops it after them. setsid forks only when its caller
    # leads a process group, which a script's background command does not: xvfb_pid is Xvfb's.
    setsid Xvfb ":${number}" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
    xvfb_pid=$!
    export DISPLAY=":${number}"
    for _ in $(seq 50); do
        xdpyinfo >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "The virtual display did not start." >&2
    return 1
}
