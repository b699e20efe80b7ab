# Each input line: width, height, aspect x, aspect y, view width, view height, rotation, and the
# shown region (left, top, right, bottom). Prints the zoom that makes the region, scaled by the
# aspect ratio and turned, fit the view, and the shown size of the region in view pixels.
import sys
import numpy as np

for line in sys.stdin:
    if not line.strip():
        continue
    w, h, ax, ay, vw, vh, rotation, left, top, right, bottom = map(float, line.split())
    region = np.array([(right - left) * ax, (bottom - top) * ay])
    turn = np.radians(rotation)
    corners = np.array([[0, 0], [region[0], 0], [0, region[1]], region])
    turned = corners @ np.array([[np.cos(turn), np.sin(turn)], [-np.sin(turn), np.cos(turn)]])
    extent = turned.max(axis=0) - turned.min(axis=0)
    zoom = min(vw / extent[0], vh / extent[1])
    print(f"{zoom:.9f}", f"{extent[0] * zoom:.6f}", f"{extent[1] * zoom:.6f}")
