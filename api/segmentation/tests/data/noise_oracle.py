#!/usr/bin/python3
"""numpy's account of the border-layer removal: reads noise.txt, volume, mask and the visible
table from the folder given, writes the expected mask."""
import os
import sys

import numpy as np
from scipy import ndimage

folder = sys.argv[1]
w, h, d, low, bit, x0, y0, z0, sx, sy, sz = (int(v) for v in open(os.path.join(folder, "noise.txt")).read().split())
vol = np.fromfile(os.path.join(folder, "volume.raw"), "<i2").reshape(d, h, w).astype(np.int64)
mask = np.fromfile(os.path.join(folder, "mask.raw"), "u1").reshape(d, h, w).copy()
table = np.fromfile(os.path.join(folder, "visible.raw"), "u1")
box = (slice(z0, z0 + sz), slice(y0, y0 + sy), slice(x0, x0 + sx))
entry = vol[box] - low
visible = np.zeros(entry.shape, bool)
inside = (entry >= 0) & (entry < len(table))
visible[inside] = table[entry[inside]] != 0
obj = (mask[box] & bit) != 0
outside_visible = visible & ~obj
touch = ndimage.binary_dilation(outside_visible, np.ones((3, 3, 3), bool))
mark = obj & ~visible & touch
mark[0, :, :] = mark[-1, :, :] = False
mark[:, 0, :] = mark[:, -1, :] = False
mark[:, :, 0] = mark[:, :, -1] = False
near = mark.copy()
near[1:] |= mark[:-1]
near[:-1] |= mark[1:]
lose = near & obj
lose[0] = lose[-1] = False
sub = mask[box]
sub[lose] &= ~np.uint8(bit) & 0xFF
mask[box] = sub
mask.tofile(os.path.join(folder, "expected.raw"))
print(int(lose.sum()))
