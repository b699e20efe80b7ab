#!/usr/bin/python3
"""Fixtures and scipy answers for the segmentation engine's tests.

Writes raw arrays and one index file per family into the folder given as the first argument:
every line of an index names a case, its arrays and what the engine must give."""
import os
import sys

import numpy as np
from scipy import ndimage
from scipy.sparse import csr_matrix
from scipy.sparse.csgraph import dijkstra

OUT = sys.argv[1]
os.makedirs(OUT, exist_ok=True)
CROSS2 = ndimage.generate_binary_structure(2, 1)
CROSS3 = ndimage.generate_binary_structure(3, 1)
counter = [0]


def save(array, dtype):
    counter[0] += 1
    name = "a%04d.raw" % counter[0]
    np.ascontiguousarray(array, dtype=dtype).tofile(os.path.join(OUT, name))
    return name


def blobs(shape, seed, low=-1000, high=1500):
    rng = np.random.default_rng(seed)
    field = ndimage.gaussian_filter(rng.standard_normal(shape), 2.0)
    field = (field - field.min()) / (np.ptp(field) + 1e-12)
    return np.round(low + field * (high - low)).astype(np.int16)


def in_ranges(values, ranges):
    ok = np.zeros(values.shape, bool)
    for low, high in ranges:
        ok |= (values >= low) & (values <= high)
    return ok


def components_with(qualifying, seeds, structure):
    labels, _ = ndimage.label(qualifying, structure)
    keep = {labels[s] for s in seeds if labels[s] != 0}
    return np.isin(labels, list(keep)) if keep else np.zeros(qualifying.shape, bool)


def grow2d(lines):
    h, w = 64, 64
    pix = blobs((h, w), 7)
    base = np.zeros((h, w), np.uint8)
    base[10:14, 40:60] |= 0x08  # protected strip
    ranges = [(200, 600), (900, 1100)]
    rng = np.random.default_rng(3)
    for case in range(6):
        seeds = [(int(rng.integers(0, h)), int(rng.integers(0, w))) for _ in range(3)]
        # Seed grows from the first seed: pick a qualifying one.
        qual = in_ranges(pix, ranges) & ((base & 0x08) == 0)
        ys, xs = np.nonzero(qual)
        pick = int(rng.integers(0, len(ys)))
        seed = (int(ys[pick]), int(xs[pick]))
        expect = components_with(qual, [seed], CROSS2)
        lines.append(("seed%d" % case, w, h, save(pix, "<i2"), save(base, "u1"), save(expect, "u1"), 202, 0, 0, 0,
                      ranges, [(seed[1], seed[0])]))
    # Inclusive single value, a box with corners in any order and clamped, tolerance, reverse.
    flat = np.zeros((h, w), np.int16)
    flat[5:20, 5:9] = 100
    flat[5:9, 5:30] = 100
    flat[30:40, 30:40] = 100
    flat[40:50, 40:50] = 100  # touches the square above only at a corner
    qual = flat == 100
    lines.append(("inclusive", w, h, save(flat, "<i2"), save(np.zeros((h, w)), "u1"),
                  save(components_with(qual, [(6, 6)], CROSS2), "u1"), 202, 0, 0, 0, [(100, 100)], [(6, 6)]))
    lines.append(("corner", w, h, save(flat, "<i2"), save(np.zeros((h, w)), "u1"),
                  save(components_with(qual, [(35, 35)], CROSS2), "u1"), 202, 0, 0, 0, [(100, 100)], [(35, 35)]))
    box_seeds = [(y, x) for y in range(0, 12) for x in range(0, 41)]
    lines.append(("box", w, h, save(pix, "<i2"), save(base, "u1"),
                  save(components_with(in_ranges(pix, ranges) & ((base & 8) == 0),
                                       [s for s in box_seeds], CROSS2), "u1"),
                  203, 0, 0, 0, ranges, [(40, 11), (-5, -3)]))
    tol_seed = (32, 20)
    v = int(pix[tol_seed])
    qual = in_ranges(pix, [(v - 80, v + 80)]) & ((base & 8) == 0)
    lines.append(("tolerance", w, h, save(pix, "<i2"), save(base, "u1"),
                  save(components_with(qual, [tol_seed], CROSS2), "u1"), 202, 0, 1, 80, [], [(20, 32)]))
    # Reverse: the object is two components; the seed removes the one it lies on.
    obj = np.zeros((h, w), np.uint8)
    obj[20:30, 20:30] = 0x02
    obj[40:45, 10:50] = 0x02
    expect = (obj & 2).astype(bool)
    expect[20:30, 20:30] = False
    lines.append(("reverse", w, h, save(pix, "<i2"), save(obj, "u1"), save(expect, "u1"), 202, 1, 0, 0, ranges,
                  [(25, 25)]))
    lines.append(("empty", w, h, save(pix, "<i2"), save(base, "u1"), save(np.zeros((h, w)), "u1"), 202, 0, 0, 0,
                  [], [(20, 32)]))


