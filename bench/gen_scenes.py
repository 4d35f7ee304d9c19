#!/usr/bin/env python3
# gen_scenes.py: writes the benchmark scenes as ZYP scripts and in each peer's own form.
"""Deterministic (fixed seed) benchmark scenes.

For every scene NAME it writes into the output folder:
  NAME.zyp      the ZYP script (logical coordinates)
  NAME.dev      device coordinates, one primitive a line, read by the gd, Cairo and Pillow drivers
  NAME.mvg      MVG for ImageMagick and GraphicsMagick (mvg:NAME.mvg)
  NAME.svg      SVG for rsvg-convert (crispEdges: no anti-aliasing)
  NAME.ppmdraw  a ppmdraw script (no ellipses or filled polygons there: NAME.ppmdraw is left out)

Device coordinates follow ZYP on an EGA (640 x 350): x = trunc(x * 0.639),
y = trunc(y * 319 / 640), both products in single precision as ZYP works them; circles have a
horizontal radius of scale_x(r) and a vertical one of trunc(0.77 * rx). Logical y stays within
0..520 so every shape lies inside ZYP's drawing rows (0..259) and nothing is clipped anywhere.

Usage: gen_scenes.py OUTDIR [--scale F] [--only NAME,...]
  --scale F  multiplies every scene's primitive count (e.g. 0.1 for profiling runs)
"""
import argparse
import os
import random
import struct

WIDTH, HEIGHT = 640, 350
SEED = 19890417

COLORS = ["BLACK", "BLUE", "GREEN", "CYAN", "RED", "MAGENTA", "BROWN", "LTGRAY", "DKGRAY",
          "LTBLUE", "LTGREEN", "LTCYAN", "LTRED", "LTMAGENTA", "YELLOW", "WHITE"]
# The standard EGA colours as the PNG shows them.
RGB = [0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
       0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF]


def f32(v):
    return struct.unpack("f", struct.pack("f", v))[0]


FX = f32(639.0 / 1000.0)
FY = f32(319.0 / 640.0)


def sx(v):
    return int(f32(v * FX))


def sy(v):
    return int(f32(v * FY))


def ry_of(rx):
    return int(0.77 * rx)


class Scene:
    """Primitives in logical coordinates; colours as indexes."""

    def __init__(self, name):
        self.name = name
        self.ops = []   # ("color", i) ("dot", x, y) ("line", ...) ("fbox", ...) ("circle"/"fcircle", x, y, r) ("fpolygon", pts)

    def add(self, *op):
        self.ops.append(op)


def make_scenes(scale):
    rnd = random.Random(SEED)
    n = lambda count: max(1, int(count * scale))
    scenes = []

    s = Scene("lines")
    s.add("color", 14)
    for _ in range(n(100000)):
        s.add("line", rnd.randint(0, 1000), rnd.randint(0, 520), rnd.randint(0, 1000), rnd.randint(0, 520))
    scenes.append(s)

    s = Scene("dots")
    s.add("color", 15)
    for _ in range(n(200000)):
        s.add("dot", rnd.randint(0, 1000), rnd.randint(0, 520))
    scenes.append(s)

    s = Scene("boxes")
    s.add("color", 11)
    for _ in range(n(20000)):
        x, y = rnd.randint(0, 800), rnd.randint(0, 390)
        s.add("fbox", x, y, x + rnd.randint(1, 200), y + rnd.randint(1, 130))
    scenes.append(s)

    s = Scene("circles")
    s.add("color", 10)
    for _ in range(n(20000)):
        r = rnd.randint(1, 100)
        s.add("circle", rnd.randint(100, 900), rnd.randint(80, 440), r)
    s.add("color", 13)
    for _ in range(n(5000)):
        r = rnd.randint(1, 100)
        s.add("fcircle", rnd.randint(100, 900), rnd.randint(80, 440), r)
    scenes.append(s)

    s = Scene("polygons")
    s.add("color", 12)
    for _ in range(n(2000)):
        cx, cy, r = rnd.randint(150, 850), rnd.randint(150, 370), rnd.randint(20, 150)
        pts = [(rnd.randint(cx - r, cx + r), rnd.randint(cy - r, cy + r)) for _ in range(50)]
        s.add("fpolygon", pts)
    scenes.append(s)

    s = Scene("mixed")
    for _ in range(n(5000)):
        s.add("color", rnd.randint(1, 15))
        s.add("line", rnd.randint(0, 1000), rnd.randint(0, 520), rnd.randint(0, 1000), rnd.randint(0, 520))
    scenes.append(s)

    scenes.append(Scene("empty"))
    return scenes


