#!/usr/bin/python3
"""Makes the demo medium: a DICOMDIR file set of synthetic studies of two patients.

usage: make_demo_medium.py FOLDER

A FOLDER that already holds a DICOMDIR is used as it is (nothing is rewritten). Otherwise the
medium is made in a sibling folder and renamed to FOLDER once complete, so that a run cut short
never leaves a medium that looks whole; the leftovers of such a run are removed by the next.
Pixels are drawn by numpy from a fixed seed (phantoms.py), written by pydicom, compressed by
DCMTK's dcmcjpeg and dcmcrle and GDCM's gdcmconv, and catalogued by dcmmkdir."""
import ctypes
import datetime
import multiprocessing
import os
import shutil
import signal
import subprocess
import sys
import tempfile
from concurrent.futures import ProcessPoolExecutor

import numpy as np
import pydicom
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.filebase import DicomBytesIO
from pydicom.filewriter import write_dataset
from pydicom.uid import ExplicitVRLittleEndian

sys.dont_write_bytecode = True  # nothing written beside the sources
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import phantoms  # noqa: E402

ROOT_UID = "1.2.826.0.1.3680043.9.7003"
SEED = 61
CHARSET = "ISO_IR 100"

CT_STORAGE = "1.2.840.10008.5.1.4.1.1.2"
MR_STORAGE = "1.2.840.10008.5.1.4.1.1.4"
CR_STORAGE = "1.2.840.10008.5.1.4.1.1.1"
US_MULTIFRAME_STORAGE = "1.2.840.10008.5.1.4.1.1.3.1"

PATIENTS = (
    {"name": "MÜLLER^JÜRGEN", "id": "DEMO0001", "sex": "M", "birth": "19520309"},
    {"name": "HARTLEY^ROSE", "id": "DEMO0002", "sex": "F", "birth": "19810722"},
)

CT_SLICES = 100
MR_SLICES = 20
US_FRAMES = 24

# How each series' files are compressed: the program and its arguments, input and output last.
JPEG_LOSSLESS = ("dcmcjpeg", "+e1", "+un")
JPEG_BASELINE = ("dcmcjpeg", "+eb", "+un")
RLE = ("dcmcrle",)
J2K_LOSSLESS = ("gdcmconv", "--j2k")

# Studies in the medium's order: (patient, study number, date, description, modality, series);
# each series: (number, description, kind, count, compressor). The list shows the studies in
# this order, so the first row is the CT and the third the chest film.
STUDIES = (
    (0, 1, "20240312", "CT CHEST ABDOMEN", "CT",
     ((1, "SCOUT", "ct-scout", 1, JPEG_LOSSLESS), (2, "AXIAL 2.5 MM", "ct-axial", CT_SLICES, JPEG_LOSSLESS))),
    (0, 2, "20240315", "MR HEAD", "MR",
     ((1, "AX T2 RLE", "mr-t2", MR_SLICES, RLE), (2, "AX T1 J2K", "mr-t1", MR_SLICES, J2K_LOSSLESS))),
    (1, 3, "20240402", "CR CHEST PA", "CR", ((1, "PA", "cr-chest", 1, None),)),
    (1, 4, "20240405", "US ABDOMEN", "US", ((1, "LIVER CINE", "us-cine", 1, JPEG_BASELINE),)),
)

# Display windows (centre, width) written into the images.
WINDOWS = {"ct-scout": (100, 1400), "ct-axial": (40, 400), "mr-t2": (900, 1800), "mr-t1": (700, 1400),
           "cr-chest": (2700, 2800)}


class MediumError(Exception):
    pass


def uid(*parts):
    return ".".join((ROOT_UID,) + tuple(str(p) for p in parts))


