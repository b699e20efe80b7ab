#!/usr/bin/python3
"""Draws the 32 x 32 icons of the waveform viewer's control-bar buttons and writes them as a
C++ source whose RegisterKestrinIcons() adds them to the program's own module.

usage: make_kestrin_icons.py OUT.cpp
Magenta (255, 0, 255) marks transparent pixels. Each icon is a glyph on a round plate."""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "bitmap_source"))
from bitmap_source import MAGENTA, png  # noqa: E402

SIZE = 32

# 5 x 7 glyphs of the characters the icons use.
FONT = {
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11110", "00001", "00001", "01110", "00001", "00001", "11110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "i": ["00100", "00000", "01100", "00100", "00100", "00100", "01110"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "Z": ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
}

# id: (plate colour, text)
ICONS = {
    176: ((40, 120, 200), "O"),    # open
    177: ((200, 60, 60), "X"),     # close
    179: ((60, 150, 80), "6"),     # 6 channel
    180: ((60, 150, 80), "3"),     # 3 channel
    181: ((150, 100, 40), "U"),    # user select
    182: ((60, 150, 80), "12"),    # 12 channel
    184: ((110, 110, 110), "Z"),   # zoom
    185: ((110, 110, 110), "S"),   # setting
    187: ((40, 120, 200), "i"),    # information
    188: ((170, 40, 40), "E"),     # exit
    191: ((90, 90, 160), "P"),     # print
}


def icon(plate, text):
    pixels = [[MAGENTA] * SIZE for _ in range(SIZE)]
    centre = (SIZE - 1) / 2
    for y in range(SIZE):
        for x in range(SIZE):
            d = ((x - centre) ** 2 + (y - centre) ** 2) ** 0.5
            if d <= 14.5:
                shade = 1.15 if y < SIZE / 2 else 0.9
                pixels[y][x] = tuple(min(255, int(c * shade)) for c in plate)
    scale = 3 if len(text) == 1 else 2
    width = len(text) * 5 * scale + (len(text) - 1) * scale
    left, top = (SIZE - width) // 2, (SIZE - 7 * scale) // 2
    for n, ch in enumerate(text):
        for gy, row in enumerate(FONT[ch]):
            for gx, bit in enumerate(row):
                if bit != "1":
                    continue
                for sy in range(scale):
                    for sx in range(scale):
                        x = left + n * 6 * scale + gx * scale + sx
                        y = top + gy * scale + sy
                        pixels[y][x] = (255, 255, 255)
    return png(pixels)


def main():
    out = sys.argv[1]
    lines = ["// Drawn by tools/kestrin_icons/make_kestrin_icons.py; do not edit.",
             '#include "Kestrin/KestrinResources.h"', '#include "ui/ResourceModule.h"', "",
             "namespace kestrin_icons {", ""]
    for number, (plate, text) in sorted(ICONS.items()):
        data = icon(plate, text)
        body = ", ".join(str(b) for b in data)
        lines.append(f"const unsigned char kIcon{number}[] = {{{body}}};")
    lines += ["", "const ResourceBitmap kIcons[] = {"]
    for number in sorted(ICONS):
        lines.append(f"    {{{number}, kIcon{number}, sizeof(kIcon{number})}},")
    lines += ["};", "", "} // namespace kestrin_icons", "",
              "void RegisterKestrinIcons()", "{",
              "    AfxRegisterResourceModule(nullptr, kestrin_icons::kIcons,",
              "                              sizeof(kestrin_icons::kIcons) / sizeof(kestrin_icons::kIcons[0]));",
              "}", ""]
    with open(out, "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
