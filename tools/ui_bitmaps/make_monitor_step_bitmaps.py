#!/usr/bin/env python3
"""Draws the default-layout page's previous-monitor and next-monitor icons (four button states
side by side, one strip per zoom band) as PNG files.

Run: tools/ui_bitmaps/make_monitor_step_bitmaps.py viewer/options/res/bitmaps
Each file is named <resource id>_<name>.png; magenta (255, 0, 255) marks transparent pixels.
"""
import sys
from pathlib import Path

from make_thumbnail_bitmaps import GLYPHS, triangle
from make_ui_bitmaps import MAGENTA, canvas, write_png

# Zoom band: state size, then the ids of the previous and the next icon.
BANDS = [
    ("small", (16, 14), 6079, 6082),
    ("", (20, 17), 6080, 6083),
    ("large", (24, 20), 6081, 6078),
]


def strip(w, h, direction):
    img = canvas(w * 4, h, MAGENTA)
    size = max(4, min(w, h) // 2)
    for state in range(4):
        triangle(img, state * w + w // 2, h // 2, size, direction, GLYPHS[state])
    return img


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    out.mkdir(parents=True, exist_ok=True)
    for band, (w, h), previous, following in BANDS:
        suffix = "_" + band if band else ""
        write_png(out / f"{previous}_monitor_previous{suffix}.png", strip(w, h, "left"))
        write_png(out / f"{following}_monitor_next{suffix}.png", strip(w, h, "right"))


if __name__ == "__main__":
    main()
