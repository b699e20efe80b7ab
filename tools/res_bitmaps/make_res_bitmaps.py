#!/usr/bin/python3
"""Draws the bitmaps of the main program's resource modules and writes them as a C++ source
that registers them as the module MODULE.dll when its library loads.

usage: make_res_bitmaps.py MODULE OUT.cpp
MODULE is Relvane (zoom 1.0), Relvane3M (1.2) or Relvane5M (1.6). Plimsor writes the 2D plug-in's
button strips instead, as a function that answers them (the plug-in registers them under its own
file name); Halvex writes the viewer's toolbox bitmaps and icons, Corbant the imaging library's
cine and movie buttons and cursors and Gorvane the 3D tools' colour-picker frames and Fendrix the annotation
tools' memo icons, trash boxes and scroll anchor the same way.
Each bitmap is a grid of equal cells; magenta (255, 0, 255) marks transparent pixels. The numbers
and grids are those the registration cuts its images, image
maps and grips from."""

import math
import struct
import sys
import zlib

import plugin_tool_glyphs
import viewer_tool_glyphs

ZOOMS = {"Relvane": 1.0, "Relvane3M": 1.2, "Relvane5M": 1.6}
MAGENTA = (255, 0, 255)
FIRST_SEQUENTIAL, SEQUENTIAL_COUNT = 20000, 160
GRIPS = (19107, 19110, 19111, 19255, 19178, 19180, 19181, 19256)
# The further bitmaps of Relvane that the utility programs cut their images and image maps
# from, by grid (columns, rows); 19037 holds an 18 x 31 picture at its top left.
UTILITY_GRIDS = {
    (1, 1): (19002, 19026, 19037, 19109, 19124, 19125, 19179, 19197, 19198, 19208, 19227, 19249, 19250, 19251,
             19252),
    (4, 1): (19079, 19080, 19082, 19083, 19097, 19103, 19117, 19119, 19120, 19121, 19182, 19183, 19184, 19185,
             19186, 19187, 19188, 19195, 19196, 19205, 19206, 19207, 19209, 19210, 19211, 19229, 19230, 19231,
             19232, 19233, 19242, 19243, 19244, 19245, 19246, 19254, 19259, 19260, 19261, 19262, 19263, 19264,
             19265, 19266, 19267, 19268, 19269, 19270, 19271),
    (4, 2): (19005, 19006, 19007, 19045, 19153, 19239, 19240),
    (4, 3): (19008, 19042),
    (4, 4): (19003, 19126, 19223),
    (4, 5): (19081, 19098),
}
# Every bitmap id that the three modules hold alike; the high-resolution module keeps these
# sizes (width, height) for them, the others scale them by their zoom against 1.2.
MODULE_IDS = (
    19002, 19003, 19005, 19006, 19007, 19008, 19026, 19037, 19042, 19045, 19076, 19079, 19080, 19081, 19082,
    19083, 19084, 19085, 19086, 19089, 19090, 19091, 19092, 19093, 19094, 19095, 19097, 19098, 19101, 19103,
    19107, 19109, 19110, 19111, 19117, 19119, 19120, 19121, 19122, 19123, 19124, 19125, 19126, 19129, 19130,
    19131, 19132, 19133, 19153, 19156, 19158, 19159, 19160, 19161, 19162, 19163, 19164, 19165, 19167, 19168,
    19169, 19177, 19178, 19179, 19180, 19181, 19182, 19183, 19184, 19185, 19186, 19187, 19188, 19195, 19196,
    19197, 19198, 19205, 19206, 19207, 19208, 19209, 19210, 19211, 19212, 19215, 19217, 19223, 19224, 19227,
    19229, 19230, 19231, 19232, 19233, 19234, 19235, 19236, 19237, 19238, 19239, 19240, 19241, 19242, 19243,
    19244, 19245, 19246, 19247, 19248, 19249, 19250, 19251, 19252, 19254, 19255, 19256, 19258, 19259, 19260,
    19261, 19262, 19263, 19264, 19265, 19266, 19267, 19268, 19269, 19270, 19271, 19273, 19274, 19275, 19276,
    19277, 19278, 19279, 19280, 19281, 19282, 19283, 19284, 19285, 19286, 19287, 19288, 19289, 19290, 19291,
    19292, 19293, 19294, 19295, 19296, 19297, 19298, 19299, 19300, 19301, 19302, 19303, 19304)
HIGH_RESOLUTION_SIZES = {19251: (16, 16), 19252: (16, 16), 19003: (124, 124), 19123: (124, 124),
                         19045: (288, 52), 19271: (96, 192), 19300: (160, 40)}


def png(pixels):
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def shade(colour, factor):
    return tuple(max(0, min(255, int(c * factor))) for c in colour)


def cell(width, height, face, state, keyed=True):
    """One state picture: a face with a lighter top edge and a darker bottom edge, the
    corners keyed out unless keyed is false. States: 0 normal, 1 hover, 2 pressed, 3 disabled."""
    factor = (1.0, 1.15, 0.8, 0.6)[state % 4]
    body = shade(face, factor)
    light, dark = shade(body, 1.25), shade(body, 0.7)
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            corner = (x in (0, width - 1)) and (y in (0, height - 1))
            if keyed and corner and width > 2 and height > 2:
                row.append(MAGENTA)
            elif y == 0 or x == 0:
                row.append(dark if state == 2 else light)
            elif y == height - 1 or x == width - 1:
                row.append(light if state == 2 else dark)
            else:
                row.append(body)
        rows.append(row)
    return rows


