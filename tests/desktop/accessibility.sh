#!/bin/sh
# What a screen reader finds in the program: the accessibility bus (at-spi2-core) on a
# private session bus, the program on an X server of its own, and accessibility.py asking
# the bus as a screen reader does (pyatspi).
# Usage: accessibility.sh <tarvelix executable>
set -eu
program="$1"
here="$(cd "$(dirname "$0")" && pwd)"
. "$(dirname "$0")/lib.sh"
need dbus-run-session xdotool xdpyinfo
[ -x /usr/libexec/at-spi-bus-launcher ] || skip "at-spi2-core is not installed"
# Debian's own Python, which python3-pyatspi installs into.
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "python3-pyatspi is not installed"

start_xvfb 1024x768x24
cd "$scratch/run"
dbus-run-session -- /usr/bin/python3 "$here/accessibility.py" "$program"
