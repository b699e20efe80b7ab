"""The medium of the shutter screen test, made at test time: one DX study of one series of four
128 x 128 16-bit images (numpy, written as dump2dcm writes them) with display shutters: none, a
rectangle with a circle, a polygon, a bitmap in overlay 6000; the masks numpy expects of each; a
DICOMDIR from dcmmkdir."""
import os
import subprocess
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "..", "..", "app", "Shell", "tests", "x11")))

import dump_writer  # noqa: E402

ROOT_UID = "1.2.826.0.1.3680043.9.7096"
SIZE = 128
WINDOW = (1100, 1400)
# Shutter edges as DICOM gives them: columns and rows from 1.
RECTANGLE = {"left": 16, "right": 112, "upper": 10, "lower": 100}
CIRCLE = {"row": 60, "column": 64, "radius": 50}
POLYGON = [(10, 20), (10, 110), (118, 64)]  # (row, column)
# The overlay's set bits mask: a block of rows and columns (first, last + 1), 0-based.
BITMAP_BLOCK = (40, 88, 0, 128)


def pixels():
    y, x = np.mgrid[0:SIZE, 0:SIZE]
    return (600 + 6 * x + 3 * y).astype("<u2")


def _inside_polygon(rows, columns, vertices):
    inside = np.zeros(rows.shape, dtype=bool)
    n = len(vertices)
    for i in range(n):
        r0, c0 = vertices[i]
        r1, c1 = vertices[(i + 1) % n]
        crosses = ((r0 > rows) != (r1 > rows))
        at = (c1 - c0) * (rows - r0) / np.where(r1 != r0, r1 - r0, 1) + c0
        inside ^= crosses & (columns < at)
    return inside


def visible(name):
    """Where numpy expects the image to show (True) rather than black, pixel by pixel; rows and
    columns counted as DICOM does, from 1."""
    rows, columns = np.mgrid[1:SIZE + 1, 1:SIZE + 1].astype(float)
    if name == "RECTCIRC":
        r = RECTANGLE
        box = (columns >= r["left"]) & (columns <= r["right"]) & (rows >= r["upper"]) & (rows <= r["lower"])
        c = CIRCLE
        circle = (rows - c["row"]) ** 2 + (columns - c["column"]) ** 2 <= c["radius"] ** 2
        return box & circle
    if name == "POLYGON":
        return _inside_polygon(rows, columns, POLYGON)
    if name == "BITMAP":
        shown = np.ones((SIZE, SIZE), dtype=bool)
        shown[BITMAP_BLOCK[0]:BITMAP_BLOCK[1], BITMAP_BLOCK[2]:BITMAP_BLOCK[3]] = False
        return shown
    return np.ones((SIZE, SIZE), dtype=bool)


def overlay_words():
    bits = np.zeros((SIZE, SIZE), dtype=np.uint8)
    bits[BITMAP_BLOCK[0]:BITMAP_BLOCK[1], BITMAP_BLOCK[2]:BITMAP_BLOCK[3]] = 1
    packed = np.packbits(bits.ravel(), bitorder="little")
    words = packed.view("<u2")
    return "\\".join("%04x" % w for w in words)


# Each image's shutter elements, as dump lines.
SHUTTERS = {
    "RECTCIRC": ["(0018,1600) CS [RECTANGULAR\\CIRCULAR]",
                 "(0018,1602) IS [%d]" % RECTANGLE["left"], "(0018,1604) IS [%d]" % RECTANGLE["right"],
                 "(0018,1606) IS [%d]" % RECTANGLE["upper"], "(0018,1608) IS [%d]" % RECTANGLE["lower"],
                 "(0018,1610) IS [%d\\%d]" % (CIRCLE["row"], CIRCLE["column"]),
                 "(0018,1612) IS [%d]" % CIRCLE["radius"]],
    "POLYGON": ["(0018,1600) CS [POLYGONAL]",
                "(0018,1620) IS [" + "\\".join("%d\\%d" % vertex for vertex in POLYGON) + "]"],
    "BITMAP": ["(0018,1600) CS [BITMAP]", "(0018,1623) US 24576"],
    "NONE": [],
}
# The images of the series in their order.
IMAGES = ["NONE", "RECTCIRC", "POLYGON", "BITMAP"]


def write(path, number, name):
    raw = path + ".raw"
    pixels().tofile(raw)
    sop = f"{ROOT_UID}.3.{number}"
    shutters = "".join(line + "\n" for line in SHUTTERS[name])
    overlay = ""
    if name == "BITMAP":
        overlay = f"""(6000,0010) US {SIZE}
(6000,0011) US {SIZE}
(6000,0040) CS [G]
(6000,0050) SS 1\\1
(6000,0100) US 1
(6000,0102) US 0
(6000,3000) OW {overlay_words()}
"""
    dump = f"""(0002,0002) UI =DigitalXRayImageStorageForPresentation
(0002,0003) UI [{sop}]
(0002,0010) UI =LittleEndianExplicit
(0008,0005) CS [ISO_IR 100]
(0008,0008) CS [ORIGINAL\\PRIMARY]
(0008,0016) UI =DigitalXRayImageStorageForPresentation
(0008,0018) UI [{sop}]
(0008,0020) DA [20240305]
(0008,0030) TM [101010]
(0008,0050) SH [SHUT1]
(0008,0060) CS [DX]
(0008,0068) CS [FOR PRESENTATION]
(0008,0070) LO [TEST]
(0008,0090) PN []
(0008,1030) LO [SHUTTER SCREEN]
(0008,2218) SQ (Sequence with explicit length #=0)
(fffe,e0dd) na (SequenceDelimitationItem for re-encod.)
(0008,103e) LO [SHUTTERS]
(0010,0010) PN [SHUTTER^PATIENT]
(0010,0020) LO [SHUT1]
(0010,0030) DA [19700101]
(0010,0040) CS [O]
(0018,0015) CS [CHEST]
{shutters}(0020,000d) UI [{ROOT_UID}.1]
(0020,000e) UI [{ROOT_UID}.2]
(0020,0010) SH [S1]
(0020,0011) IS [1]
(0020,0013) IS [{number}]
(0020,0020) CS [L\\F]
(0020,0062) CS [L]
(0028,0002) US 1
(0028,0004) CS [MONOCHROME2]
(0028,0010) US {SIZE}
(0028,0011) US {SIZE}
(0028,0100) US 16
(0028,0101) US 12
(0028,0102) US 11
(0028,0103) US 0
(0028,1040) CS [LIN]
(0028,1041) SS 1
(0028,1050) DS [{WINDOW[0]}]
(0028,1051) DS [{WINDOW[1]}]
(0028,1052) DS [0]
(0028,1053) DS [1]
(0028,1054) LO [US]
(0028,2110) CS [00]
(2050,0020) CS [IDENTITY]
{overlay}(7fe0,0010) OW ={raw}
"""
    dump_writer.write(path, dump)
    os.remove(raw)


def make_medium(root):
    """The medium folder and {series name: file}."""
    medium = os.path.join(root, "medium")
    files = {}
    folder = os.path.join(medium, "DICOM", "S1")
    os.makedirs(folder)
    for number, name in enumerate(IMAGES, start=1):
        path = os.path.join(folder, "I%d" % number)
        write(path, number, name)
        files[name] = path
    names = [os.path.relpath(files[name], medium) for name in IMAGES]
    subprocess.run(["dcmmkdir", "-q", "+D", "DICOMDIR"] + names, cwd=medium, check=True)
    return medium, files
