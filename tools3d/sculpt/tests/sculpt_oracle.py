"""What numpy makes of an excavation: reads the matrix that takes the volume to the view, the
front depth, the shape's centre, size and the zoom, and for each sample of the shape's square
prints x, y, whether numpy's disc keeps it (1, 0, or 2 on the boundary), the front-plane point
and the point at view depth 0.5, both back in the volume.

    sculpt_oracle.py INPUT
"""
import sys

import numpy as np

values = [float(v) for v in open(sys.argv[1]).read().split()]
m = np.array(values[:16]).reshape(4, 4)
front, cx, cy, size, zoom = values[16:21]
inverse = np.linalg.inv(m)
n = int(2 * size / zoom)
for j in range(n):
    for i in range(n):
        x, y = cx - size + i * zoom, cy - size + j * zoom
        px, py = np.floor(x + 0.5), np.floor(y + 0.5)
        # The disc through the pixel centres; pixels within a pixel of its edge are the
        # region's own business.
        d = np.hypot(px + 0.5 - cx, py + 0.5 - cy)
        keep = 1 if d < size - 1 else 0 if d > size + 1 else 2
        a = inverse @ [x, y, front, 1]
        b = inverse @ [x, y, 0.5, 1]
        print(x, y, keep, *a[:3], *b[:3])
