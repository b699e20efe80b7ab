"""The medium of the clinical lines screen test, made at test time: a CR picture of 1024 x 1024
drawn by numpy and written as dump2dcm writes it, in two series of one study: the first given
Pixel Spacing 0.2\\0.25, the second (marked, to tell it on screen) without spacing; and a DICOMDIR
from dcmmkdir."""
import os
import subprocess
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "..", "..", "app", "Shell", "tests", "x11")))

import dump_writer  # noqa: E402

ROOT_UID = "1.2.826.0.1.3680043.9.7004.97"
SIZE = 1024
# Rows 0.2 mm apart, columns 0.25 mm.
SPACING = (0.2, 0.25)


def picture(marked=False, size=SIZE, rows=None):
    """A smooth dark picture with a bright frame, so that its extent is found on screen; the
    marked one has a bright square inside its bottom left corner, to tell it on screen."""
    y, x = np.mgrid[0:rows or size, 0:size]
    grey = 300 + 120 * np.sin(x / 97.0) * np.cos(y / 71.0)
    grey[:8, :] = grey[-8:, :] = 3000
    grey[:, :8] = grey[:, -8:] = 3000
    if marked:
        grey[-120:-40, 40:120] = 3000
    return np.clip(grey, 0, 4095).astype("<u2")


def dump_text(raw, number, spacing, size=SIZE, modality="CR", rows=None):
    """The image's dump text, its pixels read from the file `raw`."""
    keys = [
        ("0002,0010", "UI", "1.2.840.10008.1.2.1"),
        ("0008,0016", "UI", "1.2.840.10008.5.1.4.1.1.2" if modality == "CT" else "1.2.840.10008.5.1.4.1.1.1"),
        ("0008,0018", "UI", "%s.3.%d" % (ROOT_UID, number)),
        ("0008,0020", "DA", "20240306"),
        ("0008,0030", "TM", "101010"),
        ("0008,0060", "CS", modality),
        ("0008,103e", "LO", "LINES %d" % number),
        ("0008,1030", "LO", "CLINICAL LINES"),
        ("0010,0010", "PN", "CLINICAL^LINES"),
        ("0010,0020", "LO", "CLIN1"),
        ("0020,000d", "UI", "%s.1" % ROOT_UID),
        ("0020,000e", "UI", "%s.2.%d" % (ROOT_UID, number)),
        ("0020,0010", "SH", "S1"),
        ("0020,0011", "IS", "%d" % number),
        ("0020,0013", "IS", "1"),
        ("0028,0002", "US", "1"),
        ("0028,0004", "CS", "MONOCHROME2"),
        ("0028,0010", "US", "%d" % (rows or size)),
        ("0028,0011", "US", "%d" % size),
    ] + ([("0028,0030", "DS", "%g\\%g" % spacing)] if spacing is not None else []) + [
        ("0028,0100", "US", "16"),
        ("0028,0101", "US", "12"),
        ("0028,0102", "US", "11"),
        ("0028,0103", "US", "0"),
        ("0028,1050", "DS", "1500"),
        ("0028,1051", "DS", "3000"),
    ]
    lines = ["(%s) %s [%s]" % (tag, vr, value) if vr not in ("US",) else "(%s) %s %s" % (tag, vr, value)
             for tag, vr, value in keys]
    lines.append("(7fe0,0010) OW =%s" % raw)
    return "\n".join(lines) + "\n"


def make_medium(root, spacing=SPACING, size=SIZE, modality="CR", rows=None):
    """The medium folder and its two files (with spacing, without); size columns and, unless
    given, as many rows."""
    medium = os.path.join(root, "medium")
    folder = os.path.join(medium, "DICOM")
    os.makedirs(folder)
    files = []
    for number, given in enumerate((spacing, None), start=1):
        raw = os.path.join(root, "pixels%d.raw" % number)
        picture(marked=given is None, size=size, rows=rows).tofile(raw)
        path = os.path.join(folder, "I%d" % number)
        dump_writer.write(path, dump_text(raw, number, given, size, modality, rows))
        os.remove(raw)
        files.append(path)
    subprocess.run(["dcmmkdir", "-q", "+r", "+D", "DICOMDIR", "DICOM"], cwd=medium, check=True)
    return medium, files
