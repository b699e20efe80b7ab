"""The medium of the volume measure's screen test, made at test time: one CT series of three
64 x 64 images written by pydicom with Pixel Spacing 0.5\\0.4 (rows 0.5 mm apart, columns 0.4 mm),
each a dark smooth picture of its own mean so that the shown image is told by its grey, and a
DICOMDIR from dcmmkdir."""
import os
import subprocess

import numpy as np
from pydicom.dataset import FileDataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian

ROOT_UID = "1.2.826.0.1.3680043.9.7011"
STUDY_UID = ROOT_UID + ".1"
SERIES_UID = ROOT_UID + ".2.1"
CT_CLASS = "1.2.840.10008.5.1.4.1.1.2"
SIZE = 64
COUNT = 3
# (row spacing, column spacing) in mm, as the attribute lists them.
PIXEL_SPACING = (0.5, 0.4)
# The shown grey of each image (window 0 ... 255 over stored values 0 ... 255).
MEANS = (40, 90, 140)


def picture(number):
    y, x = np.mgrid[0:SIZE, 0:SIZE]
    grey = MEANS[number - 1] + 8 * np.sin(x / 9.0) * np.cos(y / 7.0)
    return np.clip(np.round(grey), 0, 255).astype(np.uint16)


def write_image(path, number):
    sop = "%s.3.%d" % (ROOT_UID, number)
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = CT_CLASS
    meta.MediaStorageSOPInstanceUID = sop
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds = FileDataset(path, {}, file_meta=meta, preamble=b"\0" * 128)
    ds.SpecificCharacterSet = "ISO_IR 100"
    ds.ImageType = ["ORIGINAL", "PRIMARY", "AXIAL"]
    ds.SOPClassUID = CT_CLASS
    ds.SOPInstanceUID = sop
    ds.StudyDate = "20240307"
    ds.StudyTime = "101010"
    ds.AccessionNumber = "VMACC1"
    ds.ReferringPhysicianName = ""
    ds.Manufacturer = ""
    ds.Modality = "CT"
    ds.StudyDescription = "VOLUME SCREEN"
    ds.SeriesDescription = "VOLUME CT"
    ds.PatientName = "SCREEN^VOLUME"
    ds.PatientID = "VM1"
    ds.PatientBirthDate = "19700101"
    ds.PatientSex = "O"
    ds.StudyInstanceUID = STUDY_UID
    ds.SeriesInstanceUID = SERIES_UID
    ds.StudyID = "S1"
    ds.SeriesNumber = 1
    ds.InstanceNumber = number
    ds.ImagePositionPatient = [0, 0, float(number)]
    ds.ImageOrientationPatient = [1, 0, 0, 0, 1, 0]
    ds.SliceThickness = 1
    ds.PixelSpacing = list(PIXEL_SPACING)
    ds.SamplesPerPixel = 1
    ds.PhotometricInterpretation = "MONOCHROME2"
    ds.Rows = ds.Columns = SIZE
    ds.BitsAllocated = 16
    ds.BitsStored = 12
    ds.HighBit = 11
    ds.PixelRepresentation = 0
    ds.RescaleIntercept = 0
    ds.RescaleSlope = 1
    ds.WindowCenter = 127
    ds.WindowWidth = 256
    ds.PixelData = picture(number).astype("<u2").tobytes()
    ds.is_little_endian = True
    ds.is_implicit_VR = False
    ds.save_as(path, write_like_original=False)


def make_medium(root):
    """The medium folder and its three files, in instance order."""
    medium = os.path.join(root, "medium")
    folder = os.path.join(medium, "DICOM")
    os.makedirs(folder)
    files = []
    for number in range(1, COUNT + 1):
        path = os.path.join(folder, "I%d" % number)
        write_image(path, number)
        files.append(path)
    subprocess.run(["dcmmkdir", "-q", "+r", "+D", "DICOMDIR", "DICOM"], cwd=medium, check=True)
    return medium, files
