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
