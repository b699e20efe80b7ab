"""Writes CT and MR slices of several orientations with pydicom and prints, per file, the
geometry as pydicom reads it back and as numpy computes it:
name px py pz rx ry rz cx cy cz rows columns rowspacing colspacing nx ny nz dot axis ex ey ez
(normal n, direction dot product, main axis, image centre e)."""
import sys

import numpy as np
import pydicom
from pydicom.dataset import FileDataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian, generate_uid

ORIENTATIONS = {
    "axial": ([1, 0, 0], [0, 1, 0]),
    "coronal": ([1, 0, 0], [0, 0, -1]),
    "sagittal": ([0, 1, 0], [0, 0, -1]),
    "oblique": ([0.8660254037844387, 0.5, 0.0], [-0.1294095225512604, 0.2241438680420134, -0.9659258262890683]),
}
MODALITIES = {"CT": ("1.2.840.10008.5.1.4.1.1.2", 512, 512, [0.488281, 0.488281]),
              "MR": ("1.2.840.10008.5.1.4.1.1.4", 256, 192, [0.9375, 1.171875])}


def write(path, modality, orientation, position):
    sop_class, rows, columns, spacing = MODALITIES[modality]
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = sop_class
    meta.MediaStorageSOPInstanceUID = generate_uid()
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds = FileDataset(path, {}, file_meta=meta, preamble=b"\0" * 128)
    ds.SOPClassUID = sop_class
    ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
    ds.Modality = modality
    ds.Rows, ds.Columns = rows, columns
    ds.PixelSpacing = spacing
    ds.ImagePositionPatient = position
    row, col = orientation
    ds.ImageOrientationPatient = list(row) + list(col)
    ds.save_as(path, write_like_original=False)


def main():
    folder = sys.argv[1]
    for modality in MODALITIES:
        for name, orientation in ORIENTATIONS.items():
            path = f"{folder}/{modality}_{name}"
            write(path, modality, orientation, [-125.5, 98.25, -301.125])
            ds = pydicom.dcmread(path)
            p = np.array([float(v) for v in ds.ImagePositionPatient])
            o = np.array([float(v) for v in ds.ImageOrientationPatient])
            r, c = o[:3], o[3:]
            k = np.cross(r, c)
            n = k / np.linalg.norm(k)
            a = np.abs(k)
            axis = 1 if a[1] >= a[0] else 0
            if a[2] >= a[axis]:
                axis = 2
            row_spacing, col_spacing = (float(v) for v in ds.PixelSpacing)
            x = r / np.linalg.norm(r) * col_spacing
            y = c / np.linalg.norm(c) * row_spacing
            centre = p + x * (ds.Columns / 2) + y * (ds.Rows / 2)
            values = [*p, *r, *c, ds.Rows, ds.Columns, row_spacing, col_spacing, *n, float(r @ c), axis, *centre]
            print(f"{modality}_{name}", *[repr(float(v)) for v in values])


if __name__ == "__main__":
    main()
