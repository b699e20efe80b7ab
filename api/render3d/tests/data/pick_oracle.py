#!/usr/bin/env python3
"""The region a threshold grow from seeds must give, by scipy.ndimage.label (6-connected).
    pick_oracle.py SAMPLES W H D THRESHOLD OUT x,y,z [x,y,z ...]
SAMPLES holds D x H x W int16; OUT gets one byte per voxel, 1 inside the region."""
import sys

import numpy as np
from scipy import ndimage


def main():
    path, w, h, d, threshold, out = sys.argv[1], *map(int, sys.argv[2:6]), sys.argv[6]
    samples = np.fromfile(path, dtype=np.int16).reshape(d, h, w)
    labels, _ = ndimage.label(samples >= threshold)
    region = np.zeros_like(labels, dtype=bool)
    for seed in sys.argv[7:]:
        x, y, z = map(int, seed.split(","))
        if labels[z, y, x] != 0:
            region |= labels == labels[z, y, x]
    region.astype(np.uint8).tofile(out)
    print(int(region.sum()))


if __name__ == "__main__":
    sys.exit(main())
