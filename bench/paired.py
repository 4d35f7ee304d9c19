#!/usr/bin/env python3
# paired.py RUNS COMMAND_A -- COMMAND_B: runs A and B by turns, RUNS times each, and prints the
# median of the ratios A / B of each pair's wall times. Back-to-back runs share the machine's
# state of the moment, so on a shared machine their ratio holds better than one of two medians
# taken minutes apart.
import statistics
import subprocess
import sys
import time


def wall(argv):
    start = time.perf_counter()
    subprocess.run(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start


def main():
    runs = int(sys.argv[1])
    split = sys.argv.index("--")
    a, b = sys.argv[2:split], sys.argv[split + 1:]
    wall(a), wall(b)  # warm-up
    ratios = []
    for _ in range(runs):
        ta = wall(a)
        tb = wall(b)
        ratios.append(ta / tb)
    print("%.4f" % statistics.median(ratios))


if __name__ == "__main__":
    main()
