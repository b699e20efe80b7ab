"""The pictures of the viewer's tool buttons: one glyph per tool, drawn in the unit square of a
cell (u to the right, v downwards), each a predicate that answers True (white ink), a colour,
or False (the button's face) for a point. The strips list their tools in the order of the
viewer's controller, a tool's column being its place in its strip's list."""

import math

INK = (235, 235, 240)
W = 0.045  # line half-width


def seg(a, b, w=W):
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay

    def inside(u, v):
        t = max(0.0, min(1.0, ((u - ax) * dx + (v - ay) * dy) / (dx * dx + dy * dy)))
        return (u - ax - t * dx) ** 2 + (v - ay - t * dy) ** 2 <= w * w
    return inside


def poly(points, w=W, closed=False):
    pts = list(points) + ([points[0]] if closed else [])
    return union(*(seg(pts[i], pts[i + 1], w) for i in range(len(pts) - 1)))


def union(*parts):
    def inside(u, v):
        for part in parts:
            got = part(u, v)
            if got:
                return got
        return False
    return inside


def minus(part, hole):
    return lambda u, v: part(u, v) and not hole(u, v)


def tinted(part, colour):
    return lambda u, v: colour if part(u, v) else False


def rect(x0, y0, x1, y1):
    return lambda u, v: x0 <= u <= x1 and y0 <= v <= y1


def frame(x0, y0, x1, y1, w=W):
    return minus(rect(x0 - w, y0 - w, x1 + w, y1 + w), rect(x0 + w, y0 + w, x1 - w, y1 - w))


def disc(cx, cy, r):
    return lambda u, v: (u - cx) ** 2 + (v - cy) ** 2 <= r * r


def ring(cx, cy, r, w=W):
    return lambda u, v: abs(math.hypot(u - cx, v - cy) - r) <= w


def ellipse(cx, cy, rx, ry, w=W):
    """An ellipse's outline, its width measured along the smaller radius."""
    return lambda u, v: abs(math.hypot((u - cx) / rx, (v - cy) / ry) - 1.0) * min(rx, ry) <= w


def filled_ellipse(cx, cy, rx, ry):
    return lambda u, v: ((u - cx) / rx) ** 2 + ((v - cy) / ry) ** 2 <= 1.0


def tri(a, b, c):
    def inside(u, v):
        def side(p, q):
            return (q[0] - p[0]) * (v - p[1]) - (q[1] - p[1]) * (u - p[0])
        s1, s2, s3 = side(a, b), side(b, c), side(c, a)
        return (s1 >= 0 and s2 >= 0 and s3 >= 0) or (s1 <= 0 and s2 <= 0 and s3 <= 0)
    return inside


def head(tip, angle, size=0.15):
    """A filled arrowhead whose tip points in the direction angle (degrees, 90 upwards)."""
    a = math.radians(angle)
    dx, dy = math.cos(a), -math.sin(a)
    bx, by = tip[0] - dx * size, tip[1] - dy * size
    px, py = -dy * size * 0.6, dx * size * 0.6
    return tri(tip, (bx + px, by + py), (bx - px, by - py))


def arrow(a, b, size=0.15, w=W):
    angle = math.degrees(math.atan2(-(b[1] - a[1]), b[0] - a[0]))
    return union(seg(a, b, w), head(b, angle, size))


def point_on(cx, cy, r, angle):
    a = math.radians(angle)
    return cx + r * math.cos(a), cy - r * math.sin(a)


def arc(cx, cy, r, start, sweep, w=W):
    """The circle's outline from the angle start over sweep degrees (positive anticlockwise)."""
    lo, hi = (start, start + sweep) if sweep >= 0 else (start + sweep, start)

    def inside(u, v):
        if abs(math.hypot(u - cx, v - cy) - r) > w:
            return False
        angle = math.degrees(math.atan2(-(v - cy), u - cx))
        return any(lo <= angle + k * 360 <= hi for k in (-2, -1, 0, 1, 2))
    return inside


