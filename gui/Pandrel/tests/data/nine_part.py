# The expected picture of a tiled or nine-part drawing, composed with numpy from the source
# cells: reads "W H" and the source's RGB rows, the background colour, then drawing lines
# "tile L T R B sx sy sw sh" or "nine L T R B l c r t m b ox oy", and the drawn picture
# "W H" and its rows. Prints the number of pixels that differ.
import sys

import numpy as np

MAGENTA = (255, 0, 255)


def read_picture(words, at):
    w, h = int(words[at]), int(words[at + 1])
    data = np.array([int(v) for v in words[at + 2:at + 2 + w * h * 3]], dtype=np.int64).reshape(h, w, 3)
    return data, at + 2 + w * h * 3


def tile(canvas, source, area, cell):
    left, top, right, bottom = area
    sx, sy, sw, sh = cell
    piece = source[sy:sy + sh, sx:sx + sw]
    keyed = np.all(piece == MAGENTA, axis=2)
    for y in range(top, bottom, sh):
        for x in range(left, right, sw):
            assert x + sw <= right and y + sh <= bottom, "only whole tiles are composed here"
            target = canvas[y:y + sh, x:x + sw]
            target[~keyed] = piece[~keyed]


def nine(canvas, source, area, widths, heights, origin):
    left, top, right, bottom = area
    l, c, r = widths
    t, m, b = heights
    ax = [left, min(left + l, right), max(min(left + l, right), right - r), right]
    ay = [top, min(top + t, bottom), max(min(top + t, bottom), bottom - b), bottom]
    sx = [origin[0], origin[0] + l, origin[0] + l + c, origin[0] + l + c + r]
    sy = [origin[1], origin[1] + t, origin[1] + t + m, origin[1] + t + m + b]
    for row in range(3):
        for col in range(3):
            part = (ax[col], ay[row], ax[col + 1], ay[row + 1])
            cell = (sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row])
            if part[0] < part[2] and part[1] < part[3] and cell[2] > 0 and cell[3] > 0:
                tile(canvas, source, part, cell)


words = sys.stdin.read().split()
source, at = read_picture(words, 0)
background = [int(v) for v in words[at:at + 3]]
at += 3
drawings = []
while words[at] in ("tile", "nine"):
    kind = words[at]
    count = 8 if kind == "tile" else 12
    drawings.append((kind, [int(v) for v in words[at + 1:at + 1 + count]]))
    at += 1 + count
drawn, at = read_picture(words, at)
canvas = np.zeros_like(drawn)
canvas[:, :] = background
for kind, v in drawings:
    if kind == "tile":
        tile(canvas, source, tuple(v[0:4]), tuple(v[4:8]))
    else:
        nine(canvas, source, tuple(v[0:4]), tuple(v[4:7]), tuple(v[7:10]), tuple(v[10:12]))
print(int(np.count_nonzero(np.any(canvas != drawn, axis=2))))
