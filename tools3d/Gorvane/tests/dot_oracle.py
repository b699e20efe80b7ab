"""numpy's march of the object overlay's rays: "grid M nx ny nz width height voiOn voiType
n0 o0 n1 o1 radius bit out" writes the hit grid (height x width bytes, 1 at every fifth pixel of
every fifth row whose ray meets the sphere) that the overlay should make. M takes voxels to view
pixels (16 numbers, row-major); the VOI planes (normal, point) are in voxel coordinates; the mask
is the sphere of that radius about the centre, sampled by scipy (order 0) at the voxel each step
falls in. "time ... repeats" prints the seconds of one march, the mean of the repeats."""
import sys
import time

import numpy as np
from scipy.ndimage import map_coordinates


def sphere(n, radius):
    c = np.arange(n) + 0.5 - n / 2.0
    z, y, x = np.meshgrid(c, c, c, indexing="ij")
    return (x * x + y * y + z * z <= radius * radius).astype(np.uint8)


def march(m, size, width, height, voi_on, voi_type, planes, mask):
    f = np.float32
    inverse = np.linalg.inv(m)
    d = inverse @ [0, 0, 1, 0]
    d = (d[:3] / np.linalg.norm(d[:3])).astype(f)
    ex, ey, o = (inverse @ [1, 0, 0, 0])[:3], (inverse @ [0, 1, 0, 0])[:3], (inverse @ [0, 0, 0, 1])[:3]
    nx, ny, nz = size
    box = [(0, nx - nx % 8), (0, ny - ny % 8), (0, nz)]
    corners = np.array([[box[0][i & 1], box[1][(i >> 1) & 1], box[2][(i >> 2) & 1], 1.0] for i in range(8)])
    q = (m @ corners.T).T
    left, top = np.floor(q[:, 0]).astype(int), np.floor(q[:, 1]).astype(int)
    right, bottom = np.ceil(q[:, 0]).astype(int), np.ceil(q[:, 1]).astype(int)
    keep = (right > left) & (bottom > top)
    grid = np.zeros((height, width), np.uint8)
    if not keep.any():
        return grid
    x0, y0 = max(left[keep].min(), 0), max(top[keep].min(), 0)
    x1, y1 = min(right[keep].max(), width), min(bottom[keep].max(), height)
    js = np.arange(x0, x1)
    js = js[js % 5 == 0]
    iss = np.arange(y0, y1)
    iss = iss[iss % 5 == 0]
    if len(js) == 0 or len(iss) == 0:
        return grid
    jj, ii = np.meshgrid(js, iss)
    p = (o[None, None, :] + ey[None, None, :] * ii[..., None] + ex[None, None, :] * jj[..., None]).astype(f)
    t0 = np.full(ii.shape, -1e6, f)
    t1 = np.full(ii.shape, 1e6, f)
    hit_ok = np.ones(ii.shape, bool)
    for a, high in enumerate((nx, ny, nz)):
        if abs(d[a]) < 1e-6:
            hit_ok &= (p[..., a] >= 0) & (p[..., a] <= high)
            continue
        ta, tb = (f(0) - p[..., a]) / d[a], (f(high) - p[..., a]) / d[a]
        t0 = np.maximum(t0, np.minimum(ta, tb))
        t1 = np.minimum(t1, np.maximum(ta, tb))
    t0, t1 = t0 + f(0.01), t1 - f(0.01)
    hit_ok &= t1 > t0
    if voi_on:
        n = planes[0][0].astype(f)
        c = [-(n @ planes[k][1].astype(f)) for k in range(2)]
        nd = f(n @ d)
        np_ = p @ n
        if abs(nd) > 1e-4:
            ta = -(np_ + c[0]) / nd
            tb = -(np_ + c[1]) / nd
            if voi_type == 10809:
                tb = ta + (tb - ta) * f(100000)
            elif voi_type == 10810:
                tb = ta
            t0 = np.maximum(t0, np.minimum(ta, tb))
            t1 = np.minimum(t1, np.maximum(ta, tb))
        else:
            side = [np.sign(p @ planes[k][0] - planes[k][0] @ planes[k][1]) for k in range(2)]
            hit_ok &= side[0] * side[1] >= 0
    length = np.where(hit_ok, t1 - t0, 0)
    steps = int(np.ceil(max(length.max(), 0))) + 1
    s = np.arange(steps, dtype=f)
    start = p + d * t0[..., None]
    points = start[..., None, :] + s[None, None, :, None] * d
    inside = s[None, None, :] < length[..., None]
    # The voxel a point falls in (trunc toward zero) is the nearest voxel centre half a voxel back.
    coords = [points[..., 2].ravel() - 0.5, points[..., 1].ravel() - 0.5, points[..., 0].ravel() - 0.5]
    values = map_coordinates(mask, coords, order=0, mode="nearest").reshape(points.shape[:3])
    hit = ((values != 0) & inside).any(axis=2) & hit_ok
    grid[ii, jj] = hit
    return grid


def parse(args):
    v = [float(a) for a in args[:16]]
    m = np.array(v).reshape(4, 4)
    size = [int(a) for a in args[16:19]]
    width, height, voi_on, voi_type = (int(a) for a in args[19:23])
    pl = np.array([float(a) for a in args[23:35]]).reshape(2, 2, 3)
    radius, bit = float(args[35]), int(args[36])
    return m, size, width, height, voi_on, voi_type, pl, radius, bit


if __name__ == "__main__":
    command, args = sys.argv[1], sys.argv[2:]
    m, size, width, height, voi_on, voi_type, planes, radius, bit = parse(args)
    mask = sphere(size[0], radius) if bit < 8 else np.zeros((size[2], size[1], size[0]), np.uint8)
    if command == "grid":
        march(m, size, width, height, voi_on, voi_type, planes, mask).tofile(args[37])
    else:
        repeats = int(args[37])
        march(m, size, width, height, voi_on, voi_type, planes, mask)
        begin = time.perf_counter()
        for _ in range(repeats):
            march(m, size, width, height, voi_on, voi_type, planes, mask)
        print((time.perf_counter() - begin) / repeats)
