#!/usr/bin/python3
"""A ray caster independent of the program's, on the 64-cubed sphere phantom (value
2000 within radius 20 of the centre, 0 outside) with a flat white transfer function (opacity and
colour OPACITY from THRESHOLD on): slab entry and exit against the box, 4-voxel block skipping,
15-bit trilinear samples, pre-integrated colours from running sums (the colours following the
opacity's correction), the two-sided headlight along the camera's axis on the gradient in GCS
units, front-to-back compositing to 0.99. Rays come from the caster (their set-up is checked apart).
Prints the share of pixels within 3 grey levels of the caster's picture and the share of first
hits within a voxel.
    caster_oracle.py FOLDER    (setup.txt: width, height, camera, GCS-to-voxel matrix, threshold, opacity, specular strength, camera axis;
    rays.f64, picture.u32 and depth.f32 per pixel, written by the test)"""
import math
import os
import sys

import numpy as np

N = 64
ONE = 32767
OUTSIDE = -30000


def sphere():
    z, y, x = np.mgrid[0:N, 0:N, 0:N].astype(np.float64)
    c = (N - 1) / 2.0
    return np.where(np.sqrt((x - c) ** 2 + (y - c) ** 2 + (z - c) ** 2) <= 20.0, 2000, 0).astype(np.int64)


