#!/bin/sh
# phases.sh: zyp against libgd, Cairo and the lower bound on every scene, by turns, in rounds
# far enough apart to cross the machine's phases (its speed swings for minutes at a time).
# Each round runs bench/paired.py (PAIRS pairs, pinned to one CPU) for each scene and peer; the
# table gives each ratio's median over the rounds and its range (min-max), zyp's time over
# the peer's: below 1 zyp is faster.
# Environment: ROUNDS (default 5), PAIRS (default 41), GAP (seconds between rounds, default
# 30), CPU (default 3), BENCH_SCENES (comma list), BENCH_SCALE (default 1).
set -e
cd "$(dirname "$0")/.."
ROUNDS=${ROUNDS:-5}
PAIRS=${PAIRS:-41}
GAP=${GAP:-30}
CPU=${CPU:-3}
SCENES=${BENCH_SCENES:-lines,dots,boxes,circles,polygons,mixed,empty}
B="$(pwd)/build-bench"
OUT="$B/bench-out/phases"
cmake -S . -B "$B" -DCMAKE_BUILD_TYPE=Release -DZYP_TESTS=OFF -DZYP_BENCH=ON >/dev/null
cmake --build "$B" -j6 >/dev/null
mkdir -p "$OUT"
python3 bench/gen_scenes.py "$OUT" --scale "${BENCH_SCALE:-1}" --only "$SCENES" >/dev/null
PIN="taskset -c $CPU"
: >"$OUT/ratios.tsv"
r=1
while [ "$r" -le "$ROUNDS" ]; do
  for s in $(echo "$SCENES" | tr , ' '); do
    zyp="$PIN $B/zyp --headless --adapter=ega --png=$OUT/z.png $OUT/$s.zyp"
    for peer in gd cairo lower_bound; do
      case $peer in
      gd) cmd="$PIN $B/bench/gd_render $OUT/$s.dev $OUT/g.png" ;;
      cairo) cmd="$PIN $B/bench/cairo_render $OUT/$s.dev $OUT/c.png" ;;
      lower_bound) cmd="$PIN $B/bench/lower_bound $OUT/$s.zyp" ;;
      esac
      # shellcheck disable=SC2086
      printf '%s\t%s\t%s\n' "$s" "$peer" "$(python3 bench/paired.py "$PAIRS" $zyp -- $cmd)" >>"$OUT/ratios.tsv"
    done
  done
  echo "round $r of $ROUNDS done, $(date -u +%H:%M:%S)" >&2
  r=$((r + 1))
  [ "$r" -gt "$ROUNDS" ] || sleep "$GAP"
done
python3 - "$OUT/ratios.tsv" <<'PY'
import collections, statistics, sys
ratios = collections.defaultdict(list)
scenes = []
for line in open(sys.argv[1]):
    scene, peer, ratio = line.split()
    ratios[scene, peer].append(float(ratio))
    if scene not in scenes:
        scenes.append(scene)
print("| scene | zyp / libgd | zyp / Cairo | zyp / lower bound |")
print("|---|---:|---:|---:|")
for s in scenes:
    cells = []
    for peer in ("gd", "cairo", "lower_bound"):
        v = ratios[s, peer]
        cells.append("%.2f (%.2f-%.2f)" % (statistics.median(v), min(v), max(v)))
    print("| %s | %s |" % (s, " | ".join(cells)))
PY
