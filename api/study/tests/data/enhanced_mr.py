"""An enhanced MR image whose frames carry three dimension indices (stack, temporal position,
in-stack position), stored in a shuffled order.

enhanced_mr.py OUT STACKS TIMES SLICES SEED
"""
import random
import sys

import numpy as np
from pydicom.dataset import Dataset
from pydicom.sequence import Sequence

from gsps_fixture import save_part10

ROOT = "1.2.826.0.1.3680043.10.1437.65.4."
FRAME_CONTENT = 0x00209111
POINTERS = [0x00209056, 0x00209128, 0x00209057]


def main(out, stacks, times, slices, seed):
    indices = [(s, t, z) for s in range(1, stacks + 1) for t in range(1, times + 1) for z in range(1, slices + 1)]
    random.Random(seed).shuffle(indices)
    ds = Dataset()
    ds.SOPClassUID = "1.2.840.10008.5.1.4.1.1.4.1"
    ds.SOPInstanceUID = ROOT + "3"
    ds.StudyInstanceUID = ROOT + "1"
    ds.SeriesInstanceUID = ROOT + "2"
    ds.Modality = "MR"
    ds.PatientID = "P65"
    organization = Dataset()
    organization.DimensionOrganizationUID = ROOT + "9"
    ds.DimensionOrganizationSequence = Sequence([organization])
    index_items = []
    for pointer in POINTERS:
        item = Dataset()
        item.DimensionOrganizationUID = ROOT + "9"
        item.DimensionIndexPointer = pointer
        item.FunctionalGroupPointer = FRAME_CONTENT
        index_items.append(item)
    ds.DimensionIndexSequence = Sequence(index_items)
    frames = []
    for s, t, z in indices:
        content = Dataset()
        content.StackID = str(s)
        content.TemporalPositionIndex = t
        content.InStackPositionNumber = z
        content.DimensionIndexValues = [s, t, z]
        group = Dataset()
        group.FrameContentSequence = Sequence([content])
        frames.append(group)
    ds.PerFrameFunctionalGroupsSequence = Sequence(frames)
    ds.NumberOfFrames = len(indices)
    ds.Rows = 2
    ds.Columns = 2
    ds.SamplesPerPixel = 1
    ds.PhotometricInterpretation = "MONOCHROME2"
    ds.BitsAllocated = 16
    ds.BitsStored = 12
    ds.HighBit = 11
    ds.PixelRepresentation = 0
    ds.PixelData = np.zeros(len(indices) * 4, dtype=np.uint16).tobytes()
    save_part10(ds, out)


if __name__ == "__main__":
    main(sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5]))