def new_dataset(patient, study, series, number, sop_class):
    _, study_no, date, description, modality, _ = study
    series_no, series_description = series[0], series[1]
    sop = uid(3, study_no, series_no, number)
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = sop_class
    meta.MediaStorageSOPInstanceUID = sop
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    meta.ImplementationClassUID = uid(0, 1)
    ds = Dataset()
    ds.file_meta = meta
    ds.is_little_endian, ds.is_implicit_VR = True, False
    ds.SpecificCharacterSet = CHARSET
    ds.ImageType = ["ORIGINAL", "PRIMARY", "LOCALIZER" if series[2] == "ct-scout" else "AXIAL"]
    ds.SOPClassUID, ds.SOPInstanceUID = sop_class, sop
    ds.StudyDate = ds.SeriesDate = ds.ContentDate = date
    ds.StudyTime, ds.SeriesTime, ds.ContentTime = "093000", "09%02d00" % (30 + series_no), "093500"
    ds.AccessionNumber = "ACC%05d" % study_no
    ds.Modality = modality
    ds.Manufacturer = "SYNTHETIC"
    ds.ReferringPhysicianName = ""
    ds.StudyDescription, ds.SeriesDescription = description, series_description
    ds.PatientName, ds.PatientID = patient["name"], patient["id"]
    ds.PatientBirthDate, ds.PatientSex = patient["birth"], patient["sex"]
    ds.StudyInstanceUID, ds.SeriesInstanceUID = uid(1, study_no), uid(2, study_no, series_no)
    ds.StudyID, ds.SeriesNumber, ds.InstanceNumber = str(study_no), series_no, number
    return ds


def set_grey_pixels(ds, stored, bits, window, photometric="MONOCHROME2"):
    ds.SamplesPerPixel = 1
    ds.PhotometricInterpretation = photometric
    ds.Rows, ds.Columns = stored.shape
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, bits, bits - 1, 0
    ds.WindowCenter, ds.WindowWidth = window
    ds.PixelData = np.clip(np.round(stored), 0, (1 << bits) - 1).astype("<u2").tobytes()


def set_slice_geometry(ds, number, thickness, spacing):
    ds.SliceThickness = thickness
    ds.ImagePositionPatient = [0, 0, round(-number * thickness, 2)]
    ds.ImageOrientationPatient = [1, 0, 0, 0, 1, 0]
    ds.SliceLocation = round(-number * thickness, 2)
    ds.PixelSpacing = [spacing, spacing]


def draw_image(patient, study, series, number):
    """The dataset of one image of a series, its pixels drawn."""
    kind, count = series[2], series[3]
    rng = np.random.default_rng([SEED, study[1], series[0], number])
    if kind in ("ct-scout", "ct-axial"):
        ds = new_dataset(patient, study, series, number, CT_STORAGE)
        hu = phantoms.ct_scout(rng) if kind == "ct-scout" else phantoms.ct_slice(rng, (number - 1) / (count - 1))
        ds.RescaleIntercept, ds.RescaleSlope, ds.RescaleType = -1024, 1, "HU"
        ds.KVP = 120
        set_grey_pixels(ds, hu + 1024, 12, WINDOWS[kind])
        set_slice_geometry(ds, number, 2.5, 0.7)
        ds.FrameOfReferenceUID = uid(4, study[1])
    elif kind in ("mr-t2", "mr-t1"):
        ds = new_dataset(patient, study, series, number, MR_STORAGE)
        ds.ScanningSequence, ds.SequenceVariant = "SE", "NONE"
        ds.ScanOptions, ds.MRAcquisitionType = "", "2D"
        ds.RepetitionTime, ds.EchoTime = (4000, 90) if kind == "mr-t2" else (500, 12)
        ds.EchoTrainLength = 1
        set_grey_pixels(ds, phantoms.mr_slice(rng, (number - 1) / (count - 1), kind == "mr-t2"), 12, WINDOWS[kind])
        set_slice_geometry(ds, number, 5, 0.9)
        ds.FrameOfReferenceUID = uid(4, study[1])
    elif kind == "cr-chest":
        ds = new_dataset(patient, study, series, number, CR_STORAGE)
        ds.BodyPartExamined, ds.ViewPosition = "CHEST", "PA"
        ds.ImagerPixelSpacing = [0.14, 0.14]
        set_grey_pixels(ds, phantoms.cr_chest(rng), 12, WINDOWS[kind], "MONOCHROME1")
    else:
        ds = new_dataset(patient, study, series, number, US_MULTIFRAME_STORAGE)
        frames = phantoms.us_frames(rng, US_FRAMES)
        ds.SamplesPerPixel, ds.PhotometricInterpretation, ds.PlanarConfiguration = 3, "RGB", 0
        ds.NumberOfFrames = len(frames)
        ds.Rows, ds.Columns = frames.shape[1:3]
        ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 8, 8, 7, 0
        ds.FrameTime, ds.CineRate = 40, 25
        ds.FrameIncrementPointer = 0x00181063
        ds.PixelData = frames.tobytes()
    return ds


