#!/usr/bin/python3
"""Oracles of the volume core's tests, on files the test writes into FOLDER.

    volume_core_oracle.py make FOLDER     writes a 16-bit CT of 40 slices with pydicom, reads it
                                          back with pydicom (sorted by position) and leaves
                                          volume.i16 and geometry.txt for the test
    volume_core_oracle.py samples FOLDER  trilinear samples and gradients against scipy's
                                          map_coordinates (order 1)
    volume_core_oracle.py blocks FOLDER   block pairs against numpy minima and maxima over the
                                          5 x 5 x 5 windows, octree levels against reductions
    volume_core_oracle.py tables FOLDER   the integrated table against numpy cumsum, the shade
                                          table against 0.2 + 0.7 d + 0.1 d^10
    volume_core_oracle.py rays FOLDER     rays through a sphere against a numpy compositor

Each check prints "name value" lines (largest differences or counts)."""
import glob
import math
import os
import sys

import numpy as np

COLUMNS, ROWS, SLICES = 45, 38, 40
SPACING, INTERVAL = 0.6, 1.5


def make(folder):
    import pydicom
    from pydicom.dataset import Dataset, FileMetaDataset
    from pydicom.uid import CTImageStorage, ExplicitVRLittleEndian, generate_uid

    z, y, x = np.mgrid[0:SLICES, 0:ROWS, 0:COLUMNS].astype(np.float64)
    field = 900 + 700 * np.sin(x / 5.0) * np.cos(y / 7.0) + 18 * z
    ball = np.sqrt((x - 22) ** 2 + (y - 19) ** 2 + ((z - 20) * 2.5) ** 2) <= 9
    field = np.where(ball, 2600, field)
    noise = np.random.default_rng(91).integers(-40, 41, size=field.shape)
    values = np.clip(field + noise - 1024, -1024, 3071).astype(np.int16)
    series = generate_uid()
    order = np.random.default_rng(7).permutation(SLICES)
    for k in order:
        meta = FileMetaDataset()
        meta.MediaStorageSOPClassUID = CTImageStorage
        meta.MediaStorageSOPInstanceUID = generate_uid()
        meta.TransferSyntaxUID = ExplicitVRLittleEndian
        ds = Dataset()
        ds.file_meta = meta
        ds.SOPClassUID = CTImageStorage
        ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
        ds.SeriesInstanceUID = series
        ds.Modality = "CT"
        ds.Rows, ds.Columns = ROWS, COLUMNS
        ds.PixelSpacing = [SPACING, SPACING]
        ds.ImageOrientationPatient = [1, 0, 0, 0, 1, 0]
        ds.ImagePositionPatient = [-13.2, -11.1, -30.0 + INTERVAL * float(k)]
        ds.SamplesPerPixel = 1
        ds.PhotometricInterpretation = "MONOCHROME2"
        ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, 16, 15, 1
        ds.RescaleIntercept, ds.RescaleSlope = -1024, 1
        ds.PixelData = values[k].tobytes()
        ds.is_little_endian, ds.is_implicit_VR = True, False
        ds.save_as(os.path.join(folder, "ct%02d.dcm" % k), write_like_original=False)
    # Back through pydicom: the geometry and the stack as a reader finds them.
    slices = [pydicom.dcmread(p) for p in glob.glob(os.path.join(folder, "ct*.dcm"))]
    slices.sort(key=lambda d: float(d.ImagePositionPatient[2]))
    positions = np.array([float(d.ImagePositionPatient[2]) for d in slices])
    interval = float(np.median(np.diff(positions)))
    spacing = float(slices[0].PixelSpacing[0])
    stack = np.stack([d.pixel_array for d in slices]).astype(np.int16)
    stack.tofile(os.path.join(folder, "volume.i16"))
    ratio = interval / spacing
    planes = int(ratio * (len(slices) - 1)) + 1
    with open(os.path.join(folder, "geometry.txt"), "w") as out:
        out.write("%d %d %d %r %r %r %d %d %d\n" % (COLUMNS, ROWS, len(slices), spacing, interval, ratio, planes,
                                                   int(stack.min()), int(stack.max())))


def load_volume(folder):
    return np.fromfile(os.path.join(folder, "volume.i16"), dtype=np.int16).reshape(SLICES, ROWS, COLUMNS)


