#!/bin/sh
# Runs a test program as an unprivileged user when started as root, since permission bits
# do not stop root and a read-only file would not be read-only for it. The program is run
# from a copy in a temporary folder, as the build folder may be out of that user's reach.
set -eu
if [ "$(id -u)" != 0 ]; then
    exec "$@"
fi
program="$1"
shift
copy="$(mktemp -d)"
trap 'rm -rf "$copy"' EXIT
cp "$program" "$copy/"
chmod 755 "$copy" "$copy/$(basename "$program")"
cd "$copy"
setpriv --reuid=65534 --regid=65534 --clear-groups "$copy/$(basename "$program")" "$@"
