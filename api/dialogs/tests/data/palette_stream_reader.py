"""Reads a pseudo-colour palette stream (count, archive-string title, 768 colour bytes each)
and prints one JSON list of {"title", "rgb"} to standard output."""
import json
import struct
import sys


def read_length(data, pos):
    (n,) = struct.unpack_from("<B", data, pos)
    pos += 1
    wide = False
    if n < 0xFF:
        return n, wide, pos
    (w,) = struct.unpack_from("<H", data, pos)
    pos += 2
    if w == 0xFFFE:
        wide = True
        (n,) = struct.unpack_from("<B", data, pos)
        pos += 1
        if n < 0xFF:
            return n, wide, pos
        (w,) = struct.unpack_from("<H", data, pos)
        pos += 2
    if w < 0xFFFF:
        return w, wide, pos
    (d,) = struct.unpack_from("<I", data, pos)
    return d, wide, pos + 4


def main():
    data = open(sys.argv[1], "rb").read()
    (count,) = struct.unpack_from("<i", data, 0)
    pos = 4
    out = []
    for _ in range(count):
        n, wide, pos = read_length(data, pos)
        size = n * (2 if wide else 1)
        raw = data[pos:pos + size]
        title = raw.decode("utf-16-le") if wide else raw.decode("latin-1")
        pos += size
        rgb = list(data[pos:pos + 768])
        pos += 768
        out.append({"title": title, "wide": wide, "rgb": rgb})
    if pos != len(data):
        raise SystemExit("trailing bytes: %d" % (len(data) - pos))
    json.dump(out, sys.stdout)


main()
