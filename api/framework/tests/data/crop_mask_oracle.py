# The volume-of-interest mask by numpy: each row's slab crossings along x, the voxels
# start <= x < end set, packed with numpy.packbits (lowest x in the top bit). Reads
# "X Y Z n0x n0y n0z p0x p0y p0z n1x n1y n1z p1x p1y p1z mask_path" and prints the mask's
# size, the expected size and the number of bytes that differ.
import sys

import numpy as np

words = sys.stdin.read().split()
X, Y, Z = (int(w) for w in words[:3])
v = [float(w) for w in words[3:15]]
path = words[15]
normals = [np.array(v[0:3]), np.array(v[6:9])]
points = [np.array(v[3:6]), np.array(v[9:12])]
consts = [-float(normals[k] @ points[k]) for k in range(2)]
for n in normals:
    n[n == 0.0] = 1e-15
n0, n1 = normals
c0, c1 = consts
zn = (np.arange(Z, dtype=np.float64) / Z)[:, None]
yn = (np.arange(Y, dtype=np.float64) / Y)[None, :]
width = 8 * (X // 8)
x = np.arange(width)
if abs(n0[0]) < 1e-10:
    p0 = n0[1] * yn + n0[2] * zn + c0
    p1 = n1[1] * yn + n1[2] * zn + c1
    inside_row = (p0 <= 0) & (p1 <= 0)
    bits = np.broadcast_to(inside_row[:, :, None], (Z, Y, width))
else:
    P = -(n0[1] * yn + c0 + n0[2] * zn) / n0[0]
    Q = -(n1[1] * yn + c1 + n1[2] * zn) / n1[0]
    R = (X - 1) / X
    P = np.maximum(P, 0.0)
    Q = np.minimum(Q, R)
    lo = np.minimum(P, Q)
    hi = np.maximum(P, Q)
    outside = (hi < 0) | (lo > R)
    start = np.maximum(np.trunc(lo * X), 0)
    end = np.minimum(np.trunc(hi * X), X)
    bits = (x[None, None, :] >= start[:, :, None]) & (x[None, None, :] < end[:, :, None])
    bits &= ~outside[:, :, None]
rows = np.packbits(bits, axis=-1).reshape(-1)
# The block holds X.Y.Z/8 bytes; what the rows of X/8 bytes leave over keeps its ones.
expected = np.full(X * Y * Z // 8, 0xFF, dtype=np.uint8)
expected[: rows.size] = rows
got = np.fromfile(path, dtype=np.uint8)
differ = int(np.count_nonzero(got != expected)) if got.size == expected.size else -1
print(got.size, expected.size, differ)
