#!/usr/bin/python3
"""Prints the elements of a parameter stream, one a line: the tag, the length and the values
the layout of that tag gives, read with struct independently of the code that wrote them."""
import struct
import sys

EMPTY = {5837, 5838, 5891, 5892, 5893, 5894}
LAYOUTS = {
    10051: "<16d", 10052: "<16d", 10053: "<16d", 10104: "<16d",
    32005: "<2d", 32006: "<2d", 32007: "<2d",
    34020: "<i", 34015: "<i", 10070: "<d", 10071: "<d", 34000: "<3d", 34001: "<4d", 34002: "<4d",
    # light: type, diffuse, specular, ambient, position, direction, range, falloff,
    # three attenuations, theta, phi
    34012: "<i4f4f4f3f3f7f",
    # material: diffuse, ambient, specular, emissive, power
    34011: "<4f4f4f4f1f",
}

data = open(sys.argv[1], "rb").read()
at = 0
while at + 2 <= len(data):
    (tag,) = struct.unpack_from("<H", data, at)
    at += 2
    if tag in EMPTY:
        print(tag, 0)
        continue
    (length,) = struct.unpack_from("<I", data, at)
    at += 4
    layout = LAYOUTS[tag]
    assert struct.calcsize(layout) == length, (tag, length)
    values = struct.unpack_from(layout, data, at)
    at += length
    print(tag, length, " ".join(repr(float(v)) for v in values))
