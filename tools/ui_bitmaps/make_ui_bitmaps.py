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


def frame_button(face, mark, pressed, kind):
    """21 x 19 frame button of the borderless dialog: a face with a light or dark rim and a
    close cross, a maximise box or a minimise bar in the middle."""
    body = tuple(max(0, c - 40) for c in face) if pressed else face
    img = canvas(21, 19, body)
    rim = (20, 20, 30) if pressed else (150, 160, 200)
    rect(img, 0, 0, 21, 1, rim)
    rect(img, 0, 0, 1, 19, rim)
    if kind == "close":
        for d in range(9):
            img[5 + d][6 + d] = mark
            img[5 + d][14 - d] = mark
    elif kind == "maximise":
        rect(img, 6, 5, 15, 6, mark)
        rect(img, 6, 13, 15, 14, mark)
        rect(img, 6, 5, 7, 14, mark)
        rect(img, 14, 5, 15, 14, mark)
    else:
        rect(img, 6, 12, 15, 14, mark)
    return img


def frame_corner():
    """21 x 21 bottom-left corner of the borderless dialog's frame (mirrored for the right)."""
    img = canvas(21, 21, (25, 26, 37))
    rect(img, 0, 0, 1, 21, (92, 95, 122))
    rect(img, 0, 20, 21, 21, (92, 95, 122))
    rect(img, 1, 0, 2, 20, (60, 62, 80))
    return img


def caption_tile():
    """30 x 17 tile of the borderless dialog's caption strip: a vertical gradient."""
    img = canvas(30, 17, (0, 0, 0))
    for y in range(17):
        rect(img, 0, y, 30, y + 1, (40 + y * 3, 44 + y * 3, 70 + y * 4))
    return img


def caption_ornament():
    """22 x 19 ornament at the top-left corner of the caption strip."""
    img = canvas(22, 19, (46, 50, 78))
    rect(img, 5, 5, 15, 15, (149, 169, 214))
    rect(img, 8, 8, 12, 12, (46, 50, 78))
    return img


def tree_images():
    """Four 16 x 16 images on green (the transparent colour): an arrow, an empty image, a
    closed folder and an open folder."""
    green = (0, 255, 0)
    img = canvas(64, 16, green)
    for d in range(5):
        rect(img, 4 + d, 3 + d, 5 + d, 13 - d, (40, 40, 140))
    for x0, opened in ((32, False), (48, True)):
        folder = (230, 190, 70) if not opened else (250, 215, 110)
        rect(img, x0 + 1, 4, x0 + 7, 6, folder)
        rect(img, x0 + 1, 6, x0 + 15, 14, folder)
        rect(img, x0 + 1, 13, x0 + 15, 14, (150, 110, 30))
        if opened:
            rect(img, x0 + 3, 8, x0 + 15, 9, (150, 110, 30))
    return img


def ylvane_bitmaps():
    face, mark = (58, 62, 92), (235, 235, 245)
    return [
        (16029, "minimise", frame_button(face, mark, False, "minimise")),
        (16030, "frame_corner", frame_corner()),
        (16031, "caption_tile", caption_tile()),
        (16032, "close", frame_button(face, mark, False, "close")),
        (16033, "close_pressed", frame_button(face, mark, True, "close")),
        (16034, "maximise", frame_button(face, mark, False, "maximise")),
        (16035, "maximise_pressed", frame_button(face, mark, True, "maximise")),
        (16036, "caption_ornament", caption_ornament()),
        (16037, "minimise_pressed", frame_button(face, mark, True, "minimise")),
        (16067, "size_grip", size_grip()),
        (16402, "tree_images", tree_images()),
    ]


def main():
    args = sys.argv[1:]
    ylvane = "--ylvane" in args
    args = [a for a in args if a != "--ylvane"]
    out = Path(args[0] if args else ("gui/Ylvane/res/bitmaps" if ylvane else "platform/ui/res/bitmaps"))
    out.mkdir(parents=True, exist_ok=True)
    if ylvane:
        bitmaps = ylvane_bitmaps()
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
