"""Writes the frames of the pixel store's normalisation cases and what numpy and pydicom make of
them. Per case, in its own folder: header.dcm (the header with its pixel data), frameN.raw (the
decoded frame as the loader hands it over), storedN.raw (the expected values after the pass, in
the frame's sample type) and, when the frame carries overlay bits, planeN.raw (the bit plane,
first pixel in the least significant bit). One line per case on standard output:
name frames rows columns allocated stored highbit representation slope intercept photometric
overlay minimum maximum paddingflag

The stored values are numpy's masking and sign extension of the stored bits followed by
pydicom's apply_modality_lut, cut toward zero and held in the sample type (signed 16-bit results
of a table saturate); the range is numpy's over the pixels outside the padding range; a padding
range that real values surround is dropped."""
import os
import sys

import numpy as np
import pydicom
from pydicom.dataset import FileDataset, FileMetaDataset
from pydicom.pixel_data_handlers.util import apply_modality_lut
from pydicom.uid import ExplicitVRLittleEndian, generate_uid

RNG = np.random.default_rng(19)
ROWS, COLUMNS = 6, 10
DTYPES = {(8, 0): np.uint8, (8, 1): np.int8, (16, 0): np.uint16, (16, 1): np.int16, (32, 0): np.uint32,
          (32, 1): np.int32}


def case(name, allocated, stored, representation, frames, slope=None, intercept=None,
         photometric="MONOCHROME2", overlay=False, padding=None, limit=None, clamp=False, values=None):
    return dict(name=name, allocated=allocated, stored=stored, representation=representation, frames=frames,
                slope=slope, intercept=intercept, photometric=photometric, overlay=overlay, padding=padding,
                limit=limit, clamp=clamp, values=values)


def sign_extend(masked, high_bit):
    sign = np.int64(1) << high_bit
    return (masked ^ sign) - sign


def expected(c, raw):
    high_bit = c["stored"] - 1
    dtype = DTYPES[(c["allocated"], c["representation"])]
    v = raw.astype(np.int64)
    if c["clamp"]:
        low = -(1 << high_bit) if c["representation"] else 0
        high = (1 << high_bit) - 1 if c["representation"] else (1 << (high_bit + 1)) - 1
        v = np.clip(v, low, high)
    slope = c["slope"] if c["slope"] is not None else 1.0
    intercept = c["intercept"] if c["intercept"] is not None else 0.0
    identity = slope == 1.0 and intercept == 0.0
    unmasked = (c["allocated"] == 16 and not c["representation"] and identity and not c["overlay"]
                and c["photometric"] == "MONOCHROME1")
    if not unmasked:
        v = v & ((1 << (high_bit + 1)) - 1)
        if c["representation"]:
            v = sign_extend(v, high_bit)
    if identity or slope > 5:
        out = v
    else:
        ds = pydicom.Dataset()
        ds.RescaleSlope = slope
        ds.RescaleIntercept = intercept
        out = np.trunc(apply_modality_lut(v.astype(np.float64), ds)).astype(np.int64)
        out = np.clip(out, -2 ** 31, 2 ** 31 - 1)
        if c["allocated"] == 16 and c["representation"]:
            out = np.clip(out, -32768, 32767)
    return out, out.astype(dtype)


def write_header(path, c, pixels):
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.7"
    meta.MediaStorageSOPInstanceUID = generate_uid()
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds = FileDataset(path, {}, file_meta=meta, preamble=b"\0" * 128)
    ds.is_little_endian, ds.is_implicit_VR = True, False
    ds.SOPClassUID = meta.MediaStorageSOPClassUID
    ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
    ds.Rows, ds.Columns = ROWS, COLUMNS
    ds.SamplesPerPixel = 1
    ds.PhotometricInterpretation = c["photometric"]
    ds.BitsAllocated, ds.BitsStored, ds.HighBit = c["allocated"], c["stored"], c["stored"] - 1
    ds.PixelRepresentation = c["representation"]
    if c["frames"] > 1:
        ds.NumberOfFrames = c["frames"]
    if c["slope"] is not None:
        ds.RescaleSlope = c["slope"]
        ds.RescaleIntercept = c["intercept"]
    vr = "SS" if c["representation"] else "US"
    if c["padding"] is not None:
        ds.add_new(0x00280120, vr, c["padding"])
        if c["limit"] is not None:
            ds.add_new(0x00280121, vr, c["limit"])
    if c["clamp"]:
        ds.add_new(0x00280106, vr, 0)
        ds.add_new(0x00280107, vr, 1)
    ds.PixelData = pixels.tobytes()
    ds.save_as(path, write_like_original=False)


def frame_values(c):
    dtype = DTYPES[(c["allocated"], c["representation"])]
    if c["values"] is not None:
        return c["values"](dtype)
    info = np.iinfo(dtype)
    return RNG.integers(info.min, info.max, size=(ROWS, COLUMNS), endpoint=True).astype(dtype)


def padding_range(c):
    if c["padding"] is None:
        return None
    low, high = c["padding"], c["limit"] if c["limit"] is not None else c["padding"]
    return min(low, high), max(low, high)


