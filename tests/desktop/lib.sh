# Shared by the checks on real desktop components. Each check starts its own components in a
# scratch folder, runs the program there and ends everything it started when it exits.
# Exit status 77 is CTest's skip: only for a component this machine cannot start.

scratch="$(mktemp -d)"
started=""
trap 'finish' EXIT
trap 'exit 1' HUP INT TERM

finish() {
    status=$?
    # TARVELIX_CHECK_SHOTS names a folder for a picture of the screen when a check fails.
    if [ "$status" -ne 0 ] && [ "$status" -ne 77 ] && [ -n "${TARVELIX_CHECK_SHOTS:-}" ] &&
        [ -n "${DISPLAY:-}" ] && command -v import >/dev/null; then
        import -window root "$TARVELIX_CHECK_SHOTS/$(basename "$0" .sh)-failed.png" || true
    fi
    for pid in $started; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in $started; do
        reap "$pid"
    done
    if [ "$status" -ne 0 ] && [ "$status" -ne 77 ]; then
        for log in "$scratch"/*.log; do
            [ -f "$log" ] || continue
            echo "---- $(basename "$log") (last lines)" >&2
            tail -n 25 "$log" >&2
        done
    fi
    rm -rf "$scratch"
    exit "$status"
}

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

skip() {
    echo "SKIP: $*"
    exit 77
}

need() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed (scripts/setup.sh test)"
    done
}

# Runs a command in the background and remembers it, so it ends with the check.
spawn() {
    "$@" &
    started="$! $started"
    last=$!
}

# Ends a process started with spawn: TERM, then KILL if it lingers. fluxbox can deadlock in
# its own TERM handler, which calls Xlib while the signal interrupted Xlib.
end() { # pid
    kill "$1" 2>/dev/null || true
    reap "$1"
}

reap() { # pid, sent TERM
    wait_for 5 gone "$1" || kill -9 "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
    limit=$(($1 * 10))
    shift
    while ! "$@" 2>/dev/null; do
        limit=$((limit - 1))
        [ "$limit" -gt 0 ] || return 1
        sleep 0.1
    done
}

# Makes a window the active one, as a user's click would. xdotool's own wait for the window
# manager has no end, so it is bounded here; a window that never becomes active shows in what
# the check looks at next.
activate() { # window
    timeout 10 xdotool windowactivate --sync "$1" 2>/dev/null ||
        echo "note: window $1 did not become active within 10 s" >&2
}

# Through /proc, as a child that has ended stays a zombie that kill -0 still reaches.
alive() {
    state="$(sed 's/.*) //' "/proc/$1/stat" 2>/dev/null | cut -c1)"
    [ -n "$state" ] && [ "$state" != Z ]
}

gone() {
    ! alive "$1"
}

# An X server of its own on a free display; sets DISPLAY.
start_xvfb() {
    need Xvfb
    exec 8>"$scratch/display"
    spawn Xvfb -displayfd 8 -screen 0 "$1" -nolisten tcp -noreset
    exec 8>&-
    wait_for 10 test -s "$scratch/display" || skip "Xvfb did not start"
    DISPLAY=":$(cat "$scratch/display")"
    export DISPLAY
    wait_for 10 xdpyinfo >/dev/null || skip "Xvfb does not answer"
}

# The desktop's open (xdg-open), in place of the real one: it only notes what it was asked to
# open, so a check can tell that nothing was handed to the desktop.
fake_desktop_open() {
    mkdir -p "$scratch/bin"
    cat >"$scratch/bin/xdg-open" <<VIEWER
#!/bin/sh
printf '%s\n' "\$1" >>"$scratch/opened"
VIEWER
    chmod +x "$scratch/bin/xdg-open"
    PATH="$scratch/bin:$PATH"
    export PATH
}

# The program's own folder, where it keeps tarvelix.ini and writes def_res.txt.
mkdir "$scratch/run"

# Waits for a Wayland compositor started with spawn to open its socket and stay up.
compositor_up() { # name pid socket
    wait_for 20 test -S "$3" || skip "$1 could not start here"
    sleep 1
    alive "$2" || skip "$1 could not start here"
}

# Starts the program in its own folder as a native Wayland client of the display in the
# environment (or one given as WAYLAND_DISPLAY=...), its side of the protocol written to $log;
# $app is its process.
start_on_wayland() { # [VARIABLE=value ...]
    log="$scratch/protocol.log"
    fake_desktop_open
    cd "$scratch/run"
    spawn env QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=client "$@" "$program" >"$log" 2>&1
    app=$last
    cd - >/dev/null
}

# The program's side of the Wayland protocol (WAYLAND_DEBUG=client), written to $log: what the
# compositor told it and what it asked for. Object ids come back into use once destroyed, so a
# window is known by the line of the log that made it as well as by its ids.

# Every top-level window made so far, oldest first: "line surface toplevel" on each line.
toplevels() {
    grep -n -- '-> xdg_surface@[0-9]*\.get_toplevel(new id xdg_toplevel@[0-9]*)' "$log" |
        sed 's/^\([0-9]*\):.*xdg_surface@\([0-9]*\)\.get_toplevel(new id xdg_toplevel@\([0-9]*\)).*/\1 \2 \3/'
}

