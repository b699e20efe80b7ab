#!/usr/bin/python3
"""Fixtures and checks of the send tests.

make OUT COUNT      writes COUNT small CT images of one study (Explicit VR Little Endian, 16 bit)
compare SRC RECV [PATIENT_ID]
                    every source file has a received file of the same SOP Instance UID whose data
                    set is equal (Patient ID replaced when given) and whose pixels are equal, after
                    dcmdjpeg for a compressed one (source or received); prints "equal N"
"""
import os
import subprocess
import sys
import tempfile

import numpy
import pydicom
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian

ROOT = "1.2.826.0.1.3680043.10.1437.85"


def make(out, count):
    os.makedirs(out, exist_ok=True)
    rng = numpy.random.default_rng(85)
    for i in range(count):
        meta = FileMetaDataset()
        meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.2"
        meta.MediaStorageSOPInstanceUID = f"{ROOT}.3.{i + 1}"
        meta.TransferSyntaxUID = ExplicitVRLittleEndian
        ds = Dataset()
        ds.file_meta = meta
        ds.is_little_endian = True
        ds.is_implicit_VR = False
        ds.SOPClassUID = meta.MediaStorageSOPClassUID
        ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
        ds.StudyInstanceUID = f"{ROOT}.1"
        ds.SeriesInstanceUID = f"{ROOT}.2"
        ds.PatientName = "Send^Test"
        ds.PatientID = "SEND1"
        ds.Modality = "CT"
        ds.StudyDate = "20261218"
        ds.InstanceNumber = i + 1
        ds.ImageType = ["ORIGINAL", "PRIMARY", "AXIAL"]
        ds.SamplesPerPixel = 1
        ds.PhotometricInterpretation = "MONOCHROME2"
        ds.Rows = 16
        ds.Columns = 16
        ds.BitsAllocated = 16
        ds.BitsStored = 12
        ds.HighBit = 11
        ds.PixelRepresentation = 0
        ds.RescaleIntercept = "-1024"
        ds.RescaleSlope = "1"
        ds.PixelData = rng.integers(0, 4096, (16, 16), dtype=numpy.uint16).tobytes()
        ds.save_as(os.path.join(out, f"ct{i + 1:04d}.dcm"), write_like_original=False)


def plain(path, scratch):
    ds = pydicom.dcmread(path)
    if ds.file_meta.TransferSyntaxUID.is_compressed:
        out = os.path.join(scratch, os.path.basename(path) + ".raw")
        subprocess.run(["dcmdjpeg", path, out], check=True)
        ds = pydicom.dcmread(out)
    return ds


def compare(src, recv, patient_id=None):
    received = {}
    with tempfile.TemporaryDirectory() as scratch:
        for name in os.listdir(recv):
            ds = plain(os.path.join(recv, name), scratch)
            received[str(ds.SOPInstanceUID)] = ds
        count = 0
        for name in sorted(os.listdir(src)):
            want = plain(os.path.join(src, name), scratch)
            got = received.get(str(want.SOPInstanceUID))
            if got is None:
                sys.exit(f"missing {name}")
            if patient_id is not None:
                want.PatientID = patient_id
            for element in want:
                if element.tag == 0x7FE00010:
                    continue
                other = got.get(element.tag)
                if other is None or other.value != element.value:
                    sys.exit(f"{name}: {element.tag} {element.value!r} != {other.value if other else None!r}")
            if not numpy.array_equal(want.pixel_array, got.pixel_array):
                sys.exit(f"{name}: pixels differ")
            count += 1
    print(f"equal {count}")


if __name__ == "__main__":
    if sys.argv[1] == "make":
        make(sys.argv[2], int(sys.argv[3]))
    else:
        compare(sys.argv[2], sys.argv[3], sys.argv[4] if len(sys.argv) > 4 else None)
