# Each input line: a presentation state's rotation (clockwise) and horizontal flip (applied after
# the rotation). The view shows an image through T = R(rotation) @ F^mirror; prints the rotation
# and mirror whose T equals F^flip @ R(state rotation).
import sys
import numpy as np

def rot(deg):
    r = np.radians(deg)
    return np.array([[np.cos(r), -np.sin(r)], [np.sin(r), np.cos(r)]]).round(6)

F = np.array([[-1.0, 0.0], [0.0, 1.0]])

for line in sys.stdin:
    if not line.strip():
        continue
    rotation, flip = map(int, line.split())
    target = (F if flip else np.eye(2)) @ rot(rotation)
    for r in (0, 90, 180, 270):
        for m in (0, 1):
            if np.allclose(rot(r) @ (F if m else np.eye(2)), target):
                print(r, m)
