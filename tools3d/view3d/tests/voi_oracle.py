"""numpy's, scipy's and VTK's answers for the volume of interest, one line of numbers per input
line. Planes are n(3) p(3); M is the viewing matrix (16, row by row).

move M n0 p0 n1 p1 c(3) dx dy: both planes and the centre after a Move step.
thick M n0 p0 n1 p1 dx dy: 1 and both planes after a Thickness step, or 0 when refused.
rotate M n0 p0 n1 p1 c(3) hw hh lx ly x y: both planes after a trackball turn (scipy Rotation).
center M c(3) x y: the centre moved to the point at its own depth.
wheel M P(16) n0 p0 n1 p1 mm: both planes after a move of mm along the view (P patient to volume).
batch M c(3) n0 p0 n1 p1 degrees flag: both planes turned about the screen axis (scipy Rotation).
cut M n p box(6): the projected ends of the crop box cut by the plane (VTK's vtkCutter), x y each.
"""
import sys

import numpy as np
from scipy.spatial.transform import Rotation


def take(words, n):
    return np.array([float(w) for w in words[:n]]), words[n:]


def planes(words):
    v, words = take(words, 12)
    return [v[0:3] / np.linalg.norm(v[0:3]), v[3:6]], [v[6:9] / np.linalg.norm(v[6:9]), v[9:12]], words


def steps(m, planes_, dx, dy, scale):
    inv3 = np.linalg.inv(m[:3, :3])
    d = inv3 @ np.array([dx, dy, 0.0])
    k = dx if abs(dx) > abs(dy) else dy
    v = inv3 @ np.array([0.0, 0.0, -1.0])
    v[2] = -v[2]
    out = []
    for n, _ in planes_:
        t = n @ d
        out.append(n @ v * k if abs(t) < 1e-6 else t * scale)
    return out


def dist(plane, x):
    n, p = plane
    return abs(n @ (x - p))


def main():
    for line in open(sys.argv[1]):
        words = line.split()
        if not words:
            continue
        op, words = words[0], words[1:]
        m16, words = take(words, 16)
        m = m16.reshape(4, 4)
        out = []
        if op == "move":
            a, b, words = planes(words)
            c, words = take(words, 3)
            dx, dy = float(words[0]), float(words[1])
            t = steps(m, [a, b], dx, dy, 1.0)
            out = [*a[0], *(a[1] + a[0] * t[0]), *b[0], *(b[1] + b[0] * t[1]), *(c + a[0] * t[0])]
        elif op == "thick":
            a, b, words = planes(words)
            dx, dy = float(words[0]), float(words[1])
            t = steps(m, [a, b], dx, dy, 0.25)
            o = np.zeros(3)
            before = dist(b, o) - dist(a, o)
            a2, b2 = [a[0], a[1] + a[0] * t[0]], [b[0], b[1] - b[0] * t[1]]
            after = dist(b2, o) - dist(a2, o)
            if after * before < 0 or abs(after) < 0.01:
                out = [0]
            else:
                out = [1, *a2[0], *a2[1], *b2[0], *b2[1]]
        elif op == "rotate":
            a, b, words = planes(words)
            c, words = take(words, 3)
            hw, hh, lx, ly, x, y = [float(w) for w in words[:6]]
            u = np.array([lx - hw, ly - hh, -200.0])
            w = np.array([x - hw, y - hh, -200.0])
            axis = np.cross(u / np.linalg.norm(u), w / np.linalg.norm(w))
            axis /= np.linalg.norm(axis)
            angle = np.hypot(x - lx, y - ly) * 0.0015
            cs = m @ np.append(c, 1.0)
            rot = np.eye(4)
            rot[:3, :3] = Rotation.from_rotvec(axis * angle).as_matrix()
            t1, t2 = np.eye(4), np.eye(4)
            t1[:3, 3] = -cs[:3]
            t2[:3, 3] = cs[:3]
            r = t2 @ rot @ t1 @ m
            inv = np.linalg.inv(m)
            for n, p in (a, b):
                nn = (inv @ (r @ np.append(n, 0.0)))[:3]
                pp = (inv @ (r @ np.append(p, 1.0)))[:3]
                out += [*(nn / np.linalg.norm(nn)), *pp]
        elif op == "center":
            c, words = take(words, 3)
            x, y = float(words[0]), float(words[1])
            view = np.cross(m[0, :3], m[1, :3])
            view /= np.linalg.norm(view)
            q = (np.linalg.inv(m) @ np.array([x, y, 0.0, 1.0]))[:3]
            out = list(q - view * (view @ (q - c)))
        elif op == "wheel":
            p16, words = take(words, 16)
            pm = p16.reshape(4, 4)
            a, b, words = planes(words)
            mm = float(words[0])
            length = np.linalg.norm((pm @ [mm, 0, 0, 1])[:3] - (pm @ [0, 0, 0, 1])[:3]) * (1 if mm >= 0 else -1)
            w = np.linalg.inv(m[:3, :3]) @ np.array([0.0, 0.0, 1.0])
            for n, p in (a, b):
                s = 1.0 if n @ w >= 0 else -1.0
                out += [*n, *(p + n * s * length)]
        elif op == "batch":
            c, words = take(words, 3)
            a, b, words = planes(words)
            degrees, flag = float(words[0]), int(words[1])
            screen = np.array([1.0, 0, 0]) if flag else np.array([0, 1.0, 0])
            inv = np.linalg.inv(m)
            axis = (inv @ np.append(screen, 1.0))[:3] - (inv @ np.array([0, 0, 0, 1.0]))[:3]
            axis /= np.linalg.norm(axis)
            rot = Rotation.from_rotvec(axis * np.radians(degrees)).as_matrix()
            for n, p in (a, b):
                out += [*(rot @ n), *(rot @ (p - c) + c)]
        elif op == "cut":
            import vtk
            v, words = take(words, 12)
            n, p, box = v[0:3], v[3:6], v[6:12]
            cube = vtk.vtkCubeSource()
            cube.SetBounds(*box)
            plane = vtk.vtkPlane()
            plane.SetOrigin(*p)
            plane.SetNormal(*n)
            cutter = vtk.vtkCutter()
            cutter.SetCutFunction(plane)
            cutter.SetInputConnection(cube.GetOutputPort())
            cutter.Update()
            data = cutter.GetOutput()
            for i in range(data.GetNumberOfPoints()):
                s = m @ np.append(data.GetPoint(i), 1.0)
                out += [s[0], s[1]]
        print(" ".join("%.12g" % x for x in out))


if __name__ == "__main__":
    main()
