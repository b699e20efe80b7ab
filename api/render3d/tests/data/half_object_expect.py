#!/usr/bin/python3
"""The expected read-back of the first object texture slot of a mask of nz slices of nx x ny
bytes (RAW): texture slice t holds mask slice (t - 1) * f, cleared where that is below 0 or past
the last slice, each reduced by nearest neighbour to 256 x 256 (source column x * nx // 256).
    half_object_expect.py RAW OUT nx ny nz"""
import sys
import numpy as np

raw, out = sys.argv[1], sys.argv[2]
nx, ny, nz = (int(v) for v in sys.argv[3:6])
W = H = D = 256
mask = np.fromfile(raw, np.uint8).reshape(nz, ny, nx)
f = 1 if nz < D - 2 else int(np.ceil(max(nx / W, ny / H)))
cols = (np.arange(W) * nx) // W
rows = (np.arange(H) * ny) // H
slot = np.zeros((D, H, W), dtype=np.uint8)
for t in range(D):
    k = t - 1
    if k >= 0 and k * f < nz:
        slot[t] = mask[k * f][np.ix_(rows, cols)]
slot.tofile(out)
