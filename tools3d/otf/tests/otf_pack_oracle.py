#!/usr/bin/python3
"""Checks of the built-in presets' pack and of preset fixtures, from outside the program.

pack PACK REPORT ROOT   slices the pack by the report's sizes and compares each slice with the
                        unpacked file under ROOT/<category>/<name> (cmp); each member's picture
                        (the bytes after L1 + 8) must be a 120 x 120 JPEG to ImageMagick's
                        identify and decode with djpeg. Prints per member the binary info's lines
                        as read with struct: "<category>/<name> <lines> (<x0> <x1> <x2> <x3> <top>)..."
save OUT NAME...        writes a .save file: per name a 1860-byte record (one segment at stored
                        1124 1224 1424 1624, shading off) and a 40 x 30 BMP from ImageMagick
                        (bmp3:); a name "-" gives a damaged trailing entry (negative pixel offset)."""

import os
import struct
import subprocess
import sys
import tempfile


def lines_of(info):
    count = struct.unpack_from("<i", info, 0)[0]
    at, out = 4, []
    for _ in range(count):
        n = struct.unpack_from("<i", info, at)[0]
        at += 4
        points = [struct.unpack_from("<3d", info, at + 24 * k) for k in range(n)]
        at += 24 * n + 20
        if struct.unpack_from("<h", info, at)[0] == 20000:
            at += 2 + 16
        out.append([p[0] for p in points] + [max(p[1] for p in points)])
    return out


def check_pack(pack, report, root):
    data = open(pack, "rb").read()
    rows = [line.strip().split(",") for line in open(report) if line.startswith("member,")]
    at = 0
    with tempfile.TemporaryDirectory() as scratch:
        for category, name, size in ((r[1], r[2], int(r[3])) for r in rows):
            member = data[at:at + size]
            at += size
            piece = os.path.join(scratch, "member")
            open(piece, "wb").write(member)
            unpacked = os.path.join(root, category, name)
            if subprocess.run(["cmp", "-s", piece, unpacked]).returncode != 0:
                print("differs", category, name)
                return 1
            l1 = struct.unpack_from("<i", member, 0)[0]
            picture = os.path.join(scratch, "picture.jpg")
            open(picture, "wb").write(member[8 + l1:])
            kind = subprocess.run(["identify", "-format", "%m %w %h", picture], capture_output=True, text=True).stdout
            if kind.strip() != "JPEG 120 120":
                print("picture", category, name, kind)
                return 1
            if subprocess.run(["djpeg", "-outfile", os.devnull, picture]).returncode != 0:
                print("djpeg", category, name)
                return 1
            lines = lines_of(member[4:4 + l1])
            print(f"{category}/{name} {len(lines)} " + " ".join(" ".join(f"{v:.4f}" for v in l) for l in lines))
    if at != len(data):
        print("length", at, len(data))
        return 1
    return 0


def record(name):
    r = bytearray(1860)
    raw = name.encode("latin-1")[:100]
    r[0:len(raw)] = raw
    struct.pack_into("<i", r, 100, 0)
    struct.pack_into("<i", r, 116, 1)
    struct.pack_into("<4h", r, 120, 1124, 1224, 1424, 1624)
    struct.pack_into("<f", r, 128, 0.5)
    r[132:148] = bytes([200, 0, 0, 0, 100, 100, 0, 0, 0, 200, 0, 0, 0, 0, 255, 0])
    struct.pack_into("<f", r, 152, 0.25)
    struct.pack_into("<h", r, 156, 1024 + 40)
    struct.pack_into("<h", r, 158, 400)
    r[1660:1665] = b"00000"
    return bytes(r)


def write_save(out, names):
    with tempfile.TemporaryDirectory() as scratch:
        picture = os.path.join(scratch, "p.bmp")
        subprocess.run(["convert", "-size", "40x30", "gradient:red-blue", "bmp3:" + picture], check=True)
        bmp = open(picture, "rb").read()
    with open(out, "wb") as f:
        for name in names:
            if name == "-":
                damaged = bytearray(bmp)
                struct.pack_into("<I", damaged, 10, 10)  # pixels before the headers' end
                f.write(record("damaged") + bytes(damaged))
            else:
                f.write(record(name) + bmp)
    return 0


def main():
    if sys.argv[1] == "pack":
        return check_pack(*sys.argv[2:5])
    return write_save(sys.argv[2], sys.argv[3:])


if __name__ == "__main__":
    sys.exit(main())
