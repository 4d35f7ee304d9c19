#!/bin/sh
# test.sh: builds zyp and its tests twice, plainly and with AddressSanitizer and
# UndefinedBehaviorSanitizer, runs every test in both builds, then fuzzes for a minute a target.
set -e
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs="$(nproc)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZYP_BENCH=ON >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DZYP_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs"
# Two minutes of fuzzing each target (clang, libFuzzer, ASan, UBSan); any finding fails.
scripts/fuzz.sh "${ZYP_FUZZ_SECONDS:-120}"
