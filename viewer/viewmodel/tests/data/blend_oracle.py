# numpy's blend of two raw 8-bit planes laid centred on the larger canvas:
# blend_oracle.py <a.raw> <wa> <ha> <b.raw> <wb> <hb> <percent> <channels> <out.raw>
import sys

import numpy as np

a_path, wa, ha, b_path, wb, hb, percent, channels, out = sys.argv[1:10]
wa, ha, wb, hb, channels = int(wa), int(ha), int(wb), int(hb), int(channels)
r = min(max(int(percent), 0), 100) / 100.0
a = np.fromfile(a_path, np.uint8).reshape(ha, wa, channels)
b = np.fromfile(b_path, np.uint8).reshape(hb, wb, channels)
w, h = max(wa, wb), max(ha, hb)
A = np.zeros((h, w, channels))
B = np.zeros((h, w, channels))
A[(h - ha) // 2:(h - ha) // 2 + ha, (w - wa) // 2:(w - wa) // 2 + wa] = a
B[(h - hb) // 2:(h - hb) // 2 + hb, (w - wb) // 2:(w - wb) // 2 + wb] = b
np.trunc(A * (1 - r) + B * r).astype(np.uint8).tofile(out)