def supports_ppmdraw(scene):
    return not any(op[0] in ("circle", "fcircle", "fpolygon") for op in scene.ops)


def write_zyp(scene, path):
    with open(path, "w") as f:
        for op in scene.ops:
            k = op[0]
            if k == "color":
                f.write(".color %s\n" % COLORS[op[1]])
            elif k == "fpolygon":
                f.write(".fpolygon\n")
                pts = op[1]
                for i in range(0, len(pts), 10):
                    f.write(" ".join("%d %d" % p for p in pts[i:i + 10]) + "\n")
                f.write("-1\n")
            else:
                f.write(".%s %s\n" % (k, " ".join(str(v) for v in op[1:])))


def device_ops(scene):
    """The primitives in device coordinates: dot, line, fbox (inclusive corners),
    ellipse/fellipse (centre and semi-axes), fpolygon, color."""
    out = []
    for op in scene.ops:
        k = op[0]
        if k == "color":
            out.append(op)
        elif k == "dot":
            out.append(("dot", sx(op[1]), sy(op[2])))
        elif k == "line":
            out.append(("line", sx(op[1]), sy(op[2]), sx(op[3]), sy(op[4])))
        elif k == "fbox":
            x1, y1, x2, y2 = sx(op[1]), sy(op[2]), sx(op[3]), sy(op[4])
            out.append(("fbox", min(x1, x2), min(y1, y2), max(x1, x2), max(y1, y2)))
        elif k in ("circle", "fcircle"):
            rx = sx(op[3])
            out.append(("ellipse" if k == "circle" else "fellipse", sx(op[1]), sy(op[2]), rx, ry_of(rx)))
        elif k == "fpolygon":
            out.append(("fpolygon", [(sx(x), sy(y)) for x, y in op[1]]))
    return out


def hexrgb(i):
    return "#%06X" % RGB[i]


def write_dev(ops, path):
    codes = {"dot": "D", "line": "L", "fbox": "B", "ellipse": "E", "fellipse": "F"}
    with open(path, "w") as f:
        f.write("%d %d\n" % (WIDTH, HEIGHT))
        for op in ops:
            k = op[0]
            if k == "color":
                c = RGB[op[1]]
                f.write("K %d %d %d\n" % (c >> 16, (c >> 8) & 255, c & 255))
            elif k == "fpolygon":
                f.write("P %d %s\n" % (len(op[1]), " ".join("%d %d" % p for p in op[1])))
            else:
                f.write("%s %s\n" % (codes[k], " ".join(str(v) for v in op[1:])))


def write_mvg(ops, path):
    with open(path, "w") as f:
        f.write("viewbox 0 0 %d %d\n" % (WIDTH, HEIGHT))
        f.write("stroke-antialias 0\nstroke-width 1\nfill black\nstroke none\n")
        f.write("rectangle 0,0 %d,%d\n" % (WIDTH - 1, HEIGHT - 1))
        f.write("fill-rule evenodd\n")
        color = "#FFFFFF"
        mode = None   # what fill/stroke are set for: "stroke", "fill", "both"
        for op in ops:
            k = op[0]
            if k == "color":
                color = hexrgb(op[1])
                mode = None
                continue
            want = {"dot": "fill", "line": "stroke", "ellipse": "stroke"}.get(k, "both")
            if want != mode:
                if want == "stroke":
                    f.write("fill none\nstroke %s\n" % color)
                elif want == "fill":
                    f.write("fill %s\nstroke none\n" % color)
                else:
                    f.write("fill %s\nstroke %s\n" % (color, color))
                mode = want
            if k == "dot":
                f.write("point %d,%d\n" % op[1:])
            elif k == "line":
                f.write("line %d,%d %d,%d\n" % op[1:])
            elif k == "fbox":
                f.write("rectangle %d,%d %d,%d\n" % op[1:])
            elif k in ("ellipse", "fellipse"):
                f.write("ellipse %d,%d %d,%d 0,360\n" % op[1:])
            elif k == "fpolygon":
                f.write("polygon %s\n" % " ".join("%d,%d" % p for p in op[1]))


