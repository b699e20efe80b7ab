# Checks windowing tables written by the test: each line holds a window and the table the
# parameter built. Prints, per line, the count of entries that differ from the formula
# computed with numpy, and the largest difference from pydicom's VOI windowing over the
# values inside the window (-1 when the window is narrower than 256 stored values).
import sys

import numpy as np
from pydicom.dataset import Dataset
from pydicom.pixel_data_handlers.util import apply_voi_lut


def formula(lo_v, hi_v, level, width, offset, invert, rescale, slope, intercept):
    if rescale and slope != 0:
        level = np.trunc((level - intercept) / slope)
        width = np.trunc(width / abs(slope))
    width = max(float(width), 1.0)
    lo = np.trunc(level - width * 0.5 - offset + 0.5)
    hi = np.trunc(level + width * 0.5 - offset + 0.5)
    lo_c = min(max(lo, lo_v), hi_v)
    hi_c = min(max(hi, lo_v), hi_v)
    a = np.clip(np.trunc((lo_c - lo) * 255.0 / width), 0, 255)
    c = np.clip(np.trunc((hi_c - lo) * 255.0 / width), 0, 255)
    values = np.arange(lo_v - 2, hi_v + 3, dtype=np.float64)  # index i holds value i + min - 2
    ramp = np.clip(np.trunc((values - lo) * 255.0 / width), 0, 255)
    if invert:
        table = np.where(values < lo_c, c, np.where(values < hi_c, 255 - ramp, a))
    else:
        table = np.where(values < lo_c, a, np.where(values < hi_c, ramp, c))
    return table.astype(np.int64), values, level, width, lo, hi


def pydicom_difference(table, values, level, width, offset, invert, lo, hi):
    if width < 256:
        return -1
    ds = Dataset()
    ds.PhotometricInterpretation = "MONOCHROME2"
    ds.BitsStored = 8
    ds.PixelRepresentation = 0
    ds.WindowCenter = float(level - offset)
    ds.WindowWidth = float(width)
    ds.VOILUTFunction = "LINEAR"
    inside = (values > lo + 1) & (values < hi - 1) & (np.arange(len(values)) >= 2) & (
        np.arange(len(values)) < len(values) - 2)
    if not inside.any():
        return -1
    grey = np.floor(apply_voi_lut(values[inside], ds))  # whole grey levels, as the table holds
    if invert:
        grey = 255 - grey
    return float(np.max(np.abs(grey - table[inside])))


for line in sys.stdin:
    words = line.split()
    if not words:
        continue
    lo_v, hi_v = int(words[0]), int(words[1])
    level, width, offset = float(words[2]), float(words[3]), float(words[4])
    invert, rescale = int(words[5]), int(words[6])
    slope, intercept = float(words[7]), float(words[8])
    got = np.array([int(w) for w in words[10:10 + int(words[9])]], dtype=np.int64)
    table, values, w_level, w_width, lo, hi = formula(lo_v, hi_v, level, width, offset, invert, rescale,
                                                      slope, intercept)
    mismatches = len(table) if len(got) != len(table) else int(np.count_nonzero(got != table))
    print(mismatches, pydicom_difference(got if len(got) == len(table) else table, values, w_level, w_width,
                                         offset, invert, lo, hi))
