"""Phantoms of the colon path tests and what numpy and scipy make of them.

    colon_oracle.py phantom FOLDER   the bent-tube phantom and its expected results
    colon_oracle.py bench FOLDER WxHxD   a benchmark volume, timing scipy on its half grid

Volumes are int16, x fastest, then y, then z (volume.raw). The expectations are computed on
the half-resolution grid of averaged voxels: body.bits (the body mask as packed bits),
labels.raw (uint8 segment labels by decreasing size), distance.raw (int32 squared distances
on labelled voxels) and parts.txt (the arc of each segment's axis part).
"""
import math
import os
import sys
import time

import numpy as np
from scipy import ndimage

AIR, TISSUE, METAL = -1000, 40, 7300


def half_grid(volume):
    """The averaged half-resolution voxels (mean + 1024, summed in 32 bits)."""
    d, h, w = volume.shape
    nz, ny, nx = (d - 1) // 2, h // 2, w // 2
    v = volume[: 2 * nz, : 2 * ny, : 2 * nx].astype(np.int32)
    s = v.reshape(nz, 2, ny, 2, nx, 2).sum(axis=(1, 3, 5))
    return (np.trunc((s + 0.5) * 0.125) + 1024).astype(np.int32)


def body_interior(avg):
    """The body per slice with its cavities filled, border cleared, three 3 x 3 erosions."""
    nz, ny, nx = avg.shape
    seed = None
    run = 0
    for z in range(min(nx, ny, nz) // 2 - 1, 0, -1):
        run = run + 1 if np.int16(avg[z, ny // 2, nx // 2]) > 600 else 0
        if run > 10:
            seed = (z, ny // 2, nx // 2)
            break
    assert seed is not None
    tissue = (avg >= 600) & (avg < 4696)
    labels, _ = ndimage.label(tissue)
    body = labels == labels[seed]
    filled = np.stack([ndimage.binary_fill_holes(s) for s in body])
    filled[0, :, :] = filled[-1, :, :] = False
    filled[:, 0, :] = filled[:, -1, :] = False
    filled[:, :, 0] = filled[:, :, -1] = False
    out = filled.astype(np.uint8)
    for _ in range(3):
        out = ndimage.grey_erosion(out, size=(1, 3, 3))
    return out


def segments(avg, interior):
    air = (interior > 0) & (avg >= 0) & (avg <= 250)
    labels, count = ndimage.label(air)  # 6-connected
    end = set(np.unique(labels[-2])) - {0}  # air reaching slice nz - 2 is outside
    sizes = [(int((labels == c).sum()), c) for c in range(1, count + 1) if c not in end]
    kept = sorted([s for s in sizes if s[0] > 5000], key=lambda s: -s[0])
    out = np.zeros(avg.shape, np.uint8)
    for i, (_, c) in enumerate(kept):
        out[labels == c] = i + 1
    return out


def bits(mask):
    full = mask.repeat(2, 0).repeat(2, 1).repeat(2, 2)
    return np.packbits(full.astype(bool))


def phantom(folder):
    w = h = 256
    d = 120
    z, y, x = np.mgrid[0:d, 0:h, 0:w].astype(np.float32)
    vol = np.full((d, h, w), AIR, np.int16)
    cx = cy = 128.0
    vol[(x - cx) ** 2 + (y - cy) ** 2 < 122 ** 2] = TISSUE
    # The bent tube, round on the engine's grid (slice factor 2.4 steps z by k = 2): an arc
    # of radius 95 at z = 60 from 5 to 355 degrees, cut at 180 degrees.
    R, zc, r, slice_factor = 95.0, 60.0, 12.0, 2
    rho = np.sqrt((x - cx) ** 2 + (y - cy) ** 2)
    angle = np.degrees(np.arctan2(y - cy, x - cx)) % 360
    tube = ((rho - R) ** 2 + ((z - zc) * slice_factor) ** 2 < r ** 2) & (angle > 5) & (angle < 355)
    plug = np.abs(angle - 180) < 4
    vol[tube & ~plug] = AIR
    # The pocket, too small to be a segment, and the metal rod, which must not read as air.
    vol[(x - 100) ** 2 + (y - 128) ** 2 + (z - 60) ** 2 < 18 ** 2] = AIR
    vol[((x - 153) ** 2 + (y - 153) ** 2 < 14 ** 2) & (z > 10) & (z < 100)] = METAL
    vol.tofile(os.path.join(folder, "volume.raw"))
    avg = half_grid(vol)
    interior = body_interior(avg)
    bits(interior).tofile(os.path.join(folder, "body.bits"))
    labels = segments(avg, interior)
    labels.tofile(os.path.join(folder, "labels.raw"))
    dist = ndimage.distance_transform_edt(labels > 0, sampling=(2, 1, 1)) ** 2
    np.where(labels > 0, np.round(dist), 0).astype(np.int32).tofile(os.path.join(folder, "distance.raw"))
    # Each part of the arc, in the order of the segments (the labels' sizes).
    with open(os.path.join(folder, "parts.txt"), "w") as out:
        out.write("%d %d %d %g %g %g %g\n" % (w, h, d, cx, cy, R, zc))
        ny, nx = labels.shape[1:]
        yy, xx = np.mgrid[0:ny, 0:nx]
        for c in range(1, labels.max() + 1):
            cols = labels == c
            a = np.degrees(np.arctan2(2 * np.nonzero(cols)[1] + 0.5 - cy, 2 * np.nonzero(cols)[2] + 0.5 - cx)) % 360
            out.write("%d %g %g\n" % (int(cols.sum()), a.min(), a.max()))


def bench_volume(w, h, d):
    """A body cylinder with three partial air arcs of radius 20 at three heights."""
    vol = np.full((d, h, w), AIR, np.int16)
    z, y, x = np.ogrid[0:d, 0:h, 0:w]
    cx, cy = w / 2, h / 2
    rho = np.sqrt((x - cx) ** 2 + (y - cy) ** 2)
    vol[np.broadcast_to(rho < 0.45 * w, vol.shape)] = TISSUE
    for zc in (0.3 * d, 0.5 * d, 0.7 * d):
        tube = ((rho - 0.3 * w) ** 2 + (z - zc) ** 2 < (w / 25.6) ** 2) & (x > 0.3 * w)
        vol[tube] = AIR
    return vol


def bench(folder, size):
    """Writes the volume when it is not there yet; prints the seconds scipy takes to label the
    half grid's air and to compute its distance map."""
    w, h, d = [int(v) for v in size.split("x")]
    name = os.path.join(folder, "volume.raw")
    if not os.path.exists(name):
        bench_volume(w, h, d).tofile(name)
    vol = np.fromfile(name, np.int16).reshape(d, h, w)
    avg = half_grid(vol)
    del vol
    air = (avg >= 0) & (avg <= 250)
    start = time.perf_counter()
    labels, _ = ndimage.label(air)
    ndimage.distance_transform_edt(labels > 0, sampling=(2, 1, 1))
    print("%.6f" % (time.perf_counter() - start))


if __name__ == "__main__":
    if sys.argv[1] == "phantom":
        phantom(sys.argv[2])
    else:
        bench(sys.argv[2], sys.argv[3])
