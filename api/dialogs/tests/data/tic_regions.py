"""Means of regions with numpy. Arguments: raw file, width, height, dtype (uint16, int16,
rgb), then regions "kind:x0:y0:x1:y1" (kind 16 rectangle, 17 ellipse inscribed in the drawn box
of those image points; a pixel counts when its centre lies inside the outline, edges included). Colour pixels count as 0.299 R + 0.587 G + 0.114 B. Prints one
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
    k, *corners = region.split(":")
    x0, y0, x1, y1 = (float(v) for v in corners)
    l, r, t, b = min(x0, x1), max(x0, x1), min(y0, y1), max(y0, y1)
    cxs, cys = xs + 0.5, ys + 0.5
    mask = (cxs >= l) & (cxs <= r) & (cys >= t) & (cys <= b)
    if k == "17":
        cx, cy, rx, ry = (l + r) / 2, (t + b) / 2, (r - l) / 2, (b - t) / 2
        # A flat ellipse holds nothing.
        mask &= (rx > 0 and ry > 0) and ((cxs - cx) / max(rx, 1e-300)) ** 2 + ((cys - cy) / max(ry, 1e-300)) ** 2 <= 1
    print(f"{image[mask].mean():.9f}" if mask.any() else "none")
