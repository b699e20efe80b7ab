# Each input line: rotation, mirror, flip (1 horizontal, 0 vertical). The image is shown through
# T = R(rotation) @ F^mirror; a flip on the screen is F (horizontal) or V = R(180) @ F (vertical)
# applied after T. Prints the rotation and mirror whose T equals the flipped one.
import sys
import numpy as np

def rot(deg):
    r = np.radians(deg)
    return np.array([[np.cos(r), -np.sin(r)], [np.sin(r), np.cos(r)]]).round(6)

F = np.array([[-1.0, 0.0], [0.0, 1.0]])

def shown(rotation, mirror):
    return rot(rotation) @ (F if mirror else np.eye(2))

for line in sys.stdin:
    if not line.strip():
        continue
    rotation, mirror, horizontal = map(int, line.split())
    screen = F if horizontal else rot(180) @ F
    target = screen @ shown(rotation, mirror)
    for r in (0, 90, 180, 270):
        for m in (0, 1):
            if np.allclose(shown(r, m), target):
                print(r, m)
