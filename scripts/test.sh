#!/bin/sh
# test.sh: builds zyp and its tests five times, plainly (with the benchmarks), without the optional modules, with
# AddressSanitizer and UndefinedBehaviorSanitizer, with the plain C++ versions of the 16-byte
# tricks (ZYP_SCALAR), and for arm64 (run under qemu-user); runs every test in each build
# (finding no tests is a failure; on arm64 all but the window's); then runs the page's tests in
# headless Chromium, builds and installs the Debian package and draws the examples with it, and
# fuzzes each target for ZYP_FUZZ_SECONDS (default 120) seconds.
# Every option the builds need is given, whatever an earlier configure (scripts/demo.sh) left.
set -e
cd "$(dirname "$0")/.."
# The arm64 build: Debian's cross compiler, qemu-user to run what it builds, and the arm64
# libraries beside the native ones.
scripts/deps.sh g++-aarch64-linux-gnu qemu-user libc6:arm64 libdeflate-dev:arm64 zlib1g-dev:arm64 \
  libgtest-dev:arm64 libpng-dev:arm64 libsndfile1-dev:arm64 libx11-dev:arm64 libsdl2-dev:arm64 \
  libavcodec-dev:arm64 libavformat-dev:arm64 libavutil-dev:arm64 libchafa-dev:arm64
jobs="$(nproc)"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZYP_TESTS=ON -DZYP_BENCH=ON -DZYP_SANITIZE=OFF \
  -DZYP_FUZZ=OFF -DZYP_SCALAR=OFF -DZYP_LEAVE_OUT= >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure --no-tests=error -j"$jobs"
# As on a machine without SDL2, libsndfile or FFmpeg: no optional module, a headless zyp all the
# same, and the suites that need no module.
cmake -S . -B build-minimal -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZYP_TESTS=ON -DZYP_BENCH=OFF -DZYP_SANITIZE=OFF \
  -DZYP_FUZZ=OFF -DZYP_SCALAR=OFF -DZYP_LEAVE_OUT=all >/dev/null
cmake --build build-minimal -j"$jobs"
ctest --test-dir build-minimal --output-on-failure --no-tests=error -j"$jobs"
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DZYP_TESTS=ON -DZYP_BENCH=OFF -DZYP_SANITIZE=ON \
  -DZYP_FUZZ=OFF -DZYP_SCALAR=OFF -DZYP_LEAVE_OUT= >/dev/null
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-sanitize --output-on-failure --no-tests=error -j"$jobs"
# The same pictures, logs and sound from the plain versions of src/byte_pieces.h, and on arm64
# from its NEON ones. The window's tests wait for frames as long as a native run needs.
cmake -S . -B build-scalar -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZYP_TESTS=ON -DZYP_BENCH=OFF -DZYP_SANITIZE=OFF \
  -DZYP_FUZZ=OFF -DZYP_SCALAR=ON -DZYP_LEAVE_OUT= >/dev/null
cmake --build build-scalar -j"$jobs"
ctest --test-dir build-scalar --output-on-failure --no-tests=error -j"$jobs"
cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZYP_TESTS=ON -DZYP_BENCH=OFF -DZYP_SANITIZE=OFF -DZYP_FUZZ=OFF -DZYP_SCALAR=OFF -DZYP_LEAVE_OUT= >/dev/null
cmake --build build-arm64 -j"$jobs"
ctest --test-dir build-arm64 --output-on-failure --no-tests=error -j"$jobs" -E '^InWindow\.'
# The page (WebAssembly) in headless Chromium, compared with the plain build's zyp.
scripts/web.sh --test
# The Debian package, installed by apt-get, drawing the gallery from /usr.
scripts/package_test.sh
# Fuzzing each target (clang, libFuzzer, ASan, UBSan); any finding fails.
scripts/fuzz.sh "${ZYP_FUZZ_SECONDS:-120}"