# The window geometry a surface has given itself since a line of the log, one per line.
geometries() { # surface line
    tail -n +"$2" "$log" | grep -- "-> xdg_surface@$1\.set_window_geometry(" |
        sed 's/.*(//; s/).*//'
}

lines_of_log() {
    wc -l <"$log"
}

# How often a message came since a line of the log.
count_since() { # line pattern
    tail -n +"$1" "$log" | grep -c -- "$2" || true
}

said_since() { # line pattern
    [ "$(count_since "$1" "$2")" -gt 0 ]
}

# Wayland gives the program's window a first frame in answer to the first configure; its size
# then is the window's own.
own_geometry() { # surface line
    geometries "$1" "$2" | head -n 1
}

current_geometry() { # surface line
    geometries "$1" "$2" | tail -n 1
}

running() {
    alive "$app" || fail "the program ended: $(grep -m1 'error' "$log" || true)"
}

at_least() { # count pattern
    [ "$(count_since 1 "$2")" -ge "$1" ]
}

# Waits for the count of a protocol message to reach a number, the program running.
expect() { # pattern count
    wait_for 15 at_least "$2" "$1" || { running; fail "no $1 (wanted $2, saw $(count_since 1 "$1"))"; }
    sleep 0.5
    running
}

# The window in front is the newest top-level: sets made (its line), surface and toplevel.
window_in_front() {
    set -- $(toplevels | tail -n 1)
    made=$1 surface=$2 toplevel=$3
}

at_own_size() {
    [ "$(current_geometry "$surface" "$made")" = "$own" ]
}

# One row of a check's table for each request on the window in front: the check's press()
# makes the request; the program must keep running, answer a maximise or a fullscreen at once
# by asking to be let go, end at its own size and stay there, with no run of configures.
gives_back() { # the window's name, requests
    name="$1"
    shift
    window_in_front
    own="$(own_geometry "$surface" "$made")"
    for request in "$@"; do
        echo "== $name: $request"
        mark="$(lines_of_log)"
        press "$request"
        case "$request" in
        title-bar | maximise) answer=unset_maximized ;;
        fullscreen) answer=unset_fullscreen ;;
        *) answer="" ;;
        esac
        if [ -n "$answer" ]; then
            wait_for 10 said_since "$mark" "-> xdg_toplevel@$toplevel\.$answer" ||
                { running; fail "$name did not answer $request with $answer"; }
        fi
        wait_for 10 at_own_size ||
            { running; fail "$name left at $(current_geometry "$surface" "$made") after $request, not $own"; }
        sleep 1
        running
        at_own_size || fail "$name did not stay at its own size after $request"
        # The state, the normal state again, and a few for the focus; a resize by dragging
        # sends one for every step.
        configures="$(count_since "$mark" "xdg_toplevel@$toplevel\.configure(")"
        [ "$request" = resize ] || [ "$configures" -le 6 ] ||
            fail "$name went through $configures configures after $request"
        echo "back at $own after $configures configures"
    done
}

# The file of a "Пик 5" run over the numbers 1 to 40, stopped part way: the run's header, then
# whole lines of five two-digit numbers, each followed by a space, CR LF after every line.
whole_lines_only() { # file
    echo "== the stopped run's file: the header, then whole lines"
    {
        printf '%s\r\n' "Тип игры - Пик 5"
        printf 'Введены цифры: '
        seq 1 40 | tr '\n' ' '
        printf '\r\n%s\r\n' "Количество комбинаций - 102400000"
    } | iconv -f UTF-8 -t WINDOWS-1251 >"$scratch/header.txt"
    header=$(wc -c <"$scratch/header.txt")
    head -c "$header" "$1" | cmp -s - "$scratch/header.txt" ||
        fail "the stopped file does not begin with the run's header"
    size=$(wc -c <"$1")
    lines=$(((size - header) / 17))
    echo "$lines lines of 17 bytes"
    [ "$lines" -gt 0 ] && [ $((size - header)) -eq $((lines * 17)) ] ||
        fail "the stopped file ends in part of a line ($size bytes)"
    broken="$(tail -c +$((header + 1)) "$1" |
        LC_ALL=C grep -cv "^[0-4][0-9] [0-4][0-9] [0-4][0-9] [0-4][0-9] [0-4][0-9] $(printf '\r')\$" || true)"
    [ "$broken" -eq 0 ] || fail "$broken lines of the stopped file are not combinations"
}

# Escape went to the long run's progress window, the window in front, after line $1 of the
# log: the window goes, the program runs on, and the file it was writing holds whole lines.
stopped_since() { # line
    wait_for 10 said_since "$1" "-> xdg_toplevel@$toplevel\.destroy()" || fail "Escape did not stop the run"
    running
    whole_lines_only "$scratch/run/def_res.txt"
}

# Ctrl+Q went to the main window: the program ends with status 0, and the settings file holds
# the game chosen last, "Пик 5".
ended_saving_settings() {
    wait_for 10 gone "$app" || fail "Ctrl+Q did not end the program"
    status=0
    wait "$app" || status=$?
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
    grep -q '^Gametype=3' "$scratch/run/tarvelix.ini" || fail "the settings were not written"
}
