"""Checks a printed page rasterised at 254 dpi (a PPM of pdftoppm): the 5 mm grid lines lie
every 50 pixels from (150, 150) and the squares between them are white paper. Prints "ok"
or what differs. usage: printed_grid.py PAGE.ppm [WIDTH HEIGHT] (the page's size in
pixels, 2900 x 2050 unless given)."""
import sys

import numpy as np

with open(sys.argv[1], "rb") as f:
    data = f.read()
parts = data.split(maxsplit=4)
width, height = int(parts[1]), int(parts[2])
image = np.frombuffer(parts[4][: width * height * 3], dtype=np.uint8).reshape(height, width, 3).astype(int)
problems = []
expected = (int(sys.argv[2]), int(sys.argv[3])) if len(sys.argv) > 3 else (2900, 2050)
# pdftoppm may round the page up by a pixel.
if abs(width - expected[0]) > 1 or abs(height - expected[1]) > 1:
    problems.append("size %dx%d" % (width, height))
else:
    # The dark green line, softened a little by the image compression of the PDF.
    green = lambda px: px.max() < 140 and px[1] >= px[0] + 15 and px[1] >= px[2] + 15
    for i in range(53):
        if not green(image[152, 150 + 50 * i]):
            problems.append("no vertical line at x=%d: %s" % (150 + 50 * i, image[152, 150 + 50 * i]))
    for i in range(37):
        if not green(image[150 + 50 * i, 2765]):
            problems.append("no horizontal line at y=%d" % (150 + 50 * i))
    if image[175, 175].min() < 200:
        problems.append("square not white: %s" % image[175, 175])
print("ok" if not problems else "\n".join(problems[:10]))
