# Builds a transfer function's four tables with numpy from its lines and colour points, by the
# formulas of the viewer's documentation, and prints them: colour (4 per entry), opacity,
# windowing, final (4 per entry), then OTFMin and OTFMax.
# Input (whitespace separated): min length shade nlines, per line: disable shaded unshaded level
# width npoints then x y per point; ncolors, per colour: blue green red position.
# "cases N" first: N functions follow, and each one's numbers are printed on a line of their own.
import sys
import numpy as np


def tables(words, pos):
    """The tables of the function whose words start at pos, and the position after them."""
    def take(kind=float):
        nonlocal pos
        pos += 1
        return kind(words[pos - 1])

    vmin, length, shade, nlines = take(int), take(int), take(int), take(int)
    lines = []
    for _ in range(nlines):
        disable, shaded, unshaded, level, width, n = take(int), take(), take(), take(int), take(int), take(int)
        pts = np.array([[take(), take()] for _ in range(n)]).reshape(-1, 2)
        lines.append((disable, np.float32(shaded), np.float32(unshaded), level, width, pts))
    ncolors = take(int)
    colors = [(take(), take(), take(), take(int)) for _ in range(ncolors)]

    idx = np.arange(length)
    color = np.zeros((length, 4))
    for p, q in zip(colors, colors[1:]):
        a, b = p[3] - vmin, q[3] - vmin
        if a == b:
            continue
        sel = (idx >= max(a, 0)) & (idx < min(b, length))
        t = idx[sel] - a
        color[sel, 0] = 1.0
        for c in range(3):
            color[sel, c + 1] = p[c] + (q[c] - p[c]) / (b - a) * t
    color = color.astype(np.float32)

    opacity = np.zeros(length, dtype=np.float32)
    for disable, shaded, unshaded, level, width, pts in lines:
        if disable != 0 or len(pts) < 2:
            continue
        pts = pts.copy()
        pts[1:3, 1] = shaded if shade == 1 else unshaded
        for (px, py), (qx, qy) in zip(pts, pts[1:]):
            p, q = int(px) - vmin, int(qx) - vmin
            if p == q:
                continue
            sel = (idx >= max(p, 0)) & (idx < min(q, length))
            new = (py + (qy - py) * (idx[sel] - p) / (q - p)).astype(np.float32)
            opacity[sel] = np.maximum(opacity[sel], new)

    windowing = np.zeros(length, dtype=np.float64)
    if shade == 0:
        total = np.zeros(length)
        count = np.zeros(length)
        for disable, shaded, unshaded, level, width, pts in lines:
            if disable != 0 or len(pts) < 4:
                continue
            a, b, c, w = int(pts[0, 0]), int(pts[3, 0]), level, width
            h = w // 2
            v = idx + vmin
            inside = (v >= a) & (v < b) & (v >= c - h)
            gain = np.where(v > c + h, 1.0, (v - c + h) / w)
            use = inside & (gain != 0)
            total[use] += gain[use]
            count[use] += 1
        windowing = np.where(count > 0, total / np.maximum(count, 1), 0.0)
    windowing = windowing.astype(np.float32)

    final = (opacity.astype(np.float64) ** 2)[:, None] * color
    if shade == 0:
        final[:, 1:] *= windowing[:, None]
    nz = np.nonzero(final[:, 0].astype(np.float32))[0]
    otfmin = int(nz.min()) + vmin if len(nz) else 100000
    otfmax = int(nz.max()) + vmin if len(nz) else -100000
    out = np.concatenate([color.ravel(), opacity, windowing, final.ravel(), [otfmin, otfmax]])
    return out, pos


def main():
    words = sys.stdin.read().split()
    if words and words[0] == "cases":
        # Several functions: "cases N" then each function; one line of numbers for each.
        pos = 2
        for _ in range(int(words[1])):
            out, pos = tables(words, pos)
            print(" ".join("%.9g" % x for x in out))
        return
    out, _ = tables(words, 0)
    sys.stdout.write(" ".join("%.9g" % x for x in out))


main()