def grid(cols, rows, width, height, face):
    pixels = [[MAGENTA] * (cols * width) for _ in range(rows * height)]
    for r in range(rows):
        for c in range(cols):
            picture = cell(width, height, shade(face, 1.0 - 0.1 * r), c)
            for y in range(height):
                pixels[r * height + y][c * width:(c + 1) * width] = picture[y]
    return pixels


# The panes' bar's boxes (the bitmaps of their body and arrow background): a face dark enough
# that their light text (147, 151, 191) keeps a contrast above 4.5 on it, also in its lighter
# hover picture and where the small face's smoothed strokes never reach the full colour; tinted
# blue in every state and edge, so that no part of the bar reads as an image's grey.
PANE_BAR_BOX_FACES = {20113: (30, 31, 42), 20114: (50, 52, 64)}


def face_of(number):
    """A blue-grey face whose tint varies with the bitmap number, so neighbours differ."""
    if number in PANE_BAR_BOX_FACES:
        return PANE_BAR_BOX_FACES[number]
    k = number % 7
    return (76 + 6 * k, 77 + 4 * k, 97 + 8 * k)


# The 2D plug-in's button strips are plugin_tool_glyphs.STRIPS, drawn at these sides.
PLIMSOR_SMALL, PLIMSOR_LARGE = 16, 24


# The tools stand side by side and their five state pictures (normal, highlighted, down,
# pressed, disabled) one below the other, as the toolbar button theme cuts a stacked strip.
# The theme stretches a cell onto a larger button without its mask, so no corner is keyed out.
PLIMSOR_STATES = 5


def tool_strip(count, side, face, kinds):
    """count tools side by side, each in its five state pictures stacked, the glyph of tool t
    being kinds[t % len(kinds)]: a glyph name or a predicate of the cell's unit square."""
    pixels = [[MAGENTA] * (count * side) for _ in range(PLIMSOR_STATES * side)]
    for state in range(PLIMSOR_STATES):
        for tool in range(count):
            picture = cell(side, side, shade(face, 1.0 + 0.12 * (tool % 4)), (0, 1, 2, 2, 3)[state], False)
            for y in range(side):
                pixels[state * side + y][tool * side:(tool + 1) * side] = picture[y]
            mark(pixels, tool * side, state * side, side, side, kinds[tool % len(kinds)])
    return pixels


def plimsor_bitmaps():
    out = {}
    for small, large, glyphs in plugin_tool_glyphs.STRIPS:
        kinds = [glyph or "square" for glyph in glyphs]
        out[small] = tool_strip(len(kinds), PLIMSOR_SMALL, face_of(small), kinds)
        out[large] = tool_strip(len(kinds), PLIMSOR_LARGE, face_of(large), kinds)
    return out


# The 3D plug-in's button strip (normal 7300, large 7310): pan, zoom, rotate, fit and crop, as
# the viewer draws those tools, then the volume of interest: a slab between two planes, then the
# measurements: distance, curve, profile and freehand region as the viewer draws them, then the
# text note.
UNITS3D_STRIP = (7300, 7310, (6003, 6004, 6014, 6007, 6008))
UNITS3D_MEASURES = (6041, 6042, 6040, 6046, 6033)


def slab_glyph(u, v):
    return 0.2 <= u <= 0.8 and (abs(v - 0.32) <= 0.06 or abs(v - 0.68) <= 0.06 or (abs(u - 0.5) <= 0.05 and 0.32 <= v <= 0.68))


def units3d_bitmaps():
    small, large, tools = UNITS3D_STRIP
    kinds = ([viewer_tool_glyphs.GLYPHS[t] for t in tools] + [slab_glyph] +
             [viewer_tool_glyphs.GLYPHS[t] for t in UNITS3D_MEASURES])
    return {small: tool_strip(len(kinds), PLIMSOR_SMALL, face_of(small), kinds),
            large: tool_strip(len(kinds), PLIMSOR_LARGE, face_of(large), kinds)}


# The viewer's toolbox images per zoom band (1.0, 1.2, 1.6): the exam navigation buttons, the
# more button, the button icons (4 states by 1 or 2 rows) and the toolbox cursor.
HALVEX_ZOOMS = (1.0, 1.2, 1.6)
HALVEX_NAV_FACE = (77, 78, 98)
HALVEX_NAVIGATION = (("left", (6056, 6303, 6059)), ("right", (6057, 6302, 6060)),
                     # the mammography sequence bar's previous and next step
                     ("left", (6407, 6406, 6410)), ("right", (6404, 6409, 6408)))
HALVEX_MORE = (6058, 6304, 6061)
# Previous, next, first and second priority (up and down), by ratio band.
HALVEX_ARROWS = (("left", (6079, 6080, 6081)), ("right", (6082, 6083, 6078)),
                 (lambda u, v: 0.3 <= v <= 0.7 and abs(u - 0.5) <= (v - 0.3) * 0.75, (6087, 6089, 6088)),
                 (lambda u, v: 0.3 <= v <= 0.7 and abs(u - 0.5) <= (0.7 - v) * 0.75, (6084, 6086, 6085)))
HALVEX_ICONS = (((1033, 6305, 1035), 1), ((6050, 6313, 6051), 1), ((6317, 6316, 6097), 2),
                ((6042, 6311, 6043), 2), ((6378, 6379, 6380), 2), ((6538, 6539, 6540), 2),
                ((1034, 6306, 1036), 2))
HALVEX_CURSOR = 6053
# The viewer's own tool strips (viewer_tool_glyphs.STRIPS) are drawn at the toolbox's button
# sides of 100 and 120 percent so that they copy unstretched there.
HALVEX_TOOL_SIDES = (40, 48)


