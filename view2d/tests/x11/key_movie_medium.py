"""A medium with the CT study of ct_medium, a key object selection of two of its images and an
MPEG-2 movie of that study, all made at test time (pydicom for the documents, ffmpeg for the
stream) and listed in a DICOMDIR by dcmmkdir."""
import datetime
import os
import subprocess

import pydicom
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.encaps import encapsulate
from pydicom.sequence import Sequence
from pydicom.uid import UID

import ct_medium

KO_CLASS = "1.2.840.10008.5.1.4.1.1.88.59"
VIDEO_CLASS = "1.2.840.10008.5.1.4.1.1.77.1.4.1"  # video photographic image storage
MPEG2_MPML = "1.2.840.10008.1.2.4.100"
MOVIE_SECONDS = 12
MOVIE_SIZE = (352, 288)


def code(value, scheme, meaning):
    item = Dataset()
    item.CodeValue, item.CodingSchemeDesignator, item.CodeMeaning = value, scheme, meaning
    return item


def study_of(ds, study=1):
    """Patient, study and equipment attributes shared with the CT study's images."""
    root = ct_medium.ROOT_UID
    ds.SpecificCharacterSet = "ISO_IR 100"
    ds.PatientName = f"SCREEN^PATIENT{study}"
    ds.PatientID = f"E2E{study}"
    ds.PatientBirthDate = "19700101"
    ds.PatientSex = "O"
    ds.StudyInstanceUID = f"{root}.1.{study}"
    ds.StudyDate = f"2024030{study}"
    ds.StudyTime = "101010"
    ds.AccessionNumber = f"ACC{study}"
    ds.ReferringPhysicianName = ""
    ds.StudyID = f"S{study}"
    ds.StudyDescription = "CT SCREEN"
    ds.Manufacturer = "Pelidor tests"


def save(ds, sop_class, sop, syntax, path):
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = sop_class
    meta.MediaStorageSOPInstanceUID = sop
    meta.TransferSyntaxUID = syntax
    meta.ImplementationClassUID = UID(ct_medium.ROOT_UID + ".99")
    ds.file_meta = meta
    ds.SOPClassUID = sop_class
    ds.SOPInstanceUID = sop
    ds.is_little_endian, ds.is_implicit_VR = True, False
    ds.save_as(path, write_like_original=False)


def write_key_objects(path, series_uid, images):
    """A key object selection document ("Of Interest") naming the CT images `images` (numbers in
    series 1)."""
    root = ct_medium.ROOT_UID
    ds = Dataset()
    study_of(ds)
    ds.Modality = "KO"
    ds.SeriesInstanceUID = f"{root}.2.1.90"
    ds.SeriesNumber = 90
    ds.ReferencedPerformedProcedureStepSequence = Sequence()
    ds.InstanceNumber = 1
    today = datetime.date(2024, 3, 1)
    ds.ContentDate = today.strftime("%Y%m%d")
    ds.ContentTime = "101500"
    ds.ValueType = "CONTAINER"
    ds.ConceptNameCodeSequence = Sequence([code("113000", "DCM", "Of Interest")])
    ds.ContinuityOfContent = "SEPARATE"
    template = Dataset()
    template.MappingResource = "DCMR"
    template.TemplateIdentifier = "2010"
    ds.ContentTemplateSequence = Sequence([template])
    content = []
    references = []
    for number in images:
        sop = f"{root}.3.1.1.{number}"
        ref = Dataset()
        ref.ReferencedSOPClassUID = pydicom.uid.CTImageStorage
        ref.ReferencedSOPInstanceUID = sop
        item = Dataset()
        item.RelationshipType = "CONTAINS"
        item.ValueType = "IMAGE"
        item.ReferencedSOPSequence = Sequence([ref])
        content.append(item)
        references.append(ref)
    ds.ContentSequence = Sequence(content)
    series = Dataset()
    series.SeriesInstanceUID = series_uid
    series.ReferencedSOPSequence = Sequence(references)
    evidence = Dataset()
    evidence.StudyInstanceUID = ds.StudyInstanceUID
    evidence.ReferencedSeriesSequence = Sequence([series])
    ds.CurrentRequestedProcedureEvidenceSequence = Sequence([evidence])
    save(ds, KO_CLASS, f"{root}.3.1.90.1", pydicom.uid.ExplicitVRLittleEndian, path)


