#!/bin/sh
# Installs what building and testing need on a Debian machine, only when something is missing.
set -eu

packages="cmake g++ make dpkg-dev qt6-base-dev qt6-svg-dev fonts-dejavu-extra libgtest-dev libbenchmark-dev clang libclang-rt-14-dev"
# The package checks: lintian and the two validators, and what the .deb depends on beyond
# the Qt libraries, so that installing it needs nothing more from the archive.
packages="$packages lintian desktop-file-utils appstream qt6-qpa-plugins"

missing=""
for package in $packages; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing="$missing $package"
done
[ -z "$missing" ] && exit 0

sudo=""
[ "$(id -u)" = 0 ] || sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends $missing
