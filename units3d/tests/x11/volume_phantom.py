"""A CT series written at test time with pydicom and compressed JPEG lossless by dcmcjpeg, with a
DICOMDIR from dcmmkdir: a body in air, a spine along the whole length and a marker rod on the
patient's left in the head half only, so that left/right and head/feet show in every view. Also
the series that cannot make a volume (one image, uneven spacing, a gantry tilt, mixed
orientations, a missing slice)."""
import os
import subprocess
import sys

import numpy as np
import pydicom
from pydicom.dataset import FileDataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "testkit"))
import tool_cache  # noqa: E402

ROOT = "1.2.826.0.1.3680043.9.7002.55"
SIZE, SLICES, PIXEL, STEP = 256, 72, 1.0, 2.0
# The spacing between rows where it differs from PIXEL, the spacing between columns.
ROW_PIXEL = None
INTERCEPT = -1024
WINDOW = (40, 400)


def phantom(slices=SLICES, size=SIZE, scale=1.0):
    """Hounsfield values, slice index first (feet to head), then rows (anterior to posterior)
    and columns (patient right to left); the body's parts `scale` times their size in voxels of
    the 256-pixel series."""
    z, y, x = np.mgrid[0:slices, 0:size, 0:size].astype(np.float64)
    c = (size - 1) / 2.0
    x, y = (x - c) / scale + c, (y - c) / scale + c
    hu = np.full((slices, size, size), -1000.0)
    body = ((x - c) / 105.0) ** 2 + ((y - c) / 80.0) ** 2 <= 1.0
    hu[body] = 40.0 + 30.0 * np.sin(z / 9.0)[body]
    hu[((x - c) ** 2 + (y - c - 45) ** 2) <= 14.0 ** 2] = 700.0
    rod = ((x - c - 70) ** 2 + (y - c) ** 2 <= 6.0 ** 2) & (z >= slices // 2)
    hu[rod] = 1200.0
    return hu


# The data sets written by this process, by file, as they stood before their lossless
# compression: what a decoder gives back, without a decoder run per file.
WRITTEN = {}


def write_slice(path, hu, position, number, series, orientation=(1, 0, 0, 0, 1, 0), tilt=None, study=1):
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.2"
    meta.MediaStorageSOPInstanceUID = f"{ROOT}.3.{study}.{series}.{number}"
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds = FileDataset(path, {}, file_meta=meta, preamble=b"\0" * 128)
    ds.SOPClassUID = meta.MediaStorageSOPClassUID
    ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
    ds.Modality = "CT"
    ds.PatientName = "VOLUME^PHANTOM"
    ds.PatientID = "U3D1"
    ds.StudyDate = "20240301"
    ds.StudyTime = "101010"
    ds.AccessionNumber = "ACC3D"
    ds.StudyDescription = "CT VOLUME"
    ds.SeriesDescription = f"SERIES {series}"
    ds.StudyInstanceUID = f"{ROOT}.1.{study}"
    ds.SeriesInstanceUID = f"{ROOT}.2.{study}.{series}"
    ds.FrameOfReferenceUID = f"{ROOT}.4.{study}"
    ds.StudyID = "S1"
    ds.SeriesNumber = series
    ds.InstanceNumber = number
    ds.ImageOrientationPatient = [float(v) for v in orientation]
    ds.ImagePositionPatient = [float(v) for v in position]
    ds.SliceLocation = float(position[2])
    ds.PixelSpacing = [ROW_PIXEL or PIXEL, PIXEL]
    ds.SliceThickness = STEP
    if tilt is not None:
        ds.GantryDetectorTilt = tilt
    ds.Rows, ds.Columns = hu.shape
    ds.SamplesPerPixel = 1
    ds.PhotometricInterpretation = "MONOCHROME2"
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, 12, 11, 0
    ds.RescaleIntercept, ds.RescaleSlope = INTERCEPT, 1
    ds.WindowCenter, ds.WindowWidth = WINDOW
    ds.PixelData = np.clip(np.round(hu - INTERCEPT), 0, 4095).astype("<u2").tobytes()
    ds.is_little_endian, ds.is_implicit_VR = True, False
    ds.save_as(path + ".raw", write_like_original=False)
    # The same phantoms' slices come back in every 3D screen test: each compressed once a run.
    tool_cache.make(["dcmcjpeg", "-q", "+e1"], path + ".raw", path)
    os.remove(path + ".raw")
    WRITTEN[os.path.abspath(path)] = ds


def origin(size=SIZE):
    return -(size - 1) / 2.0 * PIXEL


def row_origin(size=SIZE):
    return -(size - 1) / 2.0 * (ROW_PIXEL or PIXEL)


def bad_series(kind, count=12, size=64):
    """(positions, orientations, tilt) of a small series that makes no volume."""
    o = origin(size)
    positions = [(o, o, -20.0 + STEP * k) for k in range(count)]
    orientations = [(1, 0, 0, 0, 1, 0)] * count
    tilt = None
    if kind == "one image":
        positions, orientations = positions[:1], orientations[:1]
    elif kind == "uneven spacing":
        positions = [(o, o, -20.0 + STEP * k + (0.7 if k % 3 == 1 else 0.0)) for k in range(count)]
    elif kind == "gantry tilt":
        positions = [(o, o + STEP * k * np.tan(np.radians(15.0)), -20.0 + STEP * k) for k in range(count)]
        tilt = 15.0
    elif kind == "mixed orientations":
        orientations = [(1, 0, 0, 0, 1, 0) if k < count // 2 else (1, 0, 0, 0, 0, -1) for k in range(count)]
    elif kind == "missing slices":
        positions = [p for k, p in enumerate(positions) if k != count // 2]
        orientations = orientations[:len(positions)]
    return positions, orientations, tilt


def make_medium(root, bad=None):
    """The medium folder and the phantom's files in slice order; with `bad` (kinds of
    bad_series) the medium holds those series instead, each in a study of its own in that
    order. A SIZE below 256 makes the same body in fewer, larger pixels when PIXEL grows to
    match."""
    medium = os.path.join(root, "medium")
    folder = os.path.join(medium, "DICOM", "S1")
    os.makedirs(folder)
    files = []
    if bad is None:
        hu = phantom(SLICES, SIZE, SIZE / 256.0)
        o = origin(SIZE)
        order = np.random.default_rng(7).permutation(SLICES)
        for k in range(SLICES):
            path = os.path.join(folder, "I%d" % (order[k] + 1))
            write_slice(path, hu[k], (o, row_origin(SIZE), -SLICES + STEP * k), int(order[k]) + 1, 1)
            files.append(path)
    for study, kind in enumerate(bad or (), start=1):
        folder = os.path.join(medium, "DICOM", "S%d" % study)
        os.makedirs(folder, exist_ok=True)
        positions, orientations, tilt = bad_series(kind)
        hu = phantom(len(positions), 64)
        for k, (position, orientation) in enumerate(zip(positions, orientations)):
            path = os.path.join(folder, "I%d" % (k + 1))
            write_slice(path, hu[k], position, k + 1, 1, orientation, tilt, study)
            files.append(path)
    names = sorted((os.path.relpath(p, medium) for p in files),
                   key=lambda n: (n.split(os.sep)[1], int(n.rsplit("I", 1)[1])))
    subprocess.run(["dcmmkdir", "-q", "-Pdv", "+D", "DICOMDIR"] + names, cwd=medium, check=True)
    return medium, files


def decoded(path):
    """The file read by pydicom after DCMTK's dcmdjpeg has undone its compression; the data
    set as written when this process wrote the file (JPEG lossless gives back every bit)."""
    if os.path.abspath(path) in WRITTEN:
        return WRITTEN[os.path.abspath(path)]
    plain = path + ".plain"
    subprocess.run(["dcmdjpeg", "-q", path, plain], check=True)
    try:
        return pydicom.dcmread(plain)
    finally:
        os.remove(plain)


def read_volume(files):
    """The files' Hounsfield values stacked by Image Position Patient along the slice normal,
    and the voxel-to-patient matrix (4 x 4) of that stack."""
    datasets = [decoded(f) for f in files]
    iop = np.array(datasets[0].ImageOrientationPatient, dtype=float)
    normal = np.cross(iop[:3], iop[3:])
    datasets.sort(key=lambda d: float(np.dot(normal, np.array(d.ImagePositionPatient, dtype=float))))
    volume = np.stack([d.pixel_array.astype(float) * float(d.RescaleSlope) + float(d.RescaleIntercept)
                       for d in datasets])
    first = np.array(datasets[0].ImagePositionPatient, dtype=float)
    last = np.array(datasets[-1].ImagePositionPatient, dtype=float)
    spacing = [float(v) for v in datasets[0].PixelSpacing]
    matrix = np.eye(4)
    matrix[:3, 0] = iop[:3] * spacing[1]
    matrix[:3, 1] = iop[3:] * spacing[0]
    matrix[:3, 2] = (last - first) / max(1, len(datasets) - 1)
    matrix[:3, 3] = first
    return volume, matrix
