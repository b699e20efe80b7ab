# For each case line (A row by row, B, v, degrees, axis, radians, a, b) prints what the 4x4
# matrix operations must give, computed with numpy's own algebra.
import sys
import numpy as np

def out(values):
    print(" ".join(repr(float(x)) for x in np.ravel(values)))

def axis_rotation(axis, degrees):
    t = np.radians(degrees)
    c, s = np.cos(t), np.sin(t)
    r = np.eye(4)
    i, j = [(1, 2), (2, 0), (0, 1)][axis]
    r[i, i], r[i, j], r[j, i], r[j, j] = c, -s, s, c
    return r

def rodrigues(k, t):
    k = np.asarray(k) / np.linalg.norm(k)
    K = np.array([[0, -k[2], k[1]], [k[2], 0, -k[0]], [-k[1], k[0], 0]])
    r = np.eye(4)
    r[:3, :3] = np.eye(3) + np.sin(t) * K + (1 - np.cos(t)) * K @ K
    return r

for line in sys.stdin:
    n = [float(x) for x in line.split()]
    if not n:
        continue
    A = np.array(n[0:16]).reshape(4, 4)
    B = np.array(n[16:32]).reshape(4, 4)
    v = np.array(n[32:36])
    degrees, axis, radians, a, b = n[36], n[37:40], n[40], n[41], n[42]
    out(A @ B)
    out(A @ v)
    out([np.linalg.det(A)])
    singular = np.linalg.matrix_rank(A) < 4 or np.linalg.cond(A) > 1e12
    out([1.0 if singular else 0.0])
    out(np.zeros(16) if singular else np.linalg.inv(A))
    for ax in range(3):
        out(axis_rotation(ax, degrees) @ A)
    out(rodrigues(axis, radians) @ A)
    w = np.eye(4)
    w[:2, :2] = A[:2, :2]
    w[:2, 2] = A[:2, 3] - A[:2, :2] @ [a, b]
    out(w)
    det2 = np.linalg.det(A[:2, :2])
    out(np.linalg.solve(A[:2, :2], A[:2, 2]) if abs(det2) > 1e-9 else [0.0, 0.0])
    out(A.T)
