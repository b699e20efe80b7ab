# Writes one thumbnail test image with numpy: its dump2dcm text, its pixels and the file
# <case>.dcm made of them byte for byte as `dump2dcm +E` makes it:
#   thumbnail_frames.py <case> <folder>
# and, for a written case, the window buffer a thumbnail of it should make (bottom-up rows of
# the image decimated by step, through the window table):
#   thumbnail_frames.py --window <case> <folder> <step> <centre> <width> <min> <max> <invert> <slope> <intercept>
# --voi takes the values through the file's VOI LUT first (pydicom's apply_voi_lut), --palette
# prints the decimated RGB of a palette colour file (pydicom's apply_color_lut, 8-bit), and
# --rgb the decimated samples of an RGB file.
import os
import subprocess
import sys
import zlib

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "app", "Shell",
                                "tests", "x11"))
import dump_writer  # noqa: E402

# dump2dcm's longest line; it leaves out a longer one (a damaged dump, which +E still writes).
DUMP2DCM_LINE = 4096

SIZES = {"ct512": (512, 512), "ct1000": (800, 1000), "mr12": (200, 240), "mono1": (160, 128), "mono8": (150, 120),
         "rgb": (90, 130), "pal256": (100, 140), "pal16": (100, 140), "voi": (128, 160), "voiflat": (128, 160),
         "padded": (96, 128), "mammo": (200, 160), "badlut": (64, 64), "shortlut": (64, 64), "zerolut": (64, 64),
         "deeplut": (64, 64), "nopalette": (64, 64), "sc": (64, 64), "negslope": (120, 150), "mammor": (200, 160),
         "zerorows": (0, 64), "spc": (64, 64), "ctwide": (320, 256), "cttall": (256, 320)}
# Pixels that are not square, rows apart by the first, columns by the second (mm).
SPACINGS = {"ctwide": (0.6, 0.8), "cttall": (0.9, 0.6)}