def gradients(volume):
    """Lower minus upper neighbour along each axis (x, y, z), the first voxel repeating itself."""
    v = volume.astype(np.int64)
    out = []
    for axis in (2, 1, 0):
        padded = np.pad(v, [(1, 1) if a == axis else (0, 0) for a in range(3)], mode="edge")
        lower = np.take(padded, range(0, v.shape[axis]), axis=axis)
        upper = np.take(padded, range(2, v.shape[axis] + 2), axis=axis)
        out.append(lower - upper)
    return out


def samples(folder):
    from scipy.ndimage import map_coordinates

    volume = load_volume(folder).astype(np.float64)
    points = np.fromfile(os.path.join(folder, "points.f64")).reshape(-1, 3)
    got = np.fromfile(os.path.join(folder, "samples.i32"), dtype=np.int32).reshape(-1, 8)
    where = [points[:, 2], points[:, 1], points[:, 0]]
    expect = map_coordinates(volume, where, order=1)
    print("sample_int", np.abs(got[:, 0] - expect).max())
    print("sample_float", np.abs(got[:, 1] - expect).max())
    fields = [map_coordinates(g.astype(np.float64), where, order=1) for g in gradients(volume)]
    expect_g = np.stack(fields, axis=1)
    print("gradient_int", np.abs(got[:, 2:5] - expect_g).max())
    print("gradient_float", np.abs(got[:, 5:8] - expect_g).max())


def window_pairs(volume, bx, by, bz):
    lo_value, hi_value = int(volume.min()), int(volume.max())
    pairs = np.zeros((bz, by, bx, 2), dtype=np.int64)
    for k in range(bz):
        for j in range(by):
            for i in range(bx):
                w = volume[4 * k:4 * k + 5, 4 * j:4 * j + 5, 4 * i:4 * i + 5]
                # A window past the data keeps the range's opposite ends.
                pairs[k, j, i] = (w.min(), w.max()) if w.size else (hi_value, lo_value)
    return pairs


def reduce_level(pairs):
    bz, by, bx = pairs.shape[:3]
    nz, ny, nx = (bz + 1) // 2, (by + 1) // 2, (bx + 1) // 2
    lo = np.full((2 * nz, 2 * ny, 2 * nx), 32767, dtype=np.int64)
    hi = np.full((2 * nz, 2 * ny, 2 * nx), -32768, dtype=np.int64)
    lo[:bz, :by, :bx] = pairs[..., 0]
    hi[:bz, :by, :bx] = pairs[..., 1]
    lo = lo.reshape(nz, 2, ny, 2, nx, 2).min(axis=(1, 3, 5))
    hi = hi.reshape(nz, 2, ny, 2, nx, 2).max(axis=(1, 3, 5))
    return np.stack([lo, hi], axis=-1)


def blocks(folder):
    volume = load_volume(folder).astype(np.int64)
    bx, by, bz = [int(v) for v in open(os.path.join(folder, "blocks.txt")).read().split()]
    got = np.fromfile(os.path.join(folder, "blocks.i16"), dtype=np.int16).reshape(bz, by, bx, 2)
    expect = window_pairs(volume, bx, by, bz)
    print("blocks", int(np.count_nonzero(np.any(got != expect, axis=-1))))
    level = expect
    for index in (2, 1, 0):
        level = reduce_level(level)
        built = np.fromfile(os.path.join(folder, "level%d.i16" % index), dtype=np.int16).reshape(level.shape)
        print("level%d" % index, int(np.count_nonzero(np.any(built != level, axis=-1))))


def normal_grid():
    """(index, x, y, z) of every quantized normal: rows -44..44, columns and both signs of z."""
    grid = []
    start, width = 2, 1
    for r in range(-44, 45):
        half = (width - 1) // 2
        centre = start + 2 * half
        for c in range(-half, half + 1):
            z = 44 - abs(c) - abs(r)
            grid.append((centre + 2 * c, c, r, z))
            grid.append((centre + 2 * c + 1, c, r, -z))
        start += 2 * width
        width += 2 if r < 0 else -2
    return grid


def shade_table(view, light):
    table = np.zeros(7924)
    table[0] = table[1] = 1.0
    for index, x, y, z in normal_grid():
        n = view @ np.array([x, y, z, 0.0])
        n = n[:3] / np.linalg.norm(n[:3])
        d = abs(float(np.dot(n, light)))
        table[index] = 0.2 + 0.7 * d + 0.1 * d ** 10
    return table


