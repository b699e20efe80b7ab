"""Fixtures of the presentation-state tests.

image OUT: a three-frame 8-bit multi-frame secondary capture of 8 x 8 pixels.
frame PR FRAME: names FRAME as the Referenced Frame Number of every Referenced Image
Sequence item of the presentation state that dcmpsmk made (written in place).
A FRAME beyond the image is written as given: the test's bad input.
"""
import sys

import numpy as np
import pydicom
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian

UID_ROOT = "1.2.826.0.1.3680043.10.1437.65."
SC_MULTIFRAME_BYTE = "1.2.840.10008.5.1.4.1.1.7.2"


def save_part10(ds, path):
    """Writes the data set as a Part 10 file, explicit VR little endian."""
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = ds.SOPClassUID
    meta.MediaStorageSOPInstanceUID = ds.SOPInstanceUID
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds.file_meta = meta
    ds.save_as(path, write_like_original=False)


def image(path):
    ds = Dataset()
    ds.SOPClassUID = SC_MULTIFRAME_BYTE
    ds.SOPInstanceUID = UID_ROOT + "3"
    ds.StudyInstanceUID = UID_ROOT + "1"
    ds.SeriesInstanceUID = UID_ROOT + "2"
    ds.PatientName = "Frames^Three"
    ds.PatientID = "P65"
    ds.PatientBirthDate = ""
    ds.PatientSex = "O"
    ds.StudyDate = "20240101"
    ds.StudyTime = "120000"
    ds.ReferringPhysicianName = ""
    ds.StudyID = "1"
    ds.AccessionNumber = ""
    ds.Modality = "OT"
    ds.SeriesNumber = 1
    ds.InstanceNumber = 1
    ds.ConversionType = "WSD"
    ds.PatientOrientation = ""
    ds.ContentDate = "20240101"
    ds.ContentTime = "120000"
    ds.SamplesPerPixel = 1
    ds.PhotometricInterpretation = "MONOCHROME2"
    ds.Rows = 8
    ds.Columns = 8
    ds.BitsAllocated = 8
    ds.BitsStored = 8
    ds.HighBit = 7
    ds.PixelRepresentation = 0
    ds.NumberOfFrames = 3
    ds.FrameIncrementPointer = 0x00181063
    ds.FrameTime = 40
    ds.BurnedInAnnotation = "NO"
    ds.Laterality = "R"
    ds.PresentationLUTShape = "IDENTITY"
    ds.RescaleIntercept = 0
    ds.RescaleSlope = 1
    ds.RescaleType = "US"
    ds.PixelData = (np.arange(3 * 64, dtype=np.uint8) % 251).tobytes()
    save_part10(ds, path)


def frame(path, number):
    ds = pydicom.dcmread(path)
    # dcmpsmk leaves out the series' laterality, which dciodvfy asks for beside the image's.
    ds.Laterality = "R"
    holders = ["ReferencedSeriesSequence", "DisplayedAreaSelectionSequence", "GraphicAnnotationSequence",
               "SoftcopyVOILUTSequence"]
    for holder in holders:
        for item in ds.get(holder, []):
            for reference in item.get("ReferencedImageSequence", []):
                reference.ReferencedFrameNumber = number
    ds.save_as(path, write_like_original=False)


if __name__ == "__main__":
    if sys.argv[1] == "image":
        image(sys.argv[2])
    else:
        frame(sys.argv[2], int(sys.argv[3]))