def write_image(job):
    """Draws, writes and compresses one image into the medium; returns its path in the medium."""
    work, folder, patient, study, series, number = job
    relative = os.path.join("DICOM", "ST%d" % study[1], "SE%d" % series[0], "IM%d" % number)
    target = os.path.join(folder, relative)
    ds = draw_image(patient, study, series, number)
    compressor = series[4]
    plain = target if compressor is None else os.path.join(work, "ST%d-SE%d-IM%d" % (study[1], series[0], number))
    ds.save_as(plain, write_like_original=False)
    if compressor is not None:
        done = subprocess.run(compressor + (plain, target), capture_output=True, text=True)
        if done.returncode != 0 or not os.path.isfile(target):
            raise MediumError("%s failed on %s: %s" % (compressor[0], relative, done.stderr.strip()))
        os.remove(plain)
    return relative


def end_with_parent():
    """A drawing process ends when the run that started it ends, however it ended, so that
    nothing writes into a part-made medium that the next run removes."""
    try:
        ctypes.CDLL(None).prctl(1, signal.SIGKILL)  # PR_SET_PDEATHSIG
    except (AttributeError, OSError):
        pass


def make(folder):
    """Every study's files and the DICOMDIR, in folder."""
    for program in ("dcmcjpeg", "dcmcrle", "gdcmconv", "dcmmkdir"):
        if not shutil.which(program):
            raise MediumError(program + " is missing (scripts/setup installs it)")
    jobs = []
    for study in STUDIES:
        for series in study[5]:
            os.makedirs(os.path.join(folder, "DICOM", "ST%d" % study[1], "SE%d" % series[0]))
            jobs += [(PATIENTS[study[0]], study, series, n) for n in range(1, series[3] + 1)]
    # The drawing is numpy-bound: one process per core.
    processes = ProcessPoolExecutor(os.cpu_count() or 2, mp_context=multiprocessing.get_context("fork"),
                                    initializer=end_with_parent)
    with tempfile.TemporaryDirectory(dir=folder) as work, processes as pool:
        # The long ones first, so that no core waits for them at the end; the DICOMDIR still
        # lists the files in the studies' order.
        slow_first = sorted(jobs, key=lambda job: job[1][4] not in ("CR", "US"))
        written = dict(zip(map(id, slow_first), pool.map(write_image, [(work, folder) + job for job in slow_first])))
        files = [written[id(job)] for job in jobs]
    done = subprocess.run(["dcmmkdir", "-q", "-Nxc", "+D", "DICOMDIR"] + files, cwd=folder,
                          capture_output=True, text=True)
    if done.returncode != 0:
        raise MediumError("dcmmkdir failed: " + done.stderr.strip())
    add_patient_details(os.path.join(folder, "DICOMDIR"))
    write_profile(folder)


# The viewer settings the medium carries: the patient tab strip shown, to switch between the
# opened studies of the two patients.
PROFILE = """<root><response section="VIEWER" entry="VIEWER_SETTING"><value><worklist><response>
<component><viewer_config><General><GUI_Option><Patient_tab_OnOff>1</Patient_tab_OnOff></GUI_Option></General>
</viewer_config></component></response></worklist></value></response></root>
"""


def write_profile(folder):
    with open(os.path.join(folder, "SYSTEM_PROFILE.xml"), "w") as f:
        f.write(PROFILE)


