"""A medium of one CT series of N native 512 x 512 images, written by pydicom (one dataset
changed per image, so that thousands of files take seconds) with its DICOMDIR from dcmmkdir."""
import os
import subprocess

import numpy as np
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian

ROOT_UID = "1.2.826.0.1.3680043.9.7002.124"
SIZE = 512
WINDOW = (40, 1000)
INTERCEPT = -1024


def stored(number, size=SIZE):
    """Image `number`'s stored values: a smooth pattern moved a little per image."""
    y, x = np.mgrid[0:size, 0:size] / size
    wave = np.sin(2 * np.pi * (0.8 * x + 0.01 * number)) * np.cos(2 * np.pi * (0.6 * y + 0.007 * number))
    return np.clip(np.round(1024 + 300 * wave + 60 * x + (number % 50)), 0, 4095).astype("<u2")


def dataset(size):
    ds = Dataset()
    ds.file_meta = FileMetaDataset()
    ds.file_meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.2"
    ds.file_meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds.SpecificCharacterSet = "ISO_IR 100"
    ds.ImageType = ["ORIGINAL", "PRIMARY", "AXIAL"]
    ds.SOPClassUID = "1.2.840.10008.5.1.4.1.1.2"
    ds.StudyDate, ds.StudyTime, ds.AccessionNumber = "20240305", "101010", "ACC124"
    ds.Modality, ds.StudyDescription, ds.SeriesDescription = "CT", "CT GROWTH", "SERIES 1"
    ds.PatientName, ds.PatientID, ds.PatientBirthDate, ds.PatientSex = "GROWTH^CT", "7", "19700101", "O"
    ds.SliceThickness = "1.5"
    ds.StudyInstanceUID = ROOT_UID + ".1"
    ds.SeriesInstanceUID = ROOT_UID + ".2"
    ds.StudyID, ds.SeriesNumber = "S1", 1
    ds.ImageOrientationPatient = [1, 0, 0, 0, 1, 0]
    ds.FrameOfReferenceUID = ROOT_UID + ".4"
    ds.SamplesPerPixel, ds.PhotometricInterpretation = 1, "MONOCHROME2"
    ds.Rows = ds.Columns = size
    ds.PixelSpacing = ["0.5", "0.5"]
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, 12, 11, 0
    ds.WindowCenter, ds.WindowWidth = str(WINDOW[0]), str(WINDOW[1])
    ds.RescaleIntercept, ds.RescaleSlope = str(INTERCEPT), "1"
    return ds


def make_medium(root, images, size=SIZE):
    """The medium folder under `root` and its files in order (DICOM/S1/I1 ...)."""
    medium = os.path.join(root, "medium")
    folder = os.path.join(medium, "DICOM", "S1")
    os.makedirs(folder)
    ds = dataset(size)
    names = []
    for number in range(1, images + 1):
        sop = f"{ROOT_UID}.3.{number}"
        ds.file_meta.MediaStorageSOPInstanceUID = sop
        ds.SOPInstanceUID = sop
        ds.InstanceNumber = number
        ds.ImagePositionPatient = [0, 0, round(number * 1.5, 2)]
        ds.SliceLocation = str(round(number * 1.5, 2))
        ds.PixelData = stored(number, size).tobytes()
        name = os.path.join("DICOM", "S1", f"I{number}")
        ds.save_as(os.path.join(medium, name), write_like_original=False)
        names.append(name)
    # In the order made: the study list keeps the DICOMDIR's order.
    subprocess.run(["dcmmkdir", "-q", "+D", "DICOMDIR"] + names, cwd=medium, check=True)
    return medium, [os.path.join(medium, name) for name in names]
