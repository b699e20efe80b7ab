"""The image filter dialog's filters worked out with scipy.ndimage and numpy.

Arguments: folder width height channels. Reads <folder>/source.raw (rows of width x channels
bytes) and writes <folder>/<case>.raw for every case: the filtered image in a zero-filled
buffer, the border that each filter leaves untouched kept at 0.
"""
import sys

import numpy as np
from scipy import ndimage

folder, width, height, channels = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
shape = (height, width) if channels == 1 else (height, width, channels)
source = np.fromfile(f"{folder}/source.raw", dtype=np.uint8).reshape(shape)


def planes(image):
    return image[..., None] if image.ndim == 2 else image


def convolve(image, kernel, divisor):
    flipped = np.flip(np.array(kernel, dtype=np.int64))
    out = np.stack([ndimage.correlate(p.astype(np.int64), flipped, mode="constant")
                    for p in np.moveaxis(planes(image), -1, 0)], axis=-1)
    q = np.sign(out) * ((np.abs(out) + divisor // 2) // divisor)
    return np.clip(q, 0, 255).astype(np.uint8).reshape(image.shape)


def bordered(image, border):
    out = np.zeros_like(image)
    out[border:-border, border:-border] = image[border:-border, border:-border]
    return out


def grey(image):
    return np.clip(np.round(image[..., 0] * 0.299 + image[..., 1] * 0.587 + image[..., 2] * 0.114), 0, 255).astype(np.uint8)


def sharpen(s):
    k = -np.ones((3, 3), dtype=np.int64)
    k[1, 1] = 12 - s
    return k, 4 - s


EMBOSS = {1: [[-1, 0, 0], [0, 0, 0], [0, 0, 1]], 2: [[-1, -1, 0], [-1, 0, 1], [0, 1, 1]],
          3: [[-1, -1, -1], [-1, 0, 1], [1, 1, 1]]}
EDGE = [[-1, -1, -1], [-1, 9, -1], [-1, -1, -1]]

cases = {}
cases["none"] = source
cases["median"] = bordered(np.stack([ndimage.median_filter(p, size=3, mode="constant")
                                     for p in np.moveaxis(planes(source), -1, 0)], axis=-1).reshape(shape), 1)
cases["edge"] = bordered(convolve(source, EDGE, 1), 1)
for s in (1, 2, 3):
    side = 2 * s + 1
    cases[f"average{s}"] = bordered(convolve(source, np.ones((side, side), dtype=np.int64), side * side), s)
    k, d = sharpen(s)
    cases[f"sharpen{s}"] = bordered(convolve(source, k, d), 1)
    flat = source if channels == 1 else grey(source)
    # The lift by 128 runs over the whole buffer, the untouched border too.
    e = bordered(convolve(flat, EMBOSS[s], 1), 1).astype(np.int64)
    cases[f"emboss{s}"] = np.where(e < 128, e + 128, 255).astype(np.uint8)
if channels == 1:
    counts = np.bincount(source.ravel(), minlength=256)
    cdf = (np.cumsum(counts).astype(np.float32) / np.float32(source.size)).astype(np.float32)
    cases["histogram"] = np.trunc(cdf.astype(np.float64) * 255.0).astype(np.uint8)[source]
    g = 0.4504504504504504
    v = np.arange(256, dtype=np.float64)
    cases["gamma"] = np.clip(np.trunc(v ** g / (255.0 ** g / 255.0)), 0, 255).astype(np.uint8)[source]
else:
    cases["grayscale"] = grey(source)
for name, image in cases.items():
    np.ascontiguousarray(image).tofile(f"{folder}/{name}.raw")
print(" ".join(sorted(cases)))
