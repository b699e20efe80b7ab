"""The medium of the profile, curve and calibration screen test, made at test time by pydicom and
dcmmkdir: one study of three series, a CT of 512 x 512 with Pixel Spacing 0.5\\0.4 (0.4 mm between
columns) and a ramp across, an MR of 64 x 64 whose values run from 6000 to 7000, and the CT again
without Pixel Spacing."""
import os
import subprocess

import numpy as np
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian

ROOT_UID = "1.2.826.0.1.3680043.9.7094"
CT_SIZE = 512
MR_SIZE = 64


def ct_pixels():
    """A ramp across, a little lift down: each column's value known from its index."""
    y, x = np.mgrid[0:CT_SIZE, 0:CT_SIZE]
    return (2 * x + y // 64 + 100).astype(np.int16)


def mr_pixels():
    y, x = np.mgrid[0:MR_SIZE, 0:MR_SIZE]
    return (6000 + (1000 * (x + y)) // (2 * (MR_SIZE - 1))).astype(np.uint16)


def write(path, number, modality, pixels, spacing, signed, window):
    sop = "%s.3.%d" % (ROOT_UID, number)
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.2" if modality == "CT" else "1.2.840.10008.5.1.4.1.1.4"
    meta.MediaStorageSOPInstanceUID = sop
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds = Dataset()
    ds.file_meta = meta
    ds.SpecificCharacterSet = "ISO_IR 100"
    ds.SOPClassUID = meta.MediaStorageSOPClassUID
    ds.SOPInstanceUID = sop
    ds.StudyDate, ds.StudyTime, ds.AccessionNumber = "20240304", "101010", "PROF1"
    ds.Modality, ds.StudyDescription, ds.SeriesDescription = modality, "PROFILES", "SERIES %d" % number
    ds.PatientName, ds.PatientID, ds.PatientBirthDate, ds.PatientSex = "PROFILE^LINE", "PROF1", "19700101", "O"
    ds.StudyInstanceUID = ROOT_UID + ".1"
    ds.SeriesInstanceUID = "%s.2.%d" % (ROOT_UID, number)
    ds.StudyID, ds.SeriesNumber, ds.InstanceNumber = "S1", number, 1
    ds.ImagePositionPatient = [0, 0, 0]
    ds.ImageOrientationPatient = [1, 0, 0, 0, 1, 0]
    ds.Rows, ds.Columns = pixels.shape
    if spacing is not None:
        ds.PixelSpacing = list(spacing)
    ds.SamplesPerPixel = 1
    ds.PhotometricInterpretation = "MONOCHROME2"
    ds.BitsAllocated, ds.BitsStored, ds.HighBit = 16, 16, 15
    ds.PixelRepresentation = 1 if signed else 0
    ds.WindowCenter, ds.WindowWidth = window
    ds.PixelData = pixels.tobytes()
    ds.is_little_endian = True
    ds.is_implicit_VR = False
    ds.save_as(path, write_like_original=False)


def make_medium(root):
    """The medium folder and the three files in series order."""
    medium = os.path.join(root, "medium")
    folder = os.path.join(medium, "DICOM")
    os.makedirs(folder)
    files = [os.path.join(folder, name) for name in ("CT1", "MR2", "CT3")]
    write(files[0], 1, "CT", ct_pixels(), (0.5, 0.4), True, (600, 1200))
    write(files[1], 2, "MR", mr_pixels(), (0.5, 0.4), False, (6500, 1000))
    write(files[2], 3, "CT", ct_pixels(), None, True, (600, 1200))
    names = [os.path.relpath(path, medium) for path in files]
    subprocess.run(["dcmmkdir", "-q", "+D", "DICOMDIR"] + names, cwd=medium, check=True)
    return medium, files
