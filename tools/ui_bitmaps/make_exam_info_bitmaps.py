#!/usr/bin/env python3
"""Draws the exam-information dialog's Up and Down button strips (four button states side by
side, three zoom bands) as PNG files.

Run: tools/ui_bitmaps/make_exam_info_bitmaps.py viewer/workflow/res/bitmaps
Each file is named <resource id>_<name>.png; magenta (255, 0, 255) marks transparent pixels.
"""
import sys
from pathlib import Path

from make_thumbnail_bitmaps import triangle
from make_ui_bitmaps import MAGENTA, canvas, write_png

# Zoom band: one state's size, the up arrow's id, the down arrow's id.
BANDS = [((16, 12), 6087, 6084), ((19, 14), 6089, 6086), ((26, 19), 6088, 6085)]
GLYPHS = [(230, 230, 230), (255, 255, 255), (200, 200, 200), (120, 120, 120)]


def strip(w, h, direction):
    img = canvas(w * 4, h, MAGENTA)
    size = max(4, min(w, h) // 2)
    for state in range(4):
        triangle(img, state * w + w // 2, h // 2, size, direction, GLYPHS[state])
    return img


def main():
    out = Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    out.mkdir(parents=True, exist_ok=True)
    for (w, h), up, down in BANDS:
        write_png(out / f"{up}_exam_info_up.png", strip(w, h, "up"))
        write_png(out / f"{down}_exam_info_down.png", strip(w, h, "down"))


if __name__ == "__main__":
    main()
