"""The medium of the image-mark screen test, made at test time: one CT study of one series of 12
axial 64 x 64 images (numpy, written as dump2dcm writes them), the seventh cut short inside its
pixel data; a DICOMDIR from dcmmkdir."""
import os
import subprocess
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "..", "..", "app", "Shell", "tests", "x11")))

import dump_writer  # noqa: E402

ROOT_UID = "1.2.826.0.1.3680043.9.7133"
SIZE = 64
COUNT = 12
# The image (from 1) whose pixel data ends early.
TRUNCATED = 7
WINDOW = (40, 400)


def pixels(number):
    """A ramp that differs per image, in stored values (rescale -1024)."""
    y, x = np.mgrid[0:SIZE, 0:SIZE]
    return (1024 - 160 + 5 * x + 2 * y + 7 * number).astype("<u2")


def write(path, number):
    raw = path + ".raw"
    pixels(number).tofile(raw)
    sop = f"{ROOT_UID}.3.{number}"
    dump = f"""(0002,0002) UI =CTImageStorage
(0002,0003) UI [{sop}]
(0002,0010) UI =LittleEndianExplicit
(0008,0005) CS [ISO_IR 100]
(0008,0008) CS [ORIGINAL\\PRIMARY\\AXIAL]
(0008,0016) UI =CTImageStorage
(0008,0018) UI [{sop}]
(0008,0020) DA [20240305]
(0008,0030) TM [101010]
(0008,0050) SH [MARK1]
(0008,0060) CS [CT]
(0008,1030) LO [MARK SCREEN]
(0008,103e) LO [MARKS]
(0010,0010) PN [MARK^PATIENT]
(0010,0020) LO [MARK1]
(0010,0030) DA [19700101]
(0010,0040) CS [O]
(0018,0050) DS [2]
(0020,000d) UI [{ROOT_UID}.1]
(0020,000e) UI [{ROOT_UID}.2]
(0020,0010) SH [S1]
(0020,0011) IS [1]
(0020,0013) IS [{number}]
(0020,0032) DS [-16\\-16\\{2.0 * number}]
(0020,0037) DS [1\\0\\0\\0\\1\\0]
(0020,0052) UI [{ROOT_UID}.4]
(0020,1041) DS [{2.0 * number}]
(0028,0002) US 1
(0028,0004) CS [MONOCHROME2]
(0028,0010) US {SIZE}
(0028,0011) US {SIZE}
(0028,0030) DS [0.5\\0.5]
(0028,0100) US 16
(0028,0101) US 12
(0028,0102) US 11
(0028,0103) US 0
(0028,1050) DS [{WINDOW[0]}]
(0028,1051) DS [{WINDOW[1]}]
(0028,1052) DS [-1024]
(0028,1053) DS [1]
(7fe0,0010) OW ={raw}
"""
    dump_writer.write(path, dump)
    os.remove(raw)


def cut_short(path):
    """Half the pixel data gone: the element's length promises more than the file holds."""
    size = os.path.getsize(path)
    with open(path, "r+b") as f:
        f.truncate(size - SIZE * SIZE)


def make_medium(root):
    """The medium folder and the files of the images in order."""
    medium = os.path.join(root, "medium")
    folder = os.path.join(medium, "DICOM", "S1")
    os.makedirs(folder)
    files = []
    for number in range(1, COUNT + 1):
        path = os.path.join(folder, "I%d" % number)
        write(path, number)
        files.append(path)
    names = [os.path.relpath(path, medium) for path in files]
    subprocess.run(["dcmmkdir", "-q", "+D", "DICOMDIR"] + names, cwd=medium, check=True)
    # Cut once the directory lists it, as a disc damaged after it was written.
    cut_short(files[TRUNCATED - 1])
    return medium, files
