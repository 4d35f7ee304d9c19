#!/bin/sh
# deps.sh: installs what the benchmarks need besides the build's own packages (hyperfine, GNU
# time, the peer renderers, valgrind), where missing. Not part of the test command.
set -e
cd "$(dirname "$0")/.."
exec scripts/deps.sh hyperfine time imagemagick graphicsmagick netpbm libgd-dev libcairo2-dev \
  python3 python3-pil librsvg2-bin valgrind
