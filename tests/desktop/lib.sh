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
        wait "$pid" 2>/dev/null || true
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
