"""An Enhanced MR of 2 stacks x 10 slices x 2 echoes, its frames stored out of index order.

Writes the file, then prints the archive's XML for it (image_info with the dimension
organisation, one frame_info per frame with the index pointers and values) followed by one
line per frame giving the frame numbers in numpy.lexsort order of the Dimension Index Values.
With a further argument "bare" the XML leaves the dimension fields empty, as a disc's study list
gives them: only the file's header then carries them. "stacks=N" and "slices=N" change the
number of stacks and of slices a stack. "object=K" makes the study's K-th object (from 1): a
series and a dimension organisation of its own; "base=N" and "step=N" set the grey level of the
first frame stored and the rise from one frame to the next, so two objects' frames can be told
apart.
"""
import random
import sys

import numpy
import pydicom
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.sequence import Sequence
from pydicom.uid import ExplicitVRLittleEndian, generate_uid

STACKS, SLICES, ECHOES, SIZE = 2, 10, 2, 16
POINTERS = [0x00209056, 0x00209057, 0x00189082]  # Stack ID, In-Stack Position, Effective Echo Time
ROOT = "1.2.826.0.1.3680043.10.1185."


def item(**values):
    d = Dataset()
    for k, v in values.items():
        setattr(d, k, v)
    return d


def build(path, stacks, slices, number=1, base=100, step=None):
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.4.1"
    meta.MediaStorageSOPInstanceUID = ROOT + "3.%d" % number
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    meta.ImplementationClassUID = ROOT + "99"
    ds = Dataset()
    ds.file_meta = meta
    ds.SOPClassUID = meta.MediaStorageSOPClassUID
    ds.SOPInstanceUID = meta.MediaStorageSOPInstanceUID
    ds.SpecificCharacterSet = "ISO_IR 100"
    ds.PatientName, ds.PatientID, ds.PatientBirthDate, ds.PatientSex = "Enhanced^Fixture", "EMR1", "19700101", "O"
    ds.StudyInstanceUID, ds.FrameOfReferenceUID = ROOT + "1", ROOT + "4"
    ds.SeriesInstanceUID = ROOT + "2" if number == 1 else ROOT + "2.%d" % number
    ds.StudyDate, ds.StudyTime, ds.StudyID, ds.AccessionNumber = "20260101", "120000", "1", "A185"
    ds.ReferringPhysicianName = ""
    ds.Modality, ds.SeriesNumber, ds.InstanceNumber = "MR", number, 1
    ds.PositionReferenceIndicator, ds.PatientPosition = "", "HFS"
    ds.ApplicableSafetyStandardAgency, ds.PresentationLUTShape = "IEC", "IDENTITY"
    ds.Manufacturer, ds.ManufacturerModelName, ds.DeviceSerialNumber, ds.SoftwareVersions = "P", "M", "1", "1"
    ds.ContentDate, ds.ContentTime, ds.AcquisitionDateTime = "20260101", "120000", "20260101120000"
    ds.ImageType = ["DERIVED", "PRIMARY", "T1", "NONE"]
    ds.PixelPresentation, ds.VolumetricProperties, ds.VolumeBasedCalculationTechnique = "MONOCHROME", "VOLUME", "NONE"
    ds.ComplexImageComponent, ds.AcquisitionContrast = "MAGNITUDE", "T1"
    ds.BurnedInAnnotation, ds.LossyImageCompression = "NO", "00"
    ds.SamplesPerPixel, ds.PhotometricInterpretation = 1, "MONOCHROME2"
    ds.Rows = ds.Columns = SIZE
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, 12, 11, 0
    ds.ContentQualification = "PRODUCT"
    ds.AcquisitionContextSequence = Sequence([])
    dim_uid = ROOT + "5" if number == 1 else ROOT + "5.%d" % number
    ds.DimensionOrganizationSequence = Sequence([item(DimensionOrganizationUID=dim_uid)])
    ds.DimensionIndexSequence = Sequence([
        item(DimensionOrganizationUID=dim_uid, DimensionIndexPointer=POINTERS[0], FunctionalGroupPointer=0x00209111),
        item(DimensionOrganizationUID=dim_uid, DimensionIndexPointer=POINTERS[1], FunctionalGroupPointer=0x00209111),
        item(DimensionOrganizationUID=dim_uid, DimensionIndexPointer=POINTERS[2], FunctionalGroupPointer=0x00189114),
    ])
    ds.SharedFunctionalGroupsSequence = Sequence([item(
        PixelMeasuresSequence=Sequence([item(PixelSpacing=[1.0, 1.0], SliceThickness=2.0)]),
        PlaneOrientationSequence=Sequence([item(ImageOrientationPatient=[1, 0, 0, 0, 1, 0])]),
        FrameAnatomySequence=Sequence([item(FrameLaterality="U", AnatomicRegionSequence=Sequence([item(
            CodeValue="T-A0100", CodingSchemeDesignator="SRT", CodeMeaning="Brain")]))]),
        PixelValueTransformationSequence=Sequence([item(RescaleIntercept=0, RescaleSlope=1, RescaleType="US")]),
        FrameVOILUTSequence=Sequence([item(WindowCenter=2048, WindowWidth=4096)]),
        MRImageFrameTypeSequence=Sequence([item(FrameType=["DERIVED", "PRIMARY", "T1", "NONE"],
                                                PixelPresentation="MONOCHROME", VolumetricProperties="VOLUME",
                                                VolumeBasedCalculationTechnique="NONE",
                                                ComplexImageComponent="MAGNITUDE", AcquisitionContrast="T1")]),
        DerivationImageSequence=Sequence([]),
    )])
    combos = [(s, p, e) for s in range(1, stacks + 1) for p in range(1, slices + 1) for e in range(1, ECHOES + 1)]
    # The levels stay inside the 12 stored bits whatever the number of frames.
    if step is None:
        step = min(90, (4000 - base) // len(combos))
    random.Random(185).shuffle(combos)
    frames, pixels = [], []
    for n, (s, p, e) in enumerate(combos):
        content = item(StackID=str(s), InStackPositionNumber=p, DimensionIndexValues=[s, p, e],
                       FrameAcquisitionDateTime="20260101120000", FrameReferenceDateTime="20260101120000",
                       FrameAcquisitionDuration=1.0)
        frames.append(item(
            FrameContentSequence=Sequence([content]),
            PlanePositionSequence=Sequence([item(ImagePositionPatient=[0.0, 0.0, 2.0 * p + 40.0 * s])]),
            MREchoSequence=Sequence([item(EffectiveEchoTime=10.0 * e)]),
        ))
        # Each frame a flat level of its own, so a render tells the frames apart.
        pixels.append(numpy.full((SIZE, SIZE), base + step * n, dtype=numpy.uint16))
    ds.PerFrameFunctionalGroupsSequence = Sequence(frames)
    ds.NumberOfFrames = len(frames)
    ds.PixelData = numpy.stack(pixels).tobytes()
    ds.save_as(path, write_like_original=False)
    return ds, combos, dim_uid


def main():
    path = sys.argv[1]
    options = dict(arg.split("=", 1) for arg in sys.argv[2:] if "=" in arg)
    step = options.get("step")
    ds, combos, dim_uid = build(path, int(options.get("stacks", STACKS)), int(options.get("slices", SLICES)),
                                int(options.get("object", 1)), int(options.get("base", 100)),
                                int(step) if step is not None else None)
    bare = "bare" in sys.argv[2:]
    pointers = "" if bare else "\\".join(str(p) for p in POINTERS)
    print('<study><study_key>KE</study_key><patient_id>EMR1</patient_id>'
          '<study_instance_uid>%s</study_instance_uid><series><series_instance_uid>%s</series_instance_uid>'
          '<modality>MR</modality><instance><sop_instance_uid>%s</sop_instance_uid>'
          '<image_info>%d|%d|%d|1|16|12|2|0|0||||%s|||1|0|0</image_info>'
          % (ds.StudyInstanceUID, ds.SeriesInstanceUID, ds.SOPInstanceUID, len(combos), SIZE, SIZE,
             "" if bare else dim_uid))
    for n, values in enumerate(combos):
        print('<frame_info>%d:::1\\1:1:0:US:2048:4096:1\\0\\0\\0\\1\\0:0\\0\\0:%s:%s:0:%d:%d</frame_info>'
              % (n + 1, pointers, "" if bare else "\\".join(str(v) for v in values), values[0], values[1]))
    print('</instance></series></study>')
    div = numpy.array(combos)
    order = numpy.lexsort(div.T[::-1])
    print("ORDER " + " ".join(str(i) for i in order))


main()
