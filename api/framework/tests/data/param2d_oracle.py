# The 2D view geometry composed as affine matrices with numpy. Each input line: W H Vw Vh zoom
# panX panY aspectX aspectY rotation mirror px py Vl Vt (the view rectangle's left and top: a
# cell inside a border); prints per line the view point of (px, py), the image point of the view
# point (px, py), the fitted zoom and the displayed area. The picture is centred on whole pixels.
import sys
import numpy as np

def image_to_view(W, H, Vw, Vh, z, pan, ax, ay, rot, mirror, origin):
    if ax == 0 or ay == 0:
        ax = ay = 1.0
    sx, sy = ax * z, ay * z
    Dw, Dh = W * sx, H * sy
    m = np.eye(3)
    if mirror:
        m = np.array([[-1, 0, W], [0, 1, 0], [0, 0, 1.0]]) @ m
    m = np.diag([sx, sy, 1.0]) @ m
    turn = {0: ([[1, 0, 0], [0, 1, 0]], (Dw, Dh)),
            90: ([[0, -1, Dh], [1, 0, 0]], (Dh, Dw)),
            180: ([[-1, 0, Dw], [0, -1, Dh]], (Dw, Dh)),
            270: ([[0, 1, 0], [-1, 0, Dw]], (Dh, Dw))}[rot]
    m = np.vstack([np.array(turn[0], float), [0, 0, 1]]) @ m
    sw, sh = turn[1]
    centre = np.floor((Vw - sw) / 2 + 0.5), np.floor((Vh - sh) / 2 + 0.5)
    m = np.array([[1, 0, origin[0] + centre[0] + pan[0]], [0, 1, origin[1] + centre[1] + pan[1]],
                  [0, 0, 1.0]]) @ m
    return m

def fit_zoom(W, H, Vw, Vh, ax, ay, rot):
    if ax == 0 or ay == 0:
        ax = ay = 1.0
    if rot in (90, 270):
        return min(Vw / (ay * H), Vh / (ax * W))
    return min(Vw / (ax * W), Vh / (ay * H))

def display_area(W, H, Vw, Vh, z, pan, ax, ay, rot, mirror):
    if ax == 0 or ay == 0:
        ax = ay = 1.0
    sx, sy = ax * z, ay * z
    if rot in (90, 270):
        Vw, Vh = Vh, Vw
    # The view pan turned back into the image frame: the inverse of the turn and mirror.
    r = {0: 0, 90: 1, 180: 2, 270: 3}[rot]
    turn = np.linalg.matrix_power(np.array([[0, 1], [-1, 0]]), r)
    offset = turn @ np.array(pan, float)
    if mirror:
        offset[0] = -offset[0]
    px, py = np.trunc(offset[0] / sx), np.trunc(offset[1] / sy)
    ex, ey = (Vw / sx - W) / 2, (Vh / sy - H) / 2
    box = [(-px - ex, W), (py - ey, H), (W + ex - px, W), (H + ey + py, H)]
    return [np.trunc(min(max(v, 0), lim) + 0.5) for v, lim in box]

for line in sys.stdin:
    n = [float(x) for x in line.split()]
    if not n:
        continue
    W, H, Vw, Vh, z, panx, pany, ax, ay, rot, mirror, px, py, vl, vt = n
    m = image_to_view(W, H, Vw, Vh, z, (panx, pany), ax, ay, int(rot), mirror != 0, (vl, vt))
    view = m @ [px, py, 1]
    image = np.linalg.inv(m) @ [px, py, 1]
    area = display_area(W, H, Vw, Vh, z, (panx, pany), ax, ay, int(rot), mirror != 0)
    values = [view[0], view[1], image[0], image[1], fit_zoom(W, H, Vw, Vh, ax, ay, int(rot))] + area
    print(" ".join(repr(float(v)) for v in values))