def mark(pixels, x0, y0, width, height, kind, colour=(235, 235, 240)):
    """A white glyph inside a cell: a predicate's (its ink or colour), a left or right triangle,
    three dots, or a square."""
    for y in range(height):
        for x in range(width):
            u, v = (x + 0.5) / width, (y + 0.5) / height
            if callable(kind):
                inside = kind(u, v)
            elif kind == "left":
                inside = 0.3 <= u <= 0.7 and abs(v - 0.5) <= (u - 0.3) * 0.75
            elif kind == "right":
                inside = 0.3 <= u <= 0.7 and abs(v - 0.5) <= (0.7 - u) * 0.75
            elif kind == "dots":
                inside = 0.3 <= u <= 0.7 and any(abs(v - c) <= 0.05 for c in (0.35, 0.5, 0.65))
            else:
                inside = 0.3 <= u <= 0.7 and 0.3 <= v <= 0.7
            if inside:
                pixels[y0 + y][x0 + x] = inside if isinstance(inside, tuple) else colour


def marked_grid(cols, rows, width, height, face, kind, background=None):
    pixels = grid(cols, rows, width, height, face)
    for r in range(rows):
        for c in range(cols):
            if background is not None:
                for y in range(height):
                    for x in range(width):
                        if pixels[r * height + y][c * width + x] == MAGENTA:
                            pixels[r * height + y][c * width + x] = background
            mark(pixels, c * width, r * height, width, height, kind)
    return pixels


def halvex_bitmaps():
    out = {}
    for band, zoom in enumerate(HALVEX_ZOOMS):
        nav = int(24 * zoom)
        for kind, numbers in HALVEX_NAVIGATION:
            out[numbers[band]] = marked_grid(4, 1, nav, nav, HALVEX_NAV_FACE, kind, HALVEX_NAV_FACE)
        out[HALVEX_MORE[band]] = marked_grid(4, 1, int(12 * zoom), int(40 * zoom), face_of(HALVEX_MORE[0]), "dots")
        icon = int(16 * zoom)
        for numbers, rows in HALVEX_ICONS:
            out[numbers[band]] = marked_grid(4, rows, icon, icon, face_of(numbers[0]), "square")
    out[HALVEX_CURSOR] = marked_grid(1, 1, 32, 32, (0, 0, 0), "right", MAGENTA)
    for number, pixels in step_frame_pieces().items():
        out[number] = pixels
    # The protocol dialogs' arrow icons, strips of four states at the three ratios.
    for kind, numbers in HALVEX_ARROWS:
        for number, side in zip(numbers, (16, 22, 36)):
            out[number] = marked_grid(4, 1, side, side, HALVEX_NAV_FACE, kind, HALVEX_NAV_FACE)
    # The trash box of the mammography sequence dialog and of the toolbox option page at the
    # three monitor ratios.
    for number, side in ((6382, 48), (6383, 58), (6384, 64)):
        out[number] = trash_square(side)
    # The toolbox page's group handles and drag picture, by zoom band.
    for number, side in ((6062, 40), (6314, 48), (6063, 64)):
        out[number] = toolbox_handle(side)
    for normal, large, tools in viewer_tool_glyphs.STRIPS:
        glyphs = [viewer_tool_glyphs.GLYPHS[tool] for tool in tools]
        for number, side in zip((normal, large), HALVEX_TOOL_SIDES):
            out[number] = tool_strip(len(tools), side, face_of(normal), glyphs)
    return out


# The protocol editor's step frames: the top-left and bottom-left corners (10 x 10), the top and
# bottom edges (20 x 10) and the left edge (10 x 20); the right side is their mirror image. A dark
# line with a light one inside it, magenta outside the rounded corners.
STEP_DARK = (69, 72, 84)
STEP_LIGHT = (142, 145, 161)


def step_frame_pieces():
    def piece(width, height, lines):
        pixels = [[MAGENTA] * width for _ in range(height)]
        for y in range(height):
            for x in range(width):
                colour = lines(x, y)
                if colour is not None:
                    pixels[y][x] = colour
        return pixels

    def corner(top):
        def lines(x, y):
            yy = y if top else 9 - y
            d = ((x - 9.5) ** 2 + (yy - 9.5) ** 2) ** 0.5
            if 9.0 <= d < 10.0:
                return STEP_DARK
            if 8.0 <= d < 9.0:
                return STEP_LIGHT
            return None
        return piece(10, 10, lines)

    def across(top):
        return piece(20, 10, lambda x, y: STEP_DARK if y == (0 if top else 9) else
                     STEP_LIGHT if y == (1 if top else 8) else None)
    left = piece(10, 20, lambda x, y: STEP_DARK if x == 0 else STEP_LIGHT if x == 1 else None)
    return {6073: corner(True), 6074: across(True), 6075: corner(False), 6076: across(False), 6077: left}


# The imaging library's cine buttons: strips of eight glyphs (first, previous, play backward,
# stop, play forward, next, last, record) in three states, and one wide picture of two halves
# (DICOM save, DICOM capture); (normal, pressed, hover) for small and large ratios.
CINE_STRIPS = (((30003, 30006, 30000), 20, 20), ((30049, 30052, 30047), 32, 32))
CINE_WIDE = (((30010, 30008, 30009), 45, 18), ((30041, 30044, 30038), 57, 28))
CINE_GLYPH = {0: (230, 230, 235), 1: (255, 255, 255), 2: (255, 220, 120)}


