#!/usr/bin/env python3
# lsp.py: the language server's figures: how soon the diagnostics of a 5,000-line script come,
# that a 200,000-line one answers within the time limit while hovers are answered meanwhile,
# and the server's memory when idle.
"""Usage: lsp.py ZYP [RUNS]

Starts ZYP --lsp on one core (taskset -c 2), speaks to it through its pipes and prints a
Markdown table. The scripts are made here with a fixed seed: 5,000 lines of mixed shapes with
an unknown command every 100 lines; 200,000 dots, as in the dots scene of gen_scenes.py; and
200,000 large filled ellipses, which take some 20 s to draw, ten times the time limit.
"""
import json
import os
import random
import select
import statistics
import subprocess
import sys
import time


class Server:
    def __init__(self, zyp):
        self.p = subprocess.Popen(["taskset", "-c", "2", zyp, "--lsp"], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.buf = b""
        self.next_id = 100
        self.send({"jsonrpc": "2.0", "id": 1, "method": "initialize", "params": {"capabilities": {}}})
        self.wait(lambda m: m.get("id") == 1)
        self.send({"jsonrpc": "2.0", "method": "initialized", "params": {}})

    def send(self, message):
        body = json.dumps(message).encode()
        self.p.stdin.write(b"Content-Length: %d\r\n\r\n" % len(body) + body)
        self.p.stdin.flush()

    def read(self, timeout):
        """The next message, or None after timeout seconds."""
        end = time.monotonic() + timeout
        while True:
            head = self.buf.find(b"\r\n\r\n")
            if head >= 0:
                length = int(self.buf[:head].split(b":")[1])
                if len(self.buf) >= head + 4 + length:
                    body = self.buf[head + 4:head + 4 + length]
                    self.buf = self.buf[head + 4 + length:]
                    return json.loads(body)
            left = end - time.monotonic()
            if left <= 0 or not select.select([self.p.stdout], [], [], left)[0]:
                return None
            data = os.read(self.p.stdout.fileno(), 1 << 20)
            if not data:
                return None
            self.buf += data

    def wait(self, wanted, timeout=30):
        end = time.monotonic() + timeout
        while True:
            m = self.read(end - time.monotonic())
            if m is None or wanted(m):
                return m

    def open(self, uri, text, version=1):
        self.send({"jsonrpc": "2.0", "method": "textDocument/didOpen",
                   "params": {"textDocument": {"uri": uri, "languageId": "zyp", "version": version, "text": text}}})

    def change(self, uri, version, line):
        start = {"line": 0, "character": 0}
        self.send({"jsonrpc": "2.0", "method": "textDocument/didChange",
                   "params": {"textDocument": {"uri": uri, "version": version},
                              "contentChanges": [{"range": {"start": start, "end": start}, "text": line}]}})

    def diagnostics(self, uri, version, timeout=30):
        return self.wait(lambda m: m.get("method") == "textDocument/publishDiagnostics" and
                         m["params"]["uri"] == uri and m["params"].get("version") == version, timeout)

    def hover(self, uri, line, character):
        self.next_id += 1
        i = self.next_id
        self.send({"jsonrpc": "2.0", "id": i, "method": "textDocument/hover",
                   "params": {"textDocument": {"uri": uri}, "position": {"line": line, "character": character}}})
        return i

    def rss_kb(self):
        # The server itself: taskset has exec'd it.
        with open("/proc/%d/status" % self.p.pid) as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        return -1

    def close(self):
        self.send({"jsonrpc": "2.0", "id": 2, "method": "shutdown"})
        self.wait(lambda m: m.get("id") == 2)
        self.send({"jsonrpc": "2.0", "method": "exit"})
        self.p.wait(10)


def mixed_script(lines):
    rnd = random.Random(19890417)
    colors = ["RED", "GREEN", "YELLOW", "LTBLUE", "WHITE"]
    out = []
    for n in range(lines):
        k = rnd.randrange(5)
        if n % 100 == 99:
            out.append(".circel %d %d 40" % (rnd.randint(0, 1000), rnd.randint(0, 520)))
        elif k == 0:
            out.append(".color " + rnd.choice(colors))
        elif k == 1:
            out.append(".dot %d %d" % (rnd.randint(0, 1000), rnd.randint(0, 520)))
        elif k == 2:
            out.append(".line %d %d %d %d" % tuple(rnd.randint(0, 520) for _ in range(4)))
        elif k == 3:
            out.append(".circle %d %d %d" % (rnd.randint(0, 1000), rnd.randint(0, 520), rnd.randint(5, 60)))
        else:
            out.append(".fbox %d %d %d %d" % tuple(rnd.randint(0, 520) for _ in range(4)))
    return "\n".join(out) + "\n"


def main():
    zyp = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 15
    small = mixed_script(5000)
    rows = []

    s = Server(zyp)
    # Opened: the check starts at once. Changed: after the 150 ms pause for more typing.
    opened, changed = [], []
    for r in range(runs):
        uri = "file:///small%d.zyp" % r
        t = time.monotonic()
        s.open(uri, small)
        d = s.diagnostics(uri, 1)
        opened.append(time.monotonic() - t)
        assert len(d["params"]["diagnostics"]) == 50, len(d["params"]["diagnostics"])
        t = time.monotonic()
        s.change(uri, 2, ".dot 1 1\n")
        s.diagnostics(uri, 2)
        changed.append(time.monotonic() - t)
    rows.append(("5,000 lines (50 errors): diagnostics after the open", "%.1f ms" % (1000 * statistics.median(opened))))
    rows.append(("the same after a change (150 ms pause included)", "%.1f ms" % (1000 * statistics.median(changed))))
    idle_after_small = s.rss_kb()
    s.close()

    s = Server(zyp)
    idle = s.rss_kb()
    rnd = random.Random(19890417)
    dots = ".color WHITE\n" + "".join(".dot %d %d\n" % (rnd.randint(0, 1000), rnd.randint(0, 520)) for _ in range(200000))
    slow = "".join(".fellipse 900 0.7 30 1 500 300\n" for _ in range(200000))
    held = 0
    for name, uri, text in (("200,000 dots", "file:///dots.zyp", dots), ("200,000 filled ellipses", "file:///slow.zyp", slow)):
        t = time.monotonic()
        s.open(uri, text)
        # Hovers on a command while the check runs, one every 20 ms once the first is answered:
        # that one waits for the document's 4 MB of JSON to be parsed.
        i = s.hover(uri, 1, 2)
        sent = time.monotonic()
        first, got, latencies, asked = None, None, [], {}
        while first is None:
            m = s.read(30)
            if m.get("id") == i:
                first = time.monotonic() - sent
            elif m.get("method") == "textDocument/publishDiagnostics" and m["params"]["uri"] == uri:
                got = m
        while got is None:
            i = s.hover(uri, 1, 2)
            asked[i] = time.monotonic()
            end = time.monotonic() + 0.02
            while time.monotonic() < end and got is None:
                m = s.read(max(0.0, end - time.monotonic()))
                if m is None:
                    continue
                if m.get("id") in asked:
                    latencies.append(time.monotonic() - asked.pop(m["id"]))
                elif m.get("method") == "textDocument/publishDiagnostics" and m["params"]["uri"] == uri:
                    got = m
        answered = time.monotonic() - t
        notes = "; ".join(d["message"] for d in got["params"]["diagnostics"]) or "none"
        rows.append((name + ": diagnostics (time limit 2 s)", "%.2f s" % answered))
        rows.append(("  what they say", notes))
        rows.append(("  a hover sent with the document: answered after", "%.1f ms" % (1000 * first)))
        if latencies:
            rows.append(("  hovers while it is checked: count, median, slowest", "%d, %.2f ms, %.2f ms" % (
                len(latencies), 1000 * statistics.median(latencies), 1000 * max(latencies))))
        held = s.rss_kb()
    rows.append(("idle memory (RSS): started", "%.1f MB" % (idle / 1024)))
    rows.append(("  holding fifteen 5,000-line documents", "%.1f MB" % (idle_after_small / 1024)))
    rows.append(("  holding both 200,000-line documents", "%.1f MB" % (held / 1024)))
    s.close()

    print("| figure | value |\n|---|---:|")
    for name, value in rows:
        print("| %s | %s |" % (name, value))


if __name__ == "__main__":
    main()
