#!/bin/sh
# Builds and runs every test three ways: as shipped; the two fuzz targets for a bounded time
# each; and once more under AddressSanitizer and UndefinedBehaviorSanitizer. Any failing
# test, fuzz finding or sanitizer report fails the run. Also builds the Debian package and
# checks it (scripts/check-package.sh): lintian, the validators, install, start, removal.
set -eu
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs="$(nproc)"

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
rm -f build/tarvelix_*.deb
(cd build && cpack -G DEB)
scripts/check-package.sh

# Seeds are copied so the repository stays clean; FUZZ_SECONDS shortens a local run.
CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
    -DTARVELIX_FUZZ=ON -DTARVELIX_SANITIZE=ON
cmake --build build-fuzz -j"$jobs" --target ProfileFileFuzz AddCheckFuzz
for target in ProfileFileFuzz:profile AddCheckFuzz:add-check; do
    corpus="build-fuzz/corpus-${target#*:}"
    mkdir -p "$corpus"
    cp fuzz/corpus/"${target#*:}"/* "$corpus"/
    ASAN_OPTIONS=detect_leaks=0 "build-fuzz/fuzz/${target%%:*}" \
        -max_total_time="${FUZZ_SECONDS:-60}" -print_final_stats=1 "$corpus"
done

# Leak checking stays off: Qt and fontconfig keep caches alive until the process ends.
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTARVELIX_SANITIZE=ON
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-sanitize --output-on-failure -j"$jobs"
