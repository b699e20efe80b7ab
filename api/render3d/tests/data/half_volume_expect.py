#!/usr/bin/python3
"""The expected read-back of the first texture slot of a volume made by formula: the kept
slices (every f-th, texture slice t holding source slice (t - 1) * f, clamped at 0 below and the
last sample repeated once above, cleared beyond), each reduced by nearest neighbour to
256 x 256 (source column x * nx // 256), shifted to value - minimum + 1. Writes uint16 bytes."""
import sys
import numpy as np

out, nx, ny, nz = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
W = H = D = 256
x = np.arange(nx)[None, None, :]
y = np.arange(ny)[None, :, None]
k = np.arange(nz)[:, None, None]
volume = ((x * 7 + y * 13 + k * 31) % 2000 - 1024).astype(np.int32)
f = 1 if nz < D - 2 else int(np.ceil(max(nx / W, ny / H)))
cols = (np.arange(W) * nx) // W
rows = (np.arange(H) * ny) // H
slot = np.zeros((D, H, W), dtype=np.uint16)
minimum = volume.min()
for t in range(D):
    kk = t - 1
    v = max(kk * f, 0)
    if v >= nz and v - f < nz:
        v = (kk - 1) * f
    if 0 <= v < nz:
        slot[t] = np.clip(volume[v][np.ix_(rows, cols)] - minimum + 1, 0, 65535)
slot.tofile(out)
