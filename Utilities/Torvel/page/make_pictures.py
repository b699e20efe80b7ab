"""Draws the pictures the report page shows beside the program: the banner "Company.jpg"
and the section mark "section.gif".

usage: make_pictures.py FOLDER"""
import sys
from pathlib import Path

from PIL import Image, ImageDraw


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    banner = Image.new("RGB", (160, 36), (31, 78, 140))
    draw = ImageDraw.Draw(banner)
    for x in range(160):
        draw.line([(x, 30), (x, 35)], fill=(31 + x // 2, 78 + x // 3, 140 + x // 3))
    draw.rectangle([6, 6, 26, 26], outline=(255, 255, 255), width=3)
    draw.text((34, 10), "TESSARIN", fill=(255, 255, 255))
    banner.save(folder / "Company.jpg", quality=90)
    mark = Image.new("P", (12, 12), 0)
    mark.putpalette([255, 255, 255, 31, 78, 140])
    ImageDraw.Draw(mark).polygon([(2, 1), (10, 6), (2, 11)], fill=1)
    mark.save(folder / "section.gif", transparency=0)


if __name__ == "__main__":
    main()
