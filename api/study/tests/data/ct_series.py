# "folder tilt n": writes n CT slices of 8 x 6 pixels with pydicom, an oblique orientation and
# the slices stacked along the normal tilted by tilt degrees about the row direction; reads
# them back and prints Pixel Spacing, the orientation, each slice's position, then for a few
# (i, j, k) the patient position IPP_k + i * spacing * row + j * spacing * column.
import os
import sys
import numpy as np
import pydicom
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian, generate_uid

folder, tilt, n = sys.argv[1], float(sys.argv[2]), int(sys.argv[3])
os.makedirs(folder, exist_ok=True)
a = np.radians(20.0)
row = np.array([np.cos(a), np.sin(a), 0.0])
column = np.array([-np.sin(a) * 0.6, np.cos(a) * 0.6, -0.8])
normal = np.cross(row, column)
t = np.radians(tilt)
direction = np.cos(t) * normal + np.sin(t) * column
spacing, step = 0.7, 2.5
origin = np.array([-120.5, 33.25, 410.0])
study, series = generate_uid(), generate_uid()
for k in range(n):
    ds = Dataset()
    ds.file_meta = FileMetaDataset()
    ds.file_meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.2"
    ds.file_meta.MediaStorageSOPInstanceUID = generate_uid()
    ds.file_meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds.SOPClassUID = ds.file_meta.MediaStorageSOPClassUID
    ds.SOPInstanceUID = ds.file_meta.MediaStorageSOPInstanceUID
    ds.StudyInstanceUID, ds.SeriesInstanceUID, ds.Modality = study, series, "CT"
    ds.ImageOrientationPatient = [round(float(x), 6) for x in np.concatenate([row, column])]
    ds.ImagePositionPatient = [round(float(x), 4) for x in origin + k * step * direction]
    ds.PixelSpacing = [spacing, spacing]
    ds.GantryDetectorTilt = tilt
    ds.Rows, ds.Columns, ds.SamplesPerPixel = 6, 8, 1
    ds.PhotometricInterpretation = "MONOCHROME2"
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, 12, 11, 0
    ds.PixelData = np.zeros((6, 8), np.uint16).tobytes()
    ds.is_little_endian, ds.is_implicit_VR = True, False
    ds.save_as(os.path.join(folder, "%03d.dcm" % k), write_like_original=False)
slices = [pydicom.dcmread(os.path.join(folder, "%03d.dcm" % k)) for k in range(n)]
iop = np.array(slices[0].ImageOrientationPatient, float)
dy = float(slices[0].PixelSpacing[0])
positions = np.array([s.ImagePositionPatient for s in slices], float)
print(dy, *iop)
print(*positions.ravel())
for i, j, k in [(0, 0, 0), (7, 5, n - 1), (3, 2, n // 2), (1, 4, 1)]:
    print(*(positions[k] + i * dy * iop[:3] + j * dy * iop[3:]))
