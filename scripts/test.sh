#!/bin/sh
# Builds and checks everything; any finding fails the run:
#   the folders' include rules (scripts/check-includes.sh) and the committed .clang-format;
#   the test preset: every test, clang-tidy over our sources, the Debian package
#     (scripts/check-package.sh: lintian, the validators, install, start, removal);
#   the fuzz preset: the three fuzz targets for a bounded time each;
#   the sanitize preset: every test again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -eu
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs="$(nproc)"

scripts/check-includes.sh
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

cmake --preset test
cmake --build --preset test -j"$jobs"
ctest --preset test -j"$jobs"
# The profile is .clang-tidy; the generated moc files are not ours to tidy.
run-clang-tidy -quiet -p build -j"$jobs" $(git ls-files 'src/*.cpp' 'tests/*.cpp' 'bench/*.cpp')
rm -f build/tarvelix_*.deb
(cd build && cpack -G DEB)
scripts/check-package.sh build

# Seeds are copied so the repository stays clean; FUZZ_SECONDS shortens a local run.
cmake --preset fuzz
cmake --build --preset fuzz -j"$jobs"
for target in ProfileFileFuzz:profile AddCheckFuzz:add-check ResultLinesFuzz:result-lines; do
    corpus="build-fuzz/corpus-${target#*:}"
    mkdir -p "$corpus"
    cp fuzz/corpus/"${target#*:}"/* "$corpus"/
    ASAN_OPTIONS=detect_leaks=0 "build-fuzz/fuzz/${target%%:*}" \
        -max_total_time="${FUZZ_SECONDS:-60}" -print_final_stats=1 "$corpus"
done

# Leak checking stays off (the preset says so): Qt and fontconfig keep caches alive until the
# process ends.
cmake --preset sanitize
cmake --build --preset sanitize -j"$jobs"
ctest --preset sanitize -j"$jobs"
