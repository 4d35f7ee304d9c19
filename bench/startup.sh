#!/bin/sh
# startup.sh: a run's start and end against the process floor, by turns, in rounds far enough
# apart to cross the machine's phases. Each round runs every command below one after the
# other (A B C ... A B C ...), RUNS turns, and takes the median over the turns of each ratio
# of times taken in the same turn:
#   zyp on the empty script (PNG written) over /bin/true, and over start_floor (zyp's libraries
#   loaded, the same PNG's bytes written as zyp writes them); start_floor over /bin/true;
#   zyp on the mixed scene over lower_bound, and the floor of that: lower_bound plus what
#   start_floor adds to /bin/true when it also compresses the mixed picture's rows (--deflate;
#   it checks that it writes zyp's bytes).
# Two ways of pinning, both to CPU: the driver pinned and its children with it ("pinned"), and
# each command under taskset as bench/phases.sh runs it ("taskset"; taskset's own start is then
# on both sides of every ratio). OLD (a zyp binary) adds it on both scripts for before/after.
# The table gives each ratio's median over the rounds and its range (min-max).
# Environment: ROUNDS (default 5), RUNS (default 41), GAP (seconds between rounds, default
# 60), CPU (default 3), OLD.
set -e
cd "$(dirname "$0")/.."
ROUNDS=${ROUNDS:-5}
RUNS=${RUNS:-41}
GAP=${GAP:-60}
CPU=${CPU:-3}
B="$(pwd)/build-bench"
OUT="$B/bench-out/startup"
cmake -S . -B "$B" -DCMAKE_BUILD_TYPE=Release -DZYP_TESTS=OFF -DZYP_BENCH=ON >/dev/null
cmake --build "$B" -j6 >/dev/null
mkdir -p "$OUT"
python3 bench/gen_scenes.py "$OUT" --only empty,mixed >/dev/null
# The pictures start_floor writes: zyp's own, made once.
"$B/zyp" --headless --adapter=ega --png="$OUT/empty.png" "$OUT/empty.zyp" >/dev/null
"$B/zyp" --headless --adapter=ega --png="$OUT/mixed.png" "$OUT/mixed.zyp" >/dev/null
"$B/bench/start_floor" --rows "$OUT/mixed.png" "$OUT/mixed.rows"
"$B/bench/start_floor" --deflate "$OUT/mixed.rows" "$OUT/mixed.zyp" "$OUT/mixed.png" "$OUT/f.png"
cmp -s "$OUT/f.png" "$OUT/mixed.png" || { echo "start_floor does not write zyp's bytes of the mixed scene" >&2; exit 1; }
: >"$OUT/rounds.tsv"
r=1
while [ "$r" -le "$ROUNDS" ]; do
  for pin in pinned taskset; do
    taskset -c "$CPU" python3 - "$pin" "$RUNS" "$B" "$OUT" "$CPU" "${OLD:-}" >>"$OUT/rounds.tsv" <<'PY'
import statistics, subprocess, sys, time
pin, runs, b, out, cpu, old = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5], sys.argv[6]
zyp = lambda binary, scene: [binary, "--headless", "--adapter=ega", "--png=%s/z.png" % out, "%s/%s.zyp" % (out, scene)]
commands = {
    "true": ["/bin/true"],
    "empty": zyp(b + "/zyp", "empty"),
    "floor": [b + "/bench/start_floor", out + "/empty.zyp", out + "/empty.png", out + "/f.png"],
    "bound": [b + "/bench/lower_bound", out + "/mixed.zyp"],
    "mixed": zyp(b + "/zyp", "mixed"),
    "floor_png": [b + "/bench/start_floor", "--deflate", out + "/mixed.rows", out + "/mixed.zyp", out + "/mixed.png",
                  out + "/f.png"],
}
if old:
    commands["old_empty"], commands["old_mixed"] = zyp(old, "empty"), zyp(old, "mixed")
if pin == "taskset":
    commands = {k: ["taskset", "-c", cpu] + v for k, v in commands.items()}
def wall(argv):
    start = time.perf_counter()
    subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start
for argv in commands.values():
    wall(argv)   # warm-up
turns = []
for _ in range(runs):
    turns.append({name: wall(argv) for name, argv in commands.items()})
ratios = {
    "empty / true": lambda t: t["empty"] / t["true"],
    "empty / floor": lambda t: t["empty"] / t["floor"],
    "floor / true": lambda t: t["floor"] / t["true"],
    "mixed / bound": lambda t: t["mixed"] / t["bound"],
    "bound floor": lambda t: (t["bound"] + t["floor_png"] - t["true"]) / t["bound"],
}
if old:
    ratios["old empty / true"] = lambda t: t["old_empty"] / t["true"]
    ratios["old mixed / bound"] = lambda t: t["old_mixed"] / t["bound"]
for name, f in ratios.items():
    print("%s\t%s\t%.4f" % (pin, name, statistics.median(f(t) for t in turns)))
for name in commands:
    print("%s\t%s ms\t%.3f" % (pin, name, 1000 * statistics.median(t[name] for t in turns)))
PY
  done
  echo "round $r of $ROUNDS done, $(date -u +%H:%M:%S)" >&2
  r=$((r + 1))
  [ "$r" -gt "$ROUNDS" ] || sleep "$GAP"
done
python3 - "$OUT/rounds.tsv" <<'PY'
import collections, statistics, sys
values = collections.defaultdict(list)
names = []
for line in open(sys.argv[1]):
    pin, name, value = line.rstrip("\n").split("\t")
    values[pin, name].append(float(value))
    if name not in names:
        names.append(name)
print("| figure | pinned | taskset |")
print("|---|---:|---:|")
for n in names:
    cells = []
    for pin in ("pinned", "taskset"):
        v = values[pin, n]
        cells.append("%.2f (%.2f-%.2f)" % (statistics.median(v), min(v), max(v)) if v else "")
    print("| %s | %s |" % (n, " | ".join(cells)))
PY
