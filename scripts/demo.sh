#!/bin/sh
# demo.sh: builds zyp and renders examples/demo.zyp to demo.png (and its tones to demo.wav).
# The options are all given, so a build folder configured by scripts/test.sh serves as well.
set -e
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DZYP_TESTS=OFF -DZYP_BENCH=OFF -DZYP_SANITIZE=OFF \
  -DZYP_FUZZ=OFF -DZYP_LEAVE_OUT= >/dev/null
cmake --build build -j"$(nproc)" --target zyp
build/zyp --headless --png=demo.png --audio=demo.wav examples/demo.zyp
echo "Rendered examples/demo.zyp to demo.png (sound in demo.wav)"
