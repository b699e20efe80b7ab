# Writes the simple-view test frames as dump2dcm texts with their pixels (numpy), and each as
# the file <name>.dcm byte for byte as dump2dcm makes it of them:
# simpleview_frames.py <folder>. Cases: ct512 and ct511 (16-bit, rescale -1024, window 40/400),
# grey256 (8-bit), rgb301 (colour, 301 wide).
import os
import sys

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "app", "Shell",
                                "tests", "x11"))
import dump_writer  # noqa: E402

folder = sys.argv[1]


def write(name, rows, columns, pixels, photometric, bits, samples=1, extra=()):
    lines = [
        "(0008,0016) UI [1.2.840.10008.5.1.4.1.1.7]",
        "(0008,0018) UI [1.2.826.0.1.3680043.2.1143.7.%d.%d]" % (rows, columns),
        "(0008,0060) CS [CT]",
        "(0028,0002) US %d" % samples,
        "(0028,0004) CS [%s]" % photometric,
        "(0028,0010) US %d" % rows,
        "(0028,0011) US %d" % columns,
        "(0028,0030) DS [0.5\\0.5]",
        "(0028,0100) US %d" % bits,
        "(0028,0101) US %d" % (12 if bits == 16 else 8),
        "(0028,0102) US %d" % (11 if bits == 16 else 7),
        "(0028,0103) US 0",
    ]
    if samples > 1:
        lines.append("(0028,0006) US 0")
    lines.extend(extra)
    raw = "%s/%s.raw" % (folder, name)
    pixels.tofile(raw)
    lines.append("(7fe0,0010) %s =%s" % ("OW" if bits == 16 else "OB", raw))
    with open("%s/%s.txt" % (folder, name), "w") as out:
        out.write("\n".join(lines) + "\n")
    dump_writer.write("%s/%s.dcm" % (folder, name), "\n".join(lines) + "\n")


ct = ["(0028,1050) DS [40]", "(0028,1051) DS [400]", "(0028,1052) DS [-1024]", "(0028,1053) DS [1]"]
for size in (512, 511):
    y, x = np.mgrid[0:size, 0:size]
    values = (800 + 300 * np.sin(x / 23.0) + 300 * np.cos(y / 17.0) + (x * 7 + y * 3) % 50).astype("<u2")
    write("ct%d" % size, size, size, values, "MONOCHROME2", 16, extra=ct)
y, x = np.mgrid[0:256, 0:256]
write("grey256", 256, 256, ((x + 2 * y) % 256).astype(np.uint8), "MONOCHROME2", 8)
y, x = np.mgrid[0:40, 0:301]
rgb = np.stack([(x % 256), (y * 6) % 256, ((x + y) * 3) % 256], axis=-1).astype(np.uint8)
write("rgb301", 40, 301, rgb, "RGB", 8, samples=3)
