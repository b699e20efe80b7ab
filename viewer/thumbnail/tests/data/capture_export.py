# Fixtures and checks of the capture export:
#   capture_export.py make <file>           a 5-frame grey secondary capture, 100 rows of 64,
#                                           Pixel Spacing 0.5\0.25, frame f of values 40 + 2x + 10f
#   capture_export.py compare <picture> <pgm>
#                                           "<format> <width> <height> <largest> <mean>": the
#                                           picture (Pillow) against dcmj2pnm's render, as grey
import sys

import numpy as np
import pydicom
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian, generate_uid

if sys.argv[1] == "make":
    ds = Dataset()
    ds.file_meta = FileMetaDataset()
    ds.file_meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.7.2"
    ds.file_meta.MediaStorageSOPInstanceUID = generate_uid()
    ds.file_meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds.SOPClassUID = ds.file_meta.MediaStorageSOPClassUID
    ds.SOPInstanceUID = ds.file_meta.MediaStorageSOPInstanceUID
    ds.StudyInstanceUID, ds.SeriesInstanceUID = "1.2.826.0.1.3680043.2.1143.64.31", generate_uid()
    ds.PatientName, ds.PatientID, ds.Modality = "Export^Test", "31", "OT"
    ds.Rows, ds.Columns, ds.SamplesPerPixel, ds.NumberOfFrames = 100, 64, 1, 5
    ds.PhotometricInterpretation = "MONOCHROME2"
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 8, 8, 7, 0
    ds.PixelSpacing = [0.5, 0.25]
    ds.WindowCenter, ds.WindowWidth = 128, 256
    frames = np.zeros((5, 100, 64), dtype=np.uint8)
    for f in range(5):
        frames[f] = (40 + 2 * np.arange(64) + 10 * f)[np.newaxis, :]
    ds.PixelData = frames.tobytes()
    ds.is_little_endian, ds.is_implicit_VR = True, False
    ds.save_as(sys.argv[2], write_like_original=False)
else:
    from PIL import Image
    picture = Image.open(sys.argv[2])
    reference = np.asarray(Image.open(sys.argv[3]).convert("L"), dtype=int)
    grey = np.asarray(picture.convert("L"), dtype=int)
    if grey.shape != reference.shape:
        print(picture.format, picture.size[0], picture.size[1], -1, -1)
    else:
        difference = np.abs(grey - reference)
        print(picture.format, picture.size[0], picture.size[1], difference.max(), "%.2f" % difference.mean())
