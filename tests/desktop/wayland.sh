#!/bin/sh
# The program on a real Wayland compositor: weston, nested in an X server of its own so that
# the check can press the title bar's buttons and the compositor's keys as a user would.
# Qt's own title bar offers a maximise button there, and weston maximises or fills the
# screen with any window on Super+Shift+M and Super+Shift+F; each of these, and a resize
# with Super and the right button, must leave the program running at its own size. Then,
# from a first start and with the keyboard alone: a game, six numbers, a run whose file
# comes out right and is handed to the viewer, a long run whose progress window the
# compositor maximises too, and Ctrl+Q, which saves the settings.
# The client's side of the protocol (WAYLAND_DEBUG) shows what the compositor asked and
# what the program answered. Last, with an X display there as well, the program is seen to
# choose X11.
# Usage: wayland.sh <tarvelix executable>
set -eu
program="$1"
. "$(dirname "$0")/lib.sh"
need weston xdotool xdpyinfo iconv

start_xvfb 800x600x24
XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
export XDG_RUNTIME_DIR
# The output is larger than the window on both axes, so a maximised window differs in size
# from the window's own, and every place weston may choose for the window holds the point
# 320,300 (weston's panel takes the top 32 pixels).
spawn weston --backend=x11-backend.so --use-pixman --width=640 --height=560 \
    --socket=tarvelix-check --idle-time=0 >"$scratch/weston.log" 2>&1
weston=$last
wait_for 20 test -S "$XDG_RUNTIME_DIR/tarvelix-check" || skip "weston could not start here"
sleep 1
alive "$weston" || skip "weston could not start here"

log="$scratch/protocol.log"
fake_desktop_open
cd "$scratch/run"
spawn env QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=tarvelix-check WAYLAND_DEBUG=client \
    "$program" >"$log" 2>&1
app=$last
cd - >/dev/null

count() { grep -c -- "$1" "$log" || true; }
at_least() { [ "$(count "$1")" -ge "$2" ]; }
running() { alive "$app" || fail "the program ended: $(grep -m1 'error' "$log" || true)"; }
# Waits for the count of a protocol message to reach a number, the program running.
expect() {
    wait_for 15 at_least "$1" "$2" || { running; fail "no $1 (wanted $2, saw $(count "$1"))"; }
    sleep 0.5
    running
}
# The window's size as the program last told the compositor.
last_geometry() {
    grep -- '-> xdg_surface@[0-9]*\.set_window_geometry' "$log" | tail -n 1 | sed 's/.*(//; s/).*//'
}

expect 'ack_configure' 1

echo "== where weston put the window"
xdotool mousemove 5 5 sleep 0.2 mousemove 320 300
wait_for 10 grep -q 'wl_pointer@[0-9]*\.enter' "$log" || fail "the pointer never entered the window"
enter="$(grep 'wl_pointer@[0-9]*\.enter' "$log" | tail -n 1 | sed 's/.*, //; s/)//')"
# The last two numbers of enter(serial, surface, x, y) are where the pointer is in the window.
x="$(grep 'wl_pointer@[0-9]*\.enter' "$log" | tail -n 1 | sed 's/.*surface@[0-9]*, \([0-9]*\).*/\1/')"
y="${enter%%.*}"
left=$((320 - x))
top=$((300 - y))
echo "window's surface at $left,$top"

echo "== the title bar's maximise button"
# Qt's title bar: 30 pixels high, 3-pixel borders; the maximise button is the second of the
# three 18-pixel buttons from the right, 8 pixels from the edge and 5 apart.
xdotool mousemove $((left + 406 - 8 - 18 - 5 - 9)) $((top + 15)) sleep 0.3 click 1
expect '-> xdg_toplevel@[0-9]*\.set_maximized' 1
expect '-> xdg_toplevel@[0-9]*\.unset_maximized' 1
xdotool mousemove 320 300

echo "== the compositor's maximise and fullscreen keys"
xdotool key super+shift+m
expect '-> xdg_toplevel@[0-9]*\.unset_maximized' 2
xdotool key super+shift+f
expect '-> xdg_toplevel@[0-9]*\.unset_fullscreen' 1
[ "$(last_geometry)" = "0, 0, 406, 405" ] || fail "window left at $(last_geometry)"

