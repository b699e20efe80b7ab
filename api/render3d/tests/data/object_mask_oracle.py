#!/usr/bin/env python3
"""Independent oracle of the object-mask operations: reads a mask of depth slices of
height x width bytes before and after an operation and checks the result with numpy's bit
arithmetic and scipy.ndimage. Prints the voxel counts of bits 0 to 5 of the result.
    make  OUT W H D             a mask of three objects (bits 0, 1, 2) with noise in bits 3 and 6
    noise OUT W H D             every bit of every voxel random
    check OP BEFORE AFTER W H D ARGS...   exit 1 with a reason when AFTER differs
    batch FILE                  each line of FILE one of the above; prints "CODE TEXT" for each
Operations: union|intersection|exclusive|difference A B T; invert S; dilate [xN] S...; erode [xN] S...
(each listed bit N times, once without xN).
"""
import shlex
import sys

import numpy as np
from scipy import ndimage


def load(path, w, h, d):
    return np.fromfile(path, dtype=np.uint8).reshape(d, h, w)


def make(out, w, h, d):
    rng = np.random.default_rng(71)
    z, y, x = np.mgrid[0:d, 0:h, 0:w]
    m = np.zeros((d, h, w), np.uint8)
    m |= (((x - 20) ** 2 + (y - 20) ** 2 + (z - 18) ** 2) < 12 ** 2).astype(np.uint8) << 0
    m |= ((abs(x - 40) < 14) & (abs(y - 26) < 10) & (abs(z - 20) < 12)).astype(np.uint8) << 1
    blob = ndimage.binary_opening(rng.random((d, h, w)) < 0.55, np.ones((2, 2, 2)))
    m |= blob.astype(np.uint8) << 2
    m[:, 0, :] |= 1  # object 0 touches the border
    m |= (rng.random((d, h, w)) < 0.5).astype(np.uint8) << 3
    m |= (rng.random((d, h, w)) < 0.5).astype(np.uint8) << 6
    m.tofile(out)


def noise(out, w, h, d):
    np.random.default_rng(72).integers(0, 256, (d, h, w), np.uint8).tofile(out)


def bit(m, s):
    return (m >> s) & 1 == 1


def expect(op, m, args):
    e = m.copy()
    cube = np.ones((3, 3, 3), bool)
    if op in ("union", "intersection", "exclusive", "difference"):
        a, b, t = map(int, args)
        x, y = bit(m, a), bit(m, b)
        r = {"union": x | y, "intersection": x & y, "exclusive": x ^ y, "difference": x & ~y}[op]
        e = np.where(r, e | (1 << t), e & ~np.uint8(1 << t)).astype(np.uint8)
        if op == "difference":
            e[~r] &= np.uint8(~0x40 & 0xFF)
    elif op == "invert":
        e ^= np.uint8(1 << int(args[0]))
    elif op in ("dilate", "erode"):
        times = 1
        if args[0].startswith("x"):
            times = int(args[0][1:])
            args = args[1:]
        for s in map(int, args):
            b = bit(m, s)
            if op == "dilate":
                r = ndimage.binary_dilation(b, cube, iterations=times)
            else:
                r = ndimage.binary_erosion(b, cube, iterations=times, border_value=1)
            e = np.where(r, e | (1 << s), e & ~np.uint8(1 << s)).astype(np.uint8)
    else:
        raise SystemExit("unknown operation " + op)
    return e


def run(argv):
    """One case: its exit code and what it prints."""
    if argv[0] in ("make", "noise"):
        (make if argv[0] == "make" else noise)(argv[1], *map(int, argv[2:5]))
        return 0, ""
    op, before, after = argv[1:4]
    w, h, d = map(int, argv[4:7])
    args = argv[7:]
    e = expect(op, load(before, w, h, d), args)
    got = load(after, w, h, d)
    if not np.array_equal(e, got):
        diff = np.argwhere(e != got)
        return 1, " ".join(str(x) for x in ["differs at", len(diff), "voxels, first z,y,x", diff[0].tolist(), "expected",
                                          e[tuple(diff[0])], "got", got[tuple(diff[0])]])
    return 0, " ".join(str(int(bit(got, s).sum())) for s in range(6))


def main():
    if sys.argv[1] == "batch":
        # Every line of the file is one case's arguments; one answer line each: the code, then the text.
        with open(sys.argv[2]) as cases:
            for line in cases:
                if line.split():
                    code, text = run(shlex.split(line))
                    print(code, text)
        return 0
    code, text = run(sys.argv[1:])
    if text:
        print(text)
    return code


if __name__ == "__main__":
    sys.exit(main())
