#!/bin/sh
# demo.sh: builds zyp and renders examples/demo.zyp to demo.png (and its tones to demo.wav).
# The options are all given, so a build folder configured by scripts/test.sh serves as well,
# and `cmake --install build` installs what it built.
set -e
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DZYP_TESTS=OFF -DZYP_BENCH=OFF -DZYP_SANITIZE=OFF \
  -DZYP_FUZZ=OFF -DZYP_LEAVE_OUT= >/dev/null
# Everything an install takes (the modules, the man page), so `cmake --install build` may follow.
cmake --build build -j"$(nproc)"
build/zyp --headless --png=demo.png --audio=demo.wav examples/demo.zyp
echo "Rendered examples/demo.zyp to demo.png (sound in demo.wav)"
