"""The samples of an excavation under a closed outline: reads the matrix that takes the volume
to the view, the front depth, the zoom and the outline's points, and prints for each sample of
the outline's box x, y, whether the outline holds its pixel (1, 0, or 2 within a pixel and a
half of an edge) and the front-plane point back in the volume.

    freehand_oracle.py INPUT
"""
import sys

import numpy as np


def inside(a, b, px, py):
    """Even-odd crossings of a ray to the right from the pixel's centre, over the edges a -> b."""
    cx, cy = px + 0.5, py + 0.5
    crosses = (a[:, 1] > cy) != (b[:, 1] > cy)
    t = (cy - a[:, 1]) / np.where(b[:, 1] != a[:, 1], b[:, 1] - a[:, 1], 1)
    x = a[:, 0] + t * (b[:, 0] - a[:, 0])
    return np.count_nonzero(crosses & (x > cx)) % 2 == 1


def near_edge(a, b, px, py, reach=1.5):
    p = np.array([px + 0.5, py + 0.5])
    d = b - a
    t = np.clip(((p - a) * d).sum(axis=1) / np.maximum((d * d).sum(axis=1), 1e-12), 0, 1)
    return np.min(np.hypot(*(a + t[:, None] * d - p).T)) < reach


def main():
    values = [float(v) for v in open(sys.argv[1]).read().split()]
    m = np.array(values[:16]).reshape(4, 4)
    front, zoom = values[16:18]
    outline = np.array(values[18:]).reshape(-1, 2)
    inverse = np.linalg.inv(m)
    lo = np.trunc(outline).min(axis=0).astype(int)
    hi = np.trunc(outline).max(axis=0).astype(int)
    nx, ny = int((hi[0] - lo[0] + 1) / zoom), int((hi[1] - lo[1] + 1) / zoom)
    a, b = outline[:-1], outline[1:]
    for j in range(ny + 1):
        for i in range(nx + 1):
            x, y = lo[0] + i * zoom, lo[1] + j * zoom
            px, py = np.floor(x + 0.5), np.floor(y + 0.5)
            keep = 2 if near_edge(a, b, px, py) else int(inside(a, b, px, py))
            f = inverse @ [x, y, front, 1]
            print(x, y, keep, *f[:3])


if __name__ == "__main__":
    main()
