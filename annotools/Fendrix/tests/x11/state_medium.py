"""A presentation state of a medium's first CT image made with pydicom: graphic objects of every
standard type and text objects with a box, an anchor and both, in PIXEL and DISPLAY units, where
the shapes screen test looks for them. The DICOMDIR is made again with the state in it."""
import os
import shutil
import subprocess

from pydicom.dataset import Dataset, FileDataset, FileMetaDataset
from pydicom.sequence import Sequence
from pydicom.uid import ExplicitVRLittleEndian

GSPS_CLASS = "1.2.840.10008.5.1.4.1.1.11.1"
STATE_UID = "1.2.826.0.1.3680043.9.7002.9"

# Image pixels (column, row): (type, points, filled); none near what the test draws.
GRAPHICS = [
    ("POINT", [(40, 150)], "N"),
    ("POLYLINE", [(20, 190), (80, 190), (80, 250)], "N"),
    ("POLYLINE", [(430, 120), (500, 120), (500, 170), (430, 120)], "N"),
    ("INTERPOLATED", [(420, 200), (460, 235), (500, 200)], "N"),
    ("CIRCLE", [(60, 320), (80, 320)], "N"),
    ("ELLIPSE", [(440, 300), (500, 300), (470, 288), (470, 312)], "N"),
]
# Text objects: (text, units, box corners or None, anchor or None).
TEXTS = [
    ("BOXED", "PIXEL", ((300, 486), (380, 506)), None),
    ("ANCHORED", "PIXEL", None, (30, 420)),
    ("BOTH", "PIXEL", ((120, 376), (200, 396)), (60, 360)),
    ("SHOWN", "DISPLAY", ((0.02, 0.94), (0.14, 0.98)), None),
]


def flat(points):
    return [float(v) for point in points for v in point]


def graphic_object(kind, points, filled):
    g = Dataset()
    g.GraphicAnnotationUnits = "PIXEL"
    g.GraphicDimensions = 2
    g.NumberOfGraphicPoints = len(points)
    g.GraphicData = flat(points)
    g.GraphicType = kind
    g.GraphicFilled = filled
    return g


def text_object(text, units, box, anchor):
    t = Dataset()
    if box is not None:
        t.BoundingBoxAnnotationUnits = units
        t.BoundingBoxTopLeftHandCorner = [float(v) for v in box[0]]
        t.BoundingBoxBottomRightHandCorner = [float(v) for v in box[1]]
        t.BoundingBoxTextHorizontalJustification = "LEFT"
    if anchor is not None:
        t.AnchorPointAnnotationUnits = units
        t.AnchorPoint = [float(v) for v in anchor]
        t.AnchorPointVisibility = "Y"
    t.UnformattedTextValue = text
    return t


def write_state(medium, image_path, size):
    """The state of the image at image_path (size x size) beside it in the medium; the DICOMDIR
    made again over every file. Returns the state's path."""
    import pydicom
    image = pydicom.dcmread(image_path, stop_before_pixels=True)
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = GSPS_CLASS
    meta.MediaStorageSOPInstanceUID = STATE_UID + ".1"
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    folder = os.path.join(medium, "DICOM", "PS")
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, "P1")
    ds = FileDataset(path, {}, file_meta=meta, preamble=b"\0" * 128)
    ds.SpecificCharacterSet = "ISO_IR 100"
    ds.SOPClassUID = GSPS_CLASS
    ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
    for keyword in ("PatientName", "PatientID", "PatientBirthDate", "PatientSex", "StudyInstanceUID", "StudyDate",
                    "StudyTime", "AccessionNumber", "StudyID"):
        setattr(ds, keyword, getattr(image, keyword, ""))
    ds.ReferringPhysicianName = ""
    ds.Modality = "PR"
    ds.SeriesInstanceUID = STATE_UID + ".2"
    ds.SeriesNumber = 90
    ds.InstanceNumber = 1
    ds.Manufacturer = ""
    ds.ContentLabel = "SHAPES"
    ds.ContentDescription = ""
    ds.PresentationCreationDate = "20240301"
    ds.PresentationCreationTime = "101010"
    ds.ContentCreatorName = ""
    referenced = Dataset()
    referenced.ReferencedSOPClassUID = image.SOPClassUID
    referenced.ReferencedSOPInstanceUID = image.SOPInstanceUID
    series = Dataset()
    series.SeriesInstanceUID = image.SeriesInstanceUID
    series.ReferencedImageSequence = Sequence([referenced])
    ds.ReferencedSeriesSequence = Sequence([series])
    area = Dataset()
    area.DisplayedAreaTopLeftHandCorner = [1, 1]
    area.DisplayedAreaBottomRightHandCorner = [size, size]
    area.PresentationSizeMode = "SCALE TO FIT"
    area.PresentationPixelSpacing = [float(v) for v in getattr(image, "PixelSpacing", [1, 1])]
    ds.DisplayedAreaSelectionSequence = Sequence([area])
    layer = Dataset()
    layer.GraphicLayer = "SHAPES"
    layer.GraphicLayerOrder = 1
    ds.GraphicLayerSequence = Sequence([layer])
    annotation = Dataset()
    annotation.GraphicLayer = "SHAPES"
    annotation.GraphicObjectSequence = Sequence([graphic_object(*g) for g in GRAPHICS])
    annotation.TextObjectSequence = Sequence([text_object(*t) for t in TEXTS])
    ds.GraphicAnnotationSequence = Sequence([annotation])
    ds.PresentationLUTShape = "IDENTITY"
    ds.ImageRotation = 0
    ds.ImageHorizontalFlip = "N"
    ds.is_little_endian = True
    ds.is_implicit_VR = False
    ds.save_as(path, write_like_original=False)
    remake_dicomdir(medium)
    return path


def remake_dicomdir(medium):
    """The medium's DICOMDIR made again over every file, the images first."""
    names = []
    for root, _, files in os.walk(os.path.join(medium, "DICOM")):
        names += [os.path.relpath(os.path.join(root, f), medium) for f in files]
    names.sort(key=lambda name: (name.startswith(os.path.join("DICOM", "PS")), name))
    os.remove(os.path.join(medium, "DICOMDIR"))
    subprocess.run(["dcmmkdir", "-q", "+D", "DICOMDIR"] + names, cwd=medium, check=True)


def replace_state(medium, state_path):
    """The medium's state replaced by the one at state_path (a saved one, to read back)."""
    shutil.copyfile(state_path, os.path.join(medium, "DICOM", "PS", "P1"))
    remake_dicomdir(medium)
