# The oracle of the 3D views' captures.
# "make out modality": a 16 x 12 source slice of that modality with its own orientation and
#   position (the volume's shared attributes are copied from it).
# "plane kind M N corner centre toPCS toNVS": the Image Orientation and Position numpy makes of
#   the view's matrices (row-major, 16 numbers each), "%f" joined by backslashes, one per line.
# "pixels file expected.raw dtype rows columns samples": 1 when pydicom's pixels equal the bytes.
import sys
import numpy as np
import pydicom
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian, generate_uid

def fmt(values):
    return "\\".join("%f" % v for v in values)

command = sys.argv[1]
if command == "make":
    ds = Dataset()
    ds.file_meta = FileMetaDataset()
    ds.file_meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.2"
    ds.file_meta.MediaStorageSOPInstanceUID = generate_uid()
    ds.file_meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds.SOPClassUID = ds.file_meta.MediaStorageSOPClassUID
    ds.SOPInstanceUID = ds.file_meta.MediaStorageSOPInstanceUID
    ds.StudyInstanceUID, ds.SeriesInstanceUID = "9", "9.9"
    ds.PatientName, ds.PatientID, ds.PatientBirthDate, ds.PatientSex = "Volume^Capture", "65", "19700101", "O"
    ds.StudyDate, ds.StudyTime, ds.StudyID, ds.AccessionNumber = "20260101", "120000", "1", "A65"
    ds.ReferringPhysicianName = ""
    ds.Modality, ds.Laterality, ds.InstanceNumber = sys.argv[3], "", 1
    ds.ImageOrientationPatient = [1, 0, 0, 0, 1, 0]
    ds.ImagePositionPatient = [-11.5, -22.25, 33.0]
    ds.Rows, ds.Columns, ds.SamplesPerPixel = 12, 16, 1
    ds.PhotometricInterpretation = "MONOCHROME2"
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, 12, 11, 0
    ds.PixelSpacing = [0.7, 0.7]
    ds.PixelData = np.zeros((12, 16), dtype=np.uint16).tobytes()
    ds.is_little_endian, ds.is_implicit_VR = True, False
    ds.save_as(sys.argv[2], write_like_original=False)
elif command == "plane":
    kind = sys.argv[2]
    numbers = [float(x) for x in sys.argv[3:]]
    m = np.array(numbers[0:16]).reshape(4, 4)
    n = np.array(numbers[16:32]).reshape(4, 4)
    corner = np.array(numbers[32:35] + [1.0])
    centre = np.array(numbers[35:38] + [1.0])
    to_pcs = np.array(numbers[38:54]).reshape(4, 4)
    to_nvs = np.array(numbers[54:70]).reshape(4, 4)
    r = np.linalg.inv(m)
    unit = lambda v: v[:3] / np.linalg.norm(v[:3])
    row, column, normal = unit(r @ [1, 0, 0, 0]), unit(r @ [0, 1, 0, 0]), unit(r @ [0, 0, 1, 0])
    if kind == "MPR":
        a, b = (to_pcs @ (to_nvs @ corner))[:3], (to_pcs @ centre)[:3]
    else:
        a, b = (to_pcs @ (n @ [0, 0, 0, 1]))[:3], (to_pcs @ (n @ [0.5, 0.5, 0.5, 1]))[:3]
    position = a + normal * np.dot(normal, b - a)
    print(fmt(list(row) + list(column)))
    print(fmt(position))
else:
    ds = pydicom.dcmread(sys.argv[2])
    rows, columns, samples = int(sys.argv[5]), int(sys.argv[6]), int(sys.argv[7])
    expected = np.fromfile(sys.argv[3], dtype=sys.argv[4])
    shape = (rows, columns, samples) if samples > 1 else (rows, columns)
    expected = expected.reshape(shape)
    got = ds.pixel_array
    if samples == 1 and expected.dtype == np.int16:
        # The modality values are compared, however the set stored them.
        from pydicom.pixel_data_handlers.util import apply_modality_lut
        got = apply_modality_lut(got, ds)
    print(1 if got.shape == expected.shape and np.array_equal(got.astype(np.int64), expected.astype(np.int64)) else 0)
