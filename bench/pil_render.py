#!/usr/bin/python3
# pil_render.py: renders a NAME.dev scene with Pillow (ImageDraw draws without anti-aliasing) to PNG.
import sys

from PIL import Image, ImageDraw


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: pil_render.py SCENE.dev OUT.png")
    with open(sys.argv[1]) as f:
        w, h = map(int, f.readline().split())
        im = Image.new("RGB", (w, h), (0, 0, 0))
        d = ImageDraw.Draw(im)
        color = (255, 255, 255)
        for line in f:
            p = line.split()
            if not p:
                continue
            op, v = p[0], list(map(int, p[1:]))
            if op == "K":
                color = tuple(v)
            elif op == "D":
                d.point((v[0], v[1]), fill=color)
            elif op == "L":
                d.line(v, fill=color)
            elif op == "B":
                d.rectangle(v, fill=color)
            elif op == "E":
                d.ellipse((v[0] - v[2], v[1] - v[3], v[0] + v[2], v[1] + v[3]), outline=color)
            elif op == "F":
                d.ellipse((v[0] - v[2], v[1] - v[3], v[0] + v[2], v[1] + v[3]), fill=color, outline=color)
            elif op == "P":
                d.polygon(v[1:], fill=color)
    im.save(sys.argv[2])


if __name__ == "__main__":
    main()
