"""numpy's account of a region sculpt under a perspective view: every voxel (x, y, z) is
projected by the 4 x 4 matrix, divided by w, and cut when it lies on the eye's side (w of the
sign w has at the volume's middle) and the region pixel floor(u) - ox, floor(v) - oy is 0; a cut
clears the shown bits. Voxels whose projection lies within 1e-7 of a pixel edge may go either way.
Prints "ok <cut voxels> <doubtful>" or the first wrong voxels.
  projected_sculpt_oracle.py <w> <h> <d> <matrix 16 numbers, rows> <region.bin> <rw> <rh> <ox> <oy>
                             <shown> <before.bin> <after.bin>"""
import sys

import numpy as np


def main(a):
    w, h, d = (int(v) for v in a[:3])
    m = np.array([float(v) for v in a[3:19]]).reshape(4, 4)
    region_file, rw, rh, ox, oy, shown = a[19], int(a[20]), int(a[21]), int(a[22]), int(a[23]), int(a[24])
    region = np.fromfile(region_file, dtype=np.uint8).reshape(rh, rw)
    before = np.fromfile(a[25], dtype=np.uint8)[:w * h * d].reshape(d, h, w)
    after = np.fromfile(a[26], dtype=np.uint8)[:w * h * d].reshape(d, h, w)
    z, y, x = np.meshgrid(np.arange(d), np.arange(h), np.arange(w), indexing="ij")
    p = np.stack([x, y, z, np.ones_like(x)]).reshape(4, -1).astype(float)
    q = m @ p
    middle = m @ np.array([(w - 1) / 2.0, (h - 1) / 2.0, (d - 1) / 2.0, 1.0])
    front = np.sign(middle[3]) * q[3] > 1e-12
    with np.errstate(divide="ignore", invalid="ignore"):
        u, v = q[0] / q[3], q[1] / q[3]
    doubt = front & ((np.abs(u - np.round(u)) < 1e-7) | (np.abs(v - np.round(v)) < 1e-7))
    col = np.where(front, np.floor(u), -1) - ox
    row = np.where(front, np.floor(v), -1) - oy
    inside = front & (col >= 0) & (row >= 0) & (col < rw) & (row < rh)
    cut = np.zeros(p.shape[1], dtype=bool)
    cut[inside] = region[row[inside].astype(int), col[inside].astype(int)] == 0
    flat = before.reshape(-1)
    expect = np.where(cut, flat & np.uint8(~shown & 0xFF), flat)
    wrong = (expect != after.reshape(-1)) & ~doubt
    if wrong.any():
        where = np.nonzero(wrong)[0][:5]
        print("wrong", int(wrong.sum()), [(int(i % w), int(i // w % h), int(i // (w * h))) for i in where])
        return 1
    print("ok", int(cut.sum()), int(doubt.sum()))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
