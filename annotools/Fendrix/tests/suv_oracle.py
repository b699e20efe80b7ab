"""PET headers written by pydicom into a folder, one per case, and the body-weight SUV factor
numpy gives for each (0 where no SUV can be had): `name factor` lines on standard output."""
import os
import sys

import numpy as np
import pydicom
from pydicom.dataset import Dataset, FileDataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian

# name: weight, dose, half life, injection time, acquisition time (None: element left out)
CASES = {
    "plain": ("70", "370000000", "6586.2", "100000", "110000"),
    "fraction": ("82.5", "2.5E8", "6586.2", "093015.25", "101530.5"),
    "minutes": ("70", "370000000", "6586.2", "1530", "1630"),
    "day_before": ("70", "370000000", "6586.2", "233000", "003000"),
    "zero_dose": ("70", "0", "6586.2", "100000", "110000"),
    "zero_half_life": ("70", "370000000", "0", "100000", "110000"),
    "negative_weight": ("-70", "370000000", "6586.2", "100000", "110000"),
    "no_weight": (None, "370000000", "6586.2", "100000", "110000"),
    "no_start": ("70", "370000000", "6586.2", None, "110000"),
    "no_item": ("70", None, None, None, "110000"),
}


def seconds(tm):
    tm = tm.strip()
    whole, _, fraction = tm.partition(".")
    h = int(whole[0:2])
    m = int(whole[2:4]) if len(whole) >= 4 else 0
    s = int(whole[4:6]) if len(whole) >= 6 else 0
    return h * 3600 + m * 60 + s + (float("0." + fraction) if fraction else 0.0)


def factor(weight, dose, half, start, acq):
    if None in (weight, dose, half, start, acq):
        return 0.0
    w, d, t = float(weight), float(dose), float(half)
    if w <= 0 or d <= 0 or t <= 0:
        return 0.0
    t0, t1 = seconds(start), seconds(acq)
    if t0 > t1:
        t1 += 86400
    decayed = d * np.exp(np.log(2.0) * (t0 - t1) / t)
    return w * 1000.0 / decayed


def write(path, weight, dose, half, start, acq):
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.128"
    meta.MediaStorageSOPInstanceUID = "1.2.826.0.1.3680043.9.7004.9.1"
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds = FileDataset(path, {}, file_meta=meta, preamble=b"\0" * 128)
    ds.SOPClassUID = meta.MediaStorageSOPClassUID
    ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
    ds.Modality = "PT"
    ds.AcquisitionTime = acq
    if weight is not None:
        ds.PatientWeight = weight
    if dose is not None or start is not None:
        item = Dataset()
        if start is not None:
            item.RadiopharmaceuticalStartTime = start
        if dose is not None:
            item.RadionuclideTotalDose = dose
        if half is not None:
            item.RadionuclideHalfLife = half
        ds.RadiopharmaceuticalInformationSequence = [item]
    ds.save_as(path, write_like_original=False)


def main(folder):
    for name, values in CASES.items():
        write(os.path.join(folder, name + ".dcm"), *values)
        print("%s %.12g" % (name, factor(*values)))


if __name__ == "__main__":
    main(sys.argv[1])