def arc_arrow(cx, cy, r, start, sweep, size=0.15):
    end = start + sweep
    direction = end + (90 if sweep > 0 else -90)
    tip = point_on(cx, cy, r, end + (8 if sweep > 0 else -8))
    return union(arc(cx, cy, r, start, sweep), head(tip, direction, size))


# A 3 x 5 font for the few letters and figures the pictures carry.
FONT = {
    "0": ("111", "101", "101", "101", "111"), "1": ("010", "110", "010", "010", "111"),
    "2": ("111", "001", "111", "100", "111"), "3": ("111", "001", "111", "001", "111"),
    "4": ("101", "101", "111", "001", "001"), "5": ("111", "100", "111", "001", "111"),
    "6": ("111", "100", "111", "101", "111"), "8": ("111", "101", "111", "101", "111"), "%": ("101", "001", "010", "100", "101"),
    ":": ("000", "010", "000", "010", "000"), "A": ("010", "101", "111", "101", "101"),
    "D": ("110", "101", "101", "101", "110"), "E": ("111", "100", "110", "100", "111"),
    "H": ("101", "101", "111", "101", "101"), "P": ("110", "101", "110", "100", "100"),
    "R": ("110", "101", "110", "101", "101"), "S": ("111", "100", "111", "001", "111"),
    "T": ("111", "010", "010", "010", "010"), "i": ("010", "000", "010", "010", "010"),
    "!": ("010", "010", "010", "000", "010"),
}


