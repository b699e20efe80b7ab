"""Writes headers with a modality transform (a Modality LUT Sequence with its data as US, as OW
or in an implicit VR data set, or a rescale) and a frame of stored values, and what pydicom's apply_modality_lut makes of
them. Per case, in its own folder: header.dcm, frame.raw (the stored values) and copied.raw (the
values the copy through the table writes, in the frame's sample type). One line per case:
name rows columns allocated stored representation minimum maximum"""
import os
import sys

import numpy as np
import pydicom
from pydicom.dataset import Dataset, FileDataset, FileMetaDataset
from pydicom.pixel_data_handlers.util import apply_modality_lut
from pydicom.uid import ExplicitVRLittleEndian, ImplicitVRLittleEndian, generate_uid

RNG = np.random.default_rng(110)
ROWS, COLUMNS = 8, 12


def write(path, allocated, stored, representation, pixels, lut=None, lut_vr="US", rescale=None):
    implicit = lut_vr == "implicit"
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.7"
    meta.MediaStorageSOPInstanceUID = generate_uid()
    meta.TransferSyntaxUID = ImplicitVRLittleEndian if implicit else ExplicitVRLittleEndian
    ds = FileDataset(path, {}, file_meta=meta, preamble=b"\0" * 128)
    ds.is_little_endian, ds.is_implicit_VR = True, implicit
    ds.SOPClassUID = meta.MediaStorageSOPClassUID
    ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
    ds.Rows, ds.Columns = ROWS, COLUMNS
    ds.SamplesPerPixel = 1
    ds.PhotometricInterpretation = "MONOCHROME2"
    ds.BitsAllocated, ds.BitsStored, ds.HighBit = allocated, stored, stored - 1
    ds.PixelRepresentation = representation
    if lut is not None:
        first, entries = lut
        item = Dataset()
        item.add_new(0x00283002, "SS" if representation and first < 0 else "US",
                     [len(entries) if len(entries) < 65536 else 0, first, 16])
        if lut_vr == "US":
            item.add_new(0x00283006, "US", [int(v) for v in entries])
        else:
            item.add_new(0x00283006, "OW", np.asarray(entries, dtype="<u2").tobytes())
        item.ModalityLUTType = "HU"
        ds.ModalityLUTSequence = [item]
    if rescale is not None:
        ds.RescaleSlope, ds.RescaleIntercept = rescale
    ds.PixelData = pixels.tobytes()
    ds.save_as(path, write_like_original=False)
    return pydicom.dcmread(path)


def main():
    folder = sys.argv[1]
    lut_entries = RNG.integers(0, 65535, size=3000, endpoint=True)
    cases = [
        ("lut_unsigned_us", 16, 12, 0, (100, lut_entries), "US", None, (0, 4095)),
        ("lut_unsigned_ow", 16, 12, 0, (100, lut_entries), "OW", None, (0, 4095)),
        ("lut_implicit", 16, 12, 0, (100, lut_entries), "implicit", None, (0, 4095)),
        ("lut_signed", 16, 12, 1, (-500, RNG.integers(0, 4000, size=1200)), "US", None, (-2048, 2047)),
        ("lut_unsigned_8", 8, 8, 0, (20, RNG.integers(0, 255, size=200)), "US", None, (0, 255)),
        ("rescale_unsigned", 16, 16, 0, None, "US", (2.0, -1024.0), (0, 20000)),
        ("identity_signed", 16, 16, 1, None, "US", (1.0, 0.0), (-30000, 30000)),
    ]
    for name, allocated, stored, representation, lut, lut_vr, rescale, span in cases:
        where = os.path.join(folder, name)
        os.makedirs(where, exist_ok=True)
        dtype = {(8, 0): np.uint8, (16, 0): np.uint16, (16, 1): np.int16}[(allocated, representation)]
        pixels = RNG.integers(span[0], span[1], size=(ROWS, COLUMNS), endpoint=True).astype(dtype)
        ds = write(os.path.join(where, "header.dcm"), allocated, stored, representation, pixels, lut, lut_vr, rescale)
        pixels.tofile(os.path.join(where, "frame.raw"))
        out = np.trunc(apply_modality_lut(pixels, ds)).astype(np.int64)
        out.astype(dtype).tofile(os.path.join(where, "copied.raw"))
        print(name, ROWS, COLUMNS, allocated, stored, representation, int(out.min()), int(out.max()))


main()
