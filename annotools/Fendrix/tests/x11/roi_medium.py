"""The medium of the region screen test, made at test time with pydicom and numpy: one study of a
signed CT (slope 1, intercept -1024, a ramp with a block of 1000s), an MR of unsigned values above
32767, an 8-bit image and an RGB image, each 512 x 512 with Pixel Spacing 0.5\\0.4; a DICOMDIR
from dcmmkdir."""
import os
import subprocess

import numpy as np
import pydicom
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian

ROOT_UID = "1.2.826.0.1.3680043.9.7036"
SIZE = 512
# The block of 1000s in the CT: rows and columns (first, last + 1).
BLOCK = (200, 260, 220, 300)
INTERCEPT = -1024


def ct_pixels():
    y, x = np.mgrid[0:SIZE, 0:SIZE]
    values = (x * 3 + y - 600).astype(np.int16)
    values[BLOCK[0]:BLOCK[1], BLOCK[2]:BLOCK[3]] = 1000
    return values


def mr_pixels():
    y, x = np.mgrid[0:SIZE, 0:SIZE]
    return (33000 + x * 40 + y * 20).astype(np.uint16)


def gray_pixels():
    y, x = np.mgrid[0:SIZE, 0:SIZE]
    return ((x + y) // 4 % 256).astype(np.uint8)


def rgb_pixels():
    y, x = np.mgrid[0:SIZE, 0:SIZE]
    return np.stack([x % 256, y % 256, (x + y) % 256], axis=-1).astype(np.uint8)


SERIES = [
    # name, modality, pixels, signed, rescale
    ("CT", "CT", ct_pixels, 1, True),
    ("MR", "MR", mr_pixels, 0, False),
    ("GRAY", "OT", gray_pixels, 0, False),
    ("RGB", "OT", rgb_pixels, 0, False),
]


def write(path, number, name, modality, pixels, signed, rescale):
    sop = f"{ROOT_UID}.3.{number}"
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.2" if modality == "CT" else "1.2.840.10008.5.1.4.1.1.7"
    meta.MediaStorageSOPInstanceUID = sop
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds = Dataset()
    ds.file_meta = meta
    ds.SpecificCharacterSet = "ISO_IR 100"
    ds.SOPClassUID = meta.MediaStorageSOPClassUID
    ds.SOPInstanceUID = sop
    ds.StudyDate = "20240301"
    ds.StudyTime = "101010"
    ds.AccessionNumber = "ROI1"
    ds.Modality = modality
    ds.StudyDescription = "ROI SCREEN"
    ds.SeriesDescription = name
    ds.PatientName = "ROI^PATIENT"
    ds.PatientID = "ROI1"
    ds.PatientBirthDate = "19700101"
    ds.PatientSex = "O"
    ds.StudyInstanceUID = f"{ROOT_UID}.1"
    ds.SeriesInstanceUID = f"{ROOT_UID}.2.{number}"
    ds.StudyID = "S1"
    ds.SeriesNumber = number
    ds.InstanceNumber = 1
    ds.ImagePositionPatient = [0, 0, 0]
    ds.ImageOrientationPatient = [1, 0, 0, 0, 1, 0]
    ds.Rows = SIZE
    ds.Columns = SIZE
    ds.PixelSpacing = [0.5, 0.4]
    data = pixels()
    if data.ndim == 3:
        ds.SamplesPerPixel = 3
        ds.PhotometricInterpretation = "RGB"
        ds.PlanarConfiguration = 0
    else:
        ds.SamplesPerPixel = 1
        ds.PhotometricInterpretation = "MONOCHROME2"
    bits = data.dtype.itemsize * 8
    ds.BitsAllocated = bits
    ds.BitsStored = bits
    ds.HighBit = bits - 1
    ds.PixelRepresentation = signed
    if rescale:
        ds.RescaleIntercept = INTERCEPT
        ds.RescaleSlope = 1
        ds.WindowCenter = 40
        ds.WindowWidth = 1000
    elif bits == 16:
        ds.WindowCenter = int(data.mean())
        ds.WindowWidth = int(data.max() - data.min())
    ds.PixelData = data.tobytes()
    ds.is_little_endian = True
    ds.is_implicit_VR = False
    ds.save_as(path, write_like_original=False)


def make_medium(root):
    """The medium folder and {series name: file}."""
    medium = os.path.join(root, "medium")
    files = {}
    for number, (name, modality, pixels, signed, rescale) in enumerate(SERIES, start=1):
        folder = os.path.join(medium, "DICOM", name)
        os.makedirs(folder)
        path = os.path.join(folder, "I1")
        write(path, number, name, modality, pixels, signed, rescale)
        files[name] = path
    subprocess.run(["dcmmkdir", "-q", "+r", "+D", "DICOMDIR", "DICOM"], cwd=medium, check=True)
    return medium, files
