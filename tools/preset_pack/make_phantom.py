#!/usr/bin/python3
"""Writes the phantoms the built-in presets' thumbnails are rendered from: 48 cubed 16-bit
volumes, a CT one (air, a body of soft tissue, a contrast-filled vessel, a bone ring and an air
filled bowel loop with its wall) and an MR one (background, tissue, a bright vessel, a brain
like sphere).

usage: make_phantom.py OUT_FOLDER      writes ct.raw and mr.raw (z, y, x order, little-endian)"""

import os
import sys

import numpy as np

SIZE = 48


def grid():
    z, y, x = np.mgrid[0:SIZE, 0:SIZE, 0:SIZE].astype(np.float64)
    c = (SIZE - 1) / 2.0
    return z - c, y - c, x - c


def ct():
    z, y, x = grid()
    body = (x / 21.0) ** 2 + (y / 17.0) ** 2 + (z / 22.0) ** 2 <= 1.0
    out = np.where(body, 40.0, -1000.0)
    bone = (np.abs(np.hypot(x, y + 4.0) - 9.0) <= 2.0) & (np.abs(z) <= 16.0)
    out = np.where(body & bone, 1100.0, out)
    vessel = np.hypot(x - 8.0 + z * 0.1, y - 6.0) <= 3.0
    out = np.where(body & vessel, 320.0, out)
    bowel = np.hypot(x + 10.0, y - 5.0 + z * 0.05)
    out = np.where(body & (bowel <= 4.0), -950.0, out)
    out = np.where(body & (bowel > 4.0) & (bowel <= 5.0), 60.0, out)
    return out.astype("<i2")


def mr():
    z, y, x = grid()
    r = np.sqrt(x * x + y * y + z * z)
    out = np.where(r <= 21.0, 300.0, 0.0)
    out = np.where(r <= 15.0, 550.0, out)
    vessel = np.hypot(x - 5.0, y + 3.0 + z * 0.1) <= 2.5
    out = np.where((r <= 21.0) & vessel, 950.0, out)
    return out.astype("<i2")


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    ct().tofile(os.path.join(folder, "ct.raw"))
    mr().tofile(os.path.join(folder, "mr.raw"))


if __name__ == "__main__":
    main()
