# For each case line (kind, pixel spacing row and column as pydicom reads Pixel Spacing, aspect
# vertical and horizontal as Pixel Aspect Ratio, then image points x y ...) prints the
# measurement in millimetres with numpy: "line" (2 points), "angle" (3 points, degrees at the
# second), "box" (2 corners: width, height, rectangle area, ellipse area, rectangle and ellipse
# perimeter as the viewer approximates it).
import sys
import numpy as np

for line in sys.stdin:
    f = line.split()
    if not f:
        continue
    kind = f[0]
    row_spacing, column_spacing, aspect_v, aspect_h = map(float, f[1:5])
    p = np.array(f[5:], float).reshape(-1, 2)
    scale = np.array([column_spacing * aspect_h, row_spacing * aspect_v])
    q = p * scale
    if kind == "line":
        print(np.linalg.norm(q[1] - q[0]))
    elif kind == "angle":
        u, v = q[0] - q[1], q[2] - q[1]
        print(np.degrees(np.arccos(np.clip(u @ v / np.linalg.norm(u) / np.linalg.norm(v), -1, 1))))
    else:
        w, h = abs(q[1][0] - q[0][0]), abs(q[1][1] - q[0][1])
        print(w, h, w * h, np.pi * w * h / 4, 2 * (w + h), 2 * np.pi * np.sqrt(((h / 2) ** 2 + (w / 2) ** 2) / 2))