def tables(folder):
    function = np.fromfile(os.path.join(folder, "function.f32"), dtype=np.float32).reshape(-1, 4).astype(np.float64)
    got = np.fromfile(os.path.join(folder, "table.f32"), dtype=np.float32).reshape(-1, 4)
    lines = open(os.path.join(folder, "tables.txt")).read().split("\n")
    mode, width, centre, exponent = lines[0].split()
    mode, width, centre, exponent = int(mode), int(width), int(centre), float(exponent)
    light = np.array([float(v) for v in lines[1].split()])
    lo = int(np.fromfile(os.path.join(folder, "volume.i16"), dtype=np.int16).min())
    densities = lo + np.arange(len(function))
    a = function[:, 0]
    corrected = 1 - (1 - a) ** exponent
    k = np.where(a > 0, corrected / np.where(a > 0, a, 1), 1.0)
    low = centre - int(width / 2)
    if mode != 0:
        w = np.ones(len(a))
    else:
        w = np.clip((densities - low) / width, 0.0, 1.0)
    steps = np.stack([corrected, w * k * function[:, 1], w * k * function[:, 2], w * k * function[:, 3]], axis=1)
    expect = np.vstack([np.zeros((1, 4)), np.cumsum(steps, axis=0)])[: len(got)]
    scale = np.maximum(np.abs(expect), 1.0)
    print("table", float(np.max(np.abs(got - expect) / scale)))
    view = np.array([float(v) for v in open(os.path.join(folder, "view.txt")).read().split()]).reshape(4, 4)
    shade = np.fromfile(os.path.join(folder, "shade.f32"), dtype=np.float32)
    print("shade", float(np.max(np.abs(shade - shade_table(view, light)))))


# ---- the ray caster, step by step ----

def sphere():
    z, y, x = np.mgrid[0:28, 0:30, 0:32].astype(np.float64)
    return np.where(np.sqrt((x - 16) ** 2 + (y - 15) ** 2 + (z - 14) ** 2) <= 10.0, 2000, 0).astype(np.int64)


def half_away(v):
    v = float(v)
    return int(math.floor(v + 0.5)) if v >= 0 else -int(math.floor(-v + 0.5))


