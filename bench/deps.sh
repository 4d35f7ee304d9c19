#!/bin/sh
# deps.sh: installs what the benchmarks need (the project's own build packages, Google Benchmark,
# hyperfine and the peer renderers), where missing. Not part of the test command.
set -e
cd "$(dirname "$0")/.."
scripts/deps.sh
PACKAGES="libbenchmark-dev hyperfine time imagemagick graphicsmagick netpbm libgd-dev libcairo2-dev
  python3 python3-pil librsvg2-bin valgrind"
missing=""
for p in $PACKAGES; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -q
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -q $missing
fi
