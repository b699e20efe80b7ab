"""Bounding boxes of colours in rendered components, checked against the geometry the drawing
must have. argv[1] is a folder with cases.txt; each line names a raw RGB file (width x height
x 3 bytes), its width and height, the kind of check and its arguments. Prints one line per
failed expectation and exits 1 when any failed."""
import sys

import numpy as np

folder = sys.argv[1]
failures = []


def box(image, colour):
    ys, xs = np.nonzero(np.all(image == np.array(colour, dtype=np.uint8), axis=2))
    if len(xs) == 0:
        return None
    return int(xs.min()), int(ys.min()), int(xs.max()), int(ys.max())


def near(name, got, want, tolerance):
    if got is None or want is None:
        if got != want:
            failures.append(f"{name}: box {got}, wanted {want}")
        return
    if any(abs(g - w) > tolerance for g, w in zip(got, want)):
        failures.append(f"{name}: box {got}, wanted {want} within {tolerance}")


GREEN, GREEN_3, RED, OUTLINE = (0, 255, 0), (50, 255, 0), (200, 0, 0), (50, 50, 50)


def key_box(cx, y, h, mirrored):
    """A key of height h and width 2 h centred at (cx, y): from the left end of the shaft to the
    far side of the bow ring (its pen half out), from the ring's top to the teeth's bottom."""
    w = 2 * h
    r = h // 3
    f = int(w * 0.15)
    x0 = cx - w // 2
    teeth_bottom = y - h // 2 + h - 1
    ring_top = y - r - f // 2
    if mirrored:
        return x0 - f // 2, ring_top, x0 + w - 1, teeth_bottom
    return x0, ring_top, x0 + w - 1 + f // 2, teeth_bottom


def keys(name, image, width, state):
    size = int(width / 40 + 1)
    h = max(5, size - 3)
    shift = int(2.5 * h)
    first = key_box(width // 2 - shift, h, h, False)
    second = key_box(width // 2 + shift, h, h, True)
    colour = {2: GREEN, 4: GREEN, 3: GREEN_3, 5: GREEN}.get(state)
    want_first = first if state in (2, 3, 4, 5) else None
    want_second = second if state in (1, 5) else None
    for c in (GREEN, GREEN_3):
        near(f"{name} first key {c}", box(image, c), want_first if c == colour else None, 1)
    near(f"{name} second key", box(image, RED), want_second, 1)
    # the outline is the key drawn one pixel off in each direction
    shown = [b for b in (want_first, want_second) if b is not None]
    outline = None
    if shown:
        outline = (min(b[0] for b in shown) - 1, min(b[1] for b in shown) - 1,
                   max(b[2] for b in shown) + 1, max(b[3] for b in shown) + 1)
    near(f"{name} outline", box(image, OUTLINE), outline, 1)


def polygon(name, image, colour, left, top, right, bottom):
    near(f"{name} fill", box(image, colour), (left, top, right, bottom), 1)


def caption(name, image, colour, left, top, right, bottom):
    # the text in the colour, its black copies one pixel around it
    got = box(image, colour)
    if got is None or not (left - 1 <= got[0] and got[2] <= right + 1 and top - 1 <= got[1] and got[3] <= bottom + 1):
        failures.append(f"{name}: caption ink {got} outside {(left, top, right, bottom)}")
    # the black copies, their edges smoothed by the font's anti-aliasing: nearly black counts
    ys, xs = np.nonzero(image.max(axis=2) < 24)
    black = (int(xs.min()), int(ys.min()), int(xs.max()), int(ys.max())) if len(xs) else None
    if got is not None and (black is None or black[0] > got[0] - 1 or black[2] < got[2] + 1 or
                            black[1] > got[1] - 1 or black[3] < got[3] + 1):
        failures.append(f"{name}: outline {black} does not surround the ink {got}")


with open(f"{folder}/cases.txt") as cases:
    for line in cases:
        parts = line.split()
        if not parts:
            continue
        file, width, height, kind = parts[0], int(parts[1]), int(parts[2]), parts[3]
        args = [int(a, 0) for a in parts[4:]]
        image = np.fromfile(f"{folder}/{file}", dtype=np.uint8).reshape(height, width, 3)
        if kind == "keys":
            keys(file, image, width, args[0])
        elif kind == "polygon":
            c = args[0]
            polygon(file, image, (c & 255, (c >> 8) & 255, (c >> 16) & 255), *args[1:])
        elif kind == "caption":
            c = args[0]
            caption(file, image, (c & 255, (c >> 8) & 255, (c >> 16) & 255), *args[1:])

for f in failures:
    print(f)
sys.exit(1 if failures else 0)
