"""Writes a 16-bit MR image with one graphics overlay plane (group 6000) and, as raw files, its
stored values and the plane as pydicom reads it back (one byte a pixel, 0 or 1):
make_overlay.py <out.dcm> <out.raw> <overlay.raw> <width> <height>."""
import sys
import numpy as np
import pydicom
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian, generate_uid

path, raw, plane, width, height = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5])
y, x = np.mgrid[0:height, 0:width]
stored = ((x * 29 + y * 47) % 1000).astype(np.uint16)
stored.tofile(raw)
# A frame, a cross and a diagonal, not symmetric top to bottom so that a flipped plane shows.
bits = np.zeros((height, width), dtype=np.uint8)
bits[2, 3:width - 5] = 1
bits[3:height // 2, 4] = 1
bits[height // 2, :] = 1
for i in range(min(width, height) // 3):
    bits[height - 2 - i, i + 1] = 1

meta = FileMetaDataset()
meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.4"
meta.MediaStorageSOPInstanceUID = generate_uid()
meta.TransferSyntaxUID = ExplicitVRLittleEndian
ds = Dataset()
ds.file_meta = meta
ds.SOPClassUID = meta.MediaStorageSOPClassUID
ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
ds.Modality = "MR"
ds.Rows, ds.Columns = height, width
ds.SamplesPerPixel = 1
ds.PhotometricInterpretation = "MONOCHROME2"
ds.BitsAllocated, ds.BitsStored, ds.HighBit = 16, 12, 11
ds.PixelRepresentation = 0
ds.WindowCenter, ds.WindowWidth = 500, 1000
ds.PixelData = stored.tobytes()
ds.add_new(0x60000010, "US", height)
ds.add_new(0x60000011, "US", width)
ds.add_new(0x60000040, "CS", "G")
ds.add_new(0x60000050, "SS", [1, 1])
ds.add_new(0x60000100, "US", 1)
ds.add_new(0x60000102, "US", 0)
ds.add_new(0x60003000, "OW", np.packbits(bits.ravel(), bitorder="little").tobytes())
ds.is_little_endian, ds.is_implicit_VR = True, False
ds.save_as(path, write_like_original=False)
back = pydicom.dcmread(path)
back.overlay_array(0x6000).astype(np.uint8).tofile(plane)
