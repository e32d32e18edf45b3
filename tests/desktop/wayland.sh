#!/bin/sh
# The program on a real Wayland compositor: weston, nested in an X server of its own so that
# the check can press the title bar's buttons and the compositor's keys as a user would.
# Qt's own title bar offers a maximise button there, and weston maximises or fills the
# screen with any window on Super+Shift+M and Super+Shift+F, whatever its size limits, then
# disconnects a program that draws a maximised window at another size. One table of window
# and request: each request leaves the program running, is answered at once by asking to be
# let go, and ends with the window at its own size, with no run of configures in between.
# The windows are the main window, a warning box and the progress window of a long run: from
# a first start and with the keyboard alone, a game, six numbers and a run whose file comes
# out right in the viewer; then "Пик 5" over the 40 numbers of "6 из 40", a run of 1.7 GB
# that the compositor maximises and fills the screen with, stopped with Escape, the file
# holding whole lines only; Ctrl+Q saves the settings.
# Last, with an X display there as well, the program is seen to choose X11.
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
compositor_up weston "$weston" "$XDG_RUNTIME_DIR/tarvelix-check"

start_on_wayland WAYLAND_DISPLAY=tarvelix-check

# Clicks an empty part of the main window: weston gives the focus back to no window when
# another closes, and this makes it active again with the focus where it was.
activate_main_window() {
    xdotool mousemove $((left + 100)) $((top + 250)) click 1 sleep 0.3
}

# The table's requests, as a user makes them on the window in front.
press() {
    case "$1" in
    title-bar)
        # Qt's title bar: 30 pixels high, 3-pixel borders; the maximise button is the second
        # of the three 18-pixel buttons from the right, 8 pixels from the edge and 5 apart.
        xdotool mousemove $((left + 406 - 8 - 18 - 5 - 9)) $((top + 15)) sleep 0.3 click 1 \
            sleep 0.3 mousemove 320 300
        ;;
    maximise) xdotool key super+shift+m ;;
    fullscreen) xdotool key super+shift+f ;;
    resize)
        # weston resizes from the edges nearest to where the pointer is, and from none in the
        # window's middle third; it takes the button only once it has seen Super down.
        x=$((left + 350)) y=$((top + 350))
        xdotool mousemove $x $y sleep 0.2 keydown super sleep 0.2 mousedown 3 sleep 0.3 \
            mousemove $((x + 30)) $((y + 20)) sleep 0.3 mousemove $((x + 60)) $((y + 40)) \
            sleep 0.3 mouseup 3 sleep 0.2 keyup super mousemove 320 300
        ;;
    esac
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

gives_back "the window" title-bar maximise fullscreen resize

# The first start puts the focus on the first game button: Space chooses "5 из 36", and a
# run with no numbers is refused with a warning.
xdotool key space sleep 0.3 key F5
expect 'xdg_surface@[0-9]*\.get_toplevel' 2
gives_back "the warning box" maximise fullscreen
xdotool key Return
sleep 0.5

echo "== numbers, a run and the viewer, from the keyboard"
activate_main_window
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

echo "== \"Пик 5\" over 40 numbers"
# Back to the game buttons: Down chooses "6 из 40", whose range replaces the list; Down again
# chooses "Пик 5", which keeps the list: every sequence of five of 40 entries, 102,400,000
# lines, long enough for the progress window whatever the machine.
activate_main_window
xdotool key shift+Tab sleep 0.2 key Down sleep 0.2 key ctrl+shift+Delete sleep 0.2 \
    key ctrl+shift+Insert sleep 0.2 key Down sleep 0.2 key F5
# The file is named by now: the fifth window is the progress window.
expect 'xdg_surface@[0-9]*\.get_toplevel' 5
gives_back "the progress window" maximise fullscreen maximise
mark="$(lines_of_log)"
xdotool key Escape
stopped_since "$mark"

echo "== Ctrl+Q"
activate_main_window
xdotool key ctrl+q
ended_saving_settings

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
echo "PASS: every window gave back every maximise, fullscreen and resize under weston"
