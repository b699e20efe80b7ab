# For each case line (density, step, then the control points x y z ...) prints the spline's
# dense points from scipy's CubicSpline on knots 1 ... L + 1 with the clamped end slopes
# (-3P0 + 4P1 - P2)/2 and (3PL - 4PL-1 + PL-2)/2, then the count and positions of the points
# at arc-length multiples of the step along that polyline.
import sys
import numpy as np
from scipy.interpolate import CubicSpline

def out(values):
    print(" ".join(repr(float(x)) for x in np.ravel(values)))

for line in sys.stdin:
    n = [float(x) for x in line.split()]
    if not n:
        continue
    density, step = int(n[0]), n[1]
    p = np.array(n[2:]).reshape(-1, 3)
    last = len(p) - 1
    knots = np.arange(1, last + 2, dtype=float)
    start = (-3 * p[0] + 4 * p[1] - p[2]) / 2
    end = (3 * p[last] - 4 * p[last - 1] + p[last - 2]) / 2
    spline = CubicSpline(knots, p, bc_type=((1, start), (1, end)))
    u = np.concatenate([[1.0]] + [i + 1 + np.arange(1, density + 1) / density for i in range(last)])
    dense = spline(u)
    out(dense)
    seg = np.linalg.norm(np.diff(dense, axis=0), axis=1)
    arc = np.concatenate([[0.0], np.cumsum(seg)])
    s = np.arange(0.0, arc[-1], step)
    samples = np.stack([np.interp(s, arc, dense[:, k]) for k in range(3)], axis=1)
    out([len(s)])
    out(samples)
