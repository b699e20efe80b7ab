#!/usr/bin/python3
"""Draws the bitmaps of the EKG viewer's own module and writes them as a C++ source whose
CorvethBitmaps() hands them to the program's resource registration.

usage: make_corveth_bitmaps.py OUT.cpp
Magenta (255, 0, 255) marks transparent pixels. Button icons and faces are grids of 4 state
columns (normal, hover, pressed, disabled) by 2 check rows (unchecked, checked)."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "bitmap_source"))
from bitmap_source import MAGENTA, bitmap_arrays, png  # noqa: E402

BAND_HEIGHT = 69
BAND_TOP, BAND_BOTTOM = (70, 74, 96), (38, 40, 54)
TRACE = (90, 220, 120)
STATE_FACTORS = (1.0, 1.2, 0.75, 0.45)


def shade(colour, factor):
    return tuple(max(0, min(255, int(c * factor))) for c in colour)


def canvas(width, height, colour):
    return [[colour] * width for _ in range(height)]


def band_row(y):
    t = y / (BAND_HEIGHT - 1)
    return tuple(int(a + (b - a) * t) for a, b in zip(BAND_TOP, BAND_BOTTOM))


def band(width, with_trace):
    """The menu band's background: a dark gradient; the left part carries an ECG trace."""
    pixels = [[band_row(y)] * width for y in range(BAND_HEIGHT)]
    if with_trace:
        beat = [0, 0, 0, -2, -3, -2, 0, 0, 2, -18, 10, 0, 0, -1, -3, -4, -3, -1, 0, 0, 0, 0]
        for x in range(12, width - 12):
            dy = beat[(x - 12) % len(beat)]
            for y in range(min(0, dy), max(0, dy) + 1):
                pixels[40 + y][x] = TRACE
    return pixels


def grid(cell_w, cell_h, draw):
    """A 4 x 2 grid of state cells, each drawn by draw(pixels, x0, y0, state, checked)."""
    pixels = canvas(cell_w * 4, cell_h * 2, MAGENTA)
    for row in range(2):
        for col in range(4):
            draw(pixels, col * cell_w, row * cell_h, col, row == 1)
    return pixels


def face(pixels, x0, y0, state, checked, size=15):
    """A button face cut as a nine-grid: a light top-left edge, a dark bottom-right one."""
    body = shade((88, 92, 118) if not checked else (52, 120, 170), STATE_FACTORS[state])
    light, dark = shade(body, 1.35), shade(body, 0.55)
    for y in range(size):
        for x in range(size):
            colour = body
            if x == 0 or y == 0:
                colour = light if not checked else dark
            if x == size - 1 or y == size - 1:
                colour = dark if not checked else light
            pixels[y0 + y][x0 + x] = colour


def glyph_icon(plate, strokes, size=30):
    """An icon per state: a round plate in the state's shade with white strokes, each a line
    ((x0, y0), (x1, y1)) three pixels thick, drawn on a 30-pixel design grid."""
    scale = size / 30

    def draw(pixels, x0, y0, state, checked):
        colour = shade(plate, STATE_FACTORS[state] * (0.8 if checked else 1.0))
        centre, radius = (size - 1) / 2, size / 2 - 1
        for y in range(size):
            for x in range(size):
                if (x - centre) ** 2 + (y - centre) ** 2 <= radius ** 2:
                    pixels[y0 + y][x0 + x] = colour
        ink = shade((255, 255, 255), 0.6 if state == 3 else 1.0)
        for (ax, ay), (bx, by) in strokes:
            ax, ay, bx, by = ax * scale, ay * scale, bx * scale, by * scale
            steps = int(max(abs(bx - ax), abs(by - ay)) * 2) + 1
            for i in range(steps + 1):
                px = ax + (bx - ax) * i / steps
                py = ay + (by - ay) * i / steps
                for dy in (-1, 0, 1):
                    for dx in (-1, 0, 1):
                        pixels[y0 + int(round(py)) + dy][x0 + int(round(px)) + dx] = ink

    return grid(size, size, draw)


def column_background():
    """The tool column's background: a dark vertical strip with a light right edge."""
    pixels = canvas(56, 30, (50, 52, 68))
    for y in range(30):
        pixels[y][55] = (120, 123, 146)
    return pixels


