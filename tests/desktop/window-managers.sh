#!/bin/sh
# The program under X11 window managers that maximise or fill the screen with a window of
# fixed size all the same, and list transient windows on their task bars: fluxbox and icewm,
# one after the other on an X server of their own. One table of window and request for each:
# their keys for maximise (Alt+F10) and fullscreen (Alt+F11) on the main window, a warning box
# and the progress window of a long run; each leaves the program running, in the normal state
# at the window's own size and in its own place. The box, the save dialog and the progress
# window carry _NET_WM_STATE_SKIP_TASKBAR and are transient for the main window
# (WM_TRANSIENT_FOR), so no task bar lists them. The run is "Пик 5" over 40 numbers, stopped
# with Escape, the file holding whole lines only; Ctrl+Q saves the settings.
# Usage: window-managers.sh <tarvelix executable>
set -eu
program="$1"
. "$(dirname "$0")/lib.sh"
need xdotool xprop xwininfo xdpyinfo iconv

managers=""
for manager in fluxbox icewm; do
    command -v "$manager" >/dev/null 2>&1 && managers="$managers $manager"
done
[ -n "$managers" ] || skip "neither fluxbox nor icewm is installed (scripts/setup.sh test)"

start_xvfb 1280x1024x24

# The window's size and the states that matter here: "400x372" or "400x372 FULLSCREEN".
looks() { # window
    size="$(xwininfo -id "$1" | sed -n 's/.*-geometry \([0-9]*x[0-9]*\).*/\1/p')"
    states="$(xprop -id "$1" _NET_WM_STATE | grep -o 'MAXIMIZED_[A-Z]*\|FULLSCREEN' | tr '\n' ' ')"
    echo "$size $states" | sed 's/ *$//'
}

in_own_state() {
    [ "$(looks "$window")" = "$own" ]
}

# Where the window's top-left corner is on the screen: "x y".
place() { # window
    xwininfo -id "$1" | sed -n 's/.*Absolute upper-left [XY]: *//p' | tr '\n' ' '
}

# Back in its place: within a title bar's height, as a window manager may frame a window anew
# after it leaves a state; a window left where the state put it is in the screen's corner.
in_own_place() {
    set -- $(place "$window") $own_place
    dx=$(($1 - $3))
    dy=$(($2 - $4))
    [ "${dx#-}" -le 24 ] && [ "${dy#-}" -le 24 ]
}

# The program's visible windows but the main window, newest last.
others() {
    xdotool search --all --onlyvisible --pid "$app" --name . | grep -v "^$main\$" || true
}

off_the_task_bar() { # window, its name
    xprop -id "$1" _NET_WM_STATE | grep -q _NET_WM_STATE_SKIP_TASKBAR ||
        fail "$manager lists $2 on its task bar: $(xprop -id "$1" _NET_WM_STATE)"
    owner="$(xprop -id "$1" WM_TRANSIENT_FOR | sed -n 's/.*window id # //p')"
    [ -n "$owner" ] && [ "$(printf '%d' "$owner")" = "$main" ] ||
        fail "$2 is not transient for the main window: $(xprop -id "$1" WM_TRANSIENT_FOR)"
}

# One row of the table for each request on a window: the window manager's key, pressed as a
# user does on the active window.
gives_back() { # window, its name, requests
    window="$1"
    name="$2"
    shift 2
    own="$(looks "$window")"
    own_place="$(place "$window")"
    for request in "$@"; do
        echo "== $manager, $name: $request"
        activate "$window"
        case "$request" in
        maximise) xdotool key alt+F10 ;;
        fullscreen) xdotool key alt+F11 ;;
        esac
        sleep 1
        wait_for 10 in_own_state ||
            { running; fail "$name is $(looks "$window") after $request, not $own"; }
        sleep 1
        running
        in_own_state || fail "$name did not stay $own after $request"
        in_own_place || fail "$name is at $(place "$window")after $request, not near $own_place"
    done
}

running() {
    alive "$app" || fail "the program ended under $manager"
}

for manager in $managers; do
    HOME="$scratch/home-$manager"
    mkdir -p "$HOME"
    export HOME
    spawn "$manager" >"$scratch/$manager.log" 2>&1
    wm=$last
    wait_for 15 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
        skip "$manager could not start here"
    sleep 1

    rm -rf "$scratch/run" && mkdir "$scratch/run"
    cd "$scratch/run"
    spawn env QT_QPA_PLATFORM=xcb "$program" >"$scratch/program-$manager.log" 2>&1
    app=$last
    cd - >/dev/null
    wait_for 20 xdotool search --all --onlyvisible --pid "$app" --name '^Tarvelix$' >/dev/null ||
        fail "the window never showed under $manager"
    main="$(xdotool search --all --onlyvisible --pid "$app" --name '^Tarvelix$' | head -n 1)"
    sleep 1
    gives_back "$main" "the window" maximise fullscreen

    # The first start puts the focus on the first game button: Space chooses "5 из 36", and
    # a run with no numbers is refused with a warning.
    activate "$main"
    xdotool key space sleep 0.3 key F5
    wait_for 10 sh -c "xdotool search --all --onlyvisible --pid $app --name '^Warning\$' >/dev/null" ||
        fail "no warning box under $manager"
    box="$(xdotool search --all --onlyvisible --pid "$app" --name '^Warning$' | head -n 1)"
    off_the_task_bar "$box" "the warning box"
    gives_back "$box" "the warning box" maximise fullscreen
    activate "$box"
    xdotool key Return
    sleep 0.5

    # Down chooses "6 из 40", whose range fills the list; Down again chooses "Пик 5", which
    # keeps the list. No file is named yet: the save dialog comes first.
    activate "$main"
    xdotool key Down sleep 0.2 key ctrl+shift+Insert sleep 0.2 key Down sleep 0.2 key F5
    wait_for 10 sh -c "xdotool search --all --onlyvisible --pid $app --name . | grep -qv '^$main\$'" ||
        fail "no save dialog under $manager"
    sleep 1
    dialog="$(others | tail -n 1)"
    off_the_task_bar "$dialog" "the save dialog"
    activate "$dialog"
    xdotool key Escape # the run falls back to def_res.txt
    wait_for 10 sh -c "xdotool search --all --onlyvisible --pid $app --name '^Tarvelix\$' | grep -qv '^$main\$'" ||
        fail "no progress window under $manager"
    progress="$(xdotool search --all --onlyvisible --pid "$app" --name '^Tarvelix$' | grep -v "^$main\$" | tail -n 1)"
    sleep 0.5
    off_the_task_bar "$progress" "the progress window"
    gives_back "$progress" "the progress window" maximise fullscreen
    activate "$progress"
    xdotool key Escape
    wait_for 10 sh -c "[ -z \"\$(xdotool search --all --onlyvisible --pid $app --name . | grep -v '^$main\$')\" ]" ||
        fail "Escape did not stop the run under $manager"
    running
    whole_lines_only "$scratch/run/def_res.txt"

    activate "$main"
    xdotool key ctrl+q
    wait_for 10 gone "$app" || fail "Ctrl+Q did not end the program under $manager"
    grep -q '^Gametype=3' "$scratch/run/tarvelix.ini" || fail "the settings were not written"
    end "$wm"
done
echo "PASS: under$managers every window gave back every maximise and fullscreen, off the task bar"
