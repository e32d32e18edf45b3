#!/bin/sh
# Installs the Debian packages of debian-packages.txt that are missing, only those needed for
# the given purposes (build, run, test; all three when none is given).
set -eu
cd "$(dirname "$0")/.."
purposes="${*:-build run test}"

missing=""
for package in $(for purpose in $purposes; do
    case "$purpose" in
    # What the Debian package recommends goes in wherever the program runs.
    run) kinds='run\|recommends' ;;
    *) kinds="$purpose" ;;
    esac
    sed -n "s/^\($kinds\)[[:space:]]\{1,\}\([^[:space:]#]\{1,\}\).*/\2/p" debian-packages.txt
done); do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing="$missing $package"
done
[ -z "$missing" ] && exit 0

sudo=""
[ "$(id -u)" = 0 ] || sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing
