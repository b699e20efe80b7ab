"""An ophthalmic medium made at test time with pydicom and listed in a DICOMDIR by dcmmkdir: a
fundus photograph and a multi-frame optical tomography image of one frame of reference, each
frame's Ophthalmic Frame Location (0022,0031) locating its slice as a path on the fundus, with the
Reference Coordinates (0022,0032) as DICOM gives them: row, then column, from the top left corner
of the top left pixel."""
import os
import subprocess

import numpy as np
import pydicom
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.sequence import Sequence
from pydicom.uid import UID

ROOT_UID = "1.2.826.0.1.3680043.9.7002.145"
FUNDUS_CLASS = "1.2.840.10008.5.1.4.1.1.77.1.5.1"
OPT_CLASS = "1.2.840.10008.5.1.4.1.1.77.1.5.4"
EXPLICIT_LITTLE = "1.2.840.10008.1.2.1"
FRAME_OF_REFERENCE = ROOT_UID + ".7"
FUNDUS_SIZE = 256
FUNDUS_SOP = ROOT_UID + ".3.1.1"
OPT_SOP = ROOT_UID + ".3.2.1"
OPT_ROWS, OPT_COLUMNS = 64, 96
# Each frame's path on the fundus as (row, column) points: slanted lines, the third a polyline.
PATHS = [
    [(40.0, 30.0), (70.0, 220.0)],
    [(100.0, 30.0), (120.0, 220.0)],
    [(160.0, 40.0), (150.0, 128.0), (190.0, 216.0)],
    [(210.0, 30.0), (230.0, 220.0)],
]
# The frames' grey levels, shown as they stand with the window the image gives.
FRAME_GREYS = [60, 110, 160, 210]
REPEAT_LIFT = 20
WINDOW = (128, 256)


def fundus_pixels():
    """A dim disc with a brighter spot, grey only: the red path stands out against it."""
    y, x = np.mgrid[0:FUNDUS_SIZE, 0:FUNDUS_SIZE]
    disc = 70 + 40 * np.exp(-((x - 128) ** 2 + (y - 128) ** 2) / (2 * 70.0 ** 2))
    spot = 50 * np.exp(-((x - 170) ** 2 + (y - 110) ** 2) / (2 * 12.0 ** 2))
    return np.clip(disc + spot, 0, 255).astype(np.uint8)


def common(ds, series, modality, number):
    ds.SpecificCharacterSet = "ISO_IR 100"
    ds.PatientName = "RETINA^PATIENT"
    ds.PatientID = "OPT145"
    ds.PatientBirthDate = "19700101"
    ds.PatientSex = "O"
    ds.StudyInstanceUID = ROOT_UID + ".1"
    ds.StudyDate = "20240501"
    ds.StudyTime = "101010"
    ds.AccessionNumber = "ACC145"
    ds.ReferringPhysicianName = ""
    ds.StudyID = "S145"
    ds.StudyDescription = "RETINA"
    ds.SeriesInstanceUID = f"{ROOT_UID}.2.{series}"
    ds.SeriesNumber = series
    ds.SeriesDescription = f"SERIES {series}"
    ds.Modality = modality
    ds.InstanceNumber = number
    ds.FrameOfReferenceUID = FRAME_OF_REFERENCE
    ds.PositionReferenceIndicator = ""
    ds.Manufacturer = "Pelidor tests"
    ds.Laterality = "R"
    ds.ContentDate, ds.ContentTime = ds.StudyDate, ds.StudyTime
    ds.SamplesPerPixel = 1
    ds.PhotometricInterpretation = "MONOCHROME2"
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 8, 8, 7, 0
    ds.WindowCenter, ds.WindowWidth = WINDOW


def save(ds, sop_class, sop, path):
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = sop_class
    meta.MediaStorageSOPInstanceUID = sop
    meta.TransferSyntaxUID = EXPLICIT_LITTLE
    meta.ImplementationClassUID = UID(ROOT_UID + ".99")
    ds.file_meta = meta
    ds.SOPClassUID = sop_class
    ds.SOPInstanceUID = sop
    ds.is_little_endian, ds.is_implicit_VR = True, False
    ds.save_as(path, write_like_original=False)


def write_fundus(path):
    ds = Dataset()
    common(ds, 1, "OP", 1)
    ds.ImageType = ["ORIGINAL", "PRIMARY"]
    ds.Rows = ds.Columns = FUNDUS_SIZE
    ds.PixelSpacing = [0.02, 0.02]
    ds.PixelData = fundus_pixels().tobytes()
    save(ds, FUNDUS_CLASS, FUNDUS_SOP, path)


def frame_location(path):
    location = Dataset()
    location.ReferencedSOPClassUID = FUNDUS_CLASS
    location.ReferencedSOPInstanceUID = FUNDUS_SOP
    location.ReferencedFrameNumber = 1
    location.ReferenceCoordinates = [value for point in path for value in point]
    location.OphthalmicImageOrientation = "LINEAR" if len(path) == 2 else "NONLINEAR"
    return location


def repeat_order():
    """The first scan's frame (from 0) whose path each frame of the second scan repeats."""
    return list(reversed(range(len(PATHS))))


def write_tomography(path, series=2):
    """A tomography series: series 3 is a second scan along the same paths taken in the reverse
    order, each frame a little brighter than the first scan's frame of its path."""
    ds = Dataset()
    common(ds, series, "OPT", 1)
    ds.ImageType = ["ORIGINAL", "PRIMARY"]
    ds.NumberOfFrames = len(PATHS)
    ds.Rows, ds.Columns = OPT_ROWS, OPT_COLUMNS
    groups = []
    order = repeat_order() if series == 3 else list(range(len(PATHS)))
    for k, points in enumerate(PATHS[i] for i in order):
        group = Dataset()
        content = Dataset()
        content.InStackPositionNumber = k + 1
        group.FrameContentSequence = Sequence([content])
        group.OphthalmicFrameLocationSequence = Sequence([frame_location(points)])
        groups.append(group)
    ds.PerFrameFunctionalGroupsSequence = Sequence(groups)
    measures = Dataset()
    measures.PixelSpacing = [0.01, 0.02]
    shared = Dataset()
    shared.PixelMeasuresSequence = Sequence([measures])
    ds.SharedFunctionalGroupsSequence = Sequence([shared])
    lift = REPEAT_LIFT if series == 3 else 0
    frames = np.stack([np.full((OPT_ROWS, OPT_COLUMNS), FRAME_GREYS[i] + lift, np.uint8) for i in order])
    ds.PixelData = frames.tobytes()
    save(ds, OPT_CLASS, OPT_SOP if series == 2 else f"{ROOT_UID}.3.{series}.1", path)


def make_medium(root, repeat=False):
    """The medium folder and its files: {1: [fundus], 2: [tomography]}, with `repeat` also
    {3: [the second scan]}."""
    medium = os.path.join(root, "medium")
    files = {s: [os.path.join(medium, "DICOM", f"S{s}", "I1")] for s in ((1, 2, 3) if repeat else (1, 2))}
    for paths in files.values():
        os.makedirs(os.path.dirname(paths[0]))
    write_fundus(files[1][0])
    for series in files:
        if series > 1:
            write_tomography(files[series][0], series)
    names = [os.path.relpath(paths[0], medium) for paths in files.values()]
    subprocess.run(["dcmmkdir", "-q", "+D", "DICOMDIR"] + names, cwd=medium, check=True)
    return medium, files


def view_path(frame, image):
    """numpy's projection of a frame's path onto the screen: each (row, column) point placed in the
    shown fundus (left, top, width, height), whose pixel grid spans the image's edges."""
    left, top, width, height = image
    points = np.array(PATHS[frame])
    return np.column_stack((left + points[:, 1] * width / FUNDUS_SIZE, top + points[:, 0] * height / FUNDUS_SIZE))
