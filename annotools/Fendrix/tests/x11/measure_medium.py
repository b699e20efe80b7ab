"""The medium of the measurement screen test, made at test time: one 600 x 400 picture drawn by
numpy and saved as BMP, turned into DICOM by img2dcm, given Pixel Spacing with dcmodify (a copy
of each spacing in its own series of one study), and a DICOMDIR from dcmmkdir."""
import os
import subprocess

import numpy as np

ROOT_UID = "1.2.826.0.1.3680043.9.7004"
WIDTH, HEIGHT = 600, 400
# The series of the study in list order: the spacing written (None: no Pixel Spacing at all).
# The 2D view shows the first four in the panes of the default layout.
SPACINGS = ("0.5\\0.4", None, "0\\0", "-1\\2", "0.5", "abc")


def picture():
    """A smooth grey picture with a bright frame, so that the image's extent is found on screen."""
    y, x = np.mgrid[0:HEIGHT, 0:WIDTH]
    grey = 70 + 30 * np.sin(x / 47.0) * np.cos(y / 31.0) + 0.05 * x
    grey[:4, :] = grey[-4:, :] = 200
    grey[:, :4] = grey[:, -4:] = 200
    return np.clip(grey, 0, 255).astype(np.uint8)


def write_bmp(path, grey):
    """An 8-bit grey BMP with its palette (bottom-up rows padded to four bytes)."""
    height, width = grey.shape
    stride = (width + 3) // 4 * 4
    palette = b"".join(bytes((v, v, v, 0)) for v in range(256))
    offset = 14 + 40 + len(palette)
    rows = b"".join(grey[r].tobytes() + b"\0" * (stride - width) for r in range(height - 1, -1, -1))
    header = b"BM" + (offset + len(rows)).to_bytes(4, "little") + b"\0\0\0\0" + offset.to_bytes(4, "little")
    info = (40).to_bytes(4, "little") + width.to_bytes(4, "little", signed=True) + \
        height.to_bytes(4, "little", signed=True) + (1).to_bytes(2, "little") + (8).to_bytes(2, "little") + \
        b"\0" * 4 + len(rows).to_bytes(4, "little") + b"\0" * 8 + (256).to_bytes(4, "little") + b"\0" * 4
    with open(path, "wb") as f:
        f.write(header + info + palette + rows)


def make_medium(root):
    """The medium folder and its files, one per entry of SPACINGS."""
    medium = os.path.join(root, "medium")
    folder = os.path.join(medium, "DICOM")
    os.makedirs(folder)
    bmp = os.path.join(root, "picture.bmp")
    write_bmp(bmp, picture())
    files = []
    for number, spacing in enumerate(SPACINGS, start=1):
        path = os.path.join(folder, "I%d" % number)
        subprocess.run(["img2dcm", "-q", "-i", "BMP", bmp, path], check=True)
        keys = ["(0010,0010)=MEASURE^SCREEN", "(0010,0020)=MEAS1", "(0008,0060)=CT",
                "(0008,0020)=20240305", "(0008,0030)=101010", "(0008,1030)=MEASURE SCREEN",
                "(0020,000d)=%s.1" % ROOT_UID, "(0020,000e)=%s.2.%d" % (ROOT_UID, number),
                "(0008,0018)=%s.3.%d" % (ROOT_UID, number),
                "(0020,0010)=S1", "(0020,0011)=%d" % number, "(0020,0013)=1", "(0008,103e)=SPACING %d" % number]
        if spacing is not None:
            keys.append("(0028,0030)=%s" % spacing)
        args = ["dcmodify", "-nb", "-q"]
        for key in keys:
            args += ["-i", key]
        subprocess.run(args + [path], check=True)
        files.append(path)
    subprocess.run(["dcmmkdir", "-q", "+r", "+D", "DICOMDIR", "DICOM"], cwd=medium, check=True)
    return medium, files
