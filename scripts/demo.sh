#!/bin/sh
# demo.sh: builds zyp and renders examples/demo.zyp to demo.png (and its tones to demo.wav).
set -e
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DZYP_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target zyp
build/zyp --headless --png=demo.png --audio=demo.wav examples/demo.zyp
echo "Rendered examples/demo.zyp to demo.png (sound in demo.wav)"