def text(chars, x0, y0, height):
    """The characters from (x0, y0), each three fifths of height wide with a fifth between."""
    unit = height / 5.0

    def inside(u, v):
        row = int((v - y0) // unit)
        if not 0 <= row < 5 or u < x0:
            return False
        col = int((u - x0) // unit)
        index, cx = divmod(col, 4)
        return index < len(chars) and cx < 3 and FONT[chars[index]][row][cx] == "1"
    return inside


def centred_text(chars, y0, height):
    width = (4 * len(chars) - 1) * height / 5.0
    return text(chars, 0.5 - width / 2, y0, height)


def fit(part, x0, y0, x1, y1):
    """part drawn into the box (x0, y0)-(x1, y1) instead of the whole cell."""
    return lambda u, v: x0 <= u <= x1 and y0 <= v <= y1 and part((u - x0) / (x1 - x0), (v - y0) / (y1 - y0))


# Shapes that several tools share.
POINTER = union(tri((0.32, 0.2), (0.32, 0.68), (0.64, 0.56)), seg((0.44, 0.58), (0.58, 0.8), 0.06))
CAMERA = union(frame(0.2, 0.38, 0.8, 0.76), ring(0.5, 0.57, 0.12), rect(0.36, 0.26, 0.56, 0.34))
MONITOR = union(frame(0.18, 0.22, 0.82, 0.66), seg((0.5, 0.68), (0.5, 0.8)), seg((0.34, 0.8), (0.66, 0.8)))
GRID_2X2 = union(frame(0.2, 0.2, 0.8, 0.8), seg((0.5, 0.2), (0.5, 0.8)), seg((0.2, 0.5), (0.8, 0.5)))
EYE = union(ellipse(0.5, 0.5, 0.32, 0.18), disc(0.5, 0.5, 0.1))
PAGE = union(poly([(0.26, 0.16), (0.6, 0.16), (0.74, 0.3), (0.74, 0.84), (0.26, 0.84)], closed=True),
             poly([(0.6, 0.16), (0.6, 0.3), (0.74, 0.3)]))
LINED_PAGE = union(PAGE, *(seg((0.36, y), (0.64, y), 0.03) for y in (0.42, 0.56, 0.7)))
MICROPHONE = union(rect(0.4, 0.16, 0.6, 0.56), disc(0.5, 0.16, 0.1), disc(0.5, 0.56, 0.1),
                   arc(0.5, 0.52, 0.2, 180, 180), seg((0.5, 0.72), (0.5, 0.84)), seg((0.38, 0.84), (0.62, 0.84)))
FLOPPY = union(frame(0.22, 0.2, 0.78, 0.8), rect(0.34, 0.2, 0.62, 0.36), frame(0.34, 0.54, 0.66, 0.8, 0.03))
STACK = union(frame(0.2, 0.4, 0.62, 0.8), poly([(0.3, 0.32), (0.7, 0.32), (0.7, 0.7)]),
              poly([(0.38, 0.24), (0.78, 0.24), (0.78, 0.62)]))
KEY = union(ring(0.32, 0.5, 0.12), seg((0.44, 0.5), (0.82, 0.5)), seg((0.72, 0.5), (0.72, 0.64)),
            seg((0.8, 0.5), (0.8, 0.62)))
CHAIN = union(ellipse(0.38, 0.42, 0.18, 0.1), ellipse(0.62, 0.58, 0.18, 0.1))
CUBE = union(frame(0.2, 0.36, 0.62, 0.8), poly([(0.2, 0.36), (0.38, 0.2), (0.8, 0.2), (0.8, 0.62), (0.62, 0.8)]),
             seg((0.62, 0.36), (0.8, 0.2)))
VERTEBRAE = union(*(rect(0.42, y, 0.6, y + 0.08) for y in (0.16, 0.32, 0.48, 0.64)))


def with_camera(badge):
    """A small camera at the top left and what it captures at the bottom right."""
    return union(fit(CAMERA, 0.06, 0.06, 0.62, 0.62), fit(badge, 0.46, 0.46, 0.96, 0.96))


def shutter(hole):
    return minus(rect(0.18, 0.18, 0.82, 0.82), hole)


def measured(shape):
    """A shape and a small measure mark (a centre cross) inside it."""
    return union(shape, seg((0.44, 0.5), (0.56, 0.5), 0.03), seg((0.5, 0.44), (0.5, 0.56), 0.03))


def wave(u0, u1, v0, amplitude, periods=1.5, w=W):
    def inside(u, v):
        if not u0 <= u <= u1:
            return False
        return abs(v - (v0 - amplitude * math.sin((u - u0) / (u1 - u0) * periods * 2 * math.pi))) <= w * 1.3
    return inside


RED, GREEN, BLUE, AMBER = (230, 70, 60), (70, 200, 90), (70, 120, 235), (250, 200, 60)

GLYPHS = {
    # the common tools
    6002: POINTER,
    6003: union(arrow((0.5, 0.5), (0.5, 0.14)), arrow((0.5, 0.5), (0.5, 0.86)), arrow((0.5, 0.5), (0.14, 0.5)),
                arrow((0.5, 0.5), (0.86, 0.5))),
    6004: union(ring(0.42, 0.42, 0.2), seg((0.57, 0.57), (0.8, 0.8), 0.07), seg((0.32, 0.42), (0.52, 0.42), 0.035),
                seg((0.42, 0.32), (0.42, 0.52), 0.035)),
    6005: union(ring(0.5, 0.5, 0.28), lambda u, v: u <= 0.5 and (u - 0.5) ** 2 + (v - 0.5) ** 2 <= 0.078),
    6006: union(STACK, arrow((0.88, 0.56), (0.88, 0.9), 0.1, 0.03)),
    6007: union(frame(0.16, 0.16, 0.84, 0.84, 0.03), arrow((0.38, 0.38), (0.22, 0.22), 0.14),
                arrow((0.62, 0.38), (0.78, 0.22), 0.14), arrow((0.38, 0.62), (0.22, 0.78), 0.14),
                arrow((0.62, 0.62), (0.78, 0.78), 0.14)),
    6008: union(poly([(0.3, 0.12), (0.3, 0.7), (0.88, 0.7)]), poly([(0.12, 0.3), (0.7, 0.3), (0.7, 0.88)])),
    6014: union(lambda u, v: 0.19 <= abs(u - 0.5) + abs(v - 0.5) <= 0.25, arc_arrow(0.5, 0.5, 0.36, 20, 90, 0.13)),
    6019: CAMERA,
    6020: with_camera(GRID_2X2),
    6021: with_camera(EYE),
    6022: with_camera(MONITOR),
    6023: with_camera(union(fit(MONITOR, 0.0, 0.0, 0.6, 0.6), fit(MONITOR, 0.4, 0.4, 1.0, 1.0))),
    6271: with_camera(centred_text("PR", 0.3, 0.4)),
    6024: union(arc_arrow(0.5, 0.52, 0.26, 120, 280), disc(0.5, 0.52, 0.06)),
    6026: union(frame(0.16, 0.4, 0.84, 0.7), frame(0.32, 0.18, 0.68, 0.4, 0.03), rect(0.3, 0.6, 0.7, 0.86),
                disc(0.74, 0.5, 0.03)),
    6027: union(ring(0.5, 0.5, 0.14, 0.06),
                *(seg(point_on(0.5, 0.5, 0.2, a), point_on(0.5, 0.5, 0.32, a), 0.06) for a in range(0, 360, 45))),
    6028: union(seg((0.5, 0.5), (0.5, 0.14)), seg((0.5, 0.5), (0.86, 0.5)), seg((0.5, 0.5), (0.22, 0.78)),
                ring(0.5, 0.5, 0.08)),
    6029: MICROPHONE,
    6523: union(frame(0.14, 0.26, 0.86, 0.74), ring(0.34, 0.46, 0.08), ring(0.66, 0.46, 0.08),
                seg((0.34, 0.62), (0.66, 0.62), 0.03)),
    32783: union(ring(0.5, 0.5, 0.32), tri((0.4, 0.32), (0.4, 0.68), (0.7, 0.5))),
    32784: union(arc_arrow(0.5, 0.5, 0.28, 30, 130), arc_arrow(0.5, 0.5, 0.28, 210, 130),
                 centred_text("i", 0.36, 0.28)),
    32790: union(*(rect(x, y, x + 0.16, y + 0.16) for x in (0.18, 0.42, 0.66) for y in (0.18, 0.42, 0.66))),
    32798: union(frame(0.16, 0.2, 0.84, 0.8), tri((0.24, 0.72), (0.46, 0.4), (0.62, 0.72)),
                 tri((0.5, 0.72), (0.64, 0.52), (0.78, 0.72)), disc(0.68, 0.34, 0.06)),
    6817: centred_text("100%", 0.38, 0.25),
    6816: centred_text("1:1", 0.34, 0.32),
    32807: union(fit(MICROPHONE, 0.0, 0.1, 0.7, 0.9), arc(0.5, 0.46, 0.28, -40, 80), arc(0.5, 0.46, 0.4, -40, 80)),
    32808: union(fit(MICROPHONE, 0.0, 0.1, 0.7, 0.9), text("2", 0.66, 0.2, 0.3)),
    32826: union(centred_text("HP", 0.16, 0.3), arrow((0.8, 0.7), (0.2, 0.7))),
    32827: union(centred_text("HP", 0.16, 0.3), arrow((0.2, 0.7), (0.8, 0.7))),
    32833: union(arrow((0.5, 0.14), (0.5, 0.6)), poly([(0.18, 0.58), (0.18, 0.82), (0.82, 0.82), (0.82, 0.58)]),
                 centred_text("A", 0.2, 0.2)),
    32834: FLOPPY,
    # the 2D tools
    6009: union(tri((0.3, 0.42), (0.7, 0.42), (0.5, 0.14)), seg((0.14, 0.5), (0.86, 0.5), 0.025),
                minus(tri((0.3, 0.58), (0.7, 0.58), (0.5, 0.86)), tri((0.38, 0.62), (0.62, 0.62), (0.5, 0.78)))),
    6010: union(tri((0.42, 0.3), (0.42, 0.7), (0.14, 0.5)), seg((0.5, 0.14), (0.5, 0.86), 0.025),
                minus(tri((0.58, 0.3), (0.58, 0.7), (0.86, 0.5)), tri((0.62, 0.38), (0.62, 0.62), (0.78, 0.5)))),
    6011: union(frame(0.4, 0.4, 0.6, 0.6, 0.03), arc_arrow(0.5, 0.5, 0.3, -30, 210)),
    6012: union(frame(0.4, 0.4, 0.6, 0.6, 0.03), arc_arrow(0.5, 0.5, 0.3, 210, -210)),
    6013: union(arc_arrow(0.5, 0.56, 0.3, 0, 180), centred_text("180", 0.5, 0.25)),
    6015: union(frame(0.18, 0.18, 0.82, 0.82), tri((0.18, 0.18), (0.82, 0.18), (0.18, 0.82))),
    1200: shutter(filled_ellipse(0.5, 0.5, 0.22, 0.16)),
    1201: shutter(rect(0.32, 0.36, 0.68, 0.64)),
    1202: shutter(tri((0.3, 0.68), (0.5, 0.3), (0.72, 0.62))),
    1203: union(poly([(0.14, 0.72), (0.4, 0.72), (0.5, 0.2), (0.6, 0.72), (0.86, 0.72)]), seg((0.14, 0.84), (0.86, 0.84), 0.025)),
    1204: union(wave(0.14, 0.86, 0.55, 0.18, 1.0), seg((0.14, 0.84), (0.86, 0.84), 0.025)),
    1205: union(wave(0.14, 0.86, 0.45, 0.14, 2.0), text("1", 0.7, 0.66, 0.22)),
    1206: union(wave(0.14, 0.86, 0.45, 0.14, 2.0), text("2", 0.7, 0.66, 0.22)),
    6016: poly([(0.16, 0.2), (0.84, 0.2), (0.58, 0.5), (0.58, 0.82), (0.42, 0.74), (0.42, 0.5)], closed=True),
    6017: union(fit(poly([(0.16, 0.2), (0.84, 0.2), (0.58, 0.5), (0.58, 0.82), (0.42, 0.74), (0.42, 0.5)],
                         closed=True), 0.0, 0.0, 0.7, 0.7), poly([(0.56, 0.74), (0.68, 0.86), (0.9, 0.58)], 0.05)),
    6018: union(tinted(rect(0.2, 0.2, 0.38, 0.8), RED), tinted(rect(0.41, 0.2, 0.59, 0.8), GREEN),
                tinted(rect(0.62, 0.2, 0.8, 0.8), BLUE)),
    6600: union(fit(STACK, 0.0, 0.1, 0.8, 0.9), tri((0.66, 0.56), (0.66, 0.9), (0.94, 0.73))),
    # the annotation tools
    6032: union(seg((0.24, 0.76), (0.7, 0.3)), head((0.78, 0.22), 45, 0.24)),
    6033: centred_text("T", 0.2, 0.6),
    6034: LINED_PAGE,
    6035: union(PAGE, centred_text("A", 0.42, 0.3)),
    6036: KEY,
    6037: ring(0.5, 0.5, 0.3),
    6038: frame(0.18, 0.26, 0.82, 0.74),
    6039: union(poly([(0.16, 0.72), (0.36, 0.3), (0.6, 0.62), (0.84, 0.24)]),
                *(disc(x, y, 0.07) for x, y in ((0.16, 0.72), (0.36, 0.3), (0.6, 0.62), (0.84, 0.24)))),
    6040: wave(0.14, 0.86, 0.5, 0.22, 1.25),
    6041: union(seg((0.18, 0.5), (0.82, 0.5)), seg((0.18, 0.34), (0.18, 0.66)), seg((0.82, 0.34), (0.82, 0.66))),
    6042: union(arc(0.5, 0.78, 0.4, 30, 120), seg((0.1, 0.46), (0.24, 0.6)), seg((0.9, 0.46), (0.76, 0.6))),
    6043: union(seg((0.2, 0.76), (0.82, 0.76)), seg((0.2, 0.76), (0.6, 0.22)), arc(0.2, 0.76, 0.3, 0, 53, 0.03)),
    6044: measured(ellipse(0.5, 0.5, 0.34, 0.22)),
    6045: measured(frame(0.18, 0.3, 0.82, 0.7)),
    6046: measured(lambda u, v: abs(math.hypot(u - 0.5, v - 0.5) -
                                    (0.28 + 0.05 * math.sin(3 * math.atan2(v - 0.5, u - 0.5)))) <= W),
    6047: union(seg((0.16, 0.3), (0.62, 0.16)), seg((0.16, 0.7), (0.62, 0.84)), seg((0.42, 0.22), (0.6, 0.6), 0.03),
                seg((0.42, 0.78), (0.6, 0.4), 0.03)),
    6510: union(seg((0.3, 0.14), (0.3, 0.86)), tri((0.32, 0.14), (0.32, 0.5), (0.8, 0.32))),
    6511: union(ring(0.5, 0.5, 0.3, 0.07), arc(0.5, 0.5, 0.18, 100, 70, 0.035)),
    7397: union(frame(0.1, 0.36, 0.9, 0.64, 0.03), *(seg((x, 0.36), (x, 0.48 if i % 2 else 0.54), 0.025)
                                                    for i, x in enumerate((0.22, 0.34, 0.46, 0.58, 0.7, 0.82)))),
    6815: union(frame(0.24, 0.2, 0.76, 0.84), rect(0.38, 0.14, 0.62, 0.26),
                *(seg((0.34, y), (0.66, y), 0.03) for y in (0.46, 0.6, 0.74))),
    32801: union(seg((0.5, 0.12), (0.5, 0.88), 0.03), seg((0.5, 0.7), (0.16, 0.36)), seg((0.5, 0.7), (0.84, 0.36))),
    32803: union(ring(0.36, 0.4, 0.18), ring(0.64, 0.4, 0.18), ring(0.5, 0.64, 0.18)),
    32802: union(seg((0.16, 0.22), (0.8, 0.14)), seg((0.16, 0.5), (0.8, 0.58)), seg((0.16, 0.86), (0.8, 0.72))),
    6091: union(poly([(0.16, 0.14), (0.16, 0.84), (0.88, 0.84)]),
                poly([(0.2, 0.76), (0.36, 0.3), (0.5, 0.44), (0.84, 0.54)], 0.035)),
    32806: union(arc(0.62, 0.76, 0.46, 100, 60), head((0.78, 0.3), 0, 0.2),
                 lambda u, v: abs(math.hypot(u - 0.6, v - 0.86) - 0.56) <= W and 0.16 <= u <= 0.66 and v <= 0.32),
    32830: union(arc(0.5, 0.56, 0.28, 0, 180), seg((0.14, 0.56), (0.86, 0.56), 0.03), seg((0.22, 0.56), (0.76, 0.18))),
    32831: union(VERTEBRAE, seg((0.3, 0.1), (0.3, 0.9), 0.025), disc(0.3, 0.9, 0.05)),
    32828: union(VERTEBRAE, seg((0.14, 0.22), (0.86, 0.1), 0.03), seg((0.14, 0.66), (0.86, 0.82), 0.03)),
    32832: union(ring(0.5, 0.64, 0.16), seg((0.5, 0.64), (0.26, 0.16)), seg((0.5, 0.64), (0.82, 0.2))),
    32829: union(seg((0.14, 0.36), (0.86, 0.36)), seg((0.14, 0.64), (0.86, 0.64))),
    # the further tools
    6800: union(ring(0.5, 0.5, 0.3), seg((0.3, 0.3), (0.7, 0.7))),
    6801: union(fit(LINED_PAGE, 0.0, 0.1, 0.66, 0.9), arrow((0.5, 0.5), (0.92, 0.5), 0.14)),
    6809: union(fit(FLOPPY, 0.0, 0.24, 0.7, 0.94), arrow((0.78, 0.6), (0.78, 0.1), 0.14)),
    6802: union(fit(GRID_2X2, 0.0, 0.1, 0.66, 0.9), arrow((0.5, 0.5), (0.92, 0.5), 0.14)),
    6803: union(fit(GRID_2X2, 0.0, 0.1, 0.66, 0.9), text("1", 0.72, 0.4, 0.28)),
    6804: union(fit(GRID_2X2, 0.0, 0.1, 0.66, 0.9), text("2", 0.72, 0.4, 0.28)),
    6805: union(fit(GRID_2X2, 0.0, 0.1, 0.66, 0.9), text("3", 0.72, 0.4, 0.28)),
    6806: union(fit(GRID_2X2, 0.0, 0.1, 0.66, 0.9), text("8", 0.72, 0.4, 0.28)),
    6807: union(centred_text("D", 0.16, 0.3), arrow((0.8, 0.7), (0.2, 0.7))),
    6808: union(centred_text("D", 0.16, 0.3), arrow((0.2, 0.7), (0.8, 0.7))),
    6520: union(fit(CHAIN, 0.0, 0.0, 0.8, 0.8), text("1", 0.72, 0.56, 0.34)),
    6521: union(fit(CHAIN, 0.0, 0.0, 0.8, 0.8), text("2", 0.72, 0.56, 0.34)),
    6522: union(fit(CHAIN, 0.0, 0.0, 0.8, 0.8), text("3", 0.72, 0.56, 0.34)),
    6810: CUBE,
    6811: union(PAGE, centred_text("SR", 0.42, 0.26)),
    6812: union(PAGE, centred_text("ER", 0.42, 0.26)),
    6813: union(fit(KEY, 0.0, 0.0, 0.8, 0.8), arrow((0.5, 0.8), (0.92, 0.8), 0.12)),
    6814: union(tri((0.5, 0.2), (0.1, 0.38), (0.9, 0.38)), frame(0.3, 0.46, 0.7, 0.62, 0.03),
                seg((0.84, 0.38), (0.84, 0.66), 0.025)),
    7200: union(ring(0.5, 0.5, 0.32), centred_text("i", 0.3, 0.4)),
    7559: union(CUBE, disc(0.41, 0.58, 0.08)),
    7561: union(tinted(minus(tri((0.5, 0.14), (0.12, 0.84), (0.88, 0.84)), tri((0.5, 0.28), (0.24, 0.76), (0.76, 0.76))),
                       AMBER), centred_text("!", 0.38, 0.3)),
    6524: union(PAGE, *(seg((0.36, y), (0.64, y), 0.03) for y in (0.36, 0.48, 0.6, 0.72))),
    6525: union(frame(0.18, 0.18, 0.82, 0.82), seg((0.34, 0.34), (0.66, 0.66)), seg((0.34, 0.66), (0.66, 0.34))),
}

# The viewer's tool strips: (normal bitmap, large bitmap, the tools in their columns).
STRIPS = (
    (6000, 6001, (6002, 6003, 6004, 6005, 6006, 6007, 6008, 6014, 6019, 6020, 6021, 6022, 6023, 6271, 6024, 6026,
                  6027, 6028, 6029, 6523, 32783, 32784, 32790, 32798, 6817, 6816, 32807, 32808, 32826, 32827,
                  32833, 32834)),
    (6319, 6318, (6009, 6010, 6011, 6012, 6013, 6015, 1200, 1201, 1202, 1203, 1204, 1205, 1206, 6016, 6017, 6018,
                  6600)),
    (6030, 6031, (6032, 6033, 6034, 6035, 6036, 6037, 6038, 6039, 6040, 6041, 6042, 6043, 6044, 6045, 6046, 6047,
                  6510, 6511, 7397, 6815, 32801, 32803, 32802, 6091, 32806, 32830, 32831, 32828, 32832, 32829)),
    (6386, 6387, (6800, 6801, 6809, 6802, 6803, 6804, 6805, 6806, 6807, 6808)),
    (6369, 6370, (6520, 6521, 6522, 6810, 6811, 6812, 6813, 6814, 7200, 7559, 7561)),
    (6423, 6425, (6524, 6525)),
)
