#!/usr/bin/python3
"""The volume view demo under Xvfb on a CT phantom that pydicom writes (512 x 512 x 300, 0.7 mm
pixels, 1 mm slices, rescale -1024: body, spine and lungs). Each reslice cell equals scipy's
map_coordinates (order 1) at the pixel-to-voxel mapping numpy computes from the cell's stored
InvViewing (read with xmllint), windowed 40/400, within two grey levels at 99 % of its pixels;
the rendering cell is not empty, and a drag in it gives an interactive picture, then its
refinement, and a changed cell; "q" ends the program with status 0."""
import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

import numpy as np
import pydicom
from PIL import Image
from pydicom.dataset import FileDataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian, generate_uid
from scipy.ndimage import map_coordinates

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "app", "Shell", "tests",
                                "x11"))
from x11kit import wait_for  # noqa: E402

DEMO = sys.argv[1]
SIZE, SLICES, PIXEL, STEP = 512, 300, 0.7, 1.0


def phantom_slice(k):
    y, x = np.mgrid[0:SIZE, 0:SIZE].astype(np.float64)
    cx = cy = (SIZE - 1) / 2.0
    hu = np.full((SIZE, SIZE), -1000.0)
    body = ((x - cx) / 220.0) ** 2 + ((y - cy) / 160.0) ** 2 <= 1.0
    hu[body] = 40.0
    z = k - SLICES / 2.0
    for side in (-1, 1):
        lung = ((x - cx - side * 95) / 70.0) ** 2 + ((y - cy + 10) / 100.0) ** 2 + (z / 130.0) ** 2 <= 1.0
        hu[lung] = -800.0
    spine = ((x - cx) ** 2 + (y - cy - 100) ** 2) <= 28.0 ** 2
    hu[spine] = 700.0 + 2.0 * (k % 7)
    return hu


def make_series(folder):
    study, series = generate_uid(), generate_uid()
    order = np.random.default_rng(3).permutation(SLICES)
    with open(os.path.join(folder, "uids.txt"), "w") as uids:
        for k in range(SLICES):
            name = "s%03d.dcm" % order[k]
            meta = FileMetaDataset()
            meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.2"
            meta.MediaStorageSOPInstanceUID = generate_uid()
            meta.TransferSyntaxUID = ExplicitVRLittleEndian
            ds = FileDataset(name, {}, file_meta=meta, preamble=b"\0" * 128)
            ds.SOPClassUID = meta.MediaStorageSOPClassUID
            ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
            ds.Modality = "CT"
            ds.PatientName = "Phantom^Volume"
            ds.StudyInstanceUID, ds.SeriesInstanceUID = study, series
            ds.InstanceNumber = k + 1
            ds.ImageOrientationPatient = [1, 0, 0, 0, 1, 0]
            ds.ImagePositionPatient = [-179.0, -179.0, -150.0 + STEP * k]
            ds.PixelSpacing = [PIXEL, PIXEL]
            ds.SliceThickness = STEP
            ds.Rows = ds.Columns = SIZE
            ds.SamplesPerPixel = 1
            ds.PhotometricInterpretation = "MONOCHROME2"
            ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, 16, 15, 1
            ds.RescaleIntercept, ds.RescaleSlope = -1024, 1
            ds.PixelData = (phantom_slice(k) + 1024).astype(np.int16).tobytes()
            ds.is_little_endian, ds.is_implicit_VR = True, False
            ds.save_as(os.path.join(folder, name), write_like_original=False)
            uids.write("%s %s\n" % (name, ds.SOPInstanceUID))


class Demo:
    def __init__(self, folder, save):
        env = dict(os.environ, QT_QPA_PLATFORM="xcb")
        self.proc = subprocess.Popen([DEMO, folder, save], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, env=env,
                                     text=True, bufsize=1)
        self.lines = []

    def wait_for(self, prefix, bound=300.0, after=0):
        end = time.time() + bound
        while time.time() < end:
            for line in self.lines[after:]:
                if line.startswith(prefix):
                    return line
            ready, _, _ = select.select([self.proc.stdout], [], [], 0.5)
            if ready:
                line = self.proc.stdout.readline()
                if not line:
                    break
                self.lines.append(line.strip())
        raise AssertionError("no %r in time; output:\n%s" % (prefix, "\n".join(self.lines[-40:])))


def shot(path):
    subprocess.run(["import", "-window", "root", path], check=True)
    return np.asarray(Image.open(path).convert("RGB")).astype(np.int32)


