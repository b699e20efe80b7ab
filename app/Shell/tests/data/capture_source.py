# "make out": writes an MR image of 40 x 30 random 12-bit pixels with Pixel Spacing 0.6\0.4
# and a window, no rescale. "same a b": prints 1 when the two files hold equal pixels as
# pydicom decodes them (and of one shape), else 0.
import sys
import numpy as np
import pydicom
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian, generate_uid

if sys.argv[1] == "make":
    ds = Dataset()
    ds.file_meta = FileMetaDataset()
    ds.file_meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.4"
    ds.file_meta.MediaStorageSOPInstanceUID = generate_uid()
    ds.file_meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds.SOPClassUID = ds.file_meta.MediaStorageSOPClassUID
    ds.SOPInstanceUID = ds.file_meta.MediaStorageSOPInstanceUID
    ds.StudyInstanceUID, ds.SeriesInstanceUID = generate_uid(), generate_uid()
    ds.PatientName, ds.PatientID, ds.PatientBirthDate, ds.PatientSex = "Capture^Test", "64", "19700101", "O"
    ds.StudyDate, ds.StudyTime, ds.StudyID, ds.AccessionNumber = "20260101", "120000", "1", "A64"
    ds.ReferringPhysicianName = ""
    ds.Modality, ds.Laterality, ds.InstanceNumber = "MR", "", 1
    ds.PatientOrientation = ["L", "P"]
    ds.Rows, ds.Columns, ds.SamplesPerPixel = 30, 40, 1
    ds.PhotometricInterpretation = "MONOCHROME2"
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, 12, 11, 0
    ds.PixelSpacing = [0.6, 0.4]
    ds.WindowCenter, ds.WindowWidth = 1000, 2000
    ds.PixelData = np.random.default_rng(64).integers(0, 4096, (30, 40), dtype=np.uint16).tobytes()
    ds.is_little_endian, ds.is_implicit_VR = True, False
    ds.save_as(sys.argv[2], write_like_original=False)
else:
    a, b = pydicom.dcmread(sys.argv[2]).pixel_array, pydicom.dcmread(sys.argv[3]).pixel_array
    print(1 if a.shape == b.shape and np.array_equal(a, b) else 0)
