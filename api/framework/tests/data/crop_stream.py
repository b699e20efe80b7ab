# Reads a volume-of-interest section of the parameter stream with struct: each element is a
# 2-byte tag, then for data a 4-byte length and the bytes. Prints one line per element: the
# tag, the length, and its numbers (planes: the 8 leading bytes as an int64, then 8 doubles).
import struct
import sys

data = open(sys.argv[1], "rb").read()
at = 0
formats = {30001: "<i", 30004: "<i", 30008: "<i", 30002: "<6d", 30003: "<4d", 30006: "<d", 30007: "<d",
           30000: "<q8dq8d"}
while at + 2 <= len(data):
    (tag,) = struct.unpack_from("<H", data, at)
    at += 2
    if tag in (5895, 5896):
        print(tag, 0)
        continue
    (length,) = struct.unpack_from("<I", data, at)
    at += 4
    values = struct.unpack_from(formats[tag], data, at) if tag in formats else ()
    if tag in formats and struct.calcsize(formats[tag]) != length:
        sys.exit("element %d has %d bytes" % (tag, length))
    at += length
    print(tag, length, " ".join(repr(float(v)) for v in values))
