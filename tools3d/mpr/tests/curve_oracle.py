"""numpy's curved-MPR samples: lines on stdin, one case per line, answers on stdout.

straight M(16) nvs_to_gcs(16) gcs_to_rvs(16) nvs_to_rvs(16) x0 y0 x1 y1 z0 z1 flip_curve flip_depth
    -> the samples (x y z ...) of the segment resampled every 1.0 in gantry space, in RVS,
       then a line with the depth axis (6 numbers)
polyline gcs_to_rvs(16) n x y z (n points in gantry space)
    -> numpy's arc-length resample every 1.0 of the polyline, in RVS
freehand M(16) nvs_to_gcs(16) gcs_to_rvs(16) z flip n x y (n points in view pixels)
    -> numpy's arc-length resample every 1.0 in gantry space of the path through M^-1 at the
       depth z (walked backwards when flip is 1), in RVS
ip2vp W H width height ratio_y ratio_z transposed n samples(3n) a0(3) a1(3) m clicks(2m)
    -> for each click on a view of width x height showing the W x H curved image centred, the
       volume point under it: sample[index] + t d (d the depth axis one column spacing long
       with y and z times their ratios),
       index and t the column and the row (the row and the column when transposed); "-1 -1 -1"
       left of or above the image and past the last sample
plane M(16) nvs_to_gcs(16) gcs_to_rvs(16) x0 y0 x1 y1 z0 z1
    -> the four corners in RVS of the plane through the cut line's ends and the view's depth,
       sorted
plane_at M(16) nvs_to_gcs(16) gcs_to_rvs(16) cx cy degrees x0 x1 y0 y1 z0 z1
    -> the same for the line through (cx, cy) at the angle (screen slope tan(180 - degrees)),
       clipped to the extents by Liang-Barsky; "miss" when it does not cross them
view_point M(16) qx qy qz px py at_current
    -> the volume point under the view point: M^-1 (px, py, d), d the view depth of q when
       at_current is 1, else 0
xy_direction ratio_y ratio_z ax0 ay0 az0 ax1 ay1 az1 bx0 by0 bz0 bx1 by1 bz1
    -> "result code": the first-to-last directions of A and B with y and z times their ratios, their
       signed principal axes, and whether the chord must flip to the axis the table names
"""
import sys
import numpy as np


def matrix(values):
    return np.array(values, dtype=float).reshape(4, 4)


def apply(m, points):
    p = np.hstack([points, np.ones((len(points), 1))])
    return (m @ p.T).T[:, :3]


def resample(polyline, step=1.0):
    seg = np.diff(polyline, axis=0)
    lengths = np.sqrt((seg ** 2).sum(axis=1))
    arc = np.concatenate([[0.0], np.cumsum(lengths)])
    t = np.arange(0.0, arc[-1] + 1e-9, step)
    return np.stack([np.interp(t, arc, polyline[:, k]) for k in range(3)], axis=1)


# s = |a| + |b| and |a|: the signed axis the chord must lie on.
CHORD_AXIS = {(3, 1): 1, (3, 2): -2, (4, 1): 1, (4, 3): 3, (5, 2): 2, (5, 3): 3}


def signed_axis(v, skip=None):
    order = [k for k in range(3) if k != skip]
    k = max(order, key=lambda i: abs(v[i]))
    return (k + 1) * (1 if v[k] >= 0 else -1)


def xy_direction(ratios, a0, a1, b0, b1):
    u = (np.array(a1) - np.array(a0)) * np.r_[1.0, ratios]
    w = (np.array(b1) - np.array(b0)) * np.r_[1.0, ratios]
    if not np.linalg.norm(u) > 0 or not np.linalg.norm(w) > 0:
        return 0, 0
    a = signed_axis(u / np.linalg.norm(u))
    b = signed_axis(w / np.linalg.norm(w))
    if b == a:
        b = signed_axis(w, abs(a) - 1)
    row = CHORD_AXIS.get((abs(a) + abs(b), abs(a)))
    if row is None:
        return 0, 0
    return 1, 1 if a != row else 0


def say(points):
    print(' '.join('%.17g' % v for v in np.asarray(points).ravel()))