echo "== a resize with Super and the right button"
xdotool keydown super mousedown 3 sleep 0.2 mousemove 420 380 sleep 0.3 mousemove 450 420 \
    sleep 0.3 mouseup 3 keyup super
sleep 1
running
[ "$(last_geometry)" = "0, 0, 406, 405" ] || fail "a resize left the window at $(last_geometry)"

echo "== a warning box, maximised by the compositor"
# The first start puts the focus on the first game button: Space chooses "5 из 36", and a
# run with no numbers is refused with a warning.
xdotool key space sleep 0.3 key F5
expect 'xdg_surface@[0-9]*\.get_toplevel' 2
xdotool key super+shift+m
expect '-> xdg_toplevel@[0-9]*\.unset_maximized' 3
xdotool key Return
sleep 0.5

echo "== numbers, a run and the viewer, from the keyboard"
# Weston gives the focus back to no window when a box closes: a click on an empty part of
# the window makes it active again, with the focus where it was, on the game button.
xdotool mousemove $((left + 100)) $((top + 250)) click 1 sleep 0.3
xdotool key Tab
for number in 3 7 12 25 31 36; do
    xdotool type "$number"
    xdotool key Return
done
xdotool sleep 0.3 key F5
expect 'xdg_surface@[0-9]*\.get_toplevel' 3
xdotool key Escape # no file chosen: the run falls back to def_res.txt
# The run ends in the program's own result viewer, a window of its own.
expect 'xdg_surface@[0-9]*\.get_toplevel' 4
expect '-> xdg_toplevel@[0-9]*\.set_title(".*def_res.txt - Tarvelix")' 1
printf '%s\r\n' "Тип игры - 5 из 36" "Введены цифры: 3 7 12 25 31 36 " "Количество комбинаций - 6" \
    "03 07 12 25 31 " "03 07 12 25 36 " "03 07 12 31 36 " "03 07 25 31 36 " "03 12 25 31 36 " \
    "07 12 25 31 36 " | iconv -f UTF-8 -t WINDOWS-1251 >"$scratch/expected.txt"
cmp "$scratch/expected.txt" "$scratch/run/def_res.txt" || fail "def_res.txt is not the expected file"
[ ! -s "$scratch/opened" ] || fail "the desktop was asked to open $(cat "$scratch/opened")"
xdotool key Escape # the viewer has the focus, and Escape closes it
sleep 0.5

echo "== a long run's progress window, maximised by the compositor"
# Back to the game buttons, Down to "6 из 40", its whole range and a run of 3,838,380 lines,
# long enough for its progress window; Escape stops it.
xdotool mousemove $((left + 100)) $((top + 250)) click 1 sleep 0.3
xdotool key shift+Tab sleep 0.2 key Down sleep 0.2 key ctrl+shift+Insert sleep 0.3 key F5
expect 'xdg_surface@[0-9]*\.get_toplevel' 5
xdotool key super+shift+m
expect '-> xdg_toplevel@[0-9]*\.unset_maximized' 4
xdotool key Escape
sleep 1
running

echo "== Ctrl+Q"
xdotool mousemove $((left + 100)) $((top + 250)) click 1 sleep 0.3 key ctrl+q
wait_for 10 gone "$app" || fail "Ctrl+Q did not end the program"
status=0
wait "$app" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"
grep -q '^Gametype=2' "$scratch/run/tarvelix.ini" || fail "the settings were not written"
echo "== with an X display there too, the program chooses X11"
# As under a Wayland desktop that runs XWayland: the user names no platform, the program
# asks for X11 first and its window is an X window; it never speaks Wayland.
rm -f "$scratch/run/tarvelix.ini"
cd "$scratch/run"
spawn env -u QT_QPA_PLATFORM WAYLAND_DISPLAY=tarvelix-check XDG_SESSION_TYPE=wayland \
    WAYLAND_DEBUG=client "$program" >"$scratch/x11.log" 2>&1
app=$last
cd - >/dev/null
wait_for 20 xdotool search --onlyvisible --pid "$app" --name '^Tarvelix$' >/dev/null ||
    fail "no X window: the program did not choose X11"
grep -q 'wl_display' "$scratch/x11.log" && fail "the program spoke Wayland"
echo "PASS: the program survived every maximise, fullscreen and resize under weston"
