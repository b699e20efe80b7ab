"""Enhanced MR files whose frames carry Dimension Index Values, sound and broken.

dimensions.py OUT_FOLDER writes sound.dcm (two organisations listed, frames shuffled), and the
broken forms; then prints what pydicom reads back from sound.dcm:
UID <first Dimension Organization UID>
POINTERS <pointers of that organisation, decimal, backslash-separated>
FRAME <index> <values, backslash-separated>   (one line per frame)
"""
import os
import random
import sys

import numpy
import pydicom
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.sequence import Sequence
from pydicom.uid import ExplicitVRLittleEndian

ROOT = "1.2.826.0.1.3680043.10.1185.7."
STACK_ID, IN_STACK, ECHO_TIME = 0x00209056, 0x00209057, 0x00189082
SIZE = 4


def item(**values):
    d = Dataset()
    for k, v in values.items():
        setattr(d, k, v)
    return d


def enhanced(path, combos, organisations, indices, content=None):
    """content(n, values) gives frame n's Frame Content item; None leaves the frame without one."""
    meta = FileMetaDataset()
    meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.4.1"
    enhanced.written = getattr(enhanced, "written", 0) + 1
    meta.MediaStorageSOPInstanceUID = ROOT + "3.%d" % enhanced.written
    meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds = Dataset()
    ds.file_meta = meta
    ds.SOPClassUID, ds.SOPInstanceUID = meta.MediaStorageSOPClassUID, meta.MediaStorageSOPInstanceUID
    ds.Modality, ds.InstanceNumber = "MR", 1
    ds.StudyInstanceUID, ds.SeriesInstanceUID = ROOT + "1", ROOT + "2"
    ds.SamplesPerPixel, ds.PhotometricInterpretation = 1, "MONOCHROME2"
    ds.Rows = ds.Columns = SIZE
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, 12, 11, 0
    if organisations is not None:
        ds.DimensionOrganizationSequence = Sequence([item(**o) for o in organisations])
    if indices is not None:
        ds.DimensionIndexSequence = Sequence([item(**i) for i in indices])
    content = content or (lambda n, values: item(DimensionIndexValues=list(values)))
    frames = []
    for n, values in enumerate(combos):
        c = content(n, values)
        frames.append(item(FrameContentSequence=Sequence([c])) if c is not None else item())
    ds.PerFrameFunctionalGroupsSequence = Sequence(frames)
    ds.NumberOfFrames = len(combos)
    ds.PixelData = numpy.zeros((len(combos), SIZE, SIZE), dtype=numpy.uint16).tobytes()
    ds.save_as(path, write_like_original=False)


def main(out):
    first, other = ROOT + "5", ROOT + "6"
    combos = [(s, p) for s in (1, 2) for p in (1, 2, 3)]
    random.Random(7).shuffle(combos)
    sound_indices = [
        dict(DimensionOrganizationUID=first, DimensionIndexPointer=STACK_ID, FunctionalGroupPointer=0x00209111),
        dict(DimensionOrganizationUID=other, DimensionIndexPointer=ECHO_TIME, FunctionalGroupPointer=0x00189114),
        dict(DimensionOrganizationUID=first, DimensionIndexPointer=IN_STACK, FunctionalGroupPointer=0x00209111),
    ]
    orgs = [dict(DimensionOrganizationUID=first), dict(DimensionOrganizationUID=other)]
    enhanced(os.path.join(out, "sound.dcm"), combos, orgs, sound_indices)
    # Each broken form records nothing: no organisation, one without a UID, no index sequence,
    # values the pointers do not name one by one, a pointer missing, frames without values.
    enhanced(os.path.join(out, "no_organisation.dcm"), combos, None, sound_indices)
    enhanced(os.path.join(out, "organisation_without_uid.dcm"), combos, [dict(DimensionDescriptionLabel="x")],
             sound_indices)
    enhanced(os.path.join(out, "no_index_sequence.dcm"), combos, orgs, None)
    enhanced(os.path.join(out, "too_many_values.dcm"), [c + (9,) for c in combos], orgs, sound_indices)
    enhanced(os.path.join(out, "pointer_missing.dcm"), combos, orgs,
             [sound_indices[0], dict(DimensionOrganizationUID=first, FunctionalGroupPointer=0x00209111)])
    enhanced(os.path.join(out, "no_values.dcm"), combos, orgs, sound_indices,
             content=lambda n, values: item(StackID=str(values[0])))
    enhanced(os.path.join(out, "no_frame_content.dcm"), combos, orgs, sound_indices, content=lambda n, v: None)

    ds = pydicom.dcmread(os.path.join(out, "sound.dcm"))
    uid = ds.DimensionOrganizationSequence[0].DimensionOrganizationUID
    print("UID " + uid)
    print("POINTERS " + "\\".join(str(int(i.DimensionIndexPointer)) for i in ds.DimensionIndexSequence
                                  if i.DimensionOrganizationUID == uid))
    for n, frame in enumerate(ds.PerFrameFunctionalGroupsSequence):
        values = frame.FrameContentSequence[0].DimensionIndexValues
        print("FRAME %d %s" % (n, "\\".join(str(v) for v in values)))


main(sys.argv[1])
