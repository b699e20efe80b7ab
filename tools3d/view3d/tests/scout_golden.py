"""The VOI's rotating-batch scout drawn by ImageMagick from the drawing rules (compass circle and
lines, the fan of batch directions, the marker triangle), then compared with the picture the
component made: prints the differing pixels (compare -metric AE -fuzz 10%) and the pixel count,
the letters' area left out of both. ImageMagick draws with half-pixel strokes, its nearest to the one-pixel lines
of the device context.

scout_golden.py raw width height L count angle axisflag index
raw: the picture's 32-bit pixels, rows bottom first.
"""
import math
import os
import subprocess
import sys

import numpy as np
from PIL import Image


def main():
    raw, w, h, radius, count, angle, flag, index = sys.argv[1], *map(float, sys.argv[2:])
    w, h, radius, count, flag, index = int(w), int(h), int(radius), int(count), int(flag), int(index)
    pixels = np.fromfile(raw, dtype=np.uint8).reshape(h, w, 4)[::-1, :, 2::-1]
    sx, sy = w // 2, h // 2
    ops = ["-stroke", "#ED8A11", "-fill", "none", "-draw", "circle %d,%d %d,%d" % (sx, sy, sx + radius, sy)]
    # The compass: the view turned a quarter about x (vertical axis) or y, the identity VR turn.
    c, s = 0.0, 1.0
    q = np.array([[1, 0, 0], [0, c, -s], [0, s, c]]) if flag else np.array([[c, 0, s], [0, 1, 0], [-s, 0, c]])
    view = np.cross(q[0], q[1])
    a = np.abs(view)
    axis = (2 if a[2] >= a[0] else 0) if a[2] >= a[1] else (1 if a[1] >= a[0] else 0)
    table = {2: [(0, -1, 0), (0, 1, 0), (1, 0, 0), (-1, 0, 0)], 1: [(0, 0, 1), (0, 0, -1), (1, 0, 0), (-1, 0, 0)],
             0: [(0, -1, 0), (0, 1, 0), (0, 0, 1), (0, 0, -1)]}[axis]
    letters = []
    for d in table:
        u = q @ np.array(d, float)
        v = np.array([u[0], u[1]]) / math.hypot(u[0], u[1]) * radius
        ops += ["-draw", "line %d,%d %d,%d" % (sx, sy, sx + int(v[0]), sy + int(v[1] + 0.5))]
        px, py = int(1.2 * v[0] + 0.5), int(1.2 * v[1] + 0.5)
        letters.append((w // 2 + px, h // 2 - 10 + py))
    ops += ["-stroke", "#F8F811"]
    for j in range(count):
        t = math.radians(j * angle)
        if flag:
            end = (sx + int(radius * math.sin(t) + 0.5), sy + int(radius * math.cos(t) + 0.5))
        else:
            end = (sx + int(0.5 - radius * math.cos(t)), sy + int(0.5 - radius * math.sin(t)))
        ops += ["-draw", "line %d,%d %d,%d" % (sx, sy, *end)]
    k = index if 0 <= index < count else count // 2
    t, r, arrow, spread = math.radians(k * angle), radius + 12, int(radius / 3.5), 0.2617993877991494

    def offset(reach, th):
        if flag:
            return int(reach * math.sin(th) + 0.5), int(reach * math.cos(th) + 0.5)
        return int(0.5 - reach * math.cos(th)), int(0.5 - reach * math.sin(th))
    tip = (sx + offset(r, t)[0], sy + offset(r, t)[1])
    corners = [tip] + [(tip[0] + offset(arrow, t + e)[0], tip[1] + offset(arrow, t + e)[1]) for e in (-spread, spread)]
    ops += ["-stroke", "#0AF5F5", "-fill", "#0AF5F5", "-draw", "polygon " + " ".join("%d,%d" % p for p in corners)]
    folder = os.path.dirname(raw)
    golden = os.path.join(folder, "golden.png")
    subprocess.run(["convert", "-size", "%dx%d" % (w, h), "xc:black", "+antialias", "-strokewidth", "0.5", *ops, golden], check=True)
    gold = np.asarray(Image.open(golden).convert("RGB")).copy()
    shot = pixels.copy()
    for x, y in letters:
        for image in (gold, shot):
            image[max(0, y - 4):y + 16, max(0, x - 10):x + 11] = 0
    Image.fromarray(gold).save(golden)
    made = os.path.join(folder, "made.png")
    Image.fromarray(np.ascontiguousarray(shot)).save(made)
    out = subprocess.run(["compare", "-metric", "AE", "-fuzz", "10%", made, golden, "null:"], capture_output=True, text=True)
    print(out.stderr.split()[0], w * h)


if __name__ == "__main__":
    main()