def write_case(case, folder):
    seed = zlib.crc32(case.encode())
    rng = np.random.default_rng(seed)
    rows, columns = SIZES[case]
    lines = []

    def element(tag, vr, value):
        lines.append("(%s) %s %s" % (tag, vr, value))

    def image(photometric, bits_allocated, bits_stored, samples=1, signed=0, frames=1):
        element("0028,0002", "US", samples)
        element("0028,0004", "CS", "[%s]" % photometric)
        if samples > 1:
            element("0028,0006", "US", 0)
        if frames > 1:
            element("0028,0008", "IS", "[%d]" % frames)
        element("0028,0010", "US", rows)
        element("0028,0011", "US", columns)
        element("0028,0100", "US", bits_allocated)
        element("0028,0101", "US", bits_stored)
        element("0028,0102", "US", bits_stored - 1)
        element("0028,0103", "US", signed)

    def lut_item(explanation, entries, first, values, bits=16, vr="US"):
        lines.append("(fffe,e000) na (Item with undefined length #=3)")
        element("0028,3002", "US", "%d\\%d\\%d" % (entries, first, bits))
        element("0028,3003", "LO", "[%s]" % explanation)
        if vr == "US":
            element("0028,3006", "US", "\\".join(str(int(v)) for v in values))
        else:
            path = "%s/%s.lutdata" % (folder, case)
            np.asarray(values, dtype="<u2").tofile(path)
            element("0028,3006", "OW", "=" + path)
        lines.append("(fffe,e00d) na (ItemDelimitationItem)")

    def palette(entries, first=0, bits=16, data=True):
        for colour in range(3):
            table = rng.integers(0, 2**bits, entries, dtype=np.uint32)
            element("0028,%s" % ("1101", "1102", "1103")[colour], "US", "%d\\%d\\%d" % (entries % 65536, first, bits))
            if data:
                path = "%s/%s.lut%d" % (folder, case, colour)
                table.astype("<u2").tofile(path)
                element("0028,%s" % ("1201", "1202", "1203")[colour], "OW", "=" + path)

    sop = "1.2.840.10008.5.1.4.1.1.7"
    modality = "OT"
    if case.startswith("ct"):
        sop, modality = "1.2.840.10008.5.1.4.1.1.2", "CT"
    elif case == "mr12":
        sop, modality = "1.2.840.10008.5.1.4.1.1.4", "MR"
    elif case == "mammo":
        sop, modality = "1.2.840.10008.5.1.4.1.1.1.2", "MG"
    element("0008,0016", "UI", "[%s]" % sop)
    element("0008,0018", "UI", "[1.2.826.0.1.3680043.2.1143.9.%d]" % (seed % 100000))
    element("0008,0060", "CS", "[%s]" % modality)
    element("0020,000d", "UI", "[1.2.826.0.1.3680043.2.1143.9.1]")
    element("0020,000e", "UI", "[1.2.826.0.1.3680043.2.1143.9.1.%d]" % (seed % 1000))
    frames = 1
    if case.startswith("ct"):
        image("MONOCHROME2", 16, 16, signed=1)
        yy, xx = np.mgrid[0:rows, 0:columns]
        pixels = ((xx * 3 + yy * 2) % 2400 - 1100 + rng.integers(-20, 20, (rows, columns))).astype("<i2")
        element("0028,1050", "DS", "[40]")
        element("0028,1051", "DS", "[400]")
        element("0028,1052", "DS", "[0]")
        element("0028,1053", "DS", "[1]")
        if case in SPACINGS:
            element("0028,0030", "DS", "[%s\\%s]" % SPACINGS[case])
    elif case in ("mr12", "voi", "voiflat", "badlut", "shortlut", "zerolut", "deeplut"):
        image("MONOCHROME2", 16, 12)
        pixels = rng.integers(0, 4096, (rows, columns)).astype("<u2")
        if case == "mr12":
            element("0028,1050", "DS", "[1800]")
            element("0028,1051", "DS", "[2600]")
        lines.append("(0028,3010) SQ (Sequence with undefined length #=1)") if case != "mr12" else None
        if case == "voi":
            values = (np.sqrt(np.arange(4096) / 4095.0) * 4095).astype(int)
            lut_item("GAMMA", 4096, 0, values, vr="OW")
        elif case == "voiflat":
            lut_item("FLAT", 4096, 0, np.full(4096, 1000), vr="OW")
        elif case == "badlut":
            lut_item("HUGE", 4096, 0, np.arange(120000) % 4096, vr="OW")
        elif case == "shortlut":
            lut_item("SHORT", 4096, 0, np.arange(1000), vr="OW")
        elif case == "zerolut":
            lut_item("ZERO", 0, 0, np.arange(5000), vr="OW")
        elif case == "deeplut":
            lut_item("DEEP", 4096, 0, np.arange(4096), bits=32)
        if case != "mr12":
            lines.append("(fffe,e0dd) na (SequenceDelimitationItem)")
    elif case in ("negslope", "zerorows"):
        image("MONOCHROME2", 16, 12)
        pixels = rng.integers(0, 4096, (rows, columns)).astype("<u2")
        if case == "negslope":
            element("0028,1050", "DS", "[1000]")
            element("0028,1051", "DS", "[3000]")
            element("0028,1052", "DS", "[4095]")
            element("0028,1053", "DS", "[-1]")
    elif case == "spc":
        # Grey values with a supplemental palette over the upper half of the stored range.
        image("MONOCHROME2", 16, 12)
        pixels = rng.integers(0, 4096, (rows, columns)).astype("<u2")
        element("0008,9205", "CS", "[COLOR]")
        element("0028,1050", "DS", "[1024]")
        element("0028,1051", "DS", "[2048]")
        palette(2048, first=2048)
    elif case == "mono1":
        image("MONOCHROME1", 16, 12)
        pixels = rng.integers(0, 4096, (rows, columns)).astype("<u2")
        element("0028,1050", "DS", "[2000]")
        element("0028,1051", "DS", "[3000]")
    elif case in ("mono8", "sc"):
        image("MONOCHROME2", 8, 8)
        pixels = rng.integers(0, 256, (rows, columns)).astype(np.uint8)
        element("0028,1050", "DS", "[128]")
        element("0028,1051", "DS", "[256]")
    elif case == "rgb":
        image("RGB", 8, 8, samples=3)
        pixels = rng.integers(0, 256, (rows, columns, 3)).astype(np.uint8)
    elif case in ("pal256", "pal16", "nopalette"):
        entries = 16 if case == "pal16" else 256
        image("PALETTE COLOR", 8, 8)
        pixels = rng.integers(0, entries, (rows, columns)).astype(np.uint8)
        palette(entries, data=case != "nopalette")
    elif case == "padded":
        frames = 3
        image("MONOCHROME2", 16, 12, frames=frames)
        pixels = rng.integers(100, 4000, (frames, rows, columns)).astype("<u2")
        pixels[:, :8, :] = 0
        element("0028,0120", "US", "0")
    elif case in ("mammo", "mammor"):
        image("MONOCHROME2", 16, 12)
        pixels = rng.integers(0, 4096, (rows, columns)).astype("<u2")
        right = case == "mammor"
        element("0020,0062", "CS", "[R]" if right else "[L ]")
        element("0028,1050", "DS", "[2048]")
        element("0028,1051", "DS", "[4096]")
        lines.append("(0054,0220) SQ (Sequence with undefined length #=1)")
        lines.append("(fffe,e000) na (Item with undefined length #=3)")
        element("0008,0100", "SH", "[r-10242]" if right else "[R-10226]")
        element("0008,0102", "SH", "[SRT]")
        element("0008,0104", "LO", "[medio-lateral oblique]")
        lines.append("(0054,0222) SQ (Sequence with undefined length #=1)")
        lines.append("(fffe,e000) na (Item with undefined length #=3)")
        element("0008,0100", "SH", "[R-102D2]" if right else "[R-102D6]")
        element("0008,0102", "SH", "[SRT]")
        element("0008,0104", "LO", "[magnification]")
        lines.append("(fffe,e00d) na (ItemDelimitationItem)")
        lines.append("(fffe,e0dd) na (SequenceDelimitationItem)")
        lines.append("(fffe,e00d) na (ItemDelimitationItem)")
        lines.append("(fffe,e0dd) na (SequenceDelimitationItem)")
    raw = "%s/%s.raw" % (folder, case)
    pixels.tofile(raw)
    if pixels.size == 0:
        # No rows, yet a few pixel bytes, which no image size covers.
        pixels = np.zeros(64, dtype="<u2")
        pixels.tofile(raw)
    element("7fe0,0010", "OB" if pixels.dtype.itemsize == 1 else "OW", "=" + raw)
    text = "%s/%s.txt" % (folder, case)
    with open(text, "w") as out:
        out.write("\n".join(lines) + "\n")
    # In process, as a program start per file costs more than the case; dump2dcm itself only for
    # the dumps it reads as damaged.
    if max(len(line) for line in lines) > DUMP2DCM_LINE:
        subprocess.run(["dump2dcm", "-q", "+E", text, "%s/%s.dcm" % (folder, case)], check=True)
    else:
        dump_writer.write("%s/%s.dcm" % (folder, case), "\n".join(lines) + "\n")


