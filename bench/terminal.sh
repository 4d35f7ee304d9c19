#!/bin/sh
# terminal.sh: the terminal front end's figures, as Markdown table rows: the 200,000-line dots
# scene drawn in the terminal (sixel, then symbols) against the same run headless, each less the
# same run of an empty script (its start: the terminal's start pause is real time; headless, the
# start and the PNG), by turns on a pseudo-terminal (bench/terminal_pty.py); then one full
# redraw of a 640 x 350 screen, median of five (build-bench/bench/zyp_terminal_micro). Every
# script ends with .bye: no key wait. The same for the scene ten times as long (x10), where the
# pictures drawn while it runs count, not the start.
# Environment: BENCH_RUNS (default 15), BENCH_NO_DEPS=1 (skip installing).
set -e
cd "$(dirname "$0")/.."
RUNS=${BENCH_RUNS:-15}
B="$(pwd)/build-bench"
OUT="$B/bench-out/terminal"
[ -n "$BENCH_NO_DEPS" ] || scripts/deps.sh >&2
cmake -S . -B "$B" -DCMAKE_BUILD_TYPE=Release -DZYP_TESTS=OFF -DZYP_BENCH=ON >/dev/null
cmake --build "$B" -j"$(nproc)" >/dev/null
mkdir -p "$OUT"
python3 bench/gen_scenes.py "$OUT" --only dots >/dev/null
python3 bench/gen_scenes.py "$OUT/x10" --scale 10 --only dots >/dev/null
echo .bye >>"$OUT/dots.zyp"
echo .bye >>"$OUT/x10/dots.zyp"
echo .bye >"$OUT/empty.zyp"

headless() { echo "$B/zyp --headless --adapter=ega --png=$OUT/$1.png $OUT/$1.zyp"; }
for scene in dots x10/dots; do
  # shellcheck disable=SC2046
  set -- $(python3 bench/terminal_pty.py "$RUNS" $(headless $scene) -- $(headless empty))
  hd=$1 he=$2
  for kind in sixel symbols; do
    set -- $(python3 bench/terminal_pty.py "$RUNS" "$B/zyp" --terminal=$kind --adapter=ega "$OUT/$scene.zyp" -- \
      "$B/zyp" --terminal=$kind --adapter=ega "$OUT/empty.zyp")
    python3 -c 'import sys; s, k, td, te, hd, he = sys.argv[1], sys.argv[2], *map(float, sys.argv[3:]); print("| %s, %s | %.4f s (%.4f s less %.4f s) | %.4f s (%.4f s less %.4f s) | %.2f |" % (s, k, td - te, td, te, hd - he, hd, he, (td - te) / (hd - he)))' \
      "$scene" "$kind" "$1" "$2" "$hd" "$he"
  done
done
"$B/bench/zyp_terminal_micro" --benchmark_filter='Redraw' --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null |
  awk '/_median/ { sub(/_median/, "", $1); print "| " $1 " | " $2 " " $3 " |" }'