def main():
    folder = sys.argv[1]
    setup = open(os.path.join(folder, "setup.txt")).read().split()
    w, h = int(setup[0]), int(setup[1])
    camera = np.array([float(v) for v in setup[2:5]])
    gcs_to_rvs = np.array([float(v) for v in setup[5:21]]).reshape(4, 4)
    threshold, opacity, specular_strength = int(setup[21]), np.float32(setup[22]), np.float32(setup[23])
    axis = np.array([float(v) for v in setup[24:27]])
    axis /= np.linalg.norm(axis)
    # The box: the voxel corners just inside the volume, in GCS.
    rvs_to_gcs = np.linalg.inv(gcs_to_rvs)
    corners = [(rvs_to_gcs @ np.array([c, c, c, 1.0]))[:3] for c in (0.0001, N - 1 - 0.0001)]
    box_min, box_max = np.minimum(*corners), np.maximum(*corners)
    rays = np.fromfile(os.path.join(folder, "rays.f64"), np.float64).reshape(h, w, 3)
    ours = np.fromfile(os.path.join(folder, "picture.u32"), np.uint32).reshape(h, w)
    our_depth = np.fromfile(os.path.join(folder, "depth.f32"), np.float32).reshape(h, w)
    v = sphere()
    lo_value, hi_value = 0, 2000

    # Running sums of the table: entry k + 1 sums values lo .. lo + k (float32, in order).
    table = np.zeros((hi_value - lo_value + 1, 4), np.float32)
    table[threshold - lo_value:] = opacity
    sums = np.zeros((len(table) + 1, 4), np.float32)
    sums[1:] = np.cumsum(table, axis=0, dtype=np.float32)

    # Block ranges: 4 voxels a side, each folding the 5 voxels a sample in it reads.
    nb = (N + 3) // 4
    block_lo = np.zeros((nb, nb, nb), np.int64)
    block_hi = np.zeros((nb, nb, nb), np.int64)
    for bz in range(nb):
        for by in range(nb):
            for bx in range(nb):
                part = v[4 * bz:4 * bz + 5, 4 * by:4 * by + 5, 4 * bx:4 * bx + 5]
                block_lo[bz, by, bx], block_hi[bz, by, bx] = part.min(), part.max()
    empty = sums[np.clip(block_lo, lo_value, hi_value) - lo_value, 0] == sums[np.clip(block_hi, lo_value, hi_value) - lo_value + 1, 0]

    def voxel(x, y, z):
        return v[min(max(z, 0), N - 1), min(max(y, 0), N - 1), min(max(x, 0), N - 1)]

    def lerp(a, b, f):
        return max(-32768, min(32767, (a * (ONE - f) + b * f) >> 15))

    def wide_lerp(a, b, f):
        return (a * (ONE - f) + b * f) >> 15

    def weights(p):
        i = [int(c) for c in p]
        return i, [int(math.floor((p[k] - i[k]) * ONE + 0.5)) for k in range(3)]

    def sample(p):
        if min(p) < 0:
            return OUTSIDE
        (ix, iy, iz), (fx, fy, fz) = weights(p)
        if ix + 1 >= N or iy + 1 >= N or iz + 1 >= N:
            return OUTSIDE
        along = [lerp(v[iz + (c >> 1), iy + (c & 1), ix], v[iz + (c >> 1), iy + (c & 1), ix + 1], fx) for c in range(4)]
        return lerp(lerp(along[0], along[1], fy), lerp(along[2], along[3], fy), fz)

    def gradient(p):
        i, f = weights(p)
        g = []
        for axis in range(3):
            corner = []
            for c in range(8):
                at = [i[0] + (c & 1), i[1] + ((c >> 1) & 1), i[2] + (c >> 2)]
                back, ahead = list(at), list(at)
                back[axis] -= 1
                ahead[axis] += 1
                corner.append(voxel(*back) - voxel(*ahead))
            y0 = wide_lerp(wide_lerp(corner[0], corner[1], f[0]), wide_lerp(corner[2], corner[3], f[0]), f[1])
            y1 = wide_lerp(wide_lerp(corner[4], corner[5], f[0]), wide_lerp(corner[6], corner[7], f[0]), f[1])
            g.append(wide_lerp(y0, y1, f[2]))
        return g

    def colour(a, b):
        lo = min(max(min(a, b), lo_value), hi_value) - lo_value
        hi = min(max(max(a, b), lo_value), hi_value) - lo_value
        d = (sums[hi + 1] - sums[lo]) * np.float32(1.0 / (hi - lo + 1))
        corrected = np.float32(1.0) - np.exp(-d[0])
        follow = corrected / d[0] if d[0] > 0 else np.float32(0)
        return np.array([corrected, d[1] * follow, d[2] * follow, d[3] * follow], np.float32)

    def shade(p, c):
        g = gcs_to_rvs[:3, :3].T @ np.array(gradient(p), np.float64)
        length = math.sqrt(float(g @ g))
        a = np.float32(abs(float(g @ axis) / length)) if length > 0 else np.float32(0)
        diffuse = np.float32(0.2) + np.float32(0.65) * a
        shine = a
        for _ in range(7):
            shine = np.float32(shine * shine)
        shine = np.float32(shine * specular_strength)
        out = c.copy()
        for k in (1, 2, 3):
            out[k] = min(c[k] * diffuse + shine * c[0], c[0])
        return out

    def entry_exit(d):
        near, far = 0.01, 10000.0
        for k in range(3):
            if abs(d[k]) <= 0.0001:
                if not (box_min[k] < camera[k] < box_max[k]):
                    return None
                continue
            t1, t2 = sorted(((box_min[k] - camera[k]) / d[k], (box_max[k] - camera[k] - 0.1) / d[k]))
            near, far = max(near, t1), min(far, t2)
        near, far = near + 0.001, far - 0.001
        return (np.float32(near), np.float32(far)) if near < far else None

    eye = (gcs_to_rvs @ np.append(camera, 1.0))[:3]
    picture = np.zeros((h, w), np.uint32)
    depth = np.zeros((h, w), np.float32)
    for row in range(h):
        for col in range(w):
            d_gcs = rays[row, col]
            span = entry_exit(d_gcs)
            if span is None:
                continue
            d = (gcs_to_rvs @ np.append(d_gcs, 0.0))[:3]
            forward = [1 if d[k] > 0 else 0 for k in range(3)]
            p = eye + float(span[0]) * d
            t, end = float(span[0]), float(span[1]) - 1.0
            acc = np.zeros(4, np.float32)
            hit = False
            while t < end:
                inside = min(p) >= 0 and p[0] < N and p[1] < N and p[2] < N
                if not inside or empty[int(p[2]) // 4, int(p[1]) // 4, int(p[0]) // 4]:
                    # To just past the nearest face of the 4-voxel block (the lanes that move).
                    k = min(((math.floor(p[a] / 4.0) + forward[a]) * 4.0 - p[a]) / d[a] for a in range(3) if d[a] != 0)
                    k = float(np.float32(k + 0.1 if k >= 0 else 0.1))
                    p = p + k * d
                    t = t + k
                    continue
                s0, s1 = sample(p), sample(p + d)
                if s0 != OUTSIDE and s1 != OUTSIDE:
                    c = colour(s0, s1)
                    if c[0] != 0:
                        c = shade(p, c)
                        acc = acc + (np.float32(1) - acc[0]) * c
                        if not hit:
                            hit, depth[row, col] = True, t
                        if acc[0] > 0.99:
                            break
                p = p + d
                t = t + 1.0
            lanes = [int(min(x, np.float32(1.0)) * np.float32(255.0)) for x in acc]
            picture[row, col] = lanes[3] * 65536 + lanes[2] * 256 + lanes[1]
    grey = lambda img: (img & 0xFF).astype(np.int64)  # noqa: E731 (red = green = blue)
    close = (np.abs(grey(picture) - grey(ours)) <= 3).mean()
    hits = (depth > 0) | (our_depth > 0)
    along = np.abs(depth - our_depth)[hits]
    print("%.4f %.4f %d" % (close, (along <= 1.0).mean() if hits.any() else 0.0, int(hits.sum())))


if __name__ == "__main__":
    main()
