#!/usr/bin/env bash
# The Debian package as a family or a school uses it: built for a movie server on this machine,
# installed with apt, started by its menu entry's command as a user who is not root, one click
# on a tile that plays a movie and keeps it in that user's own folder, then removed with apt.
# It installs into the system, so it runs only as root, as CI does; it skips otherwise.
# Arguments: the source folder and the build folder (for the movie server and the demo movies).
set -euo pipefail
source_dir=$1
build_dir=$2

skip() {
    echo "SKIP: $*"
    exit 77
}
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
[ "$(id -u)" -eq 0 ] || skip "installs a package into the system: run as root"
[ -n "${DISPLAY:-}" ] || skip "needs an X display"
if dpkg-query -W -f='${Status}' catalogue 2>/dev/null | grep -q 'ok installed'; then
    skip "a catalogue package is installed here already, and this test would remove it"
fi

user=catalogue-test
home=/home/$user
work=$build_dir/package-test
# Page 1, row 2, column 1: its tile's centre in the window, and the movie it plays.
tile_x=189
tile_y=277
movie_file=z1201.swf
served_movie=$build_dir/demo/20101125/2012/$movie_file
# On the movie's stage, left of anything it draws: its background (as tests/tst_playback.cpp).
stage_x=114
stage_y=420

pids=()
created_user=false
installed=false
cookie=
cleanup() {
    for pid in "${pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    if [ -n "$cookie" ]; then
        rm -f "$cookie"
    fi
    if $installed; then
        apt-get remove -y -q -o DPkg::Lock::Timeout=300 catalogue >/dev/null || true
    fi
    if $created_user; then
        userdel -r "$user" 2>/dev/null || true
    fi
}
trap cleanup EXIT

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
    local seconds=$1
    shift
    for _ in $(seq $((seconds * 5))); do
        if "$@"; then
            return 0
        fi
        sleep 0.2
    done
    return 1
}

if ! id "$user" >/dev/null 2>&1; then
    useradd --create-home --shell /bin/bash "$user"
    created_user=true
fi
rm -rf "$home/.local/share/Catalogue"
# The display's cookie, in a file of that user's: a display that asks for one (xvfb-run's) lets
# in only the clients that show it, and that user has no environment of root's.
cookie=$(mktemp)
xauth nlist "$DISPLAY" 2>/dev/null | xauth -q -f "$cookie" nmerge - 2>/dev/null || true
chown "$user:" "$cookie"
# A command, not a function: the program started with it in the background is that process.
as_user=(setpriv --reuid="$user" --regid="$user" --init-groups
    env -i HOME="$home" USER="$user" LOGNAME="$user" PATH=/usr/bin:/bin DISPLAY="$DISPLAY"
    XAUTHORITY="$cookie")
"${as_user[@]}" xdpyinfo >/dev/null 2>&1 ||
    skip "$user cannot open the display $DISPLAY with its cookie"

# The demo collection on a free loopback port, and a package built for it: only the program and
# what the package holds, in a tree of its own, so that the test's server is the package's.
mkdir -p "$work"
"$build_dir/bin/movieserver" --root "$build_dir/demo" >"$work/server.log" 2>&1 &
pids+=($!)
wait_for 30 grep -q '^Serving ' "$work/server.log" || fail "the movie server did not start"
server=$(sed -n 's/^Serving .* at //p' "$work/server.log")
echo "Movie server: $server"
cmake -S "$source_dir" -B "$work/tree" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON \
    -DCATALOGUE_MOVIE_SERVER="$server" >/dev/null
cmake --build "$work/tree" --target catalogue package_changelog
rm -f "$work/tree"/catalogue_*.deb
(cd "$work/tree" && cpack)
deb=$(ls "$work/tree"/catalogue_*.deb)
echo "Package: $deb ($(stat -c %s "$deb") bytes)"
dpkg-deb -f "$deb" Depends
if dpkg-deb -c "$deb" | grep -q '/cygs/$'; then
    fail "the package holds a cache folder"
fi
lintian --fail-on error "$deb" || fail "lintian reports errors"

