"""Writes a 16-bit MR image with one graphics overlay plane (group 6000) and, as raw files, its
stored values and the plane as pydicom reads it back (one byte a pixel, 0 or 1):
make_overlay.py <out.dcm> <out.raw> <overlay.raw> <width> <height> [<state.dcm> <state.raw>].
With the last two, also a presentation state whose own plane (group 6002) is a box, and that
plane as pydicom reads it."""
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

if len(sys.argv) > 7:
    box = np.zeros((height, width), dtype=np.uint8)
    box[height - 6:height - 2, width - 9:width - 3] = 1
    state = Dataset()
    state.file_meta = FileMetaDataset()
    state.file_meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.11.1"
    state.file_meta.MediaStorageSOPInstanceUID = generate_uid()
    state.file_meta.TransferSyntaxUID = ExplicitVRLittleEndian
    state.SOPClassUID = state.file_meta.MediaStorageSOPClassUID
    state.SOPInstanceUID = state.file_meta.MediaStorageSOPInstanceUID
    state.Modality = "PR"
    state.add_new(0x60020010, "US", height)
    state.add_new(0x60020011, "US", width)
    state.add_new(0x60020040, "CS", "G")
    state.add_new(0x60020050, "SS", [1, 1])
    state.add_new(0x60020100, "US", 1)
    state.add_new(0x60020102, "US", 0)
    state.add_new(0x60023000, "OW", np.packbits(box.ravel(), bitorder="little").tobytes())
    state.is_little_endian, state.is_implicit_VR = True, False
    state.save_as(sys.argv[6], write_like_original=False)
    pydicom.dcmread(sys.argv[6]).overlay_array(0x6002).astype(np.uint8).tofile(sys.argv[7])
