"""A mammography medium made at test time: one patient's current MG study of four images in one
series (right and left, CC and MLO, written with pydicom) and a prior MG study of the same four,
another patient's CT study of one image without laterality or view, a DICOMDIR from dcmmkdir,
and a hanging protocol for MG in the medium's "HangingProtocol" folder whose image boxes show the
unit "Mammo"."""
import os
import subprocess

import numpy as np
import pydicom
from pydicom.dataset import FileDataset, FileMetaDataset
from pydicom.uid import ExplicitVRLittleEndian

import protocol_store

ROOT_UID = "1.2.826.0.1.3680043.9.7002.184"
SIZE = 512
WINDOW = (1000, 1600)
# (laterality, view position) of the four images in the order of the series.
VIEWS = (("R", "CC"), ("L", "CC"), ("R", "MLO"), ("L", "MLO"))
# The protocol's toolbox on the left, of the simple preset "Mammography": the modules' default
# groups and the mammography plug-in's step buttons.
TOOLBAR = """<Toolbar Simple="Mammography" Advanced=""><Tool_Configurations><General_Information><Monitor_Sequence>
<Monitor Index="0" Toolbar_Position="0" Toolbar_Type="1" Toolbar_Visible="5" Thumbnail_Position="0"
 Thumbnail_VISIBLE="5" Thumbnail_Mode="0"/></Monitor_Sequence></General_Information></Tool_Configurations></Toolbar>"""
MG_USES_PROTOCOLS = """<General><Layout_Setting><Default_Layout Default_layout="Default">
<Modality_sequence Name="MG" Combine_series="0" Cell_layout="0101" Use_sequence="0" Select_all_sequences="0"
 Use_Hangingprotocol="1" Multiframe_unfold="0"/></Default_Layout></Layout_Setting>{mammo}</General>"""


def pattern(study, number, size=SIZE):
    """A smooth picture that differs per image and per quarter (so that each quarter shown at
    twice the size is told from the others), slow enough that two bilinear scalers agree and
    that a pixel's difference in where a scaler puts the image's edges stays within a grey
    level."""
    y, x = np.mgrid[0:size, 0:size] / size
    wave = np.sin(2 * np.pi * (0.5 * x + 0.21 * number + 0.37 * study)) * np.cos(2 * np.pi * (0.4 * y + 0.13 * number))
    return np.clip(np.round(1000 + 160 * wave + 240 * x - 200 * y + 110 * number - 150 * study), 0, 4095).astype("<u2")


def write_image(path, study, number, laterality=True):
    side, view = VIEWS[number - 1]
    sop = f"{ROOT_UID}.3.{study}.{number}"
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.1.2"
    meta.MediaStorageSOPInstanceUID = sop
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds = FileDataset(path, {}, file_meta=meta, preamble=b"\0" * 128)
    ds.SpecificCharacterSet = "ISO_IR 100"
    ds.ImageType = ["ORIGINAL", "PRIMARY"]
    ds.SOPClassUID = meta.MediaStorageSOPClassUID
    ds.SOPInstanceUID = sop
    ds.StudyDate = "20240305" if study == 1 else "20230305"
    ds.StudyTime = "101010"
    ds.AccessionNumber = f"MG{study}"
    ds.Modality = "MG"
    ds.StudyDescription = "MAMMO SCREENING"
    ds.SeriesDescription = "MAMMO"
    ds.PatientName = "BREAST^PATIENT"
    ds.PatientID = "MG184"
    ds.PatientBirthDate = "19700101"
    ds.PatientSex = "F"
    ds.StudyInstanceUID = f"{ROOT_UID}.1.{study}"
    ds.SeriesInstanceUID = f"{ROOT_UID}.2.{study}"
    ds.StudyID = f"M{study}"
    ds.SeriesNumber = 1
    ds.InstanceNumber = number
    if laterality:
        ds.ImageLaterality = side
    ds.ViewPosition = view
    ds.PositionerType = "MAMMOGRAPHIC"
    ds.SamplesPerPixel = 1
    ds.PhotometricInterpretation = "MONOCHROME2"
    ds.Rows = SIZE
    ds.Columns = SIZE
    ds.PixelSpacing = [0.1, 0.1]
    ds.BitsAllocated = 16
    ds.BitsStored = 12
    ds.HighBit = 11
    ds.PixelRepresentation = 0
    ds.WindowCenter = WINDOW[0]
    ds.WindowWidth = WINDOW[1]
    ds.PixelData = pattern(study, number).tobytes()
    ds.is_little_endian = True
    ds.is_implicit_VR = False
    ds.save_as(path, write_like_original=False)


