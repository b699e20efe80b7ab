"""numpy's answers for the 3D view and its box overlays, one line of numbers per input line.

fit M(16) box(6): centre u, centre v, extent u, extent v of the box's corners under M.
axis hw hh px py dx dy: the trackball axis of a drag step (a x b normalised, both at depth -200).
slab M(16) n1(3) p1(3) n2(3) p2(3): the two planes carried into patient space by M: the distance
    between them and the signed distances of the volume's centre to each.
faces M(16) min(3) max(3): the faces the rule picks (z-, z+, x+, x-, y-, y+ order, 1 or 0), then
    the eight apexes' screen x, y.
crop M(16) box(6) face dx dy: the box after moving the face by the screen offset.
ring M(16) P(3) x y: the camera's screen x, y, the outer ring's radius, the point's distance.
flip M(16) d(3): the direction with its depth on the screen reversed.
aim N2G(16) Vinv(16) P(3) x y flag: 1 and the direction to the sphere's crossing, or 0.
arrow x0 y0 xt yt: 1 and the head's three corners, or 0.
"""
import sys

import numpy as np

FACES = [(0, 1, 2, 3), (4, 5, 6, 7), (1, 5, 6, 2), (0, 4, 7, 3), (0, 1, 5, 4), (3, 2, 6, 7)]
AXIS = [2, 2, 0, 0, 1, 1]
SIGN = [-1, 1, 1, -1, -1, 1]
CORNERS = [(0, 0, 0), (1, 0, 0), (1, 1, 0), (0, 1, 0), (0, 0, 1), (1, 0, 1), (1, 1, 1), (0, 1, 1)]


def matrix(words):
    return np.array([float(w) for w in words[:16]]).reshape(4, 4), words[16:]


def projective(m):
    return not np.array_equal(m[3], [0.0, 0.0, 0.0, 1.0])


def apexes(m, lo, hi):
    points = []
    for c in CORNERS:
        p = np.array([hi[k] if c[k] else lo[k] for k in range(3)] + [1.0])
        q = m @ p
        points.append(q / q[3] if projective(m) else q)
    return np.array(points)


def linear_part(m):
    """The 3 x 3 part, or for a perspective matrix the Jacobian of the divided map at the cube's
    centre."""
    if not projective(m):
        return m[:3, :3]
    q = m @ np.array([0.5, 0.5, 0.5, 1.0])
    return (m[:3, :3] - np.outer(q[:3] / q[3], m[3, :3])) / q[3]


def fit(words):
    m, rest = matrix(words)
    b = [float(w) for w in rest[:6]]
    a = apexes(m, b[0::2], b[1::2])
    u, v = a[:, 0], a[:, 1]
    return [(u.min() + u.max()) / 2, (v.min() + v.max()) / 2, u.max() - u.min(), v.max() - v.min()]


def axis(words):
    hw, hh, px, py, dx, dy = (float(w) for w in words)
    a = np.array([px - hw, py - hh, -200.0])
    b = np.array([px + dx - hw, py + dy - hh, -200.0])
    a /= np.linalg.norm(a)
    b /= np.linalg.norm(b)
    c = np.cross(a, b)
    return list(c / np.linalg.norm(c))


def slab(words):
    m, rest = matrix(words)
    v = [float(w) for w in rest]
    normal_map = np.linalg.inv(m[:3, :3]).T
    planes = []
    for n, p in ((v[0:3], v[3:6]), (v[6:9], v[9:12])):
        n2 = normal_map @ np.array(n)
        n2 /= np.linalg.norm(n2)
        p2 = (m @ np.array(p + [1.0]))[:3]
        planes.append((n2, p2))
    (n1, p1), (n2, p2) = planes
    centre = (m @ np.array([0.5, 0.5, 0.5, 1.0]))[:3]
    return [abs(np.dot(n1, p1 - p2)), np.dot(n1, centre - p1), np.dot(n2, centre - p2)]