def write_svg(ops, path):
    with open(path, "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" '
                'shape-rendering="crispEdges">\n' % (WIDTH, HEIGHT))
        f.write('<rect width="%d" height="%d" fill="#000000"/>\n' % (WIDTH, HEIGHT))
        # One group per run of one colour keeps the file small.
        open_group = False
        for op in ops:
            k = op[0]
            if k == "color":
                if open_group:
                    f.write("</g>\n")
                c = hexrgb(op[1])
                f.write('<g fill="%s" stroke="%s" stroke-width="1" fill-rule="evenodd">\n' % (c, c))
                open_group = True
            elif k == "dot":
                f.write('<rect x="%d" y="%d" width="1" height="1" stroke="none"/>\n' % op[1:])
            elif k == "line":
                # Pixel centres, so a crisp 1-pixel line covers the pixels the endpoints name.
                f.write('<line x1="%d.5" y1="%d.5" x2="%d.5" y2="%d.5"/>\n' % op[1:])
            elif k == "fbox":
                x1, y1, x2, y2 = op[1:]
                f.write('<rect x="%d" y="%d" width="%d" height="%d" stroke="none"/>\n'
                        % (x1, y1, x2 - x1 + 1, y2 - y1 + 1))
            elif k in ("ellipse", "fellipse"):
                cx, cy, rx, ry = op[1:]
                fill = ' fill="none"' if k == "ellipse" else ""
                f.write('<ellipse cx="%d.5" cy="%d.5" rx="%d" ry="%d"%s/>\n' % (cx, cy, rx, ry, fill))
            elif k == "fpolygon":
                f.write('<polygon points="%s"/>\n' % " ".join("%d.5,%d.5" % p for p in op[1]))
        if open_group:
            f.write("</g>\n")
        f.write("</svg>\n")


def write_ppmdraw(ops, path):
    with open(path, "w") as f:
        for op in ops:
            k = op[0]
            if k == "color":
                c = RGB[op[1]]
                f.write("setcolor rgb:%02x/%02x/%02x;\n" % (c >> 16, (c >> 8) & 255, c & 255))
            elif k == "dot":
                f.write("line %d %d %d %d;\n" % (op[1], op[2], op[1], op[2]))
            elif k == "line":
                f.write("line %d %d %d %d;\n" % op[1:])
            elif k == "fbox":
                x1, y1, x2, y2 = op[1:]
                f.write("filledrectangle %d %d %d %d;\n" % (x1, y1, x2 - x1 + 1, y2 - y1 + 1))
        f.write("\n")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("outdir")
    ap.add_argument("--scale", type=float, default=1.0)
    ap.add_argument("--only", default="")
    args = ap.parse_args()
    os.makedirs(args.outdir, exist_ok=True)
    only = set(filter(None, args.only.split(",")))
    for scene in make_scenes(args.scale):
        if only and scene.name not in only:
            continue
        base = os.path.join(args.outdir, scene.name)
        write_zyp(scene, base + ".zyp")
        ops = device_ops(scene)
        write_dev(ops, base + ".dev")
        write_mvg(ops, base + ".mvg")
        write_svg(ops, base + ".svg")
        if supports_ppmdraw(scene):
            write_ppmdraw(ops, base + ".ppmdraw")
        elif os.path.exists(base + ".ppmdraw"):
            os.remove(base + ".ppmdraw")


if __name__ == "__main__":
    main()
