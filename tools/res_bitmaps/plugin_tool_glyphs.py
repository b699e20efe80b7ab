"""The pictures of the 2D plug-in's tool buttons, in the columns its controller gives them;
columns no button uses keep a plain square. Drawn with the viewer's glyph shapes."""

import math

from viewer_tool_glyphs import (CUBE, FLOPPY, GLYPHS, MONITOR, arc_arrow, arrow, centred_text, disc, ellipse,
                                filled_ellipse, fit, frame, head, minus, poly, rect, ring, seg, tri, union)

PLAY = tri((0.34, 0.24), (0.34, 0.76), (0.76, 0.5))
HALF_DISC = union(ring(0.5, 0.5, 0.28), lambda u, v: u <= 0.5 and (u - 0.5) ** 2 + (v - 0.5) ** 2 <= 0.078)
BARS = union(*(rect(x, 0.8 - h, x + 0.12, 0.8) for x, h in ((0.2, 0.25), (0.37, 0.5), (0.54, 0.35), (0.71, 0.15))))
CHECK = poly([(0.2, 0.52), (0.42, 0.74), (0.82, 0.28)], 0.07)
CROSS = union(seg((0.26, 0.26), (0.74, 0.74), 0.07), seg((0.26, 0.74), (0.74, 0.26), 0.07))
LEFT_DISC, RIGHT_DISC = disc(0.38, 0.5, 0.24), disc(0.62, 0.5, 0.24)


def heads(radius, outwards):
    """Four arrowheads on the circle of radius, pointing away from the centre or towards it."""
    return union(*(head((0.5 + radius * math.cos(a), 0.5 - radius * math.sin(a)),
                        math.degrees(a) + (0 if outwards else 180), 0.2)
                   for a in (0, math.pi / 2, math.pi, 3 * math.pi / 2)))


SEGMENT = (
    union(BARS, seg((0.1, 0.4), (0.9, 0.4), 0.03)),                                      # threshold
    GLYPHS[6800],                                                                          # off
    union(disc(0.5, 0.5, 0.1), ring(0.5, 0.5, 0.24, 0.04), ring(0.5, 0.5, 0.38, 0.04)),   # region growing
    union(seg((0.78, 0.22), (0.46, 0.54), 0.07), filled_ellipse(0.34, 0.66, 0.16, 0.12)),  # brush
    union(tri((0.2, 0.62), (0.5, 0.32), (0.8, 0.62)), frame(0.3, 0.62, 0.7, 0.78, 0.04)),                                            # eraser
    union(frame(0.16, 0.16, 0.84, 0.84, 0.04), disc(0.5, 0.5, 0.2)),                       # cut inside
    minus(rect(0.16, 0.16, 0.84, 0.84), disc(0.5, 0.5, 0.22)),                             # cut outside
    union(disc(0.5, 0.5, 0.12), seg((0.5, 0.12), (0.5, 0.3)), seg((0.5, 0.7), (0.5, 0.88)),
          seg((0.12, 0.5), (0.3, 0.5)), seg((0.7, 0.5), (0.88, 0.5))),                    # seed point
)

OBJECT = (
    union(disc(0.5, 0.5, 0.16), heads(0.46, True)),                                        # dilate
    union(ring(0.5, 0.5, 0.36), heads(0.1, False)),                                        # erode
    union(seg((0.2, 0.5), (0.8, 0.5), 0.08)),                                              # subtract
    disc(0.5, 0.5, 0.3),                                                                   # fill holes
    arc_arrow(0.5, 0.54, 0.26, -20, 220, 0.24),                                            # undo
    union(arc_arrow(0.5, 0.5, 0.26, -20, 220, 0.24), seg((0.2, 0.88), (0.8, 0.88), 0.05)),  # undo last step
    BARS,                                                                                  # histogram
    CHECK,                                                                                 # done
    CROSS,                                                                                 # remove
    union(seg((0.2, 0.5), (0.8, 0.5), 0.08), ring(0.5, 0.5, 0.36)),                        # subtract (second)
    union(ring(0.5, 0.5, 0.34), fit(CROSS, 0.2, 0.2, 0.8, 0.8)),                           # cancel
)

