"""A CT series written with pydicom from a numpy volume, as the volume view tests read it."""
import os

import numpy as np
from pydicom.dataset import FileDataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian, generate_uid


def write_ct_series(folder, volume, pixel, step, order, row_pixel=None):
    """The volume ([slice, row, column] in Hounsfield units, ascending z) as a CT series of one
    file a slice, named in the given order, with uids.txt ("file sop-uid" a line) beside them;
    `pixel` the spacing between columns, `row_pixel` that between rows where it differs."""
    row_pixel = row_pixel or pixel
    slices, rows, columns = volume.shape
    study, series = generate_uid(), generate_uid()
    with open(os.path.join(folder, "uids.txt"), "w") as uids:
        for k in range(slices):
            name = "s%03d.dcm" % order[k]
            meta = FileMetaDataset()
            meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.2"
            meta.MediaStorageSOPInstanceUID = generate_uid()
            meta.TransferSyntaxUID = ExplicitVRLittleEndian
            ds = FileDataset(name, {}, file_meta=meta, preamble=b"\0" * 128)
            ds.SOPClassUID = meta.MediaStorageSOPClassUID
            ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
            ds.Modality = "CT"
            ds.PatientName = "Phantom^Volume"
            ds.StudyInstanceUID, ds.SeriesInstanceUID = study, series
            ds.InstanceNumber = k + 1
            ds.ImageOrientationPatient = [1, 0, 0, 0, 1, 0]
            ds.ImagePositionPatient = [-(columns - 1) * pixel / 2.0, -(rows - 1) * row_pixel / 2.0,
                                       -slices * step / 2.0 + step * k]
            ds.PixelSpacing = [row_pixel, pixel]
            ds.SliceThickness = step
            ds.Rows, ds.Columns = rows, columns
            ds.SamplesPerPixel = 1
            ds.PhotometricInterpretation = "MONOCHROME2"
            ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, 16, 15, 1
            ds.RescaleIntercept, ds.RescaleSlope = -1024, 1
            ds.PixelData = (volume[k] + 1024).astype(np.int16).tobytes()
            ds.is_little_endian, ds.is_implicit_VR = True, False
            ds.save_as(os.path.join(folder, name), write_like_original=False)
            uids.write("%s %s\n" % (name, ds.SOPInstanceUID))
