"""The medium of the volume measure's screen test, made at test time: one CT series of three
64 x 64 images written by pydicom with Pixel Spacing 0.5\\0.4 (rows 0.5 mm apart, columns 0.4 mm),
each a dark smooth picture of its own mean so that the shown image is told by its grey, and a
DICOMDIR from dcmmkdir; the medium's burn.xml gives image 3 a stored measurement as its
annotation text's "\\VM" element."""
import os
import subprocess

import numpy as np
import pydicom
from pydicom.dataset import FileDataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian

ROOT_UID = "1.2.826.0.1.3680043.9.7011"
STUDY_UID = ROOT_UID + ".1"
SERIES_UID = ROOT_UID + ".2.1"
CT_CLASS = "1.2.840.10008.5.1.4.1.1.2"
SIZE = 64
COUNT = 3
# (row spacing, column spacing) in mm, as the attribute lists them.
PIXEL_SPACING = (0.5, 0.4)
# The shown grey of each image (window 0 ... 255 over stored values 0 ... 255).
MEANS = (40, 90, 140)


def picture(number):
    y, x = np.mgrid[0:SIZE, 0:SIZE]
    grey = MEANS[number - 1] + 8 * np.sin(x / 9.0) * np.cos(y / 7.0)
    return np.clip(np.round(grey), 0, 255).astype(np.uint16)


def write_image(path, number):
    sop = "%s.3.%d" % (ROOT_UID, number)
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = CT_CLASS
    meta.MediaStorageSOPInstanceUID = sop
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds = FileDataset(path, {}, file_meta=meta, preamble=b"\0" * 128)
    ds.SpecificCharacterSet = "ISO_IR 100"
    ds.ImageType = ["ORIGINAL", "PRIMARY", "AXIAL"]
    ds.SOPClassUID = CT_CLASS
    ds.SOPInstanceUID = sop
    ds.StudyDate = "20240307"
    ds.StudyTime = "101010"
    ds.AccessionNumber = "VMACC1"
    ds.ReferringPhysicianName = ""
    ds.Manufacturer = ""
    ds.Modality = "CT"
    ds.StudyDescription = "VOLUME SCREEN"
    ds.SeriesDescription = "VOLUME CT"
    ds.PatientName = "SCREEN^VOLUME"
    ds.PatientID = "VM1"
    ds.PatientBirthDate = "19700101"
    ds.PatientSex = "O"
    ds.StudyInstanceUID = STUDY_UID
    ds.SeriesInstanceUID = SERIES_UID
    ds.StudyID = "S1"
    ds.SeriesNumber = 1
    ds.InstanceNumber = number
    ds.ImagePositionPatient = [0, 0, float(number)]
    ds.ImageOrientationPatient = [1, 0, 0, 0, 1, 0]
    ds.SliceThickness = 1
    ds.PixelSpacing = list(PIXEL_SPACING)
    ds.SamplesPerPixel = 1
    ds.PhotometricInterpretation = "MONOCHROME2"
    ds.Rows = ds.Columns = SIZE
    ds.BitsAllocated = 16
    ds.BitsStored = 12
    ds.HighBit = 11
    ds.PixelRepresentation = 0
    ds.RescaleIntercept = 0
    ds.RescaleSlope = 1
    ds.WindowCenter = 127
    ds.WindowWidth = 256
    ds.PixelData = picture(number).astype("<u2").tobytes()
    ds.is_little_endian = True
    ds.is_implicit_VR = False
    ds.save_as(path, write_like_original=False)


# The stored measurement of image 3 (image points): L, H and W, and where its box stands. The
# program keys the medium's study as "1" and its images by their number.
STORED = {"L": ((36, 40), (50, 40)), "H": ((40, 46), (40, 58)), "W": ((46, 50), (56, 56)), "label": (20, 44)}


def stored_element():
    """The annotation text of one "\\VM" element: mode, id, study key, series key, title, value
    text (its line breaks as they are), then each line's integer points, length and image key,
    and the label's point, the volume and its image key."""
    def points(pairs):
        return "".join("%4d%4d" % p for p in pairs)
    value = "Stored\nL : 1.40 cm\nH : 0.60 cm\nW :0.54 cm\nVol. : 0.24 cc"
    fields = ["VM0", "stored.1", "1", "S", "Stored", value,
              points(STORED["L"]), "1.40", "3", points(STORED["H"]), "0.60", "3",
              points(STORED["W"]), "0.54", "3", points([STORED["label"]]), "0.24", "3"]
    return "1\\" + "|".join(fields) + "\\"


def image_info():
    """The image text a producing site writes (as the ultrasound medium's): frames, columns, rows,
    samples, bits allocated and stored, photometric code, planar configuration, pixel
    representation, aspect ratio, transfer syntax, header flag, then the fields left empty."""
    return "1|%d|%d|1|16|12|2|0|0|1\\1|%s|F||||1|0|0" % (SIZE, SIZE, ExplicitVRLittleEndian)


def frame_info(path):
    """The frame text: number, the pixel value's offset and size in the file, spacing (row, then
    column), slope, intercept, rescale type, window, orientation, position, the rest empty."""
    pixels = pydicom.dcmread(path, defer_size=None).get_item(0x7FE00010)
    return "1:%d:%d:%s\\%s:1:0::127:256:1\\0\\0\\0\\1\\0:0\\0\\0:::::" % (
        pixels.value_tell, pixels.length, PIXEL_SPACING[0], PIXEL_SPACING[1])


def write_burn_xml(medium, files):
    instances = ""
    for number, path in enumerate(files, start=1):
        lob = "<annotation_lob>%s</annotation_lob>" % stored_element() if number == COUNT else ""
        instances += "<instance><sop_instance_uid>%s.3.%d</sop_instance_uid><image_info>%s</image_info>" \
            "<frame_info>%s</frame_info>%s</instance>\n" % (ROOT_UID, number, image_info(), frame_info(path), lob)
    text = f"""<?xml version="1.0" encoding="UTF-8"?>
<burn><property><transfer_syntax>0</transfer_syntax><anonymize>F</anonymize></property>
<study><study_instance_uid>{STUDY_UID}</study_instance_uid><modality>CT</modality>
<study_desc>VOLUME SCREEN</study_desc><study_dttm>20240307101010</study_dttm>
<series><series_instance_uid>{SERIES_UID}</series_instance_uid>
{instances}</series></study></burn>
"""
    with open(os.path.join(medium, "burn.xml"), "w") as f:
        f.write(text)


def make_medium(root):
    """The medium folder and its three files, in instance order."""
    medium = os.path.join(root, "medium")
    folder = os.path.join(medium, "DICOM")
    os.makedirs(folder)
    files = []
    for number in range(1, COUNT + 1):
        path = os.path.join(folder, "I%d" % number)
        write_image(path, number)
        files.append(path)
    subprocess.run(["dcmmkdir", "-q", "+r", "+D", "DICOMDIR", "DICOM"], cwd=medium, check=True)
    write_burn_xml(medium, files)
    return medium, files
