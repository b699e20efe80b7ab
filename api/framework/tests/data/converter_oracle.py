# The 2D local-coordinate converter's viewport composed with numpy. Each input line: view cx cy,
# image cx cy, zoom, pan x y, rotation, flip, slice, slice count, point x y; prints the view
# point of the image point (x, y, 0) through viewport x intermediate, and the z it gets.
import sys
import numpy as np

def translate(x, y, z):
    m = np.eye(4)
    m[:3, 3] = [x, y, z]
    return m

for line in sys.stdin:
    n = [float(v) for v in line.split()]
    if not n:
        continue
    vcx, vcy, icx, icy, zoom, panx, pany, rot, flip, s, count, px, py = n
    t = np.radians(rot)
    turn = np.eye(4)
    turn[:2, :2] = [[np.cos(t), -np.sin(t)], [np.sin(t), np.cos(t)]]
    mirror = np.diag([-1.0 if flip else 1.0, 1, 1, 1])
    viewport = (translate(vcx / 2, vcy / 2, 0) @ translate(panx, pany, 0) @ np.diag([zoom, zoom, 1, 1])
                @ mirror @ turn @ translate(-icx / 2, -icy / 2, 0))
    intermediate = translate(0, 0, s - count + 1)
    p = viewport @ intermediate @ [px, py, 0, 1]
    print(repr(p[0]), repr(p[1]), repr(p[2]))
