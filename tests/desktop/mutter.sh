#!/bin/sh
# The program under mutter, GNOME's compositor, headless on a virtual monitor, with a session
# bus of its own. mutter maximises a window that may grow on Super+Up, and fills the screen
# with it on the key bound to toggle-fullscreen (Super+F here, through GSettings). One table
# of window and request, the keys pressed through mutter's remote desktop interface: the main
# window, a warning box and the progress window of a long run each answer at once and end at
# their own size, with no run of configures in between (mutter once answered each of the
# program's sizes with its own, two dozen times over). The run is "Пик 5" over 40 numbers,
# stopped with Escape, the file holding whole lines only; Ctrl+Q saves the settings.
# Usage: mutter.sh <tarvelix executable>
set -eu
program="$1"
here="$(cd "$(dirname "$0")" && pwd)"
. "$(dirname "$0")/lib.sh"
need mutter dbus-daemon iconv
/usr/bin/python3 -c 'import gi' 2>/dev/null || skip "python3-gi is not installed"

HOME="$scratch/home"
XDG_CONFIG_HOME="$HOME/.config"
XDG_RUNTIME_DIR="$scratch/runtime"
GSETTINGS_BACKEND=keyfile
mkdir -p "$XDG_CONFIG_HOME/glib-2.0/settings"
mkdir -m 700 "$XDG_RUNTIME_DIR"
printf '%s\n' '[org/gnome/desktop/wm/keybindings]' "toggle-fullscreen=['<Super>f']" \
    >"$XDG_CONFIG_HOME/glib-2.0/settings/keyfile"
export HOME XDG_CONFIG_HOME XDG_RUNTIME_DIR GSETTINGS_BACKEND
unset DISPLAY WAYLAND_DISPLAY

spawn dbus-daemon --session --nofork --address="unix:path=$scratch/bus" >"$scratch/bus.log" 2>&1
wait_for 10 test -S "$scratch/bus" || skip "no session bus could start here"
DBUS_SESSION_BUS_ADDRESS="unix:path=$scratch/bus"
export DBUS_SESSION_BUS_ADDRESS
spawn mutter --headless --wayland --no-x11 --virtual-monitor 1280x1024 \
    --wayland-display=tarvelix-check >"$scratch/mutter.log" 2>&1
mutter=$last
compositor_up mutter "$mutter" "$XDG_RUNTIME_DIR/tarvelix-check"

start_on_wayland WAYLAND_DISPLAY=tarvelix-check

keys() {
    /usr/bin/python3 "$here/remote-keys.py" "$@"
    sleep 0.3
}

# The table's requests, as mutter's keys on the window in front.
press() {
    case "$1" in
    maximise) keys super+Up ;;
    fullscreen) keys super+f ;;
    esac
}

expect 'ack_configure' 1
sleep 1
gives_back "the window" maximise fullscreen

# The first start puts the focus on the first game button: Space chooses "5 из 36", and a
# run with no numbers is refused with a warning.
keys space F5
expect 'xdg_surface@[0-9]*\.get_toplevel' 2
gives_back "the warning box" maximise fullscreen
keys Return

echo "== \"Пик 5\" over 40 numbers"
# Down chooses "6 из 40", whose range fills the list; Down again chooses "Пик 5", which keeps
# the list. No file is named yet: Escape leaves the save dialog, and the run writes
# def_res.txt.
keys Down ctrl+shift+Insert Down F5
expect 'xdg_surface@[0-9]*\.get_toplevel' 3
keys Escape
expect 'xdg_surface@[0-9]*\.get_toplevel' 4
gives_back "the progress window" maximise fullscreen maximise
mark="$(lines_of_log)"
keys Escape
stopped_since "$mark"

echo "== Ctrl+Q"
keys ctrl+q
ended_saving_settings
echo "PASS: under mutter every window gave back every maximise and fullscreen"
