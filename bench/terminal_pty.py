#!/usr/bin/env python3
# terminal_pty.py RUNS COMMAND_A -- COMMAND_B: runs A and B by turns, RUNS times each, each on a
# pseudo-terminal of 80 x 31 cells of 8 x 16 pixels (a 640 x 480 picture) whose output is read as
# fast as it comes, and prints the median wall time of each in seconds, and the median time of
# A from its first picture (a sixel image or a row of symbols) to its end: the run less its
# start, whose pause is real time in the terminal.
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
    env = dict(os.environ, TERM="xterm-256color")
    env.pop("DISPLAY", None)
    env.pop("WAYLAND_DISPLAY", None)
    start = time.perf_counter()
    pictured = None
    seen = b""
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
            if pictured is None:
                seen = seen[-16:] + got
                if b"\x1bP0;1;0q" in seen or b"\x1b[38;2;" in seen:
                    pictured = time.perf_counter()
        elif p.poll() is not None:
            break
    p.wait()
    end = time.perf_counter()
    os.close(master)
    if p.returncode != 0:
        sys.exit("%s: exit %d" % (" ".join(argv), p.returncode))
    return end - start, end - (pictured or start)


def main():
    runs = int(sys.argv[1])
    split = sys.argv.index("--", 2)
    a, b = sys.argv[2:split], sys.argv[split + 1:]
    wall(a), wall(b)  # warm-up
    ta, tb, drawn = [], [], []
    for _ in range(runs):
        whole, after = wall(a)
        ta.append(whole)
        drawn.append(after)
        tb.append(wall(b)[0])
    print("%.4f %.4f %.4f" % (statistics.median(ta), statistics.median(tb), statistics.median(drawn)))


if __name__ == "__main__":
    main()