def mpeg2_stream(folder, seconds=MOVIE_SECONDS):
    """An MPEG-2 MP@ML program stream of ffmpeg's test pattern, `seconds` long at 25 frames
    per second."""
    out = os.path.join(folder, "movie.mpg")
    w, h = MOVIE_SIZE
    subprocess.run(["ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                    f"testsrc=size={w}x{h}:rate=25:duration={seconds}", "-c:v", "mpeg2video",
                    "-profile:v", "4", "-level:v", "8", "-pix_fmt", "yuv420p", "-b:v", "1M", "-f", "mpeg",
                    out], check=True)
    return out


def write_movie(path, stream, seconds=MOVIE_SECONDS, syntax=MPEG2_MPML, method="ISO_13818_2", frames=None):
    """The stream as a video photographic image in series 91 of the CT study, in that video
    transfer syntax (its compression method named so), of that many frames (25 a second)."""
    root = ct_medium.ROOT_UID
    with open(stream, "rb") as f:
        data = f.read()
    ds = Dataset()
    study_of(ds)
    ds.Modality = "XC"
    ds.SeriesInstanceUID = f"{root}.2.1.91"
    ds.SeriesNumber = 91
    ds.SeriesDescription = "MOVIE"
    ds.InstanceNumber = 1
    ds.ImageType = ["ORIGINAL", "PRIMARY"]
    ds.ContentDate = ds.StudyDate
    ds.ContentTime = ds.StudyTime
    ds.AcquisitionDateTime = ds.StudyDate + ds.StudyTime
    ds.PatientOrientation = ""
    ds.LossyImageCompression = "01"
    ds.LossyImageCompressionRatio = "30"
    ds.LossyImageCompressionMethod = method
    ds.SamplesPerPixel = 3
    ds.PhotometricInterpretation = "YBR_PARTIAL_420"
    ds.PlanarConfiguration = 0
    ds.Columns, ds.Rows = MOVIE_SIZE
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 8, 8, 7, 0
    frames = frames or 25 * seconds
    ds.NumberOfFrames = frames
    ds.FrameIncrementPointer = 0x00181063
    ds.FrameTime = 40
    ds.CineRate = 25
    ds.RecommendedDisplayFrameRate = 25
    ds.FrameDelay = 0
    ds.StartTrim = 1
    ds.StopTrim = frames
    ds.ActualFrameDuration = 40
    ds.AcquisitionContextSequence = Sequence()
    ds.AnatomicRegionSequence = Sequence([code("T-D1100", "SRT", "Head")])
    ds.PixelData = encapsulate([data])
    ds["PixelData"].VR = "OB"
    save(ds, VIDEO_CLASS, f"{root}.3.1.91.1", syntax, path)


def make_medium(root, counts=(6,), key_images=(2, 4), movie=True):
    """The CT study of `counts` with the key object document in DICOM/KO and the movie in
    DICOM/MOVIE; returns the medium, the CT files and the KO and movie files."""
    medium, files = ct_medium.make_medium(root, counts)
    os.remove(os.path.join(medium, "DICOMDIR"))
    ko_folder = os.path.join(medium, "DICOM", "KO")
    os.makedirs(ko_folder)
    ko = os.path.join(ko_folder, "K1")
    if key_images:
        write_key_objects(ko, f"{ct_medium.ROOT_UID}.2.1.1", key_images)
    extra = [ko] if key_images else []
    movie_file = None
    if movie:
        movie_folder = os.path.join(medium, "DICOM", "MOVIE")
        os.makedirs(movie_folder)
        movie_file = os.path.join(movie_folder, "V1")
        write_movie(movie_file, mpeg2_stream(root))
        extra.append(movie_file)
    names = [os.path.relpath(p, medium) for key in files for p in files[key]]
    names += [os.path.relpath(p, medium) for p in extra]
    subprocess.run(["dcmmkdir", "-q", "-Nxc", "+D", "DICOMDIR"] + names, cwd=medium, check=True)
    return medium, files, ko, movie_file