for line in sys.stdin:
    words = line.split()
    if not words:
        continue
    kind, v = words[0], [float(w) for w in words[1:]]
    if kind == 'straight':
        m, n2g, g2r, n2r = (matrix(v[16 * k:16 * k + 16]) for k in range(4))
        x0, y0, x1, y1, z0, z1, flip_curve, flip_depth = v[64:72]
        to_nvs = np.linalg.inv(m)
        depth = z1 if flip_depth else z0
        ends = np.array([[x0, y0, depth], [x1, y1, depth]])
        if flip_curve:
            ends = ends[::-1]
        gantry = apply(n2g @ to_nvs, ends)
        say(apply(g2r, resample(gantry)))
        axis = apply(n2r @ to_nvs, np.array([[0.0, 0.0, z0], [0.0, 0.0, z1]]))
        say(axis[::-1] if flip_depth else axis)
    elif kind == 'polyline':
        g2r = matrix(v[:16])
        n = int(v[16])
        poly = np.array(v[17:17 + 3 * n]).reshape(n, 3)
        say(apply(g2r, resample(poly)))
    elif kind == 'freehand':
        m, n2g, g2r = (matrix(v[16 * k:16 * k + 16]) for k in range(3))
        z, flip, n = v[48], v[49], int(v[50])
        xy = np.array(v[51:51 + 2 * n]).reshape(n, 2)
        view = np.hstack([xy, np.full((n, 1), z)])
        if flip:
            view = view[::-1]
        say(apply(g2r, resample(apply(n2g @ np.linalg.inv(m), view))))
    elif kind == 'ip2vp':
        w, h, width, height = v[:4]
        ratios, (transposed, n), v = np.r_[1.0, v[4:6]], v[6:8], v[8:]
        n = int(n)
        samples = np.array(v[:3 * n]).reshape(n, 3)
        a0, a1 = np.array(v[3 * n:3 + 3 * n]), np.array(v[3 + 3 * n:6 + 3 * n])
        m = int(v[6 + 3 * n])
        clicks = np.array(v[7 + 3 * n:7 + 3 * n + 2 * m]).reshape(m, 2)
        d = (a1 - a0) / np.linalg.norm(a1 - a0)
        d /= np.linalg.norm(d * ratios)
        offset = np.trunc([(width - w) / 2.0, (height - h) / 2.0])
        out = []
        for click in clicks:
            u, r = click - offset
            along, t = (r, u) if transposed else (u, r)
            if u < 0 or r < 0 or along >= n:
                out.append([-1.0, -1.0, -1.0])
            else:
                out.append(samples[int(along)] + t * d)
        say(out)
    elif kind == 'plane':
        m, n2g, g2r = (matrix(v[16 * k:16 * k + 16]) for k in range(3))
        x0, y0, x1, y1, z0, z1 = v[48:54]
        to_gantry = n2g @ np.linalg.inv(m)
        q = apply(to_gantry, np.array([[x0, y0, z0], [x1, y1, z0], [x0, y0, z1]]))
        corners = np.vstack([q, q[1] + q[2] - q[0]])
        say(sorted(map(tuple, np.round(apply(g2r, corners), 9))))
    elif kind == 'plane_at':
        m, n2g, g2r = (matrix(v[16 * k:16 * k + 16]) for k in range(3))
        cx, cy, deg, x0, x1, y0, y1, z0, z1 = v[48:57]
        a = np.radians(180.0 - deg)
        d = np.array([np.cos(a), np.sin(a)])
        lo, hi = -1e9, 1e9
        for p0, dd, low, high in ((cx, d[0], x0, x1), (cy, d[1], y0, y1)):
            if abs(dd) < 1e-12:
                if not low <= p0 <= high:
                    lo, hi = 1.0, -1.0
                continue
            t0, t1 = sorted(((low - p0) / dd, (high - p0) / dd))
            lo, hi = max(lo, t0), min(hi, t1)
        if lo > hi:
            print('miss')
        else:
            e0 = np.array([cx, cy]) + lo * d
            e1 = np.array([cx, cy]) + hi * d
            to_gantry = n2g @ np.linalg.inv(m)
            q = apply(to_gantry, np.array([[e0[0], e0[1], z0], [e1[0], e1[1], z0], [e0[0], e0[1], z1]]))
            corners = np.vstack([q, q[1] + q[2] - q[0]])
            say(sorted(map(tuple, np.round(apply(g2r, corners), 6))))
    elif kind == 'view_point':
        m = matrix(v[:16])
        q = np.array(v[16:19])
        px, py, at_current = v[19:22]
        depth = (m @ np.append(q, 1.0))[2] if at_current else 0.0
        say(apply(np.linalg.inv(m), np.array([[px, py, depth]])))
    elif kind == 'xy_direction':
        print('%d %d' % xy_direction(v[0:2], v[2:5], v[5:8], v[8:11], v[11:14]))
    sys.stdout.flush()