class Caster:
    def __init__(self, volume, table, shade, grid):
        self.v = volume
        self.nz, self.ny, self.nx = volume.shape
        self.table = table.astype(np.float64)
        self.shade = shade
        self.centre = {}
        self.half = {}
        for index, x, y, z in grid:
            if z >= 0 and x == 0:
                self.centre[y] = index
                self.half[y] = 44 - abs(y)
        g = gradients(volume)
        self.g = g
        bx, by, bz = (self.nx + 7) // 8 * 2, (self.ny + 7) // 8 * 2, (self.nz + 3) // 4
        self.blocks = window_pairs(volume, bx, by, bz)

    def corner(self, field, i, j, k):
        # Reads past the last voxel land on the zero guard entries of the index tables.
        i = 0 if i >= self.nx else i
        j = 0 if j >= self.ny else j
        k = 0 if k >= self.nz else k
        return int(field[k, j, i])

    def interpolate(self, field, p):
        ix, iy, iz = int(p[3]), int(p[2]), int(p[1])
        w = []
        for c, i, n in ((p[3], ix, self.nx), (p[2], iy, self.ny), (p[1], iz, self.nz)):
            f = int((np.float32(c) - np.float32(i)) * np.float32(32767.0)) if 0 <= i < n else 0
            w.append((32767 - f, f))
        ix, iy, iz = min(max(ix, 0), self.nx - 1), min(max(iy, 0), self.ny - 1), min(max(iz, 0), self.nz - 1)
        along_x = []
        for k in (0, 1):
            for j in (0, 1):
                a = self.corner(field, ix, iy + j, iz + k)
                b = self.corner(field, ix + 1, iy + j, iz + k)
                along_x.append(max(-32768, min(32767, (a * w[0][0] + b * w[0][1] + 0x4000) >> 15)))
        y0 = max(-32768, min(32767, (along_x[0] * w[1][0] + along_x[1] * w[1][1] + 0x4000) >> 15))
        y1 = max(-32768, min(32767, (along_x[2] * w[1][0] + along_x[3] * w[1][1] + 0x4000) >> 15))
        return (y0 * w[2][0] + y1 * w[2][1] + 0x4000) >> 15

    def colour(self, s):
        s = min(max(s, 0), len(self.table) - 2)
        return self.table[s + 1] - self.table[s]

    def shading(self, colour, g):
        d = abs(g[0]) + abs(g[1]) + abs(g[2])
        if d <= 20:
            return colour
        f = np.float32(44.0) / np.float32(d)
        r = half_away(f * np.float32(g[1]))
        r = max(-44, min(44, r))
        col = max(-self.half[r], min(self.half[r], half_away(f * np.float32(g[0]))))
        index = self.centre[r] + 2 * col + (1 if g[2] < 0 else 0)
        i = self.shade[index]
        return np.array([colour[0], i * colour[1], i * colour[2], i * colour[3]])

    def empty(self, p):
        x, y, z = int(p[3]), int(p[2]), int(p[1])
        bz, by, bx = self.blocks.shape[:3]
        lo, hi = self.blocks[min(max(z, 0), self.nz - 1) // 4, min(max(y, 0), by * 4 - 1) // 4,
                             min(max(x, 0), bx * 4 - 1) // 4]
        lo, hi = min(max(lo, 0), len(self.table) - 2), min(max(hi, 0), len(self.table) - 2)
        return self.table[hi + 1][0] == self.table[lo][0]

    def trace(self, o, d):
        t_near, t_far = np.float32(-1e6), np.float32(1e6)
        for axis, extent in ((0, self.nx), (1, self.ny), (2, self.nz)):
            if abs(d[axis]) < 1e-6:
                continue
            t0, t1 = np.float32((0 - o[axis]) / d[axis]), np.float32((extent - o[axis]) / d[axis])
            t_near, t_far = max(t_near, min(t0, t1)), min(t_far, max(t0, t1))
        t_near, t_far = t_near + np.float32(0.01), t_far - np.float32(0.01)
        t_entry = max(np.float32(0.0), t_near)
        at = lambda t: np.array([t, o[2] + d[2] * t, o[1] + d[1] * t, o[0] + d[0] * t], dtype=np.float32)
        p, exit_ = at(t_entry), at(t_far)
        if not (0 <= exit_[3] < self.nx and 0 <= exit_[2] < self.ny and 0 <= exit_[1] < self.nz):
            return 0
        step = np.array([1.0, d[2], d[1], d[0]], dtype=np.float32)
        acc = np.zeros(4, dtype=np.float32)
        while p[0] < exit_[0]:
            if self.empty(p):
                p = p + step * np.float32(4)
                continue
            s = self.interpolate(self.v, p)
            c = self.colour(s)
            if c[0] != 0:
                g = [self.interpolate(f, p) for f in self.g]
                c = self.shading(c, g)
            acc = (acc + c.astype(np.float32) * (np.float32(1) - acc[0])).astype(np.float32)
            if acc[0] > 0.99:
                break
            p = p + step
        lane = lambda v: half_away(min(max(float(v), 0.0), 1.0) * 255)
        return lane(acc[3]) << 16 | lane(acc[2]) << 8 | lane(acc[1])


def rays(folder):
    volume = sphere()
    table = np.fromfile(os.path.join(folder, "ray_table.f32"), dtype=np.float32).reshape(-1, 4)
    light = np.array([float(v) for v in open(os.path.join(folder, "ray_light.txt")).read().split()])
    grid = normal_grid()
    shade = shade_table(np.eye(4), light)
    caster = Caster(volume, table, shade, grid)
    got = np.fromfile(os.path.join(folder, "pixels.u32"), dtype=np.uint32)
    rows = np.fromfile(os.path.join(folder, "rays.f64")).reshape(-1, 6)
    worst, lit = 0, 0
    for (ox, oy, oz, dx, dy, dz), pixel in zip(rows, got):
        expect = caster.trace((ox, oy, oz), (dx, dy, dz))
        lit += 1 if expect != 0 else 0
        for shift in (0, 8, 16):
            worst = max(worst, abs((int(pixel) >> shift & 255) - (expect >> shift & 255)))
    print("channel", worst)
    print("lit", lit)


if __name__ == "__main__":
    {"make": make, "samples": samples, "blocks": blocks, "tables": tables, "rays": rays}[sys.argv[1]](sys.argv[2])
