#!/bin/sh
# run.sh: renders every benchmark scene with zyp, the lower bound and each installed peer, and
# prints one Markdown table of median times, peak memory and the peers' times over zyp's, and
# zyp's time over the lower bound's in runs taken by turns.
#
# Environment: BENCH_SCENES (comma list, default all), BENCH_TOOLS (comma list, default all),
# BENCH_SCALE (scene size factor, default 1), BENCH_LIMIT (seconds before a tool is given up
# on a scene, default 60), BENCH_RUNS (hyperfine runs of a command under 0.5 s, default 15),
# BENCH_NO_DEPS=1 (skip installing).
set -e
cd "$(dirname "$0")/.."
ROOT=$(pwd)
B="$ROOT/build-bench"
OUT="$B/bench-out"
SC="$OUT/scenes"
PNG="$OUT/png"
LIMIT=${BENCH_LIMIT:-60}
RUNS=${BENCH_RUNS:-15}
SCALE=${BENCH_SCALE:-1}
SCENES=${BENCH_SCENES:-lines,dots,boxes,circles,polygons,mixed,empty}
TOOLS=${BENCH_TOOLS:-zyp,lower_bound,imagemagick,graphicsmagick,netpbm,rsvg,gd,cairo,pillow}

[ -n "$BENCH_NO_DEPS" ] || bench/deps.sh >&2
cmake -S . -B "$B" -DCMAKE_BUILD_TYPE=Release -DZYP_TESTS=OFF -DZYP_BENCH=ON >/dev/null
cmake --build "$B" -j"$(nproc)" >/dev/null
mkdir -p "$OUT/json" "$PNG"
python3 bench/gen_scenes.py "$SC" --scale "$SCALE" --only "$SCENES"

# ImageMagick by its own name: a `convert` earlier in PATH may be a wrapper of it.
IM=""
for c in magick /usr/bin/convert-im6.q16 /usr/bin/convert; do
  if command -v "$c" >/dev/null 2>&1; then IM=$(command -v "$c"); break; fi
done
PY=/usr/bin/python3

# The command line of a tool on a scene; empty when the tool is missing, "n/a" when it cannot
# draw the scene's shapes.
command_for() {
  t=$1 s=$2 o="$PNG/$1-$2.png"
  case $t in
  zyp) echo "$B/zyp --headless --adapter=ega --png=$o $SC/$s.zyp" ;;
  lower_bound) echo "$B/bench/lower_bound $SC/$s.zyp" ;;
  imagemagick) [ -z "$IM" ] || echo "$IM +antialias mvg:$SC/$s.mvg $o" ;;
  graphicsmagick) command -v gm >/dev/null 2>&1 && echo "gm convert +antialias mvg:$SC/$s.mvg $o" ;;
  netpbm)
    command -v ppmdraw >/dev/null 2>&1 || return 0
    if [ -f "$SC/$s.ppmdraw" ]; then
      echo "ppmmake black 640 350 | ppmdraw -scriptfile=$SC/$s.ppmdraw | pnmtopng > $o"
    else
      echo "n/a"
    fi ;;
  rsvg) command -v rsvg-convert >/dev/null 2>&1 && echo "rsvg-convert -o $o $SC/$s.svg" ;;
  gd) [ -x "$B/bench/gd_render" ] && echo "$B/bench/gd_render $SC/$s.dev $o" ;;
  cairo) [ -x "$B/bench/cairo_render" ] && echo "$B/bench/cairo_render $SC/$s.dev $o" ;;
  pillow) $PY -c "import PIL" 2>/dev/null && echo "$PY $ROOT/bench/pil_render.py $SC/$s.dev $o" ;;
  esac
  return 0
}

now() { date +%s.%N; }

RESULTS="$OUT/results.tsv"
: >"$RESULTS"
for s in $(echo "$SCENES" | tr , ' '); do
  for t in $(echo "$TOOLS" | tr , ' '); do
    cmd=$(command_for "$t" "$s")
    if [ -z "$cmd" ]; then
      printf '%s\t%s\tmissing\t\t\n' "$s" "$t" >>"$RESULTS"
      continue
    fi
    if [ "$cmd" = "n/a" ]; then
      printf '%s\t%s\tn/a\t\t\n' "$s" "$t" >>"$RESULTS"
      continue
    fi
    echo "== $s / $t" >&2
    # One timed probe: peak memory, the time limit, and how many runs hyperfine can afford.
    start=$(now)
    set +e
    /usr/bin/time -f %M -o "$OUT/mem.txt" timeout "$LIMIT" sh -c "$cmd" >/dev/null 2>"$OUT/err.txt"
    rc=$?
    set -e
    end=$(now)
    if [ "$rc" -eq 124 ] || [ "$rc" -eq 137 ]; then
      printf '%s\t%s\ttimeout\t\t\n' "$s" "$t" >>"$RESULTS"
      continue
    fi
    if [ "$rc" -ne 0 ]; then
      echo "   failed ($rc): $(head -c 300 "$OUT/err.txt")" >&2
      printf '%s\t%s\tfailed\t\t\n' "$s" "$t" >>"$RESULTS"
      continue
    fi
    mem=$(tail -n 1 "$OUT/mem.txt")
    probe=$(echo "$start $end" | awk '{print $2 - $1}')
    # Slow commands get fewer runs; past 15 s the probe stands in for the warm-up.
    opts=$(echo "$probe $RUNS" | awk '{ if ($1 < 0.5) print "--warmup 2 --runs " $2;
                                         else if ($1 < 2) print "--warmup 1 --runs 5";
                                         else if ($1 < 15) print "--warmup 1 --runs 3";
                                         else print "--warmup 0 --runs 1" }')
    json="$OUT/json/$s-$t.json"
    # shellcheck disable=SC2086
    hyperfine --style none $opts --export-json "$json" "$cmd" >/dev/null
    median=$(python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['results'][0]['median'])" "$json")
    printf '%s\t%s\tok\t%s\t%s\n' "$s" "$t" "$median" "$mem" >>"$RESULTS"
  done
  # zyp and the lower bound again, by turns: the ratio of back-to-back runs (bench/paired.py).
  if grep -q "^$s	zyp	ok" "$RESULTS" && grep -q "^$s	lower_bound	ok" "$RESULTS"; then
    echo "== $s / zyp and lower_bound by turns" >&2
    # shellcheck disable=SC2046
    ratio=$($PY bench/paired.py "$RUNS" $(command_for zyp "$s") -- $(command_for lower_bound "$s"))
    printf '%s\tpaired\tok\t%s\t\n' "$s" "$ratio" >>"$RESULTS"
  fi
done

{
  echo "Machine: $(nproc) CPUs, $(grep -m1 'model name' /proc/cpuinfo | sed 's/.*: //'), $(date -u '+%Y-%m-%d %H:%M UTC')"
  echo "Scale: $SCALE; limit: $LIMIT s; PNG written by every tool but lower_bound."
  echo
  python3 bench/table.py "$RESULTS" "$LIMIT"
} | tee "$OUT/results.md"