# The measurement tools the annotation buttons select; the column no button uses stays plain.
ANNOTATION = (
    union(ellipse(0.5, 0.52, 0.38, 0.34, 0.04), seg((0.5, 0.12), (0.5, 0.92), 0.04),
          seg((0.14, 0.66), (0.86, 0.66)), seg((0.34, 0.42), (0.72, 0.42))),                # cardiothoracic ratio
    union(seg((0.34, 0.14), (0.34, 0.8)), seg((0.66, 0.14), (0.66, 0.66)), disc(0.34, 0.8, 0.06),
          disc(0.66, 0.66, 0.06), seg((0.14, 0.8), (0.86, 0.8), 0.04),
          seg((0.5, 0.66), (0.86, 0.66), 0.04)),                                            # limb length discrepancy
    union(seg((0.2, 0.14), (0.2, 0.86), 0.04), seg((0.8, 0.14), (0.8, 0.86), 0.04),
          *(seg((0.5, y), (0.5, y + 0.1)) for y in (0.12, 0.34, 0.56, 0.78))),                 # centre line
    union(seg((0.12, 0.82), (0.88, 0.82), 0.04), seg((0.12, 0.74), (0.12, 0.9), 0.04),
          seg((0.88, 0.74), (0.88, 0.9), 0.04),
          poly([(0.12, 0.62), (0.3, 0.58), (0.42, 0.32), (0.52, 0.2), (0.62, 0.36), (0.74, 0.58),
                (0.88, 0.62)])),                                                             # profile
    union(frame(0.14, 0.22, 0.86, 0.78, 0.035), rect(0.14, 0.22, 0.86, 0.36), seg((0.5, 0.22), (0.5, 0.78), 0.04),
          seg((0.14, 0.57), (0.86, 0.57), 0.04)),                                            # table
    GLYPHS[7397],                                                                            # pixel spacing calibration
    None,
    union(*(union(rect(0.5, y, 0.8, y + 0.12), disc(0.2, y + 0.06, 0.06),
                  seg((0.2, y + 0.06), (0.44, y + 0.06), 0.04)) for y in (0.12, 0.33, 0.54, 0.75))),  # spine labels
    union(CUBE, seg((0.2, 0.9), (0.62, 0.9), 0.04), seg((0.2, 0.85), (0.2, 0.95), 0.04),
          seg((0.62, 0.85), (0.62, 0.95), 0.04)),                                           # volume
    union(*(seg((x, 0.3), (x, 0.7)) for x in (0.14, 0.32, 0.68, 0.86)), seg((0.5, 0.16), (0.5, 0.84), 0.04),
          seg((0.14, 0.5), (0.86, 0.5), 0.04)),                                             # ratio by border lines
)

# (normal bitmap, large bitmap, glyph per column, None for a column no button uses)
STRIPS = (
    (3000, 3010, (GLYPHS[6005], union(frame(0.12, 0.12, 0.88, 0.88, 0.03), fit(HALF_DISC, 0.2, 0.2, 0.8, 0.8)),
                  union(frame(0.12, 0.22, 0.4, 0.5), frame(0.6, 0.5, 0.88, 0.78), arrow((0.4, 0.66), (0.58, 0.66), 0.12),
                        arrow((0.6, 0.34), (0.42, 0.34), 0.12)),
                  union(MONITOR, tri((0.42, 0.32), (0.42, 0.56), (0.6, 0.44))),
                  PLAY, rect(0.3, 0.3, 0.7, 0.7), FLOPPY,
                  union(tri((0.7, 0.24), (0.7, 0.76), (0.34, 0.5)), rect(0.22, 0.24, 0.3, 0.76)),
                  union(tri((0.3, 0.24), (0.3, 0.76), (0.66, 0.5)), rect(0.7, 0.24, 0.78, 0.76)))),
    (3001, 3011, ANNOTATION),
    (3002, 3012, (None, None, None, None, None, GLYPHS[6024], None)),
    (30210, 30209, (poly([(0.1, 0.55), (0.32, 0.55), (0.4, 0.4), (0.48, 0.8), (0.58, 0.2), (0.66, 0.55),
                          (0.9, 0.55)], 0.05),)),
    (30151, 30152, tuple(centred_text(str(i), 0.2, 0.6) for i in range(7))),
    (3005, 3015, SEGMENT),
    (3017, 3018, tuple(fit(g, 0.1, 0.1, 0.9, 0.9) for g in SEGMENT)),
    (3004, 3014, OBJECT),
    (30155, 30156, tuple(fit(g, 0.1, 0.1, 0.9, 0.9) for g in OBJECT) +
     (union(disc(0.36, 0.4, 0.14), disc(0.66, 0.66, 0.08), seg((0.56, 0.56), (0.78, 0.78), 0.03),
            seg((0.56, 0.78), (0.78, 0.56), 0.03)),)),
    (30170, 30169, (union(LEFT_DISC, RIGHT_DISC), minus(LEFT_DISC, RIGHT_DISC),
                    lambda u, v: LEFT_DISC(u, v) != RIGHT_DISC(u, v),
                    lambda u, v: LEFT_DISC(u, v) and RIGHT_DISC(u, v))),
)
