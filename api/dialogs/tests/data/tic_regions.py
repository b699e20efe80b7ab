"""Means of regions with numpy. Arguments: raw file, width, height, dtype (uint16, int16,
rgb), then regions "kind:l:t:r:b" (kind 16 rectangle, 17 ellipse inscribed in the inclusive
box, judged at pixel centres). Colour pixels count as 0.299 R + 0.587 G + 0.114 B. Prints one
mean per region ("none" when no pixel of it lies in the image); CSV mode: "csv <file>" prints
the rows Python's csv module reads."""
import csv
import sys

import numpy as np

if sys.argv[1] == "csv":
    with open(sys.argv[2], newline="") as f:
        for row in csv.reader(f):
            print("|".join(row))
    sys.exit(0)

path, width, height, kind = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
if kind == "rgb":
    rgb = np.fromfile(path, dtype=np.uint8).reshape(height, width, 3).astype(np.float64)
    image = rgb[..., 0] * 0.299 + rgb[..., 1] * 0.587 + rgb[..., 2] * 0.114
else:
    image = np.fromfile(path, dtype=np.dtype(kind)).reshape(height, width).astype(np.float64)
ys, xs = np.mgrid[0:height, 0:width]
for region in sys.argv[5:]:
    k, l, t, r, b = (int(v) for v in region.split(":"))
    mask = (xs >= l) & (xs <= r) & (ys >= t) & (ys <= b)
    if k == 17:
        cx, cy, rx, ry = (l + r + 1) / 2, (t + b + 1) / 2, (r - l + 1) / 2, (b - t + 1) / 2
        mask &= ((xs + 0.5 - cx) / rx) ** 2 + ((ys + 0.5 - cy) / ry) ** 2 <= 1
    print(f"{image[mask].mean():.9f}" if mask.any() else "none")
