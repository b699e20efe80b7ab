"""The movie fixtures of the player's tests, made at test time: ffmpeg's lavfi sources encoded as
MPEG-2 (program and elementary streams) and H.264 (a transport stream), wrapped unchanged as the
one fragment of a DICOM video image's pixel data by pydicom (transfer syntaxes
1.2.840.10008.1.2.4.100 and .102), and broken ones beside them.

usage: make_movies.py <folder> [name ...]   (no name: all)"""
import os
import shutil
import subprocess
import sys

import pydicom
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.encaps import encapsulate
from pydicom.uid import UID, generate_uid

MPEG2 = "1.2.840.10008.1.2.4.100"
H264 = "1.2.840.10008.1.2.4.102"
VIDEO_CLASS = "1.2.840.10008.5.1.4.1.1.77.1.4.1"
# One colour a second, in this order (RGB).
COLOURS = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 0), (255, 0, 255), (0, 255, 255)]


def ffmpeg(*arguments):
    subprocess.run(["ffmpeg", "-loglevel", "error", "-y", *arguments], check=True)


def wrap(stream, path, syntax, size, frames, fragments=None):
    """The stream as the pixel data of a video photographic image."""
    with open(stream, "rb") as f:
        data = f.read()
    ds = Dataset()
    ds.SpecificCharacterSet = "ISO_IR 192"
    ds.PatientName = "MOVIE^TEST"
    ds.PatientID = "MOVIE1"
    ds.StudyInstanceUID = generate_uid()
    ds.SeriesInstanceUID = generate_uid()
    ds.Modality = "XC"
    ds.InstanceNumber = 1
    ds.SamplesPerPixel = 3
    ds.PhotometricInterpretation = "YBR_PARTIAL_420"
    ds.PlanarConfiguration = 0
    ds.Columns, ds.Rows = size
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 8, 8, 7, 0
    ds.NumberOfFrames = frames
    ds.FrameIncrementPointer = 0x00181063
    ds.FrameTime = 40
    ds.CineRate = 25
    ds.PixelData = encapsulate(fragments if fragments is not None else [data])
    ds["PixelData"].VR = "OB"
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = VIDEO_CLASS
    meta.MediaStorageSOPInstanceUID = generate_uid()
    meta.TransferSyntaxUID = syntax
    meta.ImplementationClassUID = UID("1.2.826.0.1.3680043.10.1437.99")
    ds.file_meta = meta
    ds.SOPClassUID = VIDEO_CLASS
    ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
    ds.is_little_endian, ds.is_implicit_VR = True, False
    ds.save_as(path, write_like_original=False)


def colours(folder, size=(160, 120)):
    """Six seconds at 25 frames a second, one solid colour a second."""
    stream = os.path.join(folder, "colours.mpg")
    w, h = size
    graph = ";".join(f"color=c=0x{r:02x}{g:02x}{b:02x}:s={w}x{h}:r=25:d=1[c{i}]"
                     for i, (r, g, b) in enumerate(COLOURS))
    graph += ";" + "".join(f"[c{i}]" for i in range(len(COLOURS))) + f"concat=n={len(COLOURS)}[v]"
    ffmpeg("-filter_complex", graph, "-map", "[v]", "-c:v", "mpeg2video", "-g", "12", "-q:v", "2",
           "-pix_fmt", "yuv420p", "-f", "mpeg", stream)
    wrap(stream, os.path.join(folder, "colours.dcm"), MPEG2, size, 25 * len(COLOURS))


def pattern(folder):
    """Four seconds of the moving test pattern with MP2 sound, a program stream."""
    stream = os.path.join(folder, "pattern.mpg")
    ffmpeg("-f", "lavfi", "-i", "testsrc2=size=64x64:rate=25:duration=4", "-f", "lavfi", "-i",
           "sine=frequency=440:duration=4", "-c:v", "mpeg2video", "-g", "10", "-q:v", "2", "-c:a", "mp2",
           "-f", "mpeg", stream)
    wrap(stream, os.path.join(folder, "pattern.dcm"), MPEG2, (64, 64), 100)
    shutil.copy(os.path.join(folder, "pattern.dcm"), os.path.join(folder, "fïlm ü ✓.dcm"))


def elementary(folder):
    """Two seconds of the pattern as a bare MPEG-2 video stream: no container gives its length."""
    stream = os.path.join(folder, "elementary.m2v")
    ffmpeg("-f", "lavfi", "-i", "testsrc2=size=64x64:rate=25:duration=2", "-c:v", "mpeg2video", "-g", "10",
           "-f", "mpeg2video", stream)
    wrap(stream, os.path.join(folder, "elementary.dcm"), MPEG2, (64, 64), 50)


def short(folder):
    """One second of the pattern as a bare MPEG-2 video stream, for playing through many times."""
    stream = os.path.join(folder, "short.m2v")
    ffmpeg("-f", "lavfi", "-i", "testsrc2=size=64x64:rate=25:duration=1", "-c:v", "mpeg2video", "-g", "10",
           "-f", "mpeg2video", stream)
    wrap(stream, os.path.join(folder, "short.dcm"), MPEG2, (64, 64), 25)


def h264(folder, size=(1280, 720), seconds=3, name="h264"):
    """The pattern in H.264 (high profile) in a transport stream."""
    stream = os.path.join(folder, name + ".ts")
    w, h = size
    ffmpeg("-f", "lavfi", "-i", f"testsrc2=size={w}x{h}:rate=25:duration={seconds}", "-c:v", "libx264",
           "-profile:v", "high", "-pix_fmt", "yuv420p", "-preset", "veryfast", "-g", "25", "-f", "mpegts", stream)
    wrap(stream, os.path.join(folder, name + ".dcm"), H264, size, 25 * seconds)


def broken(folder):
    """A truncated stream, JPEG bytes, empty pixel data and sound alone, all under MPEG-2."""
    pattern_stream = os.path.join(folder, "pattern.mpg")
    if not os.path.exists(pattern_stream):
        pattern(folder)
    cut = os.path.join(folder, "cut.mpg")
    with open(pattern_stream, "rb") as f, open(cut, "wb") as out:
        data = f.read()
        out.write(data[:data.index(b"\x00\x00\x01\x00")])  # cut at the first picture
    wrap(cut, os.path.join(folder, "truncated.dcm"), MPEG2, (64, 64), 100)
    jpeg = os.path.join(folder, "picture.jpg")
    ffmpeg("-f", "lavfi", "-i", "testsrc2=size=64x64", "-frames:v", "1", jpeg)
    wrap(jpeg, os.path.join(folder, "jpeg.dcm"), MPEG2, (64, 64), 1)
    empty = os.path.join(folder, "empty.bin")
    open(empty, "wb").close()
    wrap(empty, os.path.join(folder, "empty.dcm"), MPEG2, (64, 64), 1, fragments=[])
    sound = os.path.join(folder, "sound.mpg")
    ffmpeg("-f", "lavfi", "-i", "sine=frequency=440:duration=2", "-c:a", "mp2", "-f", "mpeg", sound)
    wrap(sound, os.path.join(folder, "audio.dcm"), MPEG2, (64, 64), 1)


MAKERS = {"colours": colours, "pattern": pattern, "elementary": elementary, "short": short, "h264": h264, "broken": broken}

if __name__ == "__main__":
    target = sys.argv[1]
    os.makedirs(target, exist_ok=True)
    for name in sys.argv[2:] or list(MAKERS):
        MAKERS[name](target)