def xpath_numbers(xml, name):
    text = subprocess.run(["xmllint", "--xpath", "string(//%s)" % name, xml], check=True, capture_output=True,
                          text=True).stdout
    return np.array([float(v) for v in text.split()])


def expected_cell(volume, save, cell):
    inverse = xpath_numbers(os.path.join(save, "cell%d.xml" % cell), "InvViewing").reshape(4, 4)
    rows = open(os.path.join(save, "cell%d.txt" % cell)).read().split()
    depth = float(rows[0])
    nvs_to_rvs = np.array([float(v) for v in rows[1:17]]).reshape(4, 4)
    v, u = np.mgrid[0:512, 0:512].astype(np.float64)
    points = np.stack([u.ravel(), v.ravel(), np.full(u.size, depth), np.ones(u.size)])
    voxel = nvs_to_rvs @ inverse @ points
    x, y, z = voxel[0], voxel[1], voxel[2]
    nz, ny, nx = volume.shape
    inside = (x >= 0) & (y >= 0) & (z >= 0) & (np.floor(x) + 1 < nx) & (np.floor(y) + 1 < ny) & (np.floor(z) + 1 < nz)
    hu = map_coordinates(volume, [z, y, x], order=1, mode="nearest")
    grey = np.floor(np.clip((hu + 160.0) / 400.0 * 255.0, 0, 255))
    grey[~inside] = 0
    return grey.reshape(512, 512), inside.reshape(512, 512)


def main():
    work = tempfile.mkdtemp(prefix="volume-view-")
    series, save = os.path.join(work, "series"), os.path.join(work, "cells")
    os.makedirs(series)
    os.makedirs(save)
    make_series(series)
    volume = np.stack([phantom_slice(k) for k in range(SLICES)])  # [slice, row, column], ascending z
    demo = Demo(series, save)
    try:
        x0, y0, cell = [int(v) for v in demo.wait_for("ready").split()[1:4]]
        demo.wait_for("picture vr 1", 120)
        first = shot(os.path.join(work, "first.png"))
        places = [(cell, 0), (0, cell), (cell, cell)]
        for index, (cx, cy) in enumerate(places):
            grey, inside = expected_cell(volume, save, index)
            seen = first[y0 + cy:y0 + cy + cell, x0 + cx:x0 + cx + cell, 0]
            # The sampler's weights are 32767 parts with the shift by 15 bits: each of its three
            # blends may drop a unit, a few Hounsfield units below scipy, two grey levels at most.
            close = np.abs(seen - grey) <= 2
            share = close.mean()
            assert share >= 0.99, "cell %d: %.4f of pixels within two grey levels" % (index, share)
            assert inside.mean() > 0.3, "cell %d shows little of the volume" % index
        vr = first[y0:y0 + cell, x0:x0 + cell]
        assert (vr.sum(axis=2) > 30).mean() > 0.05, "the rendering cell is empty"

        seen_before = len(demo.lines)
        cx, cy = x0 + cell // 2, y0 + cell // 2
        subprocess.run(["xdotool", "mousemove", str(cx), str(cy), "mousedown", "1", "mousemove", str(cx + 40), str(cy + 10),
                        "mousemove", str(cx + 80), str(cy + 20), "mouseup", "1"], check=True)
        demo.wait_for("picture vr 0", 60, seen_before)
        demo.wait_for("picture vr 1", 120, seen_before)
        # The window draws the picture it was told of in its own time.
        changed = [0.0]

        def drawn():
            after = shot(os.path.join(work, "after.png"))[y0:y0 + cell, x0:x0 + cell]
            changed[0] = (np.abs(after - vr).sum(axis=2) > 30).mean()
            return changed[0] > 0.01
        wait_for(drawn)
        assert changed[0] > 0.01, "the rendering did not change after the drag (%.4f)" % changed[0]

        seen_before = len(demo.lines)
        subprocess.run(["xdotool", "mousemove", str(x0 + cell + 100), str(y0 + 100), "click", "4"], check=True)
        demo.wait_for("slice 0", 60, seen_before)
        subprocess.run(["xdotool", "key", "q"], check=True)
        status = demo.proc.wait(60)
        assert status == 0, "exit status %d" % status
    finally:
        if demo.proc.poll() is None:
            demo.proc.kill()
        if os.environ.get("VOLUME_VIEW_KEEP") is None:
            shutil.rmtree(work, ignore_errors=True)
    print("volume view demo: reslices match numpy, rendering drawn and turned")


if __name__ == "__main__":
    main()