def grow3d(lines):
    d, h, w = 12, 20, 24
    vol = blobs((d, h, w), 11, -1200, 800)
    base = np.zeros((d, h, w), np.uint8)
    base[:, :, 12] |= 0x10  # protected wall through the middle (bit 4)
    ranges = [(-600, -100)]
    qual = in_ranges(vol, ranges) & ((base & 0x10) == 0)
    rng = np.random.default_rng(5)
    zs, ys, xs = np.nonzero(qual)
    for case in range(3):
        i = int(rng.integers(0, len(zs)))
        s = (int(zs[i]), int(ys[i]), int(xs[i]))
        lines.append(("seed%d" % case, w, h, d, save(vol, "<i2"), save(base, "u1"),
                      save(components_with(qual, [s], CROSS3), "u1"), 202, 0, 0, 0, 0x01, 0x10, 0, "-", ranges,
                      [(s[2], s[1], s[0])]))
    # Required bit: object 3 (0x08) holds the left half; the grow never leaves it.
    req = base.copy()
    req[:, :, :10] |= 0x08
    qual_r = qual & ((req & 0x08) != 0)
    zs2, ys2, xs2 = np.nonzero(qual_r)
    s = (int(zs2[0]), int(ys2[0]), int(xs2[0]))
    lines.append(("required", w, h, d, save(vol, "<i2"), save(req, "u1"),
                  save(components_with(qual_r, [s], CROSS3), "u1"), 202, 0, 0, 0, 0x01, 0x10, 0x08, "-", ranges,
                  [(s[2], s[1], s[0])]))
    # Volume of interest: a box; bit i = x + w (y + h z) under 0x80 >> (i mod 8).
    inside = np.zeros((d, h, w), bool)
    inside[2:10, 3:17, 1:22] = True
    bits = np.packbits(inside.ravel())
    qual_v = qual & inside
    zs3, ys3, xs3 = np.nonzero(qual_v)
    s = (int(zs3[len(zs3) // 2]), int(ys3[len(zs3) // 2]), int(xs3[len(zs3) // 2]))
    lines.append(("voi", w, h, d, save(vol, "<i2"), save(base, "u1"),
                  save(components_with(qual_v, [s], CROSS3), "u1"), 202, 0, 0, 0, 0x01, 0x10, 0, save(bits, "u1"),
                  ranges, [(s[2], s[1], s[0])]))
    v = int(vol[s])
    qual_t = in_ranges(vol, [(v - 150, v + 150)]) & ((base & 0x10) == 0)
    lines.append(("tolerance", w, h, d, save(vol, "<i2"), save(base, "u1"),
                  save(components_with(qual_t, [s], CROSS3), "u1"), 202, 0, 1, 150, 0x01, 0x10, 0, "-", [],
                  [(s[2], s[1], s[0])]))
    box = [(z, y, x) for z in range(2, 6) for y in range(0, 5) for x in range(3, 9)]
    lines.append(("box", w, h, d, save(vol, "<i2"), save(base, "u1"),
                  save(components_with(qual, box, CROSS3), "u1"), 203, 0, 0, 0, 0x01, 0x10, 0, "-", ranges,
                  [(8, 4, 5), (3, -2, 2)]))
    # Reverse: the object's component holding the seed goes.
    obj = base.copy()
    grown = components_with(qual, [s], CROSS3)
    obj[grown] |= 0x01
    other = np.zeros_like(grown)
    other[0:2, 0:3, 0:3] = True
    obj[other] |= 0x01
    target = (obj & 0x01) != 0
    left = target & ~components_with(target, [s], CROSS3)
    lines.append(("reverse", w, h, d, save(vol, "<i2"), save(obj, "u1"), save(left, "u1"), 202, 1, 0, 0,
                  0x01, 0x10, 0, "-", ranges, [(s[2], s[1], s[0])]))


def shapes():
    h, w = 64, 64
    yy, xx = np.mgrid[:h, :w]
    u = np.zeros((h, w), bool)
    u[10:50, 10:16] = u[10:50, 40:46] = u[44:50, 10:46] = True  # a U: its arms meet only at the bottom
    dumbbell = np.zeros((h, w), bool)
    dumbbell[(yy - 32) ** 2 + (xx - 15) ** 2 < 100] = True
    dumbbell[(yy - 32) ** 2 + (xx - 48) ** 2 < 100] = True
    dumbbell[30:35, 15:48] = True
    rings = np.zeros((h, w), bool)
    r = np.hypot(yy - 30, xx - 30)
    rings[(r > 6) & (r < 10)] = True
    rings[(r > 14) & (r < 18)] = True
    rings[0:8, 50:60] = True
    rings[2:5, 53:56] = False  # a hole
    rings[0:3, 20:30] = True
    rings[1, 22:28] = False  # a hole that reaches the border through the top row? no: row 0 is closed
    rings[0, 24] = False     # now it does
    rng = np.random.default_rng(9)
    random = ndimage.gaussian_filter(rng.standard_normal((h, w)), 1.5) > 0.1
    return {"u": u, "dumbbell": dumbbell, "rings": rings, "random": random}


def labelling(lines):
    for name, m in shapes().items():
        labels, n = ndimage.label(m, CROSS2)
        lines.append((name, m.shape[1], m.shape[0], save(m.astype(np.uint8) * 0x06, "u1"), save(labels, "<u2"), n))
    checker = ((np.indices((512, 512)).sum(axis=0)) % 2 == 0)
    labels, n = ndimage.label(checker, CROSS2)
    lines.append(("checkerboard", 512, 512, save(checker.astype(np.uint8) * 0x02, "u1"),
                  save(np.minimum(labels, 65535 + 1) * (labels <= 65535), "<u2"), n))


def fillholes(lines):
    s = shapes()
    stack = np.stack([s["rings"], s["u"], s["random"], s["dumbbell"] & ~ndimage.binary_erosion(s["dumbbell"],
                                                                                                iterations=2)])
    mask = stack.astype(np.uint8) * 0x02
    mask[0, 28:33, 28:33] |= 0x08  # protected pixels inside the inner ring are never filled
    filled = np.stack([ndimage.binary_fill_holes(m, CROSS2) for m in stack])
    expect = filled & ~(((mask & 0x08) != 0) & ~stack)
    d, h, w = mask.shape
    lines.append(("slices", w, h, d, save(mask, "u1"), save(expect, "u1")))


def morphology(lines):
    s = shapes()
    for name in ("rings", "random", "dumbbell"):
        m = s[name].astype(np.uint8) * 0x02
        m[20:26, 20:26] |= 0x08
        work = ((m & 2) != 0) & ((m & 8) == 0)
        for op, iterations in (("dilate", 1), ("dilate", 3), ("erode", 1), ("erode", 2)):
            cur = work.astype(np.uint8)
            for _ in range(iterations):
                f = ndimage.grey_dilation(cur, size=(3, 3)) if op == "dilate" else ndimage.grey_erosion(cur, size=(3, 3))
                nxt = cur.copy()
                nxt[1:-1, 1:-1] = f[1:-1, 1:-1]
                cur = nxt
            obj = (m & 2) != 0
            if op == "dilate":
                expect = obj | ((cur != 0) & ((m & 8) == 0))
            else:
                expect = obj & ~((cur == 0) & ((m & 8) == 0))
            h, w = m.shape
            lines.append(("%s_%s%d" % (name, op, iterations), w, h, 1, op, iterations, save(m, "u1"),
                          save(expect, "u1")))
    rng = np.random.default_rng(21)
    vol = ndimage.gaussian_filter(rng.standard_normal((10, 16, 18)), 1.2) > 0.05
    vol[:, 0, :] = True  # object voxels on a face
    m = vol.astype(np.uint8) * 0x04
    d, h, w = m.shape
    lines.append(("vol_dilate", w, h, d, "dilate", 1, save(m, "u1"), save(ndimage.binary_dilation(vol, CROSS3), "u1")))
    lines.append(("vol_erode", w, h, d, "erode", 1, save(m, "u1"),
                  save(ndimage.binary_erosion(vol, CROSS3, border_value=0), "u1")))


def histogram(lines):
    d, h, w = 6, 20, 22
    vol = blobs((d, h, w), 17, -1024, 600)
    rng = np.random.default_rng(2)
    mask = (rng.random((d, h, w)) < 0.3).astype(np.uint8) * 0x04
    mask[rng.random((d, h, w)) < 0.1] |= 0x01
    sel = (mask & 0x04) != 0
    values = vol[sel].astype(np.int64)
    low, high = int(vol.min()), int(vol.max())
    bins = np.bincount(values - low, minlength=high - low + 1)
    lines.append(("object", w, h, d, save(vol, "<i2"), save(mask, "u1"), 0x04, low, high, save(bins, "<i4"),
                  len(values), repr(float(values.mean())), repr(float(values.std())), int(values.min()),
                  int(values.max())))


def minpath(lines):
    rng = np.random.default_rng(4)
    h, w = 48, 56
    img = rng.integers(20, 255, (h, w)).astype(np.uint8)
    cases = [("random", img, (5, 7), (44, 40), 0), ("random_limit", img, (10, 40), (30, 6), 1)]
    valley = np.full((h, w), 200, np.uint8)
    valley[20, :] = 3
    cases.append(("valley", valley, (4, 20), (50, 20), 0))
    for name, image, start, end, limit in cases:
        # The graph of the search: every pixel of the area that is not on its border.
        left, top, right, bottom = 0, 0, w - 1, h - 1
        if limit:
            left = min(start[0], end[0]) - 50
            top = min(start[1], end[1]) - 50
            right = max(start[0], end[0]) + 50
            bottom = max(start[1], end[1]) + 50
            left = 0 if left < 51 else left
            top = 0 if top < 51 else top
            right = w - 1 if right >= w - 1 else right
            bottom = h - 1 if bottom >= h - 1 else bottom
        rows, cols, weights = [], [], []
        for y in range(top, bottom + 1):
            for x in range(left, right + 1):
                for dx, dy in ((0, -1), (1, -1), (1, 0), (1, 1), (0, 1), (-1, 1), (-1, 0), (-1, -1)):
                    nx, ny = x + dx, y + dy
                    if not (left <= nx <= right and top <= ny <= bottom):
                        continue
                    border = nx <= left or ny <= top or nx >= right or ny >= bottom
                    if border and (nx, ny) != end:
                        continue
                    rows.append(y * w + x)
                    cols.append(ny * w + nx)
                    weights.append(float(image[ny, nx]) * (1.414 if dx and dy else 1.0) + 1e-9)
        graph = csr_matrix((weights, (rows, cols)), shape=(w * h, w * h))
        dist = dijkstra(graph, indices=start[1] * w + start[0])[end[1] * w + end[0]]
        lines.append((name, w, h, save(image, "u1"), start[0], start[1], end[0], end[1], limit, repr(float(dist))))


def regions(lines):
    h, w = 64, 64
    yy, xx = np.mgrid[:h, :w]
    cy, cx = yy + 0.5, xx + 0.5
    polygons = {
        "star": [(32, 4), (40, 28), (62, 30), (44, 42), (52, 62), (32, 50), (12, 62), (20, 42), (2, 30), (24, 28)],
        "pentagram": [(32, 2), (50, 60), (4, 22), (60, 22), (14, 60)],  # self-crossing: winding fills the middle
        "triangle": [(5, 5), (60, 20), (20, 58)],
    }
    for name, pts in polygons.items():
        winding = np.zeros((h, w), int)
        band = np.zeros((h, w), bool)
        for (x0, y0), (x1, y1) in zip(pts, pts[1:] + pts[:1]):
            up = (y0 <= cy) & (y1 > cy)
            down = (y1 <= cy) & (y0 > cy)
            cross = (x1 - x0) * (cy - y0) - (cx - x0) * (y1 - y0)
            winding += (up & (cross > 0)).astype(int) - (down & (cross < 0)).astype(int)
            dx, dy = x1 - x0, y1 - y0
            t = np.clip(((cx - x0) * dx + (cy - y0) * dy) / float(dx * dx + dy * dy), 0, 1)
            band |= np.hypot(x0 + t * dx - cx, y0 + t * dy - cy) < 1.0
        lines.append((name, w, h, 207, save(winding != 0, "u1"), save(band, "u1"), pts))
    l, t, r, b = 8, 12, 50, 40
    rx, ry = (r - l) / 2.0, (b - t) / 2.0
    q = np.hypot((cx - (l + r) / 2.0) / rx, (cy - (t + b) / 2.0) / ry)
    lines.append(("ellipse", w, h, 204, save(q <= 1, "u1"), save(np.abs(q - 1) * min(rx, ry) < 1.0, "u1"),
                  [(l, t), (r, b)]))
    rect = np.zeros((h, w), bool)
    rect[12:40, 8:50] = True
    lines.append(("rectangle", w, h, 203, save(rect, "u1"), save(np.zeros((h, w)), "u1"), [(50, 40), (8, 12)]))


def write(name, lines):
    with open(os.path.join(OUT, name + ".txt"), "w") as f:
        for line in lines:
            words = []
            for item in line:
                if isinstance(item, list):
                    words.append(str(len(item)))
                    for pair in item:
                        words.extend(str(v) for v in pair)
                else:
                    words.append(str(item))
            f.write(" ".join(words) + "\n")


for family in (grow2d, grow3d, labelling, fillholes, morphology, histogram, minpath, regions):
    rows = []
    family(rows)
    write(family.__name__, rows)
print("ok")
