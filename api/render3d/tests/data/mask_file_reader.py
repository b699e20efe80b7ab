#!/usr/bin/env python3
"""Reads a ".msk" mask file with struct and zlib alone and compares its slices with raw bytes.
    mask_file_reader.py MSK RAW W H     exit 0 when the n slices equal RAW (n slices of W x H)
    mask_file_reader.py compress RAW OUT W H   writes Python's level-1 zlib of each slice, raw
                                              slices to OUT as a ".msk" (flag 1)
"""
import struct
import sys
import zlib


def read(path):
    data = open(path, "rb").read()
    flag, n = struct.unpack_from("<iI", data, 0)
    pos = 8
    slices = []
    for _ in range(n):
        (length,) = struct.unpack_from("<I", data, pos)
        pos += 4
        slices.append(zlib.decompress(data[pos:pos + length]))
        pos += length
    if pos != len(data):
        raise SystemExit("trailing bytes")
    return flag, slices


def main():
    if sys.argv[1] == "compress":
        raw = open(sys.argv[2], "rb").read()
        w, h = int(sys.argv[4]), int(sys.argv[5])
        size = w * h
        n = len(raw) // size
        with open(sys.argv[3], "wb") as out:
            out.write(struct.pack("<iI", 1, n))
            for k in range(n):
                s = zlib.compress(raw[k * size:(k + 1) * size], 1)
                out.write(struct.pack("<I", len(s)) + s)
        return 0
    flag, slices = read(sys.argv[1])
    raw = open(sys.argv[2], "rb").read()
    size = int(sys.argv[3]) * int(sys.argv[4])
    if flag == 0 or len(slices) * size != len(raw):
        print("flag", flag, "slices", len(slices), "raw slices", len(raw) / size)
        return 1
    for k, s in enumerate(slices):
        if s != raw[k * size:(k + 1) * size]:
            print("slice", k, "differs")
            return 1
    print(len(slices))
    return 0


if __name__ == "__main__":
    sys.exit(main())
