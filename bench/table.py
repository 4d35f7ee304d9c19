#!/usr/bin/env python3
# table.py: turns run.sh's results.tsv into the Markdown table of times, memory and ratios to zyp.
import sys


def main():
    path, limit = sys.argv[1], float(sys.argv[2])
    rows = [line.rstrip("\n").split("\t") for line in open(path) if line.strip()]
    # zyp / lower bound of runs taken by turns, a row of its own per scene.
    paired = {r[0]: float(r[3]) for r in rows if r[1] == "paired" and r[2] == "ok"}
    rows = [r for r in rows if r[1] != "paired"]
    zyp = {r[0]: float(r[3]) for r in rows if r[1] == "zyp" and r[2] == "ok"}
    missing = sorted({r[1] for r in rows if r[2] == "missing"})
    print("| scene | tool | median s | peak MB | tool / zyp |")
    print("|---|---|---:|---:|---:|")
    for scene, tool, status, median, mem in rows:
        if status == "missing":
            continue
        z = zyp.get(scene)
        if status == "ok":
            t = float(median)
            time_s = "%.4f" % t if t < 10 else "%.1f" % t
            mb = "%.1f" % (int(mem) / 1024.0)
            ratio = "1.00" if tool == "zyp" else ("%.2f" % (t / z) if z else "")
        elif status == "timeout":
            time_s, mb = "> %g s" % limit, ""
            ratio = "> %.0f" % (limit / z) if z else ""
        else:
            time_s, mb, ratio = status, "", ""
        print("| %s | %s | %s | %s | %s |" % (scene, tool, time_s, mb, ratio))
    if missing:
        print("\nNot installed: " + ", ".join(missing))
    print("\nRatio > 1: the tool takes longer than zyp. n/a: the tool has no such shapes "
          "(ppmdraw: no ellipses, no filled polygons).")

    # One line a scene: zyp against the lower bound and against the fastest peer.
    print("\n| scene | zyp s | lower bound s | zyp / lower bound | by turns | fastest peer | its s | peer / zyp |")
    print("|---|---:|---:|---:|---:|---|---:|---:|")
    scenes = []
    for r in rows:
        if r[0] not in scenes:
            scenes.append(r[0])
    for scene in scenes:
        z = zyp.get(scene)
        timed = {r[1]: float(r[3]) for r in rows if r[0] == scene and r[2] == "ok"}
        lb = timed.get("lower_bound")
        peers = [(t, tool) for tool, t in timed.items() if tool not in ("zyp", "lower_bound")]
        if z is None:
            continue
        best = min(peers) if peers else None
        print("| %s | %.4f | %s | %s | %s | %s | %s | %s |" % (
            scene, z, "%.4f" % lb if lb else "", "%.2f" % (z / lb) if lb else "",
            "%.2f" % paired[scene] if scene in paired else "",
            best[1] if best else "", "%.4f" % best[0] if best else "", "%.2f" % (best[0] / z) if best else ""))
    print("\nBy turns: the median of zyp's time over the lower bound's in runs taken one after the other.")


if __name__ == "__main__":
    main()
