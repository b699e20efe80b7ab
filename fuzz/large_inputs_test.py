#!/usr/bin/python3
"""Damaged inputs of 4 KiB and more, made here, read by the fuzz programs under a cap on every
single request for memory: a value length that claims more than the bytes left must end the
read with a status, never be allocated.

usage: large_inputs_test.py FUZZ_PIXELS FUZZ_DICOMDIR
"""
import os
import struct
import subprocess
import sys
import tempfile
import warnings

import numpy
import pydicom
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.uid import ExplicitVRBigEndian, ExplicitVRLittleEndian, ImplicitVRLittleEndian, JPEGBaseline8Bit

# Margin over the input's size for what a reader needs besides the input itself (its
# dictionary, its own buffers, a decoded frame of the small images made here).
MARGIN = 32 << 20
HUGE = 0xF0000000

# pydicom warns of the damage these inputs carry on purpose.
warnings.simplefilter("ignore", UserWarning)


def image_dataset(rows=48, columns=64, samples=1):
    ds = Dataset()
    ds.SOPClassUID = "1.2.840.10008.5.1.4.1.1.7"
    ds.SOPInstanceUID = pydicom.uid.generate_uid()
    ds.Modality = "OT"
    ds.PatientName = "Large^Input"
    ds.PatientID = "LARGE"
    ds.StudyInstanceUID = pydicom.uid.generate_uid()
    ds.SeriesInstanceUID = pydicom.uid.generate_uid()
    ds.Rows, ds.Columns, ds.SamplesPerPixel = rows, columns, samples
    ds.PhotometricInterpretation = "RGB" if samples == 3 else "MONOCHROME2"
    if samples == 3:
        ds.PlanarConfiguration = 0
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 8, 8, 7, 0
    noise = numpy.random.default_rng(108).integers(0, 256, rows * columns * samples, dtype=numpy.uint8)
    ds.PixelData = noise.tobytes()
    # Filler that takes the file past the size up to which the toolkit's reads were guarded.
    ds.add_new(0x00091010, "LO", "PELIDOR")
    ds.add_new(0x00091011, "OB", bytes(6000))
    return ds


def write(ds, path, syntax, preamble=True):
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = ds.SOPClassUID
    meta.MediaStorageSOPInstanceUID = ds.SOPInstanceUID
    meta.TransferSyntaxUID = syntax
    ds.file_meta = meta
    ds.is_implicit_VR = syntax == ImplicitVRLittleEndian
    ds.is_little_endian = syntax != ExplicitVRBigEndian
    ds.save_as(path, write_like_original=not preamble)


def claim_huge(data, tag, explicit):
    """The value of the element with this tag (group, element) made to claim HUGE bytes."""
    key = struct.pack("<HH", *tag)
    at = data.rfind(key)
    assert at >= 0, "tag not found"
    if explicit:
        assert data[at + 4:at + 6] in (b"OB", b"UN", b"OW"), data[at + 4:at + 6]
        data[at + 8:at + 12] = struct.pack("<I", HUGE)
    else:
        data[at + 4:at + 8] = struct.pack("<I", HUGE)


def headerless(path):
    ds = image_dataset()
    write(ds, path, ImplicitVRLittleEndian)
    data = bytearray(open(path, "rb").read())
    meta_end = 144 + struct.unpack_from("<I", data, 140)[0]
    data = data[meta_end:]
    claim_huge(data, (0x0009, 0x1011), explicit=False)
    open(path, "wb").write(data)


def part10(path):
    write(image_dataset(), path, ExplicitVRLittleEndian)
    data = bytearray(open(path, "rb").read())
    claim_huge(data, (0x0009, 0x1011), explicit=True)
    open(path, "wb").write(data)


def jpeg_meta_says_explicit(path, scratch):
    """An RGB JPEG secondary capture whose meta names explicit VR over an implicit VR data set."""
    plain = os.path.join(scratch, "rgb.dcm")
    jpeg = os.path.join(scratch, "rgb-jpeg.dcm")
    write(image_dataset(samples=3), plain, ExplicitVRLittleEndian)
    subprocess.run(["dcmcjpeg", "+eb", plain, jpeg], check=True)
    ds = pydicom.dcmread(jpeg)
    ds.is_implicit_VR = True
    ds.save_as(path, write_like_original=True)
    assert pydicom.dcmread(path).file_meta.TransferSyntaxUID == JPEGBaseline8Bit


def clean_dicomdir(path, scratch):
    """A file set of eight small images in two patients, as dcmmkdir makes it."""
    folder = os.path.join(scratch, "set")
    os.makedirs(folder, exist_ok=True)
    names = []
    for i in range(8):
        ds = image_dataset(rows=8, columns=8)
        ds.PatientID = "P%d" % (i % 2)
        ds.InstanceNumber = i + 1
        name = "IM%d" % i
        write(ds, os.path.join(folder, name), ExplicitVRLittleEndian)
        names.append(name)
    subprocess.run(["dcmmkdir", "--general-purpose", "+I", "+id", folder, "+D", path] + names, check=True,
                   cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def dicomdir(path, scratch):
    """A file set whose first record holds a value claiming gigabytes."""
    clean_dicomdir(path, scratch)
    data = bytearray(open(path, "rb").read())
    assert len(data) >= 4096, len(data)
    # The first record's type (CS, 16-bit length) turned into UN, whose length is 32-bit.
    at = data.find(struct.pack("<HH", 0x0004, 0x1430) + b"CS")
    assert at >= 0
    data[at + 4:at + 6] = b"UN"
    data[at + 8:at + 12] = struct.pack("<I", HUGE)
    open(path, "wb").write(data)


def run(program, path):
    cap = os.path.getsize(path) + MARGIN
    env = dict(os.environ)
    env["PELIDOR_MAX_ALLOCATION"] = str(cap)
    asan = env.get("ASAN_OPTIONS", "")
    env["ASAN_OPTIONS"] = ":".join(o for o in (asan, "max_allocation_size=%d" % cap, "allocator_may_return_null=0") if o)
    done = subprocess.run([program, path], env=env, capture_output=True, text=True, timeout=300)
    return done.returncode, done.stdout.strip(), done.stderr.strip()[-2000:]


def main():
    pixels, dirs = sys.argv[1], sys.argv[2]
    failures = 0
    with tempfile.TemporaryDirectory() as scratch:
        cases = []
        for name, make in (("headerless", headerless), ("part10", part10)):
            path = os.path.join(scratch, name)
            make(path)
            cases.append((name, pixels, path))
        path = os.path.join(scratch, "jpeg-meta-says-explicit")
        jpeg_meta_says_explicit(path, scratch)
        cases.append(("jpeg-meta-says-explicit", pixels, path))
        path = os.path.join(scratch, "DICOMDIR")
        dicomdir(path, scratch)
        cases.append(("dicomdir", dirs, path))
        for name, program, path in cases:
            code, out, err = run(program, path)
            ok = code == 0
            failures += 0 if ok else 1
            print("%s %s (%d bytes): %s" % ("ok" if ok else "FAILED", name, os.path.getsize(path), out))
            if not ok:
                print(err)
    print("%d passed, %d failed" % (len(cases) - failures, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
