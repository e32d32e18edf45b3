#!/bin/sh
# The program under sway, a tiling Wayland compositor, headless: sway floats a window whose
# minimum and maximum sizes are equal when it maps and tiles every other, so the main window
# must float at its own size. One table of window and request, made through sway's own
# commands (swaymsg): fullscreen and a resize of the main window, a warning box and the
# progress window of a long run, each answered at once and ending at the window's own size,
# still floating. Keys come from a virtual keyboard (wtype): a short run ends in the
# program's viewer; "Пик 5" over 40 numbers is stopped with Escape, the file holding whole
# lines only; Ctrl+Q saves the settings.
# sway refuses to run as root, so then it runs as nobody, with a runtime folder of its own.
# Usage: sway.sh <tarvelix executable>
set -eu
program="$1"
. "$(dirname "$0")/lib.sh"
need sway swaymsg wtype iconv
[ -x /usr/bin/python3 ] || skip "python3 is not installed"

as_sway=""
swaydir="$scratch/sway"
mkdir -m 700 "$swaydir"
if [ "$(id -u)" = 0 ]; then
    need setpriv
    as_sway="setpriv --reuid=65534 --regid=65534 --clear-groups"
    chown 65534:65534 "$swaydir"
    chmod 711 "$scratch"
fi
printf '%s\n' 'output HEADLESS-1 resolution 1280x1024' >"$swaydir/config"
chmod 644 "$swaydir/config"
spawn env -i PATH="$PATH" XDG_RUNTIME_DIR="$swaydir" WLR_BACKENDS=headless WLR_RENDERER=pixman \
    WLR_LIBINPUT_NO_DEVICES=1 $as_sway sway -c "$swaydir/config" >"$scratch/sway.log" 2>&1
sway=$last
wait_for 20 sh -c "ls '$swaydir'/sway-ipc.*.sock && ls '$swaydir'/wayland-? " >/dev/null ||
    skip "sway could not start here"
alive "$sway" || skip "sway could not start here"
SWAYSOCK="$(ls "$swaydir"/sway-ipc.*.sock)"
WAYLAND_DISPLAY="$(ls "$swaydir"/wayland-? | head -n 1)"
XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export SWAYSOCK WAYLAND_DISPLAY XDG_RUNTIME_DIR

start_on_wayland

# A virtual keyboard lives only as long as wtype: the pause lets the program take it up
# before the keys come.
keys() {
    wtype -s 300 "$@"
    sleep 0.3
}

# How sway holds the window whose title is given: "type fullscreen width height" of its
# container and of the window geometry the program gave it.
held_as() { # title
    swaymsg -r -t get_tree | /usr/bin/python3 -c '
import json, sys
def walk(node):
    yield node
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        yield from walk(child)
for node in walk(json.load(sys.stdin)):
    if node.get("name") == sys.argv[1] and node.get("pid"):
        print(node["type"], node["fullscreen_mode"], node["geometry"]["width"],
              node["geometry"]["height"])
' "$1"
}

shown() { # title
    [ -n "$(held_as "$1")" ]
}

floats_at_own_size() { # title, width, height
    [ "$(held_as "$1")" = "floating_con 0 $2 $3" ]
}

# The table's requests, as sway's commands on the window in front.
press() {
    case "$1" in
    fullscreen) swaymsg -q fullscreen enable ;;
    resize) swaymsg -q resize set 900 700 ;;
    esac
}

expect 'ack_configure' 1
echo "== the main window floats at its own size"
wait_for 10 floats_at_own_size Tarvelix 400 372 ||
    fail "sway holds the main window as $(held_as Tarvelix), not floating at 400x372"

gives_back "the window" fullscreen resize
floats_at_own_size Tarvelix 400 372 || fail "the main window is held as $(held_as Tarvelix)"

# The first start puts the focus on the first game button: Space chooses "5 из 36", and a
# run with no numbers is refused with a warning.
keys -k space -s 200 -k F5
expect 'xdg_surface@[0-9]*\.get_toplevel' 2
gives_back "the warning box" fullscreen resize
held_as Warning | grep -q '^floating_con 0 ' || fail "the box is held as $(held_as Warning)"
keys -k Return

echo "== a short run ends in the viewer"
keys -k Tab 3 -k Return 7 -k Return 12 -k Return 25 -k Return 31 -k Return -k F5
expect 'xdg_surface@[0-9]*\.get_toplevel' 3
keys -k Escape # no file chosen: the run falls back to def_res.txt
expect '-> xdg_toplevel@[0-9]*\.set_title(".*def_res.txt - Tarvelix")' 1
wait_for 10 shown "def_res.txt - Tarvelix" || fail "sway shows no viewer"
keys -k Escape # the viewer has the focus, and Escape closes it

echo "== \"Пик 5\" over 40 numbers"
# Back to the game buttons: Down chooses "6 из 40", whose range replaces the list; Down again
# chooses "Пик 5", which keeps the list.
keys -M shift -k Tab -m shift -k Down -M ctrl -M shift -k Delete -k Insert -m shift -m ctrl \
    -k Down -k F5
expect 'xdg_surface@[0-9]*\.get_toplevel' 5
gives_back "the progress window" fullscreen resize fullscreen
mark="$(lines_of_log)"
keys -k Escape
stopped_since "$mark"

echo "== Ctrl+Q"
keys -M ctrl -k q -m ctrl
ended_saving_settings
echo "PASS: under sway every window floats at its own size and gives back every fullscreen and resize"