def write_ct(path, size=64):
    """One CT image of another patient: no laterality, no view position."""
    sop = f"{ROOT_UID}.3.9.1"
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.2"
    meta.MediaStorageSOPInstanceUID = sop
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds = FileDataset(path, {}, file_meta=meta, preamble=b"\0" * 128)
    ds.SpecificCharacterSet = "ISO_IR 100"
    ds.ImageType = ["ORIGINAL", "PRIMARY", "AXIAL"]
    ds.SOPClassUID = meta.MediaStorageSOPClassUID
    ds.SOPInstanceUID = sop
    ds.StudyDate = "20240306"
    ds.StudyTime = "090000"
    ds.AccessionNumber = "CT9"
    ds.Modality = "CT"
    ds.StudyDescription = "MAMMO SCREENING"
    ds.PatientName = "OTHER^PATIENT"
    ds.PatientID = "CT184"
    ds.PatientBirthDate = "19600101"
    ds.PatientSex = "M"
    ds.StudyInstanceUID = f"{ROOT_UID}.1.9"
    ds.SeriesInstanceUID = f"{ROOT_UID}.2.9"
    ds.StudyID = "C9"
    ds.SeriesNumber = 1
    ds.InstanceNumber = 1
    ds.SamplesPerPixel = 1
    ds.PhotometricInterpretation = "MONOCHROME2"
    ds.Rows = size
    ds.Columns = size
    ds.PixelSpacing = [0.7, 0.7]
    ds.BitsAllocated = 16
    ds.BitsStored = 12
    ds.HighBit = 11
    ds.PixelRepresentation = 0
    ds.WindowCenter = WINDOW[0]
    ds.WindowWidth = WINDOW[1]
    ds.PixelData = pattern(3, 1, size).tobytes()
    ds.is_little_endian = True
    ds.is_implicit_VR = False
    ds.save_as(path, write_like_original=False)


def make_medium(root):
    """The medium folder and {study: [file of image 1, ...]}, the current study 1 listed first;
    "CT" is the other patient's study."""
    medium = os.path.join(root, "medium")
    files = {}
    for study in (1, 2):
        folder = os.path.join(medium, "DICOM", f"MG{study}")
        os.makedirs(folder)
        files[study] = []
        for number in range(1, len(VIEWS) + 1):
            path = os.path.join(folder, f"I{number}")
            write_image(path, study, number)
            files[study].append(path)
    os.makedirs(os.path.join(medium, "DICOM", "CT9"))
    files["CT"] = [os.path.join(medium, "DICOM", "CT9", "I1")]
    write_ct(files["CT"][0])
    names = [os.path.relpath(path, medium) for study in files for path in files[study]]
    subprocess.run(["dcmmkdir", "-q", "+D", "DICOMDIR"] + names, cwd=medium, check=True)
    return medium, files


def read_view(path):
    """Laterality and view position of a file as pydicom reads them."""
    ds = pydicom.dcmread(path, stop_before_pixels=True)
    return str(ds.get("ImageLaterality", "")), str(ds.get("ViewPosition", ""))


def store_mammo_protocol(medium, key, name, panes, updated, function=""):
    """A protocol for MG of `panes` side-by-side image boxes of the unit "Mammo", each showing
    series 1 of the current study, with the dedicated function given (none by default)."""
    width = 100 / panes
    boxes = [(round(i * width), 0, round((i + 1) * width), 100) for i in range(panes)]
    path = protocol_store.store_protocol(medium, key, name, "MG", boxes, [1] * panes, updated)
    with open(path, encoding="utf-8") as f:
        text = f.read()
    text = text.replace("<FUName>2D</FUName>", "<FUName>Mammo</FUName>")
    text = text.replace("</Hanging_Protocol>", TOOLBAR + "</Hanging_Protocol>")
    if function:
        text = text.replace("<Hanging_Protocol_Dedicated_Function_Name/>",
                            f"<Hanging_Protocol_Dedicated_Function_Name>{function}</Hanging_Protocol_Dedicated_Function_Name>")
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return path