apt-get install -y -q -o DPkg::Lock::Timeout=300 "$deb"
installed=true
dpkg -L catalogue >"$work/files.txt"
desktop=/usr/share/applications/catalogue.desktop
validation=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $validation"
[ -z "$validation" ] || fail "desktop-file-validate: $validation"
icon=$(sed -n 's/^Icon=//p' "$desktop")
[ -f "/usr/share/icons/hicolor/256x256/apps/$icon.png" ] || fail "no icon named $icon"
grep -qx 'Name=Catalogue' "$desktop" || fail "the menu entry has another name"

# The menu entry's command, as a desktop session starts it; a link the program opens on closing
# goes nowhere.
command=$(sed -n 's/^Exec=//p' "$desktop" | tr -d '"')
"${as_user[@]}" BROWSER=true "$command" >"$work/program.log" 2>&1 &
program=$!
pids+=("$program")

# The window is made anew when the engine starts, and a click then could be lost: the click
# waits for the engine's sandboxed page process, forked by a helper of the program's.
renderer() {
    local helper
    for helper in $(pgrep -P "$program"); do
        if pgrep -P "$helper" >/dev/null; then
            return 0
        fi
    done
    return 1
}
wait_for 60 renderer || fail "the engine did not start: $(tail -c 3000 "$work/program.log")"
window=
find_window() {
    window=$(xdotool search --all --onlyvisible --pid "$program" --name '^Form21$' 2>/dev/null |
        head -n 1)
    [ -n "$window" ]
}
wait_for 60 find_window || fail "no window: $(tail -c 3000 "$work/program.log")"
eval "$(xdotool getwindowgeometry --shell "$window")"
pixel() {
    import -window root -crop "1x1+$((X + stage_x))+$((Y + stage_y))" -depth 8 txt:- |
        grep -o '#[0-9A-F]\{6\}'
}
# The movie's background colour, from its SetBackgroundColor tag (code 9, 3 bytes: 43 02).
background=$(od -An -tx1 -N64 -v "$served_movie" | tr -d ' \n' |
    grep -o '4302[0-9a-f]\{6\}' | head -n 1 | cut -c5- | tr a-f A-F)
[ -n "$background" ] || fail "the demo movie has no background colour"
[ "$(pixel)" != "#$background" ] || fail "the strip already shows the movie's colour there"

# The user's folder is made by the click; a click lost all the same is made again.
folder=$home/.local/share/Catalogue/cygs
for _ in 1 2 3; do
    xdotool mousemove $((X + tile_x)) $((Y + tile_y)) click 1
    if wait_for 20 test -d "$folder"; then
        break
    fi
done
kept=$folder/$movie_file
wait_for 60 test -f "$kept" || fail "no movie kept: $(tail -c 3000 "$work/program.log")"
cmp "$kept" "$served_movie" || fail "the kept movie is not the served one"
[ "$(stat -c %U "$kept")" = "$user" ] || fail "the kept movie is not the user's"
playing() { [ "$(pixel)" = "#$background" ]; }
wait_for 60 playing || fail "the movie does not show: $(pixel), not #$background"
echo "Played and kept: $kept"
[ ! -e /opt/catalogue/cygs ] || fail "the program made a cache folder beside itself"

# The frame button leaves the movie, then closes the catalogue.
xdotool mousemove $((X + 1140)) $((Y + 423)) click 1
left() { ! playing; }
wait_for 30 left || fail "the frame button did not leave the movie"
xdotool mousemove $((X + 1140)) $((Y + 423)) click 1
ended() {
    local state
    state=$(ps -o stat= -p "$program" || true)
    [ -z "$state" ] || [[ $state == Z* ]]
}
wait_for 30 ended || fail "the catalogue did not close"
wait "$program" || fail "the catalogue ended with $?"

apt-get remove -y -q -o DPkg::Lock::Timeout=300 catalogue
installed=false
while read -r path; do
    if [ -e "$path" ] && [ ! -d "$path" ]; then
        fail "left after removal: $path"
    fi
done <"$work/files.txt"
[ ! -e /opt/catalogue ] || fail "left after removal: /opt/catalogue"
echo "Installed, played as $user, kept, and removed."
