#!/bin/sh
# Builds the program and starts it.
set -eu
cd "$(dirname "$0")/.."
scripts/setup.sh build run
cmake --preset release
cmake --build --preset release -j"$(nproc)"
exec build-release/tarvelix
