#!/bin/sh
# fuzz.sh [SECONDS]: builds the libFuzzer targets (clang, ASan, UBSan) and runs each for
# SECONDS (default 60) on every core, the scripts seeded from tests/corpus, the command lines
# from fuzz/settings_seeds and the language server's input from fuzz/lsp_seeds.
# Exits non-zero on any crash, hang or memory blow-up; the input that caused it is left in
# build-fuzz/findings (emptied at the start of each run).
set -e
cd "$(dirname "$0")/.."
seconds="${1:-60}"
jobs="${FUZZ_JOBS:-$(nproc)}"
scripts/deps.sh clang libclang-rt-14-dev
# CMake cannot change the compiler of a configured folder in place: one configured with another
# is started afresh. The options are all given, whatever an earlier configure left.
if [ -f build-fuzz/CMakeCache.txt ] && ! grep -q '^CMAKE_CXX_COMPILER:.*clang++' build-fuzz/CMakeCache.txt; then
  rm -rf build-fuzz/CMakeCache.txt build-fuzz/CMakeFiles
fi
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZYP_FUZZ=ON -DZYP_TESTS=OFF \
  -DZYP_BENCH=OFF -DZYP_SANITIZE=OFF -DZYP_SCALAR=OFF >/dev/null
cmake --build build-fuzz -j"$jobs" --target fuzz_script fuzz_settings fuzz_lsp
mkdir -p build-fuzz/findings build-fuzz/corpus/script build-fuzz/corpus/settings build-fuzz/corpus/lsp
rm -f build-fuzz/findings/*
failed=0

# fuzz TARGET CORPUS SEEDS [OPTION]: new inputs go to CORPUS (outside the repository), SEEDS is
# read only.
# Fork mode ignores hangs and memory blow-ups unless told not to.
fuzz() {
  echo "fuzz.sh: $1 for $seconds s on $jobs cores (log in build-fuzz/$1.log)"
  status=0
  "build-fuzz/fuzz/$1" $4 -fork="$jobs" -max_total_time="$seconds" -max_len=4096 -timeout=10 \
    -rss_limit_mb=2048 -ignore_crashes=0 -ignore_timeouts=0 -ignore_ooms=0 -close_fd_mask=3 \
    -print_final_stats=1 -artifact_prefix="build-fuzz/findings/$1-" "build-fuzz/corpus/$2" "$3" \
    >"build-fuzz/$1.log" 2>&1 || status=$?
  { grep '^#[0-9]' "build-fuzz/$1.log" | tail -n 1; grep -e ERROR -e SUMMARY -e 'INFO: exiting' "build-fuzz/$1.log" | tail -n 8; } || true
  [ "$status" -eq 0 ] || { echo "fuzz.sh: $1 failed with status $status" >&2; failed=1; }
}
fuzz fuzz_script script tests/corpus -dict=fuzz/script.dict
fuzz fuzz_settings settings fuzz/settings_seeds -dict=fuzz/settings.dict
fuzz fuzz_lsp lsp fuzz/lsp_seeds
if [ -n "$(ls build-fuzz/findings)" ]; then
  echo "fuzz.sh: findings:" >&2
  ls -l build-fuzz/findings >&2
  failed=1
fi
[ "$failed" -eq 0 ] && echo "fuzz.sh: no findings"
exit "$failed"
