"""What the build-time bitmap scripts share: PNG bytes of a picture (rows of RGB tuples) and
the C++ source that hands the pictures to the window layer as resource bitmaps."""

import struct
import zlib

MAGENTA = (255, 0, 255)


def png(pixels):
    height, width = len(pixels), len(pixels[0])
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def bitmap_arrays(bitmaps, prefix):
    """The C++ lines of one array per bitmap and the ResourceBitmap table kBitmaps over them;
    bitmaps maps an id to its PNG bytes."""
    lines = []
    for number, data in sorted(bitmaps.items()):
        lines.append(f"const unsigned char {prefix}{number}[] = {{{', '.join(str(b) for b in data)}}};")
    lines += ["", "const ResourceBitmap kBitmaps[] = {"]
    lines += [f"    {{{number}, {prefix}{number}, sizeof({prefix}{number})}}," for number in sorted(bitmaps)]
    lines.append("};")
    return lines