def cine_glyph(kind, x, y, size):
    """Whether (x, y) of a size x size cell is ink of glyph kind."""
    u, v = (x + 0.5) / size, (y + 0.5) / size
    if not (0.25 <= v <= 0.75):
        return False
    t = abs(v - 0.5) * 2  # 0 in the middle row, 1 at the top and bottom of the glyph
    left = lambda a: a <= u <= a + 0.5 * (1 - t) * 0.5 + 0.001  # triangle pointing left, tip at a
    right = lambda b: b - 0.5 * (1 - t) * 0.5 - 0.001 <= u <= b  # pointing right, tip at b
    bar = lambda a: a <= u <= a + 0.08
    if kind == 0:
        return bar(0.25) or (0.36 + 0.25 * t <= u <= 0.72)
    if kind == 1:
        return (0.3 + 0.3 * t <= u <= 0.62) or bar(0.64)
    if kind == 2:
        return 0.28 + 0.42 * t <= u <= 0.72
    if kind == 3:
        return 0.3 <= u <= 0.7 and 0.3 <= v <= 0.7
    if kind == 4:
        return 0.28 <= u <= 0.72 - 0.42 * t
    if kind == 5:
        return bar(0.28) or (0.38 <= u <= 0.7 - 0.3 * t)
    if kind == 6:
        return (0.28 <= u <= 0.64 - 0.25 * t) or bar(0.67)
    return (u - 0.5) ** 2 + (v - 0.5) ** 2 <= 0.05


