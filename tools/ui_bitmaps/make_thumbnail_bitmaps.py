#!/usr/bin/env python3
"""Draws the thumbnail bar's shift-button strips (four button states side by side) as PNG files.

Run: tools/ui_bitmaps/make_thumbnail_bitmaps.py viewer/thumbnail/res/bitmaps
Each file is named <resource id>_<name>.png; magenta (255, 0, 255) marks transparent pixels.
"""
import sys
from pathlib import Path

from make_ui_bitmaps import MAGENTA, canvas, rect, write_png

# Zoom band: state size of the vertical bar's buttons, ids (vertical one-back, page-back,
# one-forward, page-forward, then the horizontal four).
BANDS = [
    ((39, 28), [6466, 6465, 6471, 6429, 6463, 6464, 6462, 6461]),
    ((47, 34), [6473, 6474, 6475, 6476, 6478, 6477, 6472, 6480]),
    ((62, 45), [6434, 6435, 6470, 6460, 6430, 6431, 6432, 6433]),
]
NAMES = ["one_back", "page_back", "one_forward", "page_forward"]
FACES = [(70, 73, 92), (96, 100, 124), (44, 46, 60), (70, 73, 92)]
GLYPHS = [(230, 230, 230), (255, 255, 255), (200, 200, 200), (120, 120, 120)]


def triangle(img, cx, cy, size, direction, colour):
    """A filled triangle pointing up, down, left or right with its centre at (cx, cy)."""
    for step in range(size):
        half = step
        if direction in ("up", "down"):
            y = cy - size // 2 + step if direction == "up" else cy + size // 2 - step
            rect(img, cx - half, y, cx + half + 1, y + 1, colour)
        else:
            x = cx - size // 2 + step if direction == "left" else cx + size // 2 - step
            rect(img, x, cy - half, x + 1, cy + half + 1, colour)


def strip(w, h, button, vertical):
    img = canvas(w * 4, h, MAGENTA)
    back = button in (0, 1)
    direction = ("up" if back else "down") if vertical else ("left" if back else "right")
    double = button in (1, 3)
    size = max(4, min(w, h) // 3)
    for state in range(4):
        x0 = state * w
        rect(img, x0 + 1, 1, x0 + w - 1, h - 1, FACES[state])
        cx, cy = x0 + w // 2, h // 2
        if double:
            offset = size // 2 + 1
            for shift in (-offset, offset):
                if vertical:
                    triangle(img, cx, cy + shift, size, direction, GLYPHS[state])
                else:
                    triangle(img, cx + shift, cy, size, direction, GLYPHS[state])
        else:
            triangle(img, cx, cy, size, direction, GLYPHS[state])
    return img


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    out.mkdir(parents=True, exist_ok=True)
    for (w, h), ids in BANDS:
        for i, res_id in enumerate(ids):
            vertical = i < 4
            size = (w, h) if vertical else (h, w)
            name = ("v_" if vertical else "h_") + NAMES[i % 4]
            write_png(out / f"{res_id}_{name}.png", strip(size[0], size[1], i % 4, vertical))


if __name__ == "__main__":
    main()
