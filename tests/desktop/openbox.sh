#!/bin/sh
# The program under a real X11 window manager: openbox on an X server of its own, 1280x1024.
# The window opens at its designed place, 243,139, with no maximise among the actions that
# openbox offers for it, and at a scale factor of 2, where it would
# not fit there, wholly on the screen. A long run's progress window lies over the main
# window and wholly on the screen; it was once seen in the screen's corner on about half of
# the first runs after the file had been chosen with the file button, so that start is
# tried three times, the way it was seen: with the mouse.
# Usage: openbox.sh <tarvelix executable>
set -eu
program="$1"
. "$(dirname "$0")/lib.sh"
need openbox xdotool xprop xwininfo xdpyinfo

start_xvfb 1280x1024x24
spawn openbox --sm-disable >"$scratch/openbox.log" 2>&1
wait_for 15 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
    skip "openbox could not start here"

# The frame of a window as "left top right bottom", in screen pixels.
frame() {
    info="$(xwininfo -id "$1")"
    x="$(printf '%s\n' "$info" | sed -n 's/.*Absolute upper-left X: *//p')"
    y="$(printf '%s\n' "$info" | sed -n 's/.*Absolute upper-left Y: *//p')"
    w="$(printf '%s\n' "$info" | sed -n 's/.*Width: *//p')"
    h="$(printf '%s\n' "$info" | sed -n 's/.*Height: *//p')"
    # left, right, top, bottom
    set -- $(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    echo $((x - $1)) $((y - $3)) $((x + w + $2)) $((y + h + $4))
}

on_screen() {
    set -- $1
    [ "$1" -ge 0 ] && [ "$2" -ge 0 ] && [ "$3" -le 1280 ] && [ "$4" -le 1024 ]
}

framed() {
    xprop -id "$1" _NET_FRAME_EXTENTS | grep -q '='
}

# The window manager offers no maximise for a window of fixed size.
not_maximisable() {
    actions="$(xprop -id "$1" _NET_WM_ALLOWED_ACTIONS)"
    case "$actions" in
    *_NET_WM_ACTION_CLOSE*) ;;
    *) fail "openbox announced no actions for $2: $actions" ;;
    esac
    case "$actions" in
    *MAXIMIZE*) fail "openbox offers to maximise $2: $actions" ;;
    esac
}

# Starts the program in a fresh folder, as a first start, and waits for its window.
start() {
    rm -rf "$scratch/run" && mkdir "$scratch/run"
    cd "$scratch/run"
    spawn env QT_QPA_PLATFORM=xcb "$@" "$program" >>"$scratch/program.log" 2>&1
    app=$last
    cd - >/dev/null
    wait_for 20 xdotool search --onlyvisible --pid "$app" --name '^Tarvelix$' >/dev/null ||
        fail "the window never showed"
    window="$(xdotool search --onlyvisible --pid "$app" --name '^Tarvelix$' | head -n 1)"
    wait_for 10 framed "$window" || fail "openbox never framed the window"
    sleep 1
}

# A click at a point of the window's client area.
click() {
    xdotool mousemove --window "$window" "$1" "$2" sleep 0.2 click 1 sleep 0.3
}

quit() {
    activate "$window"
    xdotool key ctrl+q
    wait_for 10 gone "$app" || fail "Ctrl+Q did not end the program"
}

echo "== the designed place"
start
where="$(frame "$window")"
echo "window's frame: $where"
[ "${where% * *}" = "243 139" ] || fail "the window is not at 243,139"
not_maximisable "$window" "the window"
quit

echo "== a scale factor of 2"
start env QT_SCALE_FACTOR=2
where="$(frame "$window")"
echo "window's frame: $where"
on_screen "$where" || fail "the window is not wholly on the screen"
quit

for try in 1 2 3; do
    echo "== progress window, first run after the file button, try $try"
    start
    # With the mouse, as the fault was seen: the file button, then "6 из 40", the button that
    # fills 1 to 40 and the start button, for a run of 3,838,380 lines, long enough for its
    # progress window. Tool-bar buttons are 23 pixels apart from 9,0.
    click 20 11
    wait_for 15 sh -c "xdotool search --onlyvisible --pid $app --name . | grep -v '^$window\$' >/dev/null" ||
        fail "no save dialog"
    sleep 1
    xdotool type "$scratch/run/result.txt"
    xdotool key Return
    sleep 1
    click 40 84
    click 135 11
    click 89 11
    wait_for 20 sh -c "xdotool search --onlyvisible --pid $app --name '^Tarvelix\$' |
        grep -v '^$window\$' >/dev/null" || fail "no progress window"
    progress="$(xdotool search --onlyvisible --pid "$app" --name '^Tarvelix$' |
        grep -v "^$window\$" | head -n 1)"
    wait_for 10 framed "$progress" || fail "openbox never framed the progress window"
    sleep 0.5
    main="$(frame "$window")"
    over="$(frame "$progress")"
    echo "window's frame: $main; progress window's frame: $over"
    on_screen "$over" || fail "the progress window is not wholly on the screen"
    not_maximisable "$progress" "the progress window"
    set -- $main $over
    centre_x=$((($5 + $7) / 2))
    centre_y=$((($6 + $8) / 2))
    [ "$centre_x" -gt "$1" ] && [ "$centre_x" -lt "$3" ] && [ "$centre_y" -gt "$2" ] &&
        [ "$centre_y" -lt "$4" ] || fail "the progress window is not over the window"
    xdotool key Escape
    wait_for 10 sh -c "! xdotool search --onlyvisible --pid $app --name . | grep -v '^$window\$' >/dev/null" ||
        fail "Escape did not stop the run"
    quit
done
echo "PASS: the window and its progress window lie wholly on the screen, where they belong"
