#!/usr/bin/env python3
# terminal_pty.py RUNS COMMAND_A -- COMMAND_B: runs A and B by turns, RUNS times each, each on a
# pseudo-terminal of 80 x 31 cells of 8 x 16 pixels (a 640 x 480 picture) whose output is read as
# fast as it comes, and prints the median wall time of each in seconds. The sound device is
# SDL's dummy one, which opens at once, as a missing or busy one may not.
import fcntl
import os
import select
import statistics
import struct
import subprocess
import sys
import termios
import time


def wall(argv):
    master, slave = os.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 31, 80, 640, 496))
    env = dict(os.environ, TERM="xterm-256color", SDL_AUDIODRIVER="dummy")
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    start = time.perf_counter()
    p = subprocess.Popen(argv, stdin=slave, stdout=slave, stderr=slave, env=env, start_new_session=True)
    os.close(slave)
    while True:
        ready, _, _ = select.select([master], [], [], 0.5)
        if ready:
            try:
                got = os.read(master, 1 << 16)
            except OSError:
                break
            if not got:
                break
        elif p.poll() is not None:
            break
    p.wait()
    end = time.perf_counter()
    os.close(master)
    if p.returncode != 0:
        sys.exit("%s: exit %d" % (" ".join(argv), p.returncode))
    return end - start


def main():
    runs = int(sys.argv[1])
    split = sys.argv.index("--", 2)
    a, b = sys.argv[2:split], sys.argv[split + 1:]
    wall(a), wall(b)  # warm-up
    ta, tb = [], []
    for _ in range(runs):
        ta.append(wall(a))
        tb.append(wall(b))
    print("%.4f %.4f" % (statistics.median(ta), statistics.median(tb)))


if __name__ == "__main__":
    main()
