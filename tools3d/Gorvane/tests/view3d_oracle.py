"""numpy's answers for the 3D view and its box overlays, one line of numbers per input line.

fit M(16) box(6): centre u, centre v, extent u, extent v of the box's corners under M.
axis hw hh px py dx dy: the trackball axis of a drag step (a x b normalised, both at depth -200).
slab M(16) n1(3) p1(3) n2(3) p2(3): the two planes carried into patient space by M: the distance
    between them and the signed distances of the volume's centre to each.
faces M(16) min(3) max(3): the faces the rule picks (z-, z+, x+, x-, y-, y+ order, 1 or 0), then
    the eight apexes' screen x, y.
crop M(16) box(6) face dx dy: the box after moving the face by the screen offset.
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


COMMANDS = {'fit': fit, 'axis': axis, 'slab': slab, 'faces': faces, 'crop': crop}

with open(sys.argv[1]) as f:
    for line in f:
        words = line.split()
        if words:
            print(' '.join('%.17g' % x for x in COMMANDS[words[0]](words[1:])))
