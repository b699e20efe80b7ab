"""Writes a small signed CT image (rescale intercept -1024) and its stored values as raw
little-endian 16-bit samples: make_ct.py <out.dcm> <out.raw> <width> <height>."""
import sys
import numpy as np
import pydicom
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian, generate_uid

path, raw, width, height = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4])
y, x = np.mgrid[0:height, 0:width]
stored = ((x * 37 + y * 91) % 2400 - 600).astype(np.int16)
stored.tofile(raw)

meta = FileMetaDataset()
meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.2"
meta.MediaStorageSOPInstanceUID = generate_uid()
meta.TransferSyntaxUID = ExplicitVRLittleEndian
ds = Dataset()
ds.file_meta = meta
ds.SOPClassUID = meta.MediaStorageSOPClassUID
ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
ds.Modality = "CT"
ds.Rows, ds.Columns = height, width
ds.SamplesPerPixel = 1
ds.PhotometricInterpretation = "MONOCHROME2"
ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, 16, 15, 1
ds.RescaleSlope, ds.RescaleIntercept = 1, -1024
ds.PixelData = stored.tobytes()
ds.is_little_endian, ds.is_implicit_VR = True, False
ds.save_as(path, write_like_original=False)
