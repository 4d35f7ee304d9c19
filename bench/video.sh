#!/bin/sh
# video.sh: the --video figures on two cores (taskset -c 0,1), as Markdown table rows:
#  - a 200,000-line script (the dots scene) with --video=.mp4 and no pace against the same run
#    without it, by turns: the medians of each, of the pairs' differences (with their quartiles)
#    and of their ratios. Likewise the dots scene ending in .init (its last screen blank, a cheap
#    first frame for x264: the difference to dots is that frame's coding), and an empty script,
#    which sets no graphics mode and makes no frame (the libraries' load and the encoders' start,
#    as far as the run does not hide them);
#  - the demo as a headless MP4 with --pace=20: the video's length over the time to make it
#    (median of BENCH_RUNS runs), and the same for the demo with a silent 75 ms tone after every
#    line (the shortest wait a script can make), which moves the clock as a pace does;
#  - the peak memory of a 3840x2160 MP4 at 60 fps, for a run of 5 s and one of 15 s.
# Environment: BENCH_RUNS (default 9), BENCH_PAIRS (default 31), BENCH_NO_DEPS=1 (skip installing),
# BENCH_BEFORE=path/to/zyp (an earlier build, its rows first in the first table, by turns too).
set -e
cd "$(dirname "$0")/.."
RUNS=${BENCH_RUNS:-9}
PAIRS=${BENCH_PAIRS:-31}
B="$(pwd)/build-bench"
OUT="$B/bench-out/video"
[ -n "$BENCH_NO_DEPS" ] || scripts/deps.sh >&2
cmake -S . -B "$B" -DCMAKE_BUILD_TYPE=Release -DZYP_TESTS=OFF -DZYP_BENCH=ON >/dev/null
cmake --build "$B" -j"$(nproc)" >/dev/null
mkdir -p "$OUT"
python3 bench/gen_scenes.py "$OUT" --only dots >/dev/null
awk '{ print } /^\./ { print ".pitch 0"; print ".beep 0.075"; print ".pitch -1" }' examples/demo.zyp >"$OUT/demo-waits.zyp"
TWO="taskset -c 0,1"

printf '' >"$OUT/empty.zyp"
{ cat "$OUT/dots.zyp"; echo .init; } >"$OUT/blank-end.zyp"

# Median wall time of RUNS runs of the command, in seconds.
median() {
  python3 - "$RUNS" "$@" <<'EOF'
import statistics, subprocess, sys, time
runs, argv = int(sys.argv[1]), sys.argv[2:]
times = []
for _ in range(runs):
    start = time.perf_counter()
    subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    times.append(time.perf_counter() - start)
print("%.3f" % statistics.median(times))
EOF
}
length() { ffprobe -v error -show_entries format=duration -of csv=p=0 "$1"; }
# PAIRS runs of A and B by turns (A B A B ...), as a table row's cells: the median of A's times
# and of B's, the median of the pairs' differences A - B with their quartiles, the median of
# the pairs' ratios.
by_turns() {
  python3 - "$PAIRS" "$@" <<'EOF'
import statistics, subprocess, sys, time
pairs, argv = int(sys.argv[1]), sys.argv[2:]
split = argv.index("--")
a, b = argv[:split], argv[split + 1:]
def wall(cmd):
    start = time.perf_counter()
    subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start
wall(a), wall(b)
ta, tb = [], []
for _ in range(pairs):
    ta.append(wall(a))
    tb.append(wall(b))
d = [1000 * (x - y) for x, y in zip(ta, tb)]
q = statistics.quantiles(d, n=4)
print("%.0f ms | %.0f ms | **%.0f ms** (%.0f-%.0f) | %.2f" % (1000 * statistics.median(ta), 1000 * statistics.median(tb),
      statistics.median(d), q[0], q[2], statistics.median(x / y for x, y in zip(ta, tb))))
EOF
}

echo "| script, no pace ($PAIRS pairs) | with --video=.mp4 | without | added (quartiles) | ratio |"
echo "|---|---:|---:|---:|---:|"
for s in dots blank-end empty; do
  for z in ${BENCH_BEFORE:+"$BENCH_BEFORE"} "$B/zyp"; do
    row=$(by_turns $TWO "$z" --headless --adapter=ega --png="$OUT/a.png" --video="$OUT/$s.mp4" "$OUT/$s.zyp" \
      -- $TWO "$z" --headless --adapter=ega --png="$OUT/b.png" "$OUT/$s.zyp")
    [ "$z" = "$B/zyp" ] && who="" || who=", before"
    echo "| $s ($(wc -l <"$OUT/$s.zyp") lines)$who | $row |"
  done
done
echo
echo "| video | its length | made in | length / time |"
echo "|---|---:|---:|---:|"
for run in "demo --pace=20:--pace=20:examples/demo.zyp" "demo, 75 ms after every line::$OUT/demo-waits.zyp"; do
  name=${run%%:*}; rest=${run#*:}; pace=${rest%%:*}; script=${rest#*:}
  # shellcheck disable=SC2086
  made=$(median $TWO "$B/zyp" --headless $pace --png="$OUT/c.png" --video="$OUT/demo.mp4" "$script")
  long=$(length "$OUT/demo.mp4")
  echo "| $name | $(echo "$long" | awk '{ printf "%.2f", $1 }') s | $made s | $(echo "$long $made" | awk '{ printf "%.1f", $1 / $2 }') |"
done
echo
echo "| 3840x2160 at 60 fps, MP4 | peak memory |"
echo "|---|---:|"
printf '.fcircle\n.beep 2 440\n.fbox 100 100 900 600\n.beep 3\n' >"$OUT/five.zyp"
printf '.fcircle\n.beep 2 440\n.fbox 100 100 900 600\n.beep 3\n.circle\n.beep 10\n' >"$OUT/fifteen.zyp"
for s in five fifteen; do
  /usr/bin/time -f %M -o "$OUT/mem.txt" "$B/zyp" --headless --png="$OUT/c.png" --video-size=3840x2160 --fps=60 \
    --video="$OUT/big.mp4" "$OUT/$s.zyp" >/dev/null 2>&1
  echo "| $s seconds | $(awk '{ printf "%d MB", $1 / 1024 }' "$OUT/mem.txt") |"
done
