"""A medium of one CT series of N native 512 x 512 images, written by pydicom (one dataset
changed per image, so that thousands of files take seconds) with its DICOMDIR from dcmmkdir.
Each image carries a scanner's header: well over a hundred attributes, sequences of the
scout, the procedure and the contrast, and three private groups."""
import os
import subprocess

import numpy as np
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.sequence import Sequence
from pydicom.uid import ExplicitVRLittleEndian

ROOT_UID = "1.2.826.0.1.3680043.9.7002.124"
SIZE = 512
WINDOW = (40, 1000)
INTERCEPT = -1024


def stored(number, size=SIZE):
    """Image `number`'s stored values: a smooth pattern moved a little per image."""
    y, x = np.mgrid[0:size, 0:size] / size
    wave = np.sin(2 * np.pi * (0.8 * x + 0.01 * number)) * np.cos(2 * np.pi * (0.6 * y + 0.007 * number))
    return np.clip(np.round(1024 + 300 * wave + 60 * x + (number % 50)), 0, 4095).astype("<u2")


def dataset(size):
    ds = Dataset()
    ds.file_meta = FileMetaDataset()
    ds.file_meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.2"
    ds.file_meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds.SpecificCharacterSet = "ISO_IR 100"
    ds.ImageType = ["ORIGINAL", "PRIMARY", "AXIAL"]
    ds.SOPClassUID = "1.2.840.10008.5.1.4.1.1.2"
    ds.StudyDate, ds.StudyTime, ds.AccessionNumber = "20240305", "101010", "ACC124"
    ds.Modality, ds.StudyDescription, ds.SeriesDescription = "CT", "CT GROWTH", "SERIES 1"
    ds.PatientName, ds.PatientID, ds.PatientBirthDate, ds.PatientSex = "GROWTH^CT", "7", "19700101", "O"
    ds.SliceThickness = "1.5"
    ds.StudyInstanceUID = ROOT_UID + ".1"
    ds.SeriesInstanceUID = ROOT_UID + ".2"
    ds.StudyID, ds.SeriesNumber = "S1", 1
    ds.ImageOrientationPatient = [1, 0, 0, 0, 1, 0]
    ds.FrameOfReferenceUID = ROOT_UID + ".4"
    ds.SamplesPerPixel, ds.PhotometricInterpretation = 1, "MONOCHROME2"
    ds.Rows = ds.Columns = size
    ds.PixelSpacing = ["0.5", "0.5"]
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, 12, 11, 0
    ds.WindowCenter, ds.WindowWidth = str(WINDOW[0]), str(WINDOW[1])
    ds.RescaleIntercept, ds.RescaleSlope = str(INTERCEPT), "1"
    scanner_header(ds)
    return ds


def code(value, scheme, meaning):
    item = Dataset()
    item.CodeValue, item.CodingSchemeDesignator, item.CodeMeaning = value, scheme, meaning
    return item