# The tool column's icons (36 x 36 cells on a 44-pixel button): id: (plate, strokes).
TOOL_PLATE, MEASURE_PLATE, COMPARE_PLATE = (70, 110, 170), (60, 140, 90), (150, 110, 50)
TOOL_ICONS = {
    345: (TOOL_PLATE, [((10, 7), (10, 22)), ((10, 7), (21, 18)), ((10, 22), (14, 18)), ((14, 18), (21, 18))]),
    341: (TOOL_PLATE, [((15, 6), (15, 24)), ((6, 15), (24, 15)), ((15, 6), (12, 9)), ((15, 6), (18, 9))]),
    346: (TOOL_PLATE, [((8, 15), (22, 15)), ((15, 8), (15, 22))]),
    347: (TOOL_PLATE, [((8, 15), (22, 15))]),
    337: (TOOL_PLATE, [((7, 7), (23, 7)), ((23, 7), (23, 23)), ((23, 23), (7, 23)), ((7, 23), (7, 7))]),
    330: (MEASURE_PLATE, [((6, 15), (24, 15)), ((6, 11), (6, 19)), ((24, 11), (24, 19))]),
    333: (MEASURE_PLATE, [((15, 6), (15, 24)), ((11, 6), (19, 6)), ((11, 24), (19, 24))]),
    332: (MEASURE_PLATE, [((7, 22), (22, 7)), ((7, 22), (7, 16)), ((22, 7), (22, 13))]),
    331: (MEASURE_PLATE, [((6, 15), (24, 15)), ((10, 12), (10, 18)), ((15, 12), (15, 18)), ((20, 12), (20, 18))]),
    343: (TOOL_PLATE, [((9, 9), (21, 21)), ((21, 9), (9, 21))]),
    338: (TOOL_PLATE, [((8, 8), (17, 8)), ((17, 8), (17, 17)), ((17, 17), (8, 17)), ((8, 17), (8, 8)),
                       ((17, 17), (23, 23))]),
    334: (COMPARE_PLATE, [((6, 10), (24, 10)), ((6, 20), (24, 20))]),
    335: (COMPARE_PLATE, [((10, 6), (10, 24)), ((20, 6), (20, 24))]),
}


def frame_picture():
    """The border about the screen, cut as a nine-grid: a dark line inside a light one."""
    size = 30
    pixels = canvas(size, size, (108, 111, 133))
    for i in range(size):
        for edge in (0, size - 1):
            pixels[edge][i] = pixels[i][edge] = (160, 163, 186)
        for edge in (1, size - 2):
            pixels[edge][i] = pixels[i][edge] = (40, 42, 56)
    return pixels


BITMAPS = {
    348: lambda: glyph_icon((200, 60, 60), [((9, 9), (20, 20)), ((20, 9), (9, 20))]),           # Close
    349: lambda: glyph_icon((150, 40, 90), [((6, 10), (13, 19)), ((13, 10), (6, 19)),            # Close All
                                            ((16, 10), (23, 19)), ((23, 10), (16, 19))]),
    350: lambda: glyph_icon((40, 120, 200), [((14, 8), (14, 21)), ((14, 8), (9, 13)),            # Open
                                             ((14, 8), (19, 13)), ((8, 22), (20, 22))]),
    351: lambda: band(30, False),
    352: lambda: grid(15, 15, face),
    353: frame_picture,
    354: column_background,
    355: lambda: grid(15, 15, face),
    356: lambda: band(307, True),
}
for _number, (_plate, _strokes) in TOOL_ICONS.items():
    BITMAPS[_number] = (lambda plate, strokes: lambda: glyph_icon(plate, strokes, 36))(_plate, _strokes)


def main():
    out = sys.argv[1]
    bitmaps = {number: png(draw()) for number, draw in BITMAPS.items()}
    lines = ["// Drawn by tools/corveth_bitmaps/make_corveth_bitmaps.py; do not edit.",
             '#include "Corveth/CorvethResources.h"', '#include "ui/ResourceModule.h"', "",
             "namespace corveth_bitmaps {", ""]
    lines += bitmap_arrays(bitmaps, "kBitmap")
    lines += ["", "} // namespace corveth_bitmaps", "",
              "const ResourceBitmap* CorvethBitmaps(std::size_t& count)", "{",
              "    count = sizeof(corveth_bitmaps::kBitmaps) / sizeof(corveth_bitmaps::kBitmaps[0]);",
              "    return corveth_bitmaps::kBitmaps;", "}", ""]
    with open(out, "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
