#!/bin/sh
# test.sh: builds zyp and its tests twice, plainly (with the benchmarks) and with
# AddressSanitizer and UndefinedBehaviorSanitizer, runs every test in both builds (finding no
# tests is a failure), then fuzzes each target for ZYP_FUZZ_SECONDS (default 120) seconds.
# Every option the builds need is given, whatever an earlier configure (scripts/demo.sh) left.
set -e
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs="$(nproc)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZYP_TESTS=ON -DZYP_BENCH=ON -DZYP_SANITIZE=OFF \
  -DZYP_FUZZ=OFF >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure --no-tests=error -j"$jobs"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DZYP_TESTS=ON -DZYP_BENCH=OFF -DZYP_SANITIZE=ON \
  -DZYP_FUZZ=OFF >/dev/null
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure --no-tests=error -j"$jobs"
# Fuzzing each target (clang, libFuzzer, ASan, UBSan); any finding fails.
scripts/fuzz.sh "${ZYP_FUZZ_SECONDS:-120}"