def scanner_header(ds):
    """What a CT scanner writes besides the attributes the viewer needs."""
    ds.SeriesDate = ds.AcquisitionDate = ds.ContentDate = "20240305"
    ds.SeriesTime, ds.AcquisitionTime, ds.ContentTime = "101212", "101214.250", "101215.500"
    ds.Manufacturer, ds.ManufacturerModelName = "Pelidor Imaging", "Scanner 128"
    ds.InstitutionName, ds.InstitutionAddress = "General Hospital", "1 Hospital Road"
    ds.InstitutionalDepartmentName, ds.StationName = "Radiology", "CT01"
    ds.ReferringPhysicianName, ds.PerformingPhysicianName = "Referrer^Rita^^Dr", "Performer^Paul"
    ds.OperatorsName, ds.IssuerOfPatientID = "Operator^Olga", "GH"
    ds.PatientAge, ds.PatientSize, ds.PatientWeight = "054Y", "1.68", "71"
    ds.BodyPartExamined, ds.ScanOptions, ds.KVP = "CHEST", "HELICAL MODE", "120"
    ds.SpacingBetweenSlices, ds.DataCollectionDiameter = "1.5", "500"
    ds.DeviceSerialNumber, ds.SoftwareVersions, ds.ProtocolName = "SN12345", "4.2.1", "CAP routine"
    ds.ReconstructionDiameter, ds.DistanceSourceToDetector = "380", "949.1"
    ds.DistanceSourceToPatient, ds.GantryDetectorTilt, ds.TableHeight = "541", "0", "162.5"
    ds.RotationDirection, ds.ExposureTime, ds.XRayTubeCurrent, ds.Exposure = "CW", 500, 245, 122
    ds.FilterType, ds.GeneratorPower, ds.FocalSpots = "BODY FILTER", 29400, ["1.2"]
    ds.ConvolutionKernel, ds.PatientPosition, ds.RevolutionTime = "STANDARD", "FFS", 0.5
    ds.SingleCollimationWidth, ds.TotalCollimationWidth = 0.625, 40.0
    ds.TableSpeed, ds.TableFeedPerRotation, ds.SpiralPitchFactor = 78.75, 39.375, 0.984
    ds.AcquisitionNumber, ds.PositionReferenceIndicator = 1, "SN"
    ds.ImageComments, ds.LossyImageCompression, ds.RescaleType = "Reconstructed axially", "00", "HU"
    ds.WindowCenterWidthExplanation = "SOFT"
    ds.RequestedProcedureDescription = "CT CAP with contrast"
    ds.PerformedProcedureStepStartDate, ds.PerformedProcedureStepStartTime = "20240305", "101010"
    ds.PerformedProcedureStepID, ds.PerformedProcedureStepDescription = "PPS124", "CT CAP"
    ds.ContrastBolusAgent, ds.ContrastBolusVolume = "OMNIPAQUE 350", "100"
    ds.ContrastBolusStartTime, ds.ContrastBolusRoute = "101000", "IV"
    scout = []
    for number in (1, 2):
        item = Dataset()
        item.ReferencedSOPClassUID = "1.2.840.10008.5.1.4.1.1.2"
        item.ReferencedSOPInstanceUID = f"{ROOT_UID}.9.{number}"
        scout.append(item)
    ds.ReferencedImageSequence = Sequence(scout)
    ds.ProcedureCodeSequence = Sequence([code("CTCAP", "GH", "CT chest abdomen pelvis")])
    ds.ContrastBolusAgentSequence = Sequence([code("C-B0322", "SRT", "Iohexol")])
    ds.AnatomicRegionSequence = Sequence([code("T-D3000", "SRT", "Chest")])
    request = Dataset()
    request.RequestedProcedureID, request.ScheduledProcedureStepID = "RP124", "SPS124"
    request.RequestedProcedureDescription = "CT CAP with contrast"
    ds.RequestAttributesSequence = Sequence([request])
    for group in (0x0009, 0x0019, 0x0043):
        block = ds.private_block(group, "PELIDOR SCANNER", create=True)
        for element in range(30):
            if element % 3 == 0:
                block.add_new(element, "DS", str(element * 0.5))
            elif element % 3 == 1:
                block.add_new(element, "LO", f"private value {element}")
            else:
                block.add_new(element, "SH", f"V{element}")


def make_medium(root, images, size=SIZE):
    """The medium folder under `root` and its files in order (DICOM/S1/I1 ...)."""
    medium = os.path.join(root, "medium")
    folder = os.path.join(medium, "DICOM", "S1")
    os.makedirs(folder)
    ds = dataset(size)
    names = []
    for number in range(1, images + 1):
        sop = f"{ROOT_UID}.3.{number}"
        ds.file_meta.MediaStorageSOPInstanceUID = sop
        ds.SOPInstanceUID = sop
        ds.InstanceNumber = number
        ds.ImagePositionPatient = [0, 0, round(number * 1.5, 2)]
        ds.SliceLocation = str(round(number * 1.5, 2))
        ds.PixelData = stored(number, size).tobytes()
        name = os.path.join("DICOM", "S1", f"I{number}")
        ds.save_as(os.path.join(medium, name), write_like_original=False)
        names.append(name)
    # In the order made: the study list keeps the DICOMDIR's order.
    subprocess.run(["dcmmkdir", "-q", "+D", "DICOMDIR"] + names, cwd=medium, check=True)
    return medium, [os.path.join(medium, name) for name in names]