def depth(m):
    return np.linalg.inv(linear_part(m)) @ np.array([0.0, 0.0, -1.0])


def faces(words):
    m, rest = matrix(words)
    v = [float(w) for w in rest]
    d = depth(m)
    picked = [1 if SIGN[f] * d[AXIS[f]] >= -0.00001 else 0 for f in range(6)]
    a = apexes(m, v[0:3], v[3:6])
    return picked + list(a[:, :2].reshape(-1))


def crop(words):
    m, rest = matrix(words)
    b = [float(w) for w in rest[:6]]
    face, dx, dy = int(rest[6]), float(rest[7]), float(rest[8])
    off = np.linalg.inv(m[:3, :3]) @ np.array([dx, dy, 0.0])
    if 1 <= face <= 6:
        k = (face - 1) // 2
        lo, hi = b[2 * k], b[2 * k + 1]
        if face % 2 == 1:
            lo += off[k]
            lo = min(lo, hi - 0.1) if lo >= hi - 0.1 else lo
            lo = 0.0 if lo <= 0 else lo
        else:
            hi += off[k]
            hi = max(hi, lo + 0.1) if hi <= lo + 0.1 else hi
            hi = 1.0 if hi >= 1 else hi
        b[2 * k], b[2 * k + 1] = lo, hi
    return b


def unit(v):
    return v / np.linalg.norm(v)


def ring(words):
    m, rest = matrix(words)
    v = [float(w) for w in rest]
    p = np.array(v[0:3] + [1.0])
    s0 = m @ p
    q = unit(m[0, :3])
    r28 = abs((m @ np.append(p[:3] + 28 * q, 1.0))[0] - s0[0])
    return [s0[0], s0[1], r28, np.hypot(v[3] - s0[0], v[4] - s0[1])]


def flip(words):
    m, rest = matrix(words)
    s = m[:3, :3] @ unit(np.array([float(w) for w in rest]))
    s[2] = -s[2]
    return list(unit(np.linalg.inv(m)[:3, :3] @ s))


def aim(words):
    n2g, rest = matrix(words)
    vinv, rest = matrix(rest)
    v = [float(w) for w in rest]
    k = n2g @ vinv
    w = k @ np.array([v[3], v[4], 0.0, 1.0])
    r = unit(k[:3, :3] @ np.array([0.0, 0.0, -1.0 if v[5] == 1 else 1.0]))
    o = w[:3] - 48 * r
    c = np.array(v[0:3])
    a = r @ r
    h = 2 * r @ (o - c)
    e = c @ c + o @ o - 2 * c @ o - 24 * 24
    disc = h * h - 4 * a * e
    if disc < 0:
        return [0]
    t = -h / (2 * a) if disc <= 1e-10 else (-h - np.sqrt(disc)) / (2 * a)
    return [1] + list(unit(o + t * r - c))


def arrow(words):
    x0, y0, xt, yt = (float(w) for w in words)
    length = np.hypot(xt - x0, yt - y0)
    if length < 0.1:
        return [0]
    size = 0.7 * length if length < 10 else 7 if length < 20 else 9
    u = np.array([x0 - xt, y0 - yt]) / length
    out = [1, xt, yt]
    for angle in (np.pi / 6, -np.pi / 6):
        c, s = np.cos(angle), np.sin(angle)
        out += [xt + np.trunc((u[0] * c - u[1] * s) * size), yt + np.trunc((u[0] * s + u[1] * c) * size)]
    return out


COMMANDS = {'ring': ring, 'flip': flip, 'aim': aim, 'arrow': arrow, 'fit': fit, 'axis': axis, 'slab': slab, 'faces': faces, 'crop': crop}

with open(sys.argv[1]) as f:
    for line in f:
        words = line.split()
        if words:
            print(' '.join('%.17g' % x for x in COMMANDS[words[0]](words[1:])))
