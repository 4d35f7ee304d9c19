#!/bin/sh
# terminal.sh: the terminal front end's figures, as Markdown table rows: the 200,000-line dots
# scene drawn in the terminal (sixel, then symbols) against the same run headless, by turns on a
# pseudo-terminal (bench/terminal_pty.py). The terminal's run is timed from its first picture to
# its end (its start pause is real time), the headless run less the same run of an empty script
# (its start and its PNG). Then one full redraw of a 640 x 350 screen, median of five
# (build-bench/bench/zyp_terminal_micro). Every script ends with .bye: no key wait.
# Environment: BENCH_RUNS (default 11), BENCH_NO_DEPS=1 (skip installing).
set -e
cd "$(dirname "$0")/.."
RUNS=${BENCH_RUNS:-11}
B="$(pwd)/build-bench"
OUT="$B/bench-out/terminal"
[ -n "$BENCH_NO_DEPS" ] || scripts/deps.sh >&2
cmake -S . -B "$B" -DCMAKE_BUILD_TYPE=Release -DZYP_TESTS=OFF -DZYP_BENCH=ON >/dev/null
cmake --build "$B" -j"$(nproc)" >/dev/null
mkdir -p "$OUT"
python3 bench/gen_scenes.py "$OUT" --only dots >/dev/null
echo .bye >>"$OUT/dots.zyp"
echo .bye >"$OUT/empty.zyp"

headless() { echo "$B/zyp --headless --adapter=ega --png=$OUT/$1.png $OUT/$1.zyp"; }
for kind in sixel symbols; do
  # shellcheck disable=SC2046
  set -- $(python3 bench/terminal_pty.py "$RUNS" "$B/zyp" --terminal=$kind --adapter=ega "$OUT/dots.zyp" -- $(headless dots))
  drawn=$3 dots=$2
  set -- $(python3 bench/terminal_pty.py "$RUNS" $(headless empty) -- $(headless empty))
  python3 -c 'import sys; k, t, d, e = sys.argv[1], *map(float, sys.argv[2:]); print("| dots, %s | %.4f s | %.4f s (%.4f s less %.4f s) | %.2f |" % (k, t, d - e, d, e, t / (d - e)))' \
    "$kind" "$drawn" "$dots" "$1"
done
"$B/bench/zyp_terminal_micro" --benchmark_filter='Redraw' --benchmark_repetitions=5 --benchmark_report_aggregates_only=true 2>/dev/null |
  awk '/_median/ { sub(/_median/, "", $1); print "| " $1 " | " $2 " " $3 " |" }'
