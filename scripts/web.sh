#!/bin/sh
# web.sh: builds the page (the interpreter and the emulated PC as WebAssembly, web/) into
# build-web/dist and serves it at http://127.0.0.1:8000/. --build-only stops after the build;
# --test then runs the browser tests (headless Chromium, puppeteer-core from npm).
set -e
cd "$(dirname "$0")/.."
mode="${1:-serve}"
case "$mode" in
  serve|--build-only|--test) ;;
  *) echo "usage: scripts/web.sh [--build-only|--test]" >&2; exit 2 ;;
esac
scripts/deps.sh emscripten node-acorn chromium dpkg-dev
# The machine's node may not be Debian's: emscripten's optimiser finds Debian's acorn here.
export NODE_PATH=/usr/share/nodejs
jobs="$(nproc)"; [ "$jobs" -le 6 ] || jobs=6

# The glyph table, and the native zyp the tests compare with, from a native build.
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs" --target zyp

# libdeflate's source at the version the native build links, through apt-get from the
# machine's own Debian sources (as deb-src, in a private list): the page's PNG is then the
# native one byte for byte.
version="$(dpkg-query -W -f='${Version}' "libdeflate-dev:$(dpkg --print-architecture)")"
upstream="${version%-*}"
deflate="build-web/libdeflate-$upstream"
if [ ! -f "$deflate/libdeflate.h" ]; then
  apt_dir="$PWD/build-web/apt"
  mkdir -p "$apt_dir/lists/partial"
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types:.*/Types: deb-src/' /etc/apt/sources.list.d/debian.sources >"$apt_dir/debian.sources"
  else
    grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"$apt_dir/debian.list"
  fi
  set -- -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir" -o Dir::State::Lists="$apt_dir/lists"
  apt-get "$@" update -q >/dev/null
  (cd build-web && apt-get "$@" source --download-only -q "libdeflate=$version" >/dev/null 2>&1)
  tar -xzf "build-web/libdeflate_$upstream.orig.tar.gz" -C build-web
fi

# The editor's packages (CodeMirror and esbuild) as web/package-lock.json pins them.
[ web/node_modules/.package-lock.json -nt web/package-lock.json ] || (cd web && npm ci --no-audit --no-fund --loglevel=error)

emcmake cmake -S web -B build-web -DCMAKE_BUILD_TYPE=Release \
  -DZYP_FONT_TABLE="$PWD/build/generated/font_table.cpp" -DZYP_LIBDEFLATE_DIR="$PWD/$deflate" \
  -DZYP_NATIVE="$PWD/build/zyp" >/dev/null
cmake --build build-web -j"$jobs"
echo "Built the page in build-web/dist"

case "$mode" in
  --build-only) ;;
  --test)
    (cd web/tests && npm ci --no-audit --no-fund --loglevel=error)
    ctest --test-dir build-web --output-on-failure --no-tests=error -L web
    ;;
  serve)
    echo "Serving it at http://127.0.0.1:8000/ (Ctrl-C ends)"
    exec python3 -m http.server --bind 127.0.0.1 --directory build-web/dist 8000
    ;;
esac
