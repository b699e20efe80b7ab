# Reads a transfer function's binary block with struct, as an outside program would, and
# prints: line count, per line its point count, points, Bright, type, band, marker, opacities,
# level, width; then the colour count, the colours, the shade marker and mode, and the bytes
# left (0 for a whole block).
import struct
import sys

data = open(sys.argv[1], "rb").read()
at = 0
out = []


def take(fmt):
    global at
    values = struct.unpack_from("<" + fmt, data, at)
    at += struct.calcsize("<" + fmt)
    return values


(lines,) = take("i")
out.append(lines)
for _ in range(lines):
    (n,) = take("i")
    out.append(n)
    for _ in range(n):
        out.extend(take("ddd"))
    out.extend(take("diiihffii"))
(colors,) = take("i")
out.append(colors)
for _ in range(colors):
    out.extend(take("ffffi"))
out.extend(take("hi"))
out.append(len(data) - at)
print(" ".join(repr(float(v)) for v in out))