ROOT_OFFSETS = ("OffsetOfTheFirstDirectoryRecordOfTheRootDirectoryEntity",
                "OffsetOfTheLastDirectoryRecordOfTheRootDirectoryEntity")
RECORD_OFFSETS = ("OffsetOfTheNextDirectoryRecord", "OffsetOfReferencedLowerLevelDirectoryEntity")


def add_patient_details(path):
    """dcmmkdir's patient records name the patient only; the study list also shows sex and birth
    date, so they go into the records, and the offsets of the records that moved are written
    anew. Only the records' lengths change: the first stays where it was."""
    dicomdir = pydicom.dcmread(path)
    records = dicomdir.DirectoryRecordSequence
    position = {record.seq_item_tell: k for k, record in enumerate(records)}
    links = [(dicomdir, name, position[dicomdir[name].value]) for name in ROOT_OFFSETS if dicomdir.get(name)]
    for record in records:
        links += [(record, name, position[record[name].value]) for name in RECORD_OFFSETS if record.get(name)]
        if record.DirectoryRecordType == "PATIENT":
            patient = next(p for p in PATIENTS if p["id"] == record.PatientID)
            record.PatientBirthDate, record.PatientSex = patient["birth"], patient["sex"]
    moved = [records[0].seq_item_tell]
    for record in records[:-1]:
        encoded = DicomBytesIO()
        encoded.is_little_endian, encoded.is_implicit_VR = True, False
        write_dataset(encoded, record)
        moved.append(moved[-1] + 8 + len(encoded.getvalue()))  # the item's tag and length, then its body
    for holder, name, k in links:
        holder[name].value = moved[k]
    dicomdir.save_as(path, write_like_original=True)


def remove_leftovers(parent, base):
    """Part-made media of runs that ended before they were done."""
    prefix = ".%s.part-" % base
    for name in os.listdir(parent):
        if not name.startswith(prefix):
            continue
        pid = name[len(prefix):]
        if pid.isdigit():
            try:
                os.kill(int(pid), 0)
                continue  # still being made by a run that goes on
            except ProcessLookupError:
                pass
            except PermissionError:
                continue
        shutil.rmtree(os.path.join(parent, name), ignore_errors=True)


def ensure_medium(target):
    """The medium in target, made when target holds no DICOMDIR yet; True when it was made."""
    if os.path.isfile(os.path.join(target, "DICOMDIR")):
        return False
    if os.path.isdir(target) and os.listdir(target):
        raise MediumError("%s holds files but no DICOMDIR; remove it to have the demo medium made again" % target)
    parent, base = os.path.split(target)
    for folder in (target, parent):
        if os.path.exists(folder) and not os.path.isdir(folder):
            raise MediumError("cannot write the demo medium into %s: %s is not a folder" % (parent, folder))
    try:
        os.makedirs(parent, exist_ok=True)
        remove_leftovers(parent, base)
        part = os.path.join(parent, ".%s.part-%d" % (base, os.getpid()))
        os.mkdir(part)
    except OSError as error:
        raise MediumError("cannot write the demo medium into %s: %s" % (parent, error.strerror)) from error
    try:
        make(part)
        try:
            os.rename(part, target)  # replaces an empty folder of that name too
        except OSError:
            # Another run finished first: use its medium.
            if not os.path.isfile(os.path.join(target, "DICOMDIR")):
                raise
    except OSError as error:
        raise MediumError("cannot write the demo medium into %s: %s" % (parent, error.strerror)) from error
    finally:
        shutil.rmtree(part, ignore_errors=True)
    return True


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    target = os.path.abspath(argv[1])
    start = datetime.datetime.now()
    try:
        made = ensure_medium(target)
    except MediumError as error:
        print("make_demo_medium: " + str(error), file=sys.stderr)
        return 1
    if made:
        seconds = (datetime.datetime.now() - start).total_seconds()
        print("Made the demo medium in %s (%.1f s)" % (target, seconds))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
