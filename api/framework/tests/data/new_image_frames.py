# Writes one test frame as a dump2dcm text and its pixels (and, where the test needs one, the
# expected result) with numpy, and the frame file <case>.dcm byte for byte as dump2dcm makes it
# of them: new_image_frames.py <case> <folder>.
import os
import sys
import zlib

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "app", "Shell",
                                "tests", "x11"))
import dump_writer  # noqa: E402

case, folder = sys.argv[1], sys.argv[2]
seed = zlib.crc32(case.encode())
rng = np.random.default_rng(seed)
rows, columns = 4, 6
lines = []


def element(tag, vr, value):
    lines.append("(%s) %s %s" % (tag, vr, value))


def image(photometric, bits_allocated, bits_stored, samples=1, signed=0):
    element("0028,0002", "US", samples)
    element("0028,0004", "CS", "[%s]" % photometric)
    if samples > 1:
        element("0028,0006", "US", 0)
    element("0028,0010", "US", rows)
    element("0028,0011", "US", columns)
    element("0028,0100", "US", bits_allocated)
    element("0028,0101", "US", bits_stored)
    element("0028,0102", "US", bits_stored - 1)
    element("0028,0103", "US", signed)


def lut_item(explanation, first, values):
    lines.append("(fffe,e000) na (Item with undefined length #=3)")
    element("0028,3002", "US", "%d\\%d\\16" % (len(values), first))
    element("0028,3003", "LO", "[%s]" % explanation)
    element("0028,3006", "US", "\\".join(str(int(v)) for v in values))
    lines.append("(fffe,e00d) na (ItemDelimitationItem)")


def palette(first, entries, bits=16):
    tables = []
    for colour, tag in enumerate(("1201", "1202", "1203")):
        table = rng.integers(0, 2**bits, entries, dtype=np.uint32)
        element("0028,%s" % ("1101", "1102", "1103")[colour], "US", "%d\\%d\\%d" % (entries, first, bits))
        path = "%s/%s.lut%d" % (folder, case, colour)
        table.astype("<u2").tofile(path)
        element("0028,%s" % tag, "OW", "=" + path)
        tables.append(table)
    return tables


sop_class = "1.2.840.10008.5.1.4.1.1.7"
if case == "tomo" or case == "tomotriples":
    sop_class = "1.2.840.10008.5.1.4.1.1.13.1.3"
element("0008,0016", "UI", "[%s]" % sop_class)
element("0008,0018", "UI", "[1.2.826.0.1.3680043.2.1143.%d]" % (seed % 100000))
element("0008,0060", "CS", "[OT]")

if case == "mono1":
    image("MONOCHROME1", 16, 12)
    pixels = rng.integers(0, 4096, (rows, columns)).astype("<u2")
    element("0018,1600", "CS", "[RECTANGULAR\\CIRCULAR]")
    element("0018,1602", "IS", "[1]")
    element("0018,1604", "IS", "[5]")
    element("0018,1606", "IS", "[1]")
    element("0018,1608", "IS", "[3]")
    element("0018,1610", "IS", "[2\\3]")
    element("0018,1612", "IS", "[2]")
    element("0028,1050", "DS", "[40\\400]")
    element("0028,1051", "DS", "[80\\1500]")
    element("0028,1055", "LO", "[SOFT\\BONE]")
elif case == "mono8":
    image("MONOCHROME2", 8, 8)
    pixels = rng.integers(20, 200, (rows, columns)).astype(np.uint8)
elif case == "rgb":
    image("RGB", 8, 8, samples=3)
    pixels = rng.integers(0, 256, (rows, columns, 3)).astype(np.uint8)
elif case == "voilut":
    image("MONOCHROME2", 16, 12)
    pixels = rng.integers(0, 4096, (rows, columns)).astype("<u2")
    lines.append("(0028,3010) SQ (Sequence with undefined length #=2)")
    lut_item("CURVE_A", 0, np.linspace(0, 65535, 8))
    lut_item("CURVE_B", 16, np.sqrt(np.linspace(0, 1, 8)) * 65535)
    lines.append("(fffe,e0dd) na (SequenceDelimitationItem)")
    element("0028,1050", "DS", "[2048\\300]")
    element("0028,1051", "DS", "[4096\\600]")
    element("0028,1055", "LO", "[OTHER\\CURVE_B]")
elif case == "tomo" or case == "tomotriples":
    image("MONOCHROME2", 16, 12)
    pixels = rng.integers(0, 4096, (rows, columns)).astype("<u2")
    element("0028,0008", "IS", "[1]")
    lines.append("(5200,9229) SQ (Sequence with undefined length #=1)")
    lines.append("(fffe,e000) na (Item with undefined length #=1)")
    lines.append("(0028,9132) SQ (Sequence with undefined length #=1)")
    if case == "tomo":
        lut_item("TOMO_CURVE", 0, np.linspace(65535, 0, 8))
    else:
        lines.append("(fffe,e000) na (Item with undefined length #=3)")
        element("0028,1050", "DS", "[1000\\1800]")
        element("0028,1051", "DS", "[2000\\900]")
        element("0028,1055", "LO", "[NORMAL\\HARDER]")
        lines.append("(fffe,e00d) na (ItemDelimitationItem)")
    lines.append("(fffe,e0dd) na (SequenceDelimitationItem)")
    lines.append("(fffe,e00d) na (ItemDelimitationItem)")
    lines.append("(fffe,e0dd) na (SequenceDelimitationItem)")
elif case == "palette8":
    image("PALETTE COLOR", 8, 8)
    pixels = rng.integers(0, 256, (rows, columns)).astype(np.uint8)
    palette(0, 256)
elif case == "overlay":
    image("MONOCHROME2", 8, 8)
    pixels = rng.integers(0, 256, (rows, columns)).astype(np.uint8)
    element("6000,0010", "US", rows)
    element("6000,0011", "US", columns)
    element("6000,0040", "CS", "[G]")
    element("6000,0050", "SS", "1\\1")
    element("6000,0100", "US", 1)
    element("6000,0102", "US", 0)
    bits = np.packbits(rng.integers(0, 2, rows * columns).astype(np.uint8), bitorder="little")
    bits = np.concatenate([bits, np.zeros(len(bits) % 2, np.uint8)])
    bits.tofile("%s/%s.bits" % (folder, case))
    element("6000,3000", "OW", "=%s/%s.bits" % (folder, case))
elif case == "spc":
    image("MONOCHROME2", 16, 12)
    element("0008,9205", "CS", "[COLOR]")
    pixels = rng.integers(90, 130, (rows, columns)).astype("<u2")
    first, entries = 100, 16
    tables = palette(first, entries)
    # Values the palettes map take their colour (the high byte of 16-bit entries), the others
    # stay black.
    expected = np.zeros((rows, columns, 3), np.uint8)
    mapped = (pixels >= first) & (pixels < first + entries)
    for c in range(3):
        expected[..., c][mapped] = tables[c][pixels[mapped].astype(int) - first] >> 8
    expected.tofile("%s/%s.expected" % (folder, case))
else:
    sys.exit("unknown case " + case)

pixel_path = "%s/%s.raw" % (folder, case)
pixels.tofile(pixel_path)
element("7fe0,0010", "OB" if pixels.dtype == np.uint8 else "OW", "=" + pixel_path)
with open("%s/%s.txt" % (folder, case), "w") as out:
    out.write("\n".join(lines) + "\n")
dump_writer.write("%s/%s.dcm" % (folder, case), "\n".join(lines) + "\n")
