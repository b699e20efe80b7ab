"""Checks filtered buffers against scipy.ndimage and numpy.

Each line of <dir>/cases.txt: name kind strength width height channels. <name>.in holds the
input bytes, <name>.out what the filter wrote (into a buffer preset to 0). Interior pixels
must equal the oracle; exits 1 naming the first case that differs.
"""
import sys
import numpy as np
from scipy import ndimage

folder = sys.argv[1]


def load(name, dtype, shape):
    return np.fromfile(f"{folder}/{name}", dtype=dtype).reshape(shape)


def rounded_div(sums, divisor):
    q = (np.abs(sums) + divisor // 2) // divisor
    return np.sign(sums) * q


def convolve_interior(image, kernel, divisor, lo, hi):
    # The filter convolves (mirrored kernel); ndimage.correlate with the flipped kernel is
    # the same sum.
    flipped = np.flip(np.array(kernel, dtype=np.int64))
    planes = image[..., None] if image.ndim == 2 else image
    out = np.stack([ndimage.correlate(planes[..., c].astype(np.int64), flipped, mode="constant")
                    for c in range(planes.shape[2])], axis=-1)
    out = np.clip(rounded_div(out, divisor), lo, hi)
    return out.reshape(image.shape)


def kernel_of(kind, strength):
    if kind == "average":
        side = 2 * strength + 1
        return np.ones((side, side), dtype=np.int64), side * side
    if kind == "sharpen":
        k = -np.ones((3, 3), dtype=np.int64)
        k[1, 1] = 12 - strength
        return k, 4 - strength
    if kind == "sharpen16":
        k = -np.ones((3, 3), dtype=np.int64)
        k[1, 1] = 13 - strength
        return k, 5 - strength
    if kind == "edge":
        k = -np.ones((3, 3), dtype=np.int64)
        k[1, 1] = 9
        return k, 1
    emboss = {1: [[-1, 0, 0], [0, 0, 0], [0, 0, 1]], 2: [[-1, -1, 0], [-1, 0, 1], [0, 1, 1]],
              3: [[-1, -1, -1], [-1, 0, 1], [1, 1, 1]]}
    return np.array(emboss[strength], dtype=np.int64), 1


def expected(kind, strength, image):
    if kind == "median":
        planes = image[..., None] if image.ndim == 2 else image
        out = np.stack([ndimage.median_filter(planes[..., c], size=3, mode="constant")
                        for c in range(planes.shape[2])], axis=-1)
        return out.reshape(image.shape), 1
    if kind == "equalize":
        counts = np.bincount(image.ravel(), minlength=256)
        cdf = (np.cumsum(counts).astype(np.float32) / np.float32(image.size)).astype(np.float32)
        table = np.trunc(cdf.astype(np.float64) * 255.0).astype(np.uint8)
        return table[image], 0
    if kind == "gamma":
        g = 0.4504504504504504
        v = np.arange(256, dtype=np.float64)
        table = np.clip(np.trunc(v ** g / (255.0 ** g / 255.0)), 0, 255).astype(np.uint8)
        return table[image], 0
    kernel, divisor = kernel_of(kind, strength)
    if kind == "sharpen16":
        return convolve_interior(image, kernel, divisor, -32768, 32767), kernel.shape[0] // 2
    out = convolve_interior(image, kernel, divisor, 0, 255)
    if kind == "emboss":
        out = np.where(out < 128, out + 128, 255)
    return out, kernel.shape[0] // 2


failed = False
for line in open(f"{folder}/cases.txt"):
    name, kind, strength, width, height, channels = line.split()
    strength, width, height, channels = int(strength), int(width), int(height), int(channels)
    dtype = np.int16 if kind == "sharpen16" else np.uint8
    shape = (height, width) if channels == 1 else (height, width, channels)
    image = load(name + ".in", dtype, shape)
    got = load(name + ".out", dtype, shape).astype(np.int64)
    want, border = expected(kind, strength, image)
    want = want.astype(np.int64)
    if border:
        got = got[border:-border, border:-border]
        want = want[border:-border, border:-border]
    if not np.array_equal(got, want):
        diff = np.argwhere(got != want)[0]
        print(f"{name}: first difference at {tuple(diff)}: got {got[tuple(diff)]}, want {want[tuple(diff)]}")
        failed = True
sys.exit(1 if failed else 0)
