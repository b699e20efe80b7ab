#!/usr/bin/env python3
"""Draws the window layer's own bitmaps and writes them as PNG files.

Run: tools/ui_bitmaps/make_ui_bitmaps.py platform/ui/res/bitmaps
     tools/ui_bitmaps/make_ui_bitmaps.py --ylvane gui/Ylvane/res/bitmaps
Each file is named <resource id>_<name>.png; magenta (255, 0, 255) marks transparent pixels.
"""
import struct
import sys
import zlib
from pathlib import Path

MAGENTA = (255, 0, 255)


def write_png(path, pixels):
    h = len(pixels)
    w = len(pixels[0])
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9))
    png += chunk(b"IEND", b"")
    path.write_bytes(png)


def canvas(w, h, colour):
    return [[colour for _ in range(w)] for _ in range(h)]


def rect(img, x0, y0, x1, y1, colour):
    for y in range(max(0, y0), min(len(img), y1)):
        for x in range(max(0, x0), min(len(img[0]), x1)):
            img[y][x] = colour


def caption_buttons():
    """Minimise, maximise, close, restore; 16 x 14 each, rounded corners keyed out."""
    cw, ch = 16, 14
    img = canvas(cw * 4, ch, MAGENTA)
    face, glyph = (58, 64, 92), (236, 238, 245)
    for i in range(4):
        x0 = i * cw
        rect(img, x0 + 1, 0, x0 + cw - 1, ch, face)
        rect(img, x0, 1, x0 + cw, ch - 1, face)
        if i == 0:
            rect(img, x0 + 4, 9, x0 + 12, 11, glyph)
        elif i == 1:
            rect(img, x0 + 4, 3, x0 + 12, 11, glyph)
            rect(img, x0 + 5, 5, x0 + 11, 10, face)
        elif i == 2:
            for d in range(8):
                for t in (0, 1):
                    img[3 + d][x0 + 4 + d + t] = (232, 80, 64)
                    img[3 + d][x0 + 11 - d + t] = (232, 80, 64)
        else:
            rect(img, x0 + 6, 2, x0 + 13, 8, glyph)
            rect(img, x0 + 7, 4, x0 + 12, 7, face)
            rect(img, x0 + 3, 6, x0 + 10, 12, glyph)
            rect(img, x0 + 4, 8, x0 + 9, 11, face)
    return img


def button_faces():
    """A 24 x 24 button face per state: normal, hover, pressed, disabled."""
    cs = 24
    img = canvas(cs * 4, cs, MAGENTA)
    fills = [(96, 104, 140), (120, 132, 176), (60, 66, 96), (130, 130, 130)]
    edges = [(200, 206, 230), (230, 236, 255), (30, 34, 52), (170, 170, 170)]
    for i in range(4):
        x0 = i * cs
        rect(img, x0 + 1, 0, x0 + cs - 1, cs, edges[i])
        rect(img, x0, 1, x0 + cs, cs - 1, edges[i])
        rect(img, x0 + 2, 2, x0 + cs - 2, cs - 2, fills[i])
    return img


def check_marks():
    """13 x 13 check box per state: unchecked, checked, indeterminate, disabled."""
    cs = 13
    img = canvas(cs * 4, cs, MAGENTA)
    for i in range(4):
        x0 = i * cs
        rect(img, x0, 0, x0 + cs, cs, (40, 44, 60))
        rect(img, x0 + 1, 1, x0 + cs - 1, cs - 1, (240, 242, 248) if i < 3 else (190, 190, 190))
        if i == 1:
            for d in range(4):
                rect(img, x0 + 3 + d, 6 + d - 1, x0 + 4 + d, 6 + d + 1, (20, 120, 40))
            for d in range(5):
                rect(img, x0 + 6 + d, 8 - d - 1, x0 + 7 + d, 8 - d + 1, (20, 120, 40))
        elif i == 2:
            rect(img, x0 + 3, 5, x0 + 10, 8, (20, 120, 40))
    return img


def probe_pattern():
    """8 x 4 pattern with known pixels for tests: magenta key, primaries, a grey ramp."""
    img = canvas(8, 4, MAGENTA)
    img[0][0] = (255, 0, 0)
    img[0][1] = (0, 255, 0)
    img[0][2] = (0, 0, 255)
    for x in range(8):
        img[3][x] = (x * 32, x * 32, x * 32)
    return img


def size_grip():
    """17 x 17 size grip of resizable dialogs: three diagonal ridges towards the corner."""
    img = canvas(17, 17, (212, 208, 200))
    light, dark = (255, 255, 255), (128, 128, 128)
    for start in (4, 8, 12):
        for d in range(17 - start):
            x, y = start + d, 16 - d
            img[y][x] = dark
            if x + 1 < 17:
                img[y][x + 1] = dark
            if x - 1 >= 0:
                img[y][x - 1] = light
    return img


def main():
    args = sys.argv[1:]
    ylvane = "--ylvane" in args
    args = [a for a in args if a != "--ylvane"]
    out = Path(args[0] if args else ("gui/Ylvane/res/bitmaps" if ylvane else "platform/ui/res/bitmaps"))
    out.mkdir(parents=True, exist_ok=True)
    if ylvane:
        bitmaps = [(16067, "size_grip", size_grip())]
    else:
        bitmaps = [
            (32001, "caption_buttons", caption_buttons()),
            (32002, "button_faces", button_faces()),
            (32003, "check_marks", check_marks()),
            (32004, "probe_pattern", probe_pattern()),
        ]
    for rid, name, img in bitmaps:
        write_png(out / f"{rid}_{name}.png", img)


if __name__ == "__main__":
    main()
