# Mask subtraction as the 2D view does it: (image - mask shifted by (dx, dy)) * sign + offset,
# clamped to the sample type, only where the shifted mask covers the image. Input "cases" on
# a line of its own first: one case a line, one answer line each.
import sys
import numpy as np


def subtract(words):
    w, h, dx, dy, sign, offset, signed = (int(v) for v in words[:7])
    values = np.array([int(v) for v in words[7:]], dtype=np.int64)
    image = values[: w * h].reshape(h, w)
    mask = values[w * h :].reshape(h, w)
    out = image.copy()
    lo, hi = (-32768, 32767) if signed else (0, 65535)
    for row in range(max(dy, 0), h + min(dy, 0)):
        for col in range(max(dx, 0), w + min(dx, 0)):
            v = (image[row, col] - mask[row - dy, col - dx]) * sign + offset
            out[row, col] = min(max(v, lo), hi)
    return " ".join(str(int(v)) for v in out.ravel())


text = sys.stdin.read()
if text.startswith("cases"):
    # One case a line after the first; one answer line each.
    for line in text.splitlines()[1:]:
        if line.split():
            print(subtract(line.split()))
else:
    print(subtract(text.split()))
