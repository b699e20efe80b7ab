"""Prints, for every frame of a DICOM file, what pydicom reads as that frame's geometry,
rescale and windowing, taking each functional group from the shared or the per-frame groups
as the standard places it, else from the top level of the data set:
index rowspacing colspacing px py pz rx ry rz cx cy cz slope intercept center width thickness"""
import sys

import pydicom


def macro(ds, frame, sequence):
    for groups in ("SharedFunctionalGroupsSequence", "PerFrameFunctionalGroupsSequence"):
        if groups not in ds:
            continue
        items = ds[groups].value
        item = items[0] if groups.startswith("Shared") else (items[frame] if frame < len(items) else None)
        if item is not None and sequence in item:
            return item[sequence].value[0]
    return None


def value(ds, frame, sequence, keyword, default):
    if keyword in ds:
        return ds[keyword].value
    item = macro(ds, frame, sequence)
    if item is not None and keyword in item:
        return item[keyword].value
    return default


def first(v):
    return v[0] if isinstance(v, pydicom.multival.MultiValue) else v


def main():
    ds = pydicom.dcmread(sys.argv[1])
    frames = int(ds.get("NumberOfFrames", 1))
    for i in range(frames):
        spacing = value(ds, i, "PixelMeasuresSequence", "PixelSpacing", [0, 0])
        position = value(ds, i, "PlanePositionSequence", "ImagePositionPatient", [0, 0, 0])
        orientation = value(ds, i, "PlaneOrientationSequence", "ImageOrientationPatient", [0] * 6)
        slope = value(ds, i, "PixelValueTransformationSequence", "RescaleSlope", 1)
        intercept = value(ds, i, "PixelValueTransformationSequence", "RescaleIntercept", 0)
        center = first(value(ds, i, "FrameVOILUTSequence", "WindowCenter", 0))
        width = first(value(ds, i, "FrameVOILUTSequence", "WindowWidth", 0))
        thickness = value(ds, i, "PixelMeasuresSequence", "SliceThickness", 0)
        numbers = [float(spacing[0]), float(spacing[1])] + [float(v) for v in position] + \
            [float(v) for v in orientation] + [float(slope), float(intercept), float(center), float(width),
                                               float(thickness)]
        print(i, " ".join(repr(n) for n in numbers))


main()
