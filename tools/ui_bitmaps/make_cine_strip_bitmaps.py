#!/usr/bin/env python3
"""Draws the monitor cine strip's pictures as PNG files: the eight buttons (first, previous, play
backward, stop, play forward, next, last, record) as one strip of eight per state (normal,
pressed, hovered), the all-images and synchronisation toggles (off, off hovered, on hovered, on)
and the options button (normal, hovered), each in a small and a large size.

Run: tools/ui_bitmaps/make_cine_strip_bitmaps.py viewer/module/res/bitmaps
Each file is named <resource id>_<name>.png; magenta (255, 0, 255) marks transparent pixels, white
those of the options button.
"""
import sys
from pathlib import Path

from make_thumbnail_bitmaps import triangle
from make_ui_bitmaps import MAGENTA, canvas, rect, write_png

WHITE = (255, 255, 255)
# Button faces and glyphs by state, as the thumbnail bar's buttons: normal, pressed, hovered.
FACES = {"normal": (70, 73, 92), "pressed": (44, 46, 60), "hover": (96, 100, 124)}
GLYPHS = {"normal": (230, 230, 230), "pressed": (200, 200, 200), "hover": (255, 255, 255)}
RECORD = {"normal": (210, 60, 60), "pressed": (170, 40, 40), "hover": (240, 90, 90)}
ON = (200, 170, 60)
# Size band: button side, toggle sizes, then the ids of the button strips (normal, pressed,
# hovered), the all-images toggle (off, off hovered, on hovered, on), the synchronisation toggle
# (the same order) and the options button (normal, hovered).
BANDS = [
    ("small", 24, (26, 24), (31, 24), (6531, 6533, 6529), (6523, 6521, 6509, 6511), (6527, 6525, 6517, 6519),
     (6515, 6513)),
    ("large", 41, (43, 41), (51, 41), (6532, 6534, 6530), (6524, 6522, 6510, 6512), (6528, 6526, 6518, 6520),
     (6516, 6514)),
]
BUTTONS = ["first", "previous", "play_backward", "stop", "play_forward", "next", "last", "record"]


def disc(img, cx, cy, radius, colour):
    for y in range(cy - radius, cy + radius + 1):
        for x in range(cx - radius, cx + radius + 1):
            if (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius and 0 <= y < len(img) and 0 <= x < len(img[0]):
                img[y][x] = colour


def glyph(img, x0, side, button, state):
    """Button's picture in the cell starting at x0: bars and triangles as a player's buttons."""
    colour = GLYPHS[state]
    cx, cy = x0 + side // 2, side // 2
    size = max(6, side * 5 // 12)
    bar = max(2, side // 12)
    half = size // 2
    if button in ("first", "last"):
        left = button == "first"
        triangle(img, cx + (bar if left else -bar), cy, size, "left" if left else "right", colour)
        x = cx - half - bar if left else cx + half
        rect(img, x, cy - half, x + bar, cy + half + 1, colour)
    elif button in ("previous", "next"):
        left = button == "previous"
        for shift in (-half // 2 - 1, half // 2 + 1):
            triangle(img, cx + shift, cy, max(4, size * 2 // 3), "left" if left else "right", colour)
    elif button in ("play_backward", "play_forward"):
        triangle(img, cx, cy, size, "left" if button == "play_backward" else "right", colour)
    elif button == "stop":
        rect(img, cx - half + 1, cy - half + 1, cx + half, cy + half, colour)
    else:
        disc(img, cx, cy, half, RECORD[state])


def button_strip(side, state):
    img = canvas(side * 8, side, MAGENTA)
    for i, button in enumerate(BUTTONS):
        x0 = i * side
        rect(img, x0 + 2, 2, x0 + side - 2, side - 2, FACES[state])
        glyph(img, x0, side, button, state)
    return img


def toggle(size, on, hovered, kind):
    """The all-images toggle (a grid of four panes) or the synchronisation toggle (two linked
    panes), lit when on."""
    w, h = size
    img = canvas(w, h, MAGENTA)
    rect(img, 2, 2, w - 2, h - 2, FACES["hover" if hovered else "normal"])
    colour = ON if on else GLYPHS["hover" if hovered else "normal"]
    pad = max(4, h // 5)
    if kind == "all":
        cell = (min(w, h) - 2 * pad - 2) // 2
        x0, y0 = (w - 2 * cell - 2) // 2, (h - 2 * cell - 2) // 2
        for gx in range(2):
            for gy in range(2):
                x, y = x0 + gx * (cell + 2), y0 + gy * (cell + 2)
                rect(img, x, y, x + cell, y + cell, colour)
    else:
        pane = (w - 2 * pad - 4) // 2
        top, bottom = pad, h - pad
        for x in (pad, w - pad - pane):
            rect(img, x, top, x + pane, bottom, colour)
        middle = h // 2
        rect(img, pad + pane, middle - 1, w - pad - pane, middle + 1, colour)
    return img


def options(side, hovered):
    """A gear-like mark: a ring with four teeth, on white."""
    img = canvas(side, side, WHITE)
    rect(img, 2, 2, side - 2, side - 2, FACES["hover" if hovered else "normal"])
    # White is the key colour here: the hovered glyph stays just off white.
    colour = (245, 245, 245) if hovered else GLYPHS["normal"]
    c = side // 2
    outer, inner = side // 4, side // 9
    disc(img, c, c, outer, colour)
    disc(img, c, c, inner, FACES["hover" if hovered else "normal"])
    tooth = max(1, side // 14)
    for dx, dy in ((0, -1), (0, 1), (-1, 0), (1, 0)):
        x, y = c + dx * (outer + tooth), c + dy * (outer + tooth)
        rect(img, x - tooth, y - tooth, x + tooth + 1, y + tooth + 1, colour)
    return img


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    out.mkdir(parents=True, exist_ok=True)
    for band, side, all_size, sync_size, strips, all_ids, sync_ids, option_ids in BANDS:
        for state, res_id in zip(("normal", "pressed", "hover"), strips):
            write_png(out / f"{res_id}_cine_buttons_{state}_{band}.png", button_strip(side, state))
        looks = [(False, False, "off"), (False, True, "off_hover"), (True, True, "on_hover"), (True, False, "on")]
        for (on, hovered, name), all_id, sync_id in zip(looks, all_ids, sync_ids):
            write_png(out / f"{all_id}_cine_all_{name}_{band}.png", toggle(all_size, on, hovered, "all"))
            write_png(out / f"{sync_id}_cine_sync_{name}_{band}.png", toggle(sync_size, on, hovered, "sync"))
        for hovered, res_id in zip((False, True), option_ids):
            write_png(out / f"{res_id}_cine_options_{'hover' if hovered else 'normal'}_{band}.png",
                      options(side, hovered))


if __name__ == "__main__":
    main()