def cine_strip(width, height, state):
    ink = CINE_GLYPH[state] if state else (210, 210, 215)
    rows = []
    for y in range(height):
        row = []
        for x in range(8 * width):
            kind, cx = divmod(x, width)
            on = cine_glyph(kind, cx, y * width // height, width)
            row.append(((220, 40, 40) if kind == 7 and on else ink) if on else MAGENTA)
        rows.append(row)
    return rows


def cine_wide(width, height, state):
    """Left half a disc-and-arrow save mark, right half a camera."""
    ink = CINE_GLYPH[state] if state else (210, 210, 215)
    rows = []
    for y in range(height):
        row = []
        for x in range(2 * width):
            half, cx = divmod(x, width)
            u, v = (cx + 0.5) / width, (y + 0.5) / height
            if half == 0:
                on = (0.3 <= u <= 0.7 and 0.15 <= v <= 0.85) and not (0.4 <= u <= 0.6 and 0.2 <= v <= 0.45)
            else:
                body = 0.3 <= u <= 0.7 and 0.3 <= v <= 0.85
                lens = ((u - 0.5) * width) ** 2 + ((v - 0.58) * height) ** 2 <= (0.22 * height) ** 2
                top = 0.42 <= u <= 0.58 and 0.15 <= v < 0.3
                on = (body and not lens) or top
            row.append(ink if on else MAGENTA)
        rows.append(row)
    return rows


# The movie player's buttons: strips of six glyphs (step back, stop, pause, play, step forward,
# export) in three states, (normal, pressed, hover) for small and large ratios; the large play
# button in the middle of a cell, black transparent; the key-object and caption cursors.
MPEG_STRIPS = (((30092, 30094, 30089), 20), ((30096, 30095, 30091), 32))
MPEG_PLAY = 30098
KEY_CURSOR, CAPTION_CURSOR = 30117, 317
PDF_SYMBOL = 30099


PDF_LETTERS = {"P": ("11110", "10001", "10001", "11110", "10000", "10000", "10000"),
               "D": ("11100", "10010", "10001", "10001", "10001", "10010", "11100"),
               "F": ("11111", "10000", "10000", "11110", "10000", "10000", "10000")}


def pdf_symbol(width=59, height=60):
    """A white page with a folded corner and a red band lettered "PDF" in white, on black (the
    transparent colour)."""
    def letter_ink(x, y):
        # Three 5 x 7 letters at twice their size with two pixels between them, from (13, 24).
        u, v = x - 13, y - 24
        if not (0 <= u < 34 and 0 <= v < 14):
            return False
        index, cx = divmod(u, 12)
        return cx < 10 and PDF_LETTERS["PDF"[index]][v // 2][cx // 2] == "1"
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            page = 8 <= x <= 50 and 4 <= y <= 55
            fold = x - 38 > y - 4  # the folded corner at the top right is cut away
            edge = page and not fold and (x in (8, 50) or y in (4, 55) or x - 38 == y - 4)
            band = 12 <= x <= 46 and 22 <= y <= 39
            if not page or fold:
                row.append((0, 0, 0))
            elif edge:
                row.append((90, 90, 90))
            elif band and letter_ink(x, y):
                row.append((255, 255, 255))
            elif band:
                row.append((200, 20, 20))
            else:
                row.append((250, 250, 250))
        rows.append(row)
    return rows


def mpeg_glyph(kind, x, y, size):
    """Whether (x, y) of a size x size cell is ink of movie button kind."""
    u, v = (x + 0.5) / size, (y + 0.5) / size
    if kind == 5:  # export: a box with an arrow leaving it upwards
        box = 0.25 <= u <= 0.75 and 0.55 <= v <= 0.78 and not (0.33 <= u <= 0.67 and v < 0.7)
        arrow = (0.45 <= u <= 0.55 and 0.3 <= v <= 0.62) or (0.22 <= v <= 0.4 and abs(u - 0.5) <= (v - 0.22))
        return box or arrow
    if not (0.28 <= v <= 0.72):
        return False
    t = abs(v - 0.5) / 0.22  # 0 in the middle row, 1 at the glyph's top and bottom
    if kind == 0:
        return (0.26 <= u <= 0.34) or (0.4 + 0.3 * t <= u <= 0.72)
    if kind == 1:
        return 0.3 <= u <= 0.7 and 0.3 <= v <= 0.7
    if kind == 2:
        return (0.3 <= u <= 0.43) or (0.57 <= u <= 0.7)
    if kind == 3:
        return 0.32 <= u <= 0.72 - 0.4 * t
    return (0.28 <= u <= 0.6 - 0.3 * t) or (0.66 <= u <= 0.74)


def mpeg_strip(side, state):
    ink = CINE_GLYPH[state] if state else (210, 210, 215)
    return [[ink if mpeg_glyph(x // side, x % side, y, side) else MAGENTA for x in range(6 * side)]
            for y in range(side)]


def mpeg_play_button(side=110):
    """A light disc with a dark rim and a play triangle; black outside the disc."""
    rows = []
    c = (side - 1) / 2
    for y in range(side):
        row = []
        for x in range(side):
            d = math.hypot(x - c, y - c)
            u, v = x / side, y / side
            t = abs(v - 0.5) / 0.25
            triangle = 0.25 <= v <= 0.75 and 0.4 <= u <= 0.72 - 0.32 * t
            if d > side / 2 - 1:
                row.append((0, 0, 0))
            elif d > side / 2 - 6:
                row.append((60, 62, 80))
            else:
                row.append((40, 40, 48) if triangle else (215, 215, 225))
        rows.append(row)
    return rows


def pointer_cursor(kind):
    """32 x 32 cursors, magenta transparent: a key (key-object tool) or a pointing hand."""
    rows = []
    for y in range(32):
        row = []
        for x in range(32):
            if kind == "key":
                ring = 3 <= math.hypot(x - 24, y - 10) <= 6
                shaft = 4 <= x <= 19 and 9 <= y <= 11
                teeth = (4 <= x <= 6 or 9 <= x <= 11) and 11 < y <= 16
                on = ring or shaft or teeth
            else:
                finger = 12 <= x <= 16 and 2 <= y <= 16
                palm = 8 <= x <= 24 and 14 <= y <= 28
                on = finger or palm
            edge = on and (x in (0, 31) or y in (0, 31))
            row.append((0, 0, 0) if edge else (255, 255, 255) if on else MAGENTA)
        rows.append(row)
    # a dark outline around the ink so that the cursor reads on light and dark images
    out = [list(r) for r in rows]
    for y in range(32):
        for x in range(32):
            if rows[y][x] == MAGENTA and any(
                    0 <= y + dy < 32 and 0 <= x + dx < 32 and rows[y + dy][x + dx] != MAGENTA
                    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                out[y][x] = (0, 0, 0)
    return out


def corbant_bitmaps():
    out = {}
    for numbers, side in MPEG_STRIPS:
        for state, number in zip((0, 2, 1), numbers):
            out[number] = mpeg_strip(side, state)
    out[MPEG_PLAY] = mpeg_play_button()
    out[PDF_SYMBOL] = pdf_symbol()
    out[KEY_CURSOR] = pointer_cursor("key")
    out[CAPTION_CURSOR] = pointer_cursor("hand")
    for numbers, width, height in CINE_STRIPS:
        for state, number in zip((0, 2, 1), numbers):
            out[number] = cine_strip(width, height, state)
    for numbers, width, height in CINE_WIDE:
        for state, number in zip((0, 2, 1), numbers):
            out[number] = cine_wide(width, height, state)
    return out


# The colour buttons of the 3D tools' colour picker (Gorvane 2076): 4 x 2 cells of 12 x 12, the
# states in columns (normal, hover, pressed, disabled), row 0 a button, row 1 the chosen one. The
# inside is keyed out, so that the button's own colour shows through the frame.
PICKER_FRAMES = 2076
PICKER_FRAME_LINES = {0: ((40, 40, 48), (96, 96, 110), (255, 255, 255), (70, 70, 70)),
                      1: ((255, 255, 255), (255, 255, 255), (255, 255, 255), (120, 120, 120))}


def picker_frame(row, state, side=12):
    line = PICKER_FRAME_LINES[row][state]
    inner = shade(line, 0.55) if row == 1 else MAGENTA
    rows = []
    for y in range(side):
        out = []
        for x in range(side):
            edge = min(x, y, side - 1 - x, side - 1 - y)
            out.append(line if edge == 0 else inner if edge == 1 else MAGENTA)
        rows.append(out)
    return rows


# The transfer-function graph's add and delete buttons (Gorvane 7014/7015 and 7020/7021, normal
# and pressed): strips of five 21 x 16 tiles, of which the graph shows the third; a plus or a
# minus in light grey on a dark blue-grey face.
LINE_BUTTONS = {7014: ("plus", 0), 7015: ("plus", 2), 7020: ("minus", 0), 7021: ("minus", 2)}


def line_button_strip(glyph, state, width=21, height=16):
    pixels = [[MAGENTA] * (5 * width) for _ in range(height)]
    for tile in range(5):
        picture = cell(width, height, (58, 62, 84), state, keyed=False)
        for y in range(height):
            for x in range(width):
                across = abs(y - height // 2) <= 0 and 5 <= x <= width - 6
                down = glyph == "plus" and abs(x - width // 2) <= 0 and 3 <= y <= height - 4
                if across or down:
                    picture[y][x] = (230, 230, 236)
            pixels[y][tile * width:(tile + 1) * width] = picture[y]
    return pixels


# Letters of the graph's other buttons, 3 x 5 pixels each.
GRAPH_FONT = dict(viewer_tool_glyphs.FONT, **{
    "7": ("111", "001", "010", "010", "010"), "O": ("111", "101", "101", "101", "111"),
    "N": ("101", "111", "111", "111", "101"), "F": ("111", "100", "110", "100", "100")})
GRAPH_INK = (230, 230, 236)


def graph_text(pixels, chars, x0, y0, scale, colour=GRAPH_INK):
    for index, char in enumerate(chars):
        for row, bits in enumerate(GRAPH_FONT[char]):
            for col, bit in enumerate(bits):
                if bit != "1":
                    continue
                for dy in range(scale):
                    for dx in range(scale):
                        pixels[y0 + row * scale + dy][x0 + (4 * index + col) * scale + dx] = colour


def graph_face(width, height, state):
    return cell(width, height, (58, 62, 84), state, keyed=False)


# The select buttons (2000 normal, 2002 selected): eight 16 x 16 tiles numbered 1 to 8, the
# selected ones lit in amber.
def select_strip(selected):
    pixels = [[MAGENTA] * (8 * 16) for _ in range(16)]
    for tile in range(8):
        picture = cell(16, 16, (176, 120, 36), 2, keyed=False) if selected else graph_face(16, 16, 0)
        graph_text(picture, str(tile + 1), 5, 3, 2, (255, 255, 255) if selected else GRAPH_INK)
        for y in range(16):
            pixels[y][tile * 16:(tile + 1) * 16] = picture[y]
    return pixels


# The preset button (7016 normal, 7017 pressed), 46 x 16, "PRESET".
def preset_button(state):
    pixels = graph_face(46, 16, state)
    graph_text(pixels, "PRESET", 11 + (1 if state == 2 else 0), 5 + (1 if state == 2 else 0), 1)
    return pixels


# The shading switch, 70 x 16: "ON" at the left and "OFF" at the right, the lit half the
# current state (2082 on, 2083 off); the unlit half is the one that takes the click.
def shade_switch(on):
    pixels = graph_face(70, 16, 0)
    lit, unlit = (54, 140, 72), (44, 46, 58)
    for y in range(1, 15):
        for x in range(1, 31):
            pixels[y][x] = lit if on else unlit
        for x in range(39, 69):
            pixels[y][x] = unlit if on else (150, 60, 50)
    graph_text(pixels, "ON", 9, 3, 2, GRAPH_INK if on else (120, 120, 130))
    graph_text(pixels, "OFF", 42, 3, 2, (120, 120, 130) if on else GRAPH_INK)
    return pixels


def gorvane_bitmaps():
    pixels = [[MAGENTA] * 48 for _ in range(24)]
    for row in range(2):
        for state in range(4):
            picture = picker_frame(row, state)
            for y in range(12):
                pixels[row * 12 + y][state * 12:(state + 1) * 12] = picture[y]
    out = {PICKER_FRAMES: pixels}
    for number, (glyph, state) in LINE_BUTTONS.items():
        out[number] = line_button_strip(glyph, state)
    out.update({2000: select_strip(False), 2002: select_strip(True), 7016: preset_button(0),
                7017: preset_button(2), 2082: shade_switch(True), 2083: shade_switch(False)})
    return out


# The caption buttons of the dialogs' and frames' own title bars: minimise, maximise, close and
# restore in rows, their four states in columns.
CAPTION_BUTTONS = (19272, 19273)


def caption_glyph(row):
    def outline(u, v, left, top, right, bottom):
        inside = left <= u <= right and top <= v <= bottom
        hollow = left + 0.09 < u < right - 0.09 and top + 0.16 < v < bottom - 0.09
        return inside and not hollow
    if row == 0:
        return lambda u, v: 0.25 <= u <= 0.75 and 0.62 <= v <= 0.75
    if row == 1:
        return lambda u, v: outline(u, v, 0.25, 0.25, 0.75, 0.75)
    if row == 2:
        return lambda u, v: 0.25 <= u <= 0.75 and 0.25 <= v <= 0.75 and (abs(u - v) < 0.08 or abs(u + v - 1) < 0.08)
    return lambda u, v: outline(u, v, 0.2, 0.4, 0.62, 0.8) or (outline(u, v, 0.38, 0.2, 0.8, 0.6) and not
                                                            (0.2 <= u <= 0.62 and 0.4 <= v <= 0.8))


def glyph_rows(rows, side, face, glyph):
    """Four state columns of square cells, each row marked with the glyph of that row."""
    pixels = grid(4, rows, side, side, face)
    for row in range(rows):
        for col in range(4):
            mark(pixels, col * side, row * side, side, side, glyph(row))
    return pixels


# The check marks of the check-like buttons: check box clear, checked and indeterminate, radio
# button clear and checked in rows, their four states in columns.
CHECK_MARKS = (19274, 19275, 19276)


def check_glyph(row):
    def box(u, v):
        return 0.2 <= u <= 0.8 and 0.2 <= v <= 0.8 and not (0.28 < u < 0.72 and 0.28 < v < 0.72)

    def ring(u, v):
        return 0.22 <= math.hypot(u - 0.5, v - 0.5) <= 0.32
    if row == 0:
        return box
    if row == 1:
        return lambda u, v: box(u, v) or (0.3 <= u <= 0.7 and 0.3 <= v <= 0.7 and
                                          (abs(u - v) < 0.07 or abs(u + v - 1) < 0.07))
    if row == 2:
        return lambda u, v: box(u, v) or (0.38 <= u <= 0.62 and 0.38 <= v <= 0.62)
    if row == 3:
        return ring
    return lambda u, v: ring(u, v) or math.hypot(u - 0.5, v - 0.5) <= 0.13


# The themed scroll bar's pictures, horizontal bar (19285-19288) and vertical bar (19289-19292):
# channel 4 x 2, buttons 4 x 4 (previous in row 0, next in row 1), thumb 12 x 2 (ends and middle
# side by side per state) or 4 x 6 (ends and middle one below the other), grip 4 x 2.
SCROLL_BAR_FACE = (96, 104, 136)


def arrow(direction):
    def inside(u, v):
        along, across = {"left": (u, v), "right": (1 - u, v), "up": (v, u), "down": (1 - v, u)}[direction]
        return 0.3 <= along <= 0.7 and abs(across - 0.5) <= (along - 0.3) * 0.75
    return inside


def scroll_bar_thumb(side, end, horizontal):
    """Per state an end, the middle and the other end: side by side for the horizontal bar
    (cells end x side), one below the other for the vertical bar (cells side x end)."""
    if horizontal:
        pixels = [[MAGENTA] * (12 * end) for _ in range(2 * side)]
        for col in range(12):
            picture = cell(end, side, SCROLL_BAR_FACE, col // 3, keyed=col % 3 != 1)
            for y in range(side):
                pixels[y][col * end:(col + 1) * end] = picture[y]
        return pixels
    pixels = [[MAGENTA] * (4 * side) for _ in range(6 * end)]
    for row in range(3):
        for col in range(4):
            picture = cell(side, end, SCROLL_BAR_FACE, col, keyed=row != 1)
            for y in range(end):
                pixels[row * end + y][col * side:(col + 1) * side] = picture[y]
    return pixels


def scroll_bar_bitmaps(z):
    side, end, grip = z(16), z(4), z(8)
    out = {}
    for first, horizontal in ((19285, True), (19289, False)):
        out[first] = grid(4, 2, side, side, shade(SCROLL_BAR_FACE, 0.7))
        buttons = grid(4, 4, side, side, SCROLL_BAR_FACE)
        glyphs = ("left", "right") if horizontal else ("up", "down")
        for row in range(4):
            for col in range(4):
                mark(buttons, col * side, row * side, side, side, arrow(glyphs[row % 2]))
        out[first + 1] = buttons
        out[first + 2] = scroll_bar_thumb(side, end, horizontal)
        grips = grid(4, 2, grip, grip, shade(SCROLL_BAR_FACE, 1.3))
        out[first + 3] = grips
    return out


def bitmaps(zoom):
    def z(n):
        return max(1, int(n * zoom))
    out = scroll_bar_bitmaps(z)
    for number in range(FIRST_SEQUENTIAL, FIRST_SEQUENTIAL + SEQUENTIAL_COUNT):
        out[number] = grid(4, 1, z(16), z(16), face_of(number))
    out[19224] = grid(4, 4, z(16), z(16), face_of(19224))
    for number in (19084, 19085):
        out[number] = grid(4, 1, z(24), z(20), face_of(number))
    for number in GRIPS:
        out[number] = grid(4, 1, z(12), z(14), face_of(number))
    for number in CAPTION_BUTTONS:
        out[number] = glyph_rows(4, z(16), face_of(number), caption_glyph)
    for number in CHECK_MARKS:
        out[number] = glyph_rows(5, z(16), face_of(number), check_glyph)
    grids = {number: shape for shape, numbers in UTILITY_GRIDS.items() for number in numbers}
    for number in MODULE_IDS:
        if number in out:
            continue
        cols, rows = grids.get(number, (4, 1))
        if zoom != 1.0 and number in HIGH_RESOLUTION_SIZES:
            width, height = (max(1, round(n * zoom / 1.2)) for n in HIGH_RESOLUTION_SIZES[number])
            if number in grids or number == 19300:
                cols, rows = grids.get(number, (1, 1))
            out[number] = grid(cols, rows, max(1, width // cols), max(1, height // rows), face_of(number))
            continue
        size = (18, 31) if number == 19037 else (16, 16)
        out[number] = grid(cols, rows, z(size[0]), z(size[1]), face_of(number))
    return out


# The memo's notepad icon (Fendrix 1070 at 27 pixels, 1071 at 49) and the marking dialog's trash
# box (1093, 1094, 1092: strips of four squares of 40, 48 and 64 pixels; the first is used).
def notepad_icon(side):
    pixels = [[MAGENTA] * side for _ in range(side)]
    u = side / 27.0
    left, top, right, bottom = int(4 * u), int(3 * u), int(21 * u), int(24 * u)
    for y in range(top, bottom):
        for x in range(left, right):
            edge = x in (left, right - 1) or y in (top, bottom - 1)
            pixels[y][x] = (20, 40, 120) if edge else (235, 240, 255)
    for y in range(top + int(5 * u), bottom - int(2 * u), max(1, int(3 * u))):
        for x in range(left + int(2 * u), right - int(2 * u)):
            pixels[y][x] = (120, 150, 210)
    for x in range(left + int(2 * u), right - int(1 * u), max(2, int(3 * u))):
        for y in range(top - int(2 * u), top + int(2 * u)):
            pixels[max(0, y)][x] = (40, 80, 200)
    for k in range(int(14 * u)):
        x, y = int(26 * u) - 1 - k // 2 - int(2 * u), int(6 * u) + k
        for w in range(max(2, int(2 * u))):
            if 0 <= x - w < side and y < side:
                pixels[y][x - w] = (250, 210, 30) if k < int(12 * u) else (60, 60, 60)
    return pixels


def trash_square(side):
    pixels = [[MAGENTA] * side for _ in range(side)]
    u = side / 40.0
    left, right, top, bottom = int(10 * u), int(30 * u), int(10 * u), int(35 * u)
    for y in range(top, bottom):
        for x in range(left, right):
            edge = x in (left, right - 1) or y == bottom - 1
            rib = (x - left) % max(3, int(5 * u)) == 0
            pixels[y][x] = (60, 60, 70) if edge or rib else (170, 175, 185)
    for y in range(int(6 * u), int(9 * u)):
        for x in range(int(7 * u), int(33 * u)):
            pixels[y][x] = (60, 60, 70)
    for y in range(int(3 * u), int(6 * u)):
        for x in range(int(16 * u), int(24 * u)):
            pixels[y][x] = (60, 60, 70)
    return pixels


# A group handle of the toolbox option page: a small toolbox of four buttons under a title
# bar, one picture per state stacked from the top (normal, hover, pressed, selected,
# disabled), opaque on the page's grey.
HANDLE_FACES = ((96, 104, 140), (120, 132, 176), (60, 66, 96), (72, 80, 116), (130, 130, 130))


def toolbox_handle(side):
    pixels = []
    for face in HANDLE_FACES:
        cell = [[(212, 208, 200)] * side for _ in range(side)]
        inset = max(2, side // 10)
        light = shade(face, 1.35)
        for y in range(inset, side - inset):
            for x in range(inset, side - inset):
                edge = y in (inset, side - inset - 1) or x in (inset, side - inset - 1)
                cell[y][x] = (40, 42, 56) if edge else face
        bar = inset + max(3, side // 6)
        for y in range(inset + 1, bar):
            for x in range(inset + 1, side - inset - 1):
                cell[y][x] = light
        room = side - inset - 1 - (bar + 1)
        box = max(3, (room - 3 * max(1, side // 20)) // 2)
        gap = max(1, side // 20)
        left = (side - (2 * box + gap)) // 2
        for row in range(2):
            for column in range(2):
                x0 = left + column * (box + gap)
                y0 = bar + 1 + gap + row * (box + gap)
                for y in range(y0, min(y0 + box, side - inset - 1)):
                    for x in range(x0, x0 + box):
                        cell[y][x] = light
        pixels.extend(cell)
    return pixels


def trash_strip(side):
    square = trash_square(side)
    return [row * 4 for row in square]


# The auto-scroll anchor (Fendrix 1075): a white disc of 32 pixels with an up and a down arrow
# around a dot, dark on white.
def scroll_anchor():
    side, dark = 32, (40, 40, 40)
    pixels = [[MAGENTA] * side for _ in range(side)]
    for y in range(side):
        for x in range(side):
            if (x - 15.5) ** 2 + (y - 15.5) ** 2 <= 15.5 ** 2:
                pixels[y][x] = (255, 255, 255)
    for row in range(6):
        for x in range(16 - row, 16 + row):
            pixels[4 + row][x] = dark
            pixels[27 - row][x] = dark
    for y in range(14, 18):
        for x in range(14, 18):
            pixels[y][x] = dark
    return pixels


def fendrix_bitmaps():
    return {1070: notepad_icon(27), 1071: notepad_icon(49), 1075: scroll_anchor(), 1093: trash_strip(40),
            1094: trash_strip(48), 1092: trash_strip(64)}


def main():
    module, target = sys.argv[1], sys.argv[2]
    own = {"Plimsor": plimsor_bitmaps, "Halvex": halvex_bitmaps, "Corbant": corbant_bitmaps,
           "Gorvane": gorvane_bitmaps, "Units3D": units3d_bitmaps,
           "Fendrix": fendrix_bitmaps}
    drawn = own[module]() if module in own else bitmaps(ZOOMS[module])
    arrays, entries = [], []
    for n, (number, pixels) in enumerate(sorted(drawn.items())):
        data = png(pixels)
        arrays.append(f"const unsigned char b{n}[] = {{{','.join(str(b) for b in data)}}};")
        entries.append(f"    {{{number}u, b{n}, sizeof(b{n})}},")
    if module in own:
        what, function = {"Plimsor": ("button strips of the 2D plug-in", "PlimsorButtonBitmaps"),
                          "Halvex": ("toolbox images of the viewer", "HalvexToolboxBitmaps"),
                          "Corbant": ("cine buttons of the imaging library", "CorbantCineBitmaps"),
                          "Gorvane": ("colour-picker frames and graph buttons of the 3D tools", "GorvaneBitmaps"),
                          "Units3D": ("button strip of the 3D plug-in", "Units3DButtonBitmaps"),
                          "Fendrix": ("memo icons and trash boxes of the annotation tools", "FendrixBitmaps")}[module]
        source = "\n".join([
            f"// The {what}; drawn by make_res_bitmaps.py.",
            '#include "ui/ResourceModule.h"', "", "namespace {", *arrays, "",
            "const ResourceBitmap kBitmaps[] = {", *entries, "};", "} // namespace", "",
            f"const ResourceBitmap* {function}(std::size_t* count)", "{",
            "    *count = sizeof(kBitmaps) / sizeof(kBitmaps[0]);", "    return kBitmaps;", "}", ""])
        with open(target, "w") as out:
            out.write(source)
        return
    # The module announces itself when it loads. Its bitmaps stay out of the resource search:
    # each resource manager names its own module, and an id one module lacks must not be
    # answered by another monitor class's module.
    source = "\n".join([
        f"// The bitmaps of the resource module {module}.dll; drawn by make_res_bitmaps.py.",
        '#include "base/DebugOutput.h"', '#include "ui/ResourceModule.h"', "",
        "namespace {", *arrays, "",
        "const ResourceBitmap kBitmaps[] = {", *entries, "};", "",
        "struct Registrar {",
        "    Registrar()", "    {",
        f'        OutputDebugStringW(L"{module}.dll Initializing!\\n");',
        f'        AfxRegisterResourceModule(L"{module}.dll", kBitmaps, sizeof(kBitmaps) / sizeof(kBitmaps[0]));',
        "    }",
        "} registrar;", "} // namespace", ""])
    with open(target, "w") as out:
        out.write(source)


if __name__ == "__main__":
    main()
