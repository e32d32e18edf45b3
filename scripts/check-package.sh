#!/bin/sh
# Checks the Debian package that cpack left in a build folder (build/ unless one is given):
# lintian, the desktop entry and the AppStream metadata as shipped, then installs the
# package, starts the installed program and removes the package again. Any finding fails
# the run. Installing needs root (or sudo), and a tarvelix package installed before is gone
# afterwards.
set -eu
cd "$(dirname "$0")/.."

build="${1:-build}"
set -- "$build"/tarvelix_*.deb
if [ $# -ne 1 ] || [ ! -f "$1" ]; then
    echo "check-package: expected exactly one $build/tarvelix_*.deb, found: $*" >&2
    exit 1
fi
deb="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"

sudo=""
[ "$(id -u)" = 0 ] || sudo="sudo"
scratch="$(mktemp -d)"
pid=""
installed=""
cleanup() {
    if [ -n "$pid" ]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    if [ -n "$installed" ]; then
        $sudo env DEBIAN_FRONTEND=noninteractive apt-get purge -y tarvelix >/dev/null ||
            echo "check-package: could not remove the tarvelix package" >&2
    fi
    rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 1' HUP INT TERM

echo "== lintian"
# --fail-on weighs only the tags shown, so the display level is reset in case a lintianrc
# hides warnings.
lintian --default-display-level --fail-on error,warning --tag-display-limit 0 "$deb"

echo "== desktop entry and AppStream metadata, as shipped"
dpkg-deb -x "$deb" "$scratch/root"
# desktop-file-validate exits 0 on warnings, so any output counts as a finding.
for desktop in "$scratch"/root/usr/share/applications/*.desktop; do
    findings="$(desktop-file-validate "$desktop" 2>&1)" || true
    if [ -n "$findings" ]; then
        printf '%s\n' "$findings" >&2
        exit 1
    fi
done
appstreamcli validate --no-net --strict --explain "$scratch"/root/usr/share/metainfo/*.metainfo.xml

echo "== install, start and remove"
installed=yes
$sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y "$deb"
# An empty folder of its own, because the program reads and writes ./tarvelix.ini there.
mkdir "$scratch/run"
(cd "$scratch/run" && QT_QPA_PLATFORM=offscreen exec /usr/bin/tarvelix) >"$scratch/log" 2>&1 &
pid=$!
sleep 5
# The program has no way to end by itself, so it must still be there. Checked through
# /proc because a child that has exited stays a zombie that kill -0 still reaches.
state="$(sed 's/.*) //' "/proc/$pid/stat" 2>/dev/null | cut -c1)" || state=""
exe="$(readlink "/proc/$pid/exe" 2>/dev/null)" || exe=""
if [ -z "$state" ] || [ "$state" = Z ] || [ "$exe" != /usr/bin/tarvelix ]; then
    echo "check-package: /usr/bin/tarvelix did not keep running (state '$state', exe '$exe'); its output:" >&2
    cat "$scratch/log" >&2
    exit 1
fi
kill "$pid"
wait "$pid" 2>/dev/null || true
pid=""
# Settings are written only when the window closes, and a kill is no close: starting up
# must have left the folder as it was.
if [ -n "$(ls -A "$scratch/run")" ]; then
    echo "check-package: starting the program wrote into its folder:" >&2
    ls -lA "$scratch/run" >&2
    exit 1
fi
$sudo env DEBIAN_FRONTEND=noninteractive apt-get purge -y tarvelix
installed=""
if [ -e /usr/bin/tarvelix ]; then
    echo "check-package: /usr/bin/tarvelix is still there after removing the package" >&2
    exit 1
fi
echo "check-package: all checks passed"