def window_table(v, centre, width, minimum, maximum, invert, slope, intercept):
    w, z = float(width), float(centre)
    if slope > 0 and (slope != 1 or intercept != 0):
        z, w = (centre - intercept) / slope, width / slope
    elif slope < 0:
        z, w = (centre - intercept) / slope, -(width / slope)
        invert = 1 - invert
    if w <= 0:
        out = np.where(v.astype(np.float64) < z, 0, 255).astype(np.int64)
        return 255 - out if invert else out
    h = int(w / 2 + 0.5)
    low, high = int(z) - h, int(z) + h
    j, k = min(max(low, minimum), maximum), min(max(high, minimum), maximum)
    a = min(max(int((j - low) * 255 / w), 0), 255)
    b = min(max(int((k - low) * 255 / w), 0), 255)
    vf = v.astype(np.float64)
    mid = np.clip(np.trunc((vf - low) * 255 / w), 0, 255)
    out = np.where(vf < j, a, np.where(vf >= k, b, mid)).astype(np.int64)
    return 255 - out if invert else out


if sys.argv[1] in ("--palette", "--rgb"):
    case, folder, step = sys.argv[2], sys.argv[3], int(sys.argv[4])
    import pydicom
    from pydicom.pixel_data_handlers.util import apply_color_lut
    data = pydicom.dcmread("%s/%s.dcm" % (folder, case))
    pixels = data.pixel_array
    if sys.argv[1] == "--palette":
        pixels = apply_color_lut(pixels, data) >> 8
    small = pixels[::step, ::step][::-1]
    print(" ".join(map(str, small.reshape(-1))))
elif sys.argv[1] in ("--window", "--voi"):
    case, folder, step = sys.argv[2], sys.argv[3], int(sys.argv[4])
    centre, width, minimum, maximum, invert = (int(x) for x in sys.argv[5:10])
    slope, intercept = float(sys.argv[10]), float(sys.argv[11])
    rows, columns = SIZES[case]
    import pydicom
    data = pydicom.dcmread("%s/%s.dcm" % (folder, case))
    pixels = data.pixel_array
    if pixels.ndim == 3 and data.get("SamplesPerPixel", 1) == 1:
        pixels = pixels[len(pixels) // 2 if False else 0]
    small = pixels[::step, ::step]
    if sys.argv[1] == "--voi":
        from pydicom.pixel_data_handlers.util import apply_voi_lut
        small = apply_voi_lut(small, data, index=0).astype(np.int64)
    windowed = window_table(small, centre, width, minimum, maximum, invert, slope, intercept)
    print(" ".join(map(str, windowed[::-1].reshape(-1))))
else:
    write_case(sys.argv[1], sys.argv[2])
