#!/bin/sh
# Runs a test program with a small file system of its own, a tmpfs of the given size whose
# folder is named in TARVELIX_SMALL_DISK, so a full disk can be tested without filling a real
# one. The mount needs root; it lives in a private mount namespace, seen by nobody else and
# gone when the program ends. Without root the program runs as it is, and the cases that
# need the small disk skip themselves.
set -eu
size="$1"
shift
if [ "$(id -u)" != 0 ] || ! unshare -m true 2>/dev/null; then
    exec "$@"
fi
folder="$(mktemp -d)"
trap 'rmdir "$folder"' EXIT
unshare -m --propagation private sh -c '
    size="$1" folder="$2"
    shift 2
    mount -t tmpfs -o size="$size",mode=1777 tarvelix-small-disk "$folder"
    TARVELIX_SMALL_DISK="$folder" exec "$@"' sh "$size" "$folder" "$@"