def main():
    folder = sys.argv[1]

    def around(centre, spread, padding=None, share=0.2):
        def make(dtype):
            v = RNG.integers(centre - spread, centre + spread, size=(ROWS, COLUMNS), endpoint=True)
            if padding is not None:
                v[RNG.random((ROWS, COLUMNS)) < share] = padding
            return v.astype(dtype)
        return make

    cases = [
        case("u8", 8, 8, 0, 1),
        case("s8_6bits", 8, 6, 1, 1),
        case("u12_overlay", 16, 12, 0, 1, overlay=True),
        case("s12", 16, 12, 1, 1, values=around(2048, 2047)),
        case("s16_rescale", 16, 16, 1, 1, slope=2.0, intercept=-1024.0, values=around(0, 20000)),
        case("u12_ct", 16, 12, 0, 1, slope=1.0, intercept=-1024.0),
        case("u16_monochrome1", 16, 12, 0, 1, photometric="MONOCHROME1"),
        case("s16_padding", 16, 16, 1, 1, padding=-2000, values=around(0, 1000, -2000)),
        case("s16_padding_range", 16, 16, 1, 1, padding=-3000, limit=-2000, values=around(0, 1500, -2500)),
        case("u16_padding_zero", 16, 16, 0, 1, padding=0, values=around(2000, 1900, 0)),
        case("s16_padding_surrounded", 16, 16, 1, 1, padding=-100, values=around(0, 500, -100)),
        case("s12_clamped", 16, 12, 1, 1, clamp=True, values=around(0, 5000)),
        case("u12_clamped", 16, 12, 0, 1, clamp=True),
        case("s16_outside_table", 16, 16, 1, 1, slope=10.0, intercept=5.0, values=around(0, 3000)),
        case("s16_truncated", 16, 16, 1, 1, slope=0.5, intercept=-0.5, values=around(0, 3000)),
        case("s32_rescale", 32, 32, 1, 1, slope=2.0, intercept=3.0, values=around(0, 100000)),
        case("s16_padding_frames", 16, 16, 1, 2, slope=2.0, intercept=-1024.0, padding=-2000,
             values=around(0, 1000, -2000)),
        # Slope 1 and a whole intercept: a shift, saturated to 16 bits at either end.
        case("s16_ct_shift", 16, 16, 1, 1, slope=1.0, intercept=-1024.0, values=around(0, 3000)),
        case("s12_ct_shift", 16, 12, 1, 1, slope=1.0, intercept=-1024.0),
        case("s16_shift_high", 16, 16, 1, 1, slope=1.0, intercept=30000.0, values=around(0, 20000)),
        case("s16_shift_low", 16, 16, 1, 1, slope=1.0, intercept=-30000.0, values=around(0, 20000)),
        case("u12_falling", 16, 12, 0, 1, slope=-1.0, intercept=4095.0),
        case("u16_scaled", 16, 16, 0, 1, slope=0.25, intercept=-100.5),
        case("s16_falling", 16, 16, 1, 1, slope=-2.0, intercept=100.0, values=around(0, 20000)),
        case("u16_shift_wraps", 16, 16, 0, 2, slope=1.0, intercept=-1024.0, values=around(30000, 29000)),
    ]
    for c in cases:
        where = os.path.join(folder, c["name"])
        os.makedirs(where, exist_ok=True)
        frames = [frame_values(c) for _ in range(c["frames"])]
        write_header(os.path.join(where, "header.dcm"), c, np.stack(frames))
        counted = []
        for i, raw in enumerate(frames):
            raw.tofile(os.path.join(where, "frame%d.raw" % i))
            out, stored = expected(c, raw)
            stored.tofile(os.path.join(where, "stored%d.raw" % i))
            if c["overlay"]:
                bits = (raw.astype(np.uint64) >> c["stored"]) != 0
                np.packbits(bits.ravel(), bitorder="little").tofile(os.path.join(where, "plane%d.raw" % i))
            keep = np.ones(raw.shape, dtype=bool)
            padding = padding_range(c)
            if padding is not None:
                keep = (raw < padding[0]) | (raw > padding[1])
            counted.append(out[keep])
        values = np.concatenate([v.ravel() for v in counted])
        minimum, maximum = (int(values.min()), int(values.max())) if values.size else (0, 0)
        padding_flag = 0
        if padding_range(c) is not None and not (c["representation"] and c["padding"] == 0):
            _, mapped = expected(dict(c, clamp=False, photometric="MONOCHROME2", overlay=False),
                                 np.array([padding_range(c)[0], padding_range(c)[1]]))
            mapped = sorted(int(v) for v in mapped)
            padding_flag = 0 if any(minimum <= v <= maximum for v in mapped) else 1
        slope = c["slope"] if c["slope"] is not None else 1.0
        intercept = c["intercept"] if c["intercept"] is not None else 0.0
        print(c["name"], c["frames"], ROWS, COLUMNS, c["allocated"], c["stored"], c["stored"] - 1,
              c["representation"], repr(slope), repr(intercept), c["photometric"], int(c["overlay"]), minimum,
              maximum, padding_flag)


main()
