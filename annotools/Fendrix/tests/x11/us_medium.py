"""An ultrasound medium made at test time: one 128 x 128 US image written by pydicom with a
Sequence of Ultrasound Regions (one 2D tissue region in centimetres) and a Pixel Spacing for the
rest of the picture, a DICOMDIR from dcmmkdir, and the medium's burn.xml carrying the same
region in its instance's region calibration, beside the image and frame texts a producing site
writes for every image (the pixel attributes, where the pixel data lies in the file)."""
import os
import subprocess

import numpy as np
import pydicom
from pydicom.dataset import Dataset, FileDataset, FileMetaDataset
from pydicom.sequence import Sequence
from pydicom.uid import ExplicitVRLittleEndian

ROOT_UID = "1.2.826.0.1.3680043.9.7005"
STUDY_UID = ROOT_UID + ".1"
SERIES_UID = ROOT_UID + ".2.1"
SOP_UID = ROOT_UID + ".3.1"
US_CLASS = "1.2.840.10008.5.1.4.1.1.6.1"
SIZE = 128
# Outside the region the picture measures by its Pixel Spacing (mm, row then column).
PIXEL_SPACING = (0.3, 0.3)
# The region in image pixels (minimum x, minimum y, maximum x, maximum y), its unit code (3:
# centimetres) and the size of one pixel in it along x and y.
REGION = (16, 8, 111, 90)
REGION_UNIT = 3
REGION_DELTA = (0.05, 0.05)
# DICOM's Region Spatial Format 1 (2D): the region kind of the calibration record.
REGION_KIND = 1


def picture():
    """A smooth grey picture, brighter inside the region so that it is seen where it lies."""
    y, x = np.mgrid[0:SIZE, 0:SIZE]
    grey = 60 + 25 * np.sin(x / 11.0) * np.cos(y / 7.0)
    x0, y0, x1, y1 = REGION
    grey[y0:y1 + 1, x0:x1 + 1] += 50
    return np.clip(grey, 0, 255).astype(np.uint8)


def region_item():
    region = Dataset()
    region.RegionSpatialFormat = REGION_KIND
    region.RegionDataType = 1
    region.RegionFlags = 0
    (region.RegionLocationMinX0, region.RegionLocationMinY0,
     region.RegionLocationMaxX1, region.RegionLocationMaxY1) = REGION
    region.PhysicalUnitsXDirection = REGION_UNIT
    region.PhysicalUnitsYDirection = REGION_UNIT
    region.PhysicalDeltaX, region.PhysicalDeltaY = REGION_DELTA
    return region


def write_image(path):
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = US_CLASS
    meta.MediaStorageSOPInstanceUID = SOP_UID
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds = FileDataset(path, {}, file_meta=meta, preamble=b"\0" * 128)
    ds.SpecificCharacterSet = "ISO_IR 100"
    ds.ImageType = ["ORIGINAL", "PRIMARY"]
    ds.SOPClassUID = US_CLASS
    ds.SOPInstanceUID = SOP_UID
    ds.StudyDate = "20240306"
    ds.StudyTime = "101010"
    ds.AccessionNumber = "USACC1"
    ds.ReferringPhysicianName = ""
    ds.Manufacturer = ""
    ds.Modality = "US"
    ds.StudyDescription = "US SCREEN"
    ds.SeriesDescription = "US REGION"
    ds.PatientName = "SCREEN^ULTRASOUND"
    ds.PatientID = "US1"
    ds.PatientBirthDate = "19700101"
    ds.PatientSex = "O"
    ds.StudyInstanceUID = STUDY_UID
    ds.SeriesInstanceUID = SERIES_UID
    ds.StudyID = "S1"
    ds.SeriesNumber = 1
    ds.InstanceNumber = 1
    ds.PatientOrientation = ""
    ds.SamplesPerPixel = 1
    ds.PhotometricInterpretation = "MONOCHROME2"
    ds.Rows = ds.Columns = SIZE
    ds.BitsAllocated = 8
    ds.BitsStored = 8
    ds.HighBit = 7
    ds.PixelRepresentation = 0
    ds.PixelSpacing = list(PIXEL_SPACING)
    ds.SequenceOfUltrasoundRegions = Sequence([region_item()])
    ds.PixelData = picture().tobytes()
    ds.is_little_endian = True
    ds.is_implicit_VR = False
    ds.save_as(path, write_like_original=False)


def region_calibration(path):
    """The image's region as burn.xml carries it, read back from the written file: fifteen values,
    each ended by ':' (bounds, units, deltas; reference pixel and physical values, not read, left
    0; then data type, flags and the spatial format, the region kind)."""
    r = pydicom.dcmread(path, stop_before_pixels=True).SequenceOfUltrasoundRegions[0]
    values = [r.RegionLocationMinX0, r.RegionLocationMinY0, r.RegionLocationMaxX1, r.RegionLocationMaxY1,
              r.PhysicalUnitsXDirection, r.PhysicalUnitsYDirection, r.PhysicalDeltaX, r.PhysicalDeltaY, 0, 0, 0, 0,
              r.RegionDataType, r.RegionFlags, r.RegionSpatialFormat]
    return "".join("%s:" % v for v in values)


def image_info():
    """The image text: frames, columns, rows, samples, bits allocated and stored, photometric code
    (2: MONOCHROME2), planar configuration, pixel representation, aspect ratio, transfer syntax,
    header flag, dimension UID, image time, echo time, ordinal, rotation, display flags."""
    return "1|%d|%d|1|8|8|2|0|0|1\\1|%s|F||||1|0|0" % (SIZE, SIZE, ExplicitVRLittleEndian)


def frame_info(path):
    """The frame text: number, the pixel value's offset and size in the file, spacing (row, then
    column), slope, intercept, rescale type, window, orientation, position, then the dimension
    and stack fields left empty."""
    pixels = pydicom.dcmread(path, defer_size=None).get_item(0x7FE00010)
    centre, width = 128, 256
    return "1:%d:%d:%s\\%s:1:0::%d:%d:1\\0\\0\\0\\1\\0:0\\0\\0:::::" % (
        pixels.value_tell, pixels.length, PIXEL_SPACING[0], PIXEL_SPACING[1], centre, width)


def write_burn_xml(medium, path):
    text = f"""<?xml version="1.0" encoding="UTF-8"?>
<burn><property><transfer_syntax>0</transfer_syntax><anonymize>F</anonymize></property>
<study><study_instance_uid>{STUDY_UID}</study_instance_uid><modality>US</modality>
<study_desc>US SCREEN</study_desc><study_dttm>20240306101010</study_dttm>
<series><series_instance_uid>{SERIES_UID}</series_instance_uid>
<instance><sop_instance_uid>{SOP_UID}</sop_instance_uid><image_info>{image_info()}</image_info>
<frame_info>{frame_info(path)}</frame_info>
<region_calibration>{region_calibration(path)}</region_calibration></instance></series></study></burn>
"""
    with open(os.path.join(medium, "burn.xml"), "w") as f:
        f.write(text)


def make_medium(root):
    """The medium folder and the image's path."""
    medium = os.path.join(root, "medium")
    folder = os.path.join(medium, "DICOM")
    os.makedirs(folder)
    path = os.path.join(folder, "US1")
    write_image(path)
    subprocess.run(["dcmmkdir", "-q", "+r", "+D", "DICOMDIR", "DICOM"], cwd=medium, check=True)
    write_burn_xml(medium, path)
    return medium, path
