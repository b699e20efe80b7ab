# Fixtures and checks of presentation states made from annotation records.
#   image OUT W H                 a CT image of W x H, Pixel Spacing 0.5\0.4
#   check STATE IMAGE RECORDS L   the state's references, layer and objects against those numpy
#                                 computes from the records (one per line: kind and point
#                                 coordinates), heads of length L and ticks of half-length L
#   display IMAGE OUT ROT FLIP    a state in DISPLAY units with that rotation and flip; prints
#                                 the image pixels its objects stand for
import sys
import numpy as np
import pydicom


def image(out, width, height):
    from pydicom.dataset import Dataset, FileMetaDataset
    from pydicom.uid import ExplicitVRLittleEndian, generate_uid
    ds = Dataset()
    ds.file_meta = FileMetaDataset()
    ds.file_meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.2"
    ds.file_meta.MediaStorageSOPInstanceUID = generate_uid()
    ds.file_meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds.SOPClassUID = ds.file_meta.MediaStorageSOPClassUID
    ds.SOPInstanceUID = ds.file_meta.MediaStorageSOPInstanceUID
    ds.StudyInstanceUID = generate_uid()
    ds.SeriesInstanceUID = generate_uid()
    ds.FrameOfReferenceUID = generate_uid()
    ds.PatientName = "Gsps^Test"
    ds.PatientID = "512"
    ds.PatientBirthDate, ds.PatientSex = "19700101", "O"
    ds.StudyDate, ds.StudyTime, ds.StudyID, ds.AccessionNumber = "20260101", "120000", "1", "A512"
    ds.ReferringPhysicianName = ""
    ds.Laterality = ""
    ds.Modality = "CT"
    ds.SeriesNumber, ds.InstanceNumber = 3, 1
    ds.Rows, ds.Columns = height, width
    ds.PixelSpacing = [0.5, 0.4]
    ds.SamplesPerPixel = 1
    ds.PhotometricInterpretation = "MONOCHROME2"
    ds.BitsAllocated, ds.BitsStored, ds.HighBit, ds.PixelRepresentation = 16, 12, 11, 0
    ds.RescaleIntercept, ds.RescaleSlope, ds.RescaleType = -1024, 1, "HU"
    ds.WindowCenter, ds.WindowWidth = 40, 400
    yy, xx = np.mgrid[0:height, 0:width]
    ds.PixelData = ((xx + yy) % 2048).astype(np.uint16).tobytes()
    ds.is_little_endian, ds.is_implicit_VR = True, False
    ds.save_as(out, write_like_original=False)


def line(p, q):
    return ("POLYLINE", "N", [p, q])


def head(tip, toward, length):
    tip, toward = np.array(tip, float), np.array(toward, float)
    u = (toward - tip) / np.linalg.norm(toward - tip)
    n = np.array([-u[1], u[0]])
    base = tip + length * u
    return ("POLYLINE", "Y", [tip, base + length / 2 * n, base - length / 2 * n, tip])


def tick(e, p, q, half):
    d = np.array(q, float) - np.array(p, float)
    k = half / np.linalg.norm(d)
    e = np.array(e, float)
    return ("POLYLINE", "N", [e + k * np.array([-d[1], d[0]]), e + k * np.array([d[1], -d[0]])])


def axes(c0, c1):
    xm, ym = (c0[0] + c1[0]) / 2, (c0[1] + c1[1]) / 2
    return [(c0[0], ym), (c1[0], ym), (xm, c0[1]), (xm, c1[1])]


def lines_of(p, count):
    return [line(p[2 * i], p[2 * i + 1]) for i in range(count)]


def labels_of(p, first, count):
    return [(None, (p[first + 2 * i], p[first + 2 * i + 1])) for i in range(count)]


def expected(kind, values, length):
    """Text objects as (anchor, box) and graphic objects as (type, filled, points). Curve
    lengths are given as their label count, then curve and label points; graphic objects as
    their type and filled flag, then points; text objects as anchor, visible, justification
    and box flags, then the box corners and the anchor."""
    if kind == 14:
        n = int(values[0])
        points = pairs(values[1:])
        curve, labels = points[:-n], points[-n:]
        texts = [(curve[len(curve) - n + i], (label, (label[0] + 30, label[1] + 30))) for i, label in enumerate(labels)]
        return texts, [("INTERPOLATED", "N", curve)]
    if kind == 19:
        shape, filled, p = int(values[0]), "Y" if values[1] else "N", pairs(values[2:])
        forms = {1: ("POINT", p[:1]), 2: ("POLYLINE", p), 3: ("INTERPOLATED", p), 4: ("CIRCLE", p[:2]),
                 5: ("ELLIPSE", axes(p[0], p[1]) if len(p) > 1 else []),
                 6: ("POLYLINE", [p[0], (p[1][0], p[0][1]), p[1], (p[0][0], p[1][1]), p[0]] if len(p) > 1 else [])}
        return [], [(forms[shape][0], filled, forms[shape][1])]
    if kind == 20:
        has_anchor, has_box, p = values[0], values[3], pairs(values[4:])
        return [(p[2] if has_anchor else None, (p[0], p[1]) if has_box else None)], []
    if kind == 32:
        return [], [("INTERPOLATED", "N", pairs(values))]
    p = pairs(values)
    if kind == 1:
        return [(p[0], (p[1], p[2]))], []
    if kind in (7, 34):
        return [], [line(p[0], p[1]), head(p[0], p[1], length)]
    if kind in (11, 35):
        mid = ((p[0][0] + p[1][0]) / 2, (p[0][1] + p[1][1]) / 2)
        return [(mid, (p[2], p[3]))], [line(p[0], p[1]), tick(p[0], p[0], p[1], length), tick(p[1], p[0], p[1], length),
                                       tick(mid, p[0], p[1], length / 2)]
    if kind == 13:
        return [(p[0], (p[3], p[4]))], [("POLYLINE", "N", [p[0], p[1], p[0], p[2]]), head(p[1], p[0], length),
                                        head(p[2], p[0], length)]
    if kind == 16:
        c0, c1, at = p[0], p[1], p[2]
        corners = [c0, (c1[0], c0[1]), c1, (c0[0], c1[1])]
        return [(None, (at, at))], [line(corners[i], corners[(i + 1) % 4]) for i in range(4)]
    if kind == 17:
        return [(None, (p[2], p[2]))], [("ELLIPSE", "N", axes(p[0], p[1]))]
    if kind in (21, 36):
        return labels_of(p, 4, 3), lines_of(p, 2) + [head(p[1], p[0], length), head(p[3], p[2], length)]
    table = {22: (3, 6, 3), 23: (4, 8, 1), 24: (3, 6, 2), 37: (3, 6, 2), 29: (6, 12, 1), 38: (3, 6, 4), 41: (5, 10, 1)}
    if kind in table:
        count, first, labels = table[kind]
        return labels_of(p, first, labels), lines_of(p, count)
    if kind == 31:
        r = np.hypot(p[1][0] - p[0][0], p[1][1] - p[0][1])
        return [], [("CIRCLE", "N", [p[0], (p[0][0] + i * r / 4, p[0][1])]) for i in range(1, 5)]
    if kind == 33:
        r = np.hypot(p[1][0] - p[0][0], p[1][1] - p[0][1])
        c = p[0]
        pts = [(np.trunc(c[0] - r), np.trunc(c[1])), (np.trunc(c[0] + r), np.trunc(c[1])),
               (np.trunc(c[0]), np.trunc(c[1] - r)), (np.trunc(c[0]), np.trunc(c[1] + r))]
        return [(None, (p[2], p[2]))], [("ELLIPSE", "N", pts)]
    raise ValueError("kind %d has no oracle" % kind)


def pairs(values):
    return [tuple(values[i:i + 2]) for i in range(0, len(values), 2)]


def close(a, b):
    return np.allclose(np.array(a, float), np.array(b, float), atol=1e-3)


def check(state_path, image_path, records_path, length):
    state = pydicom.dcmread(state_path)
    source = pydicom.dcmread(image_path)
    errors = []
    series = state.ReferencedSeriesSequence[0]
    if series.SeriesInstanceUID != source.SeriesInstanceUID:
        errors.append("referenced series")
    ref = series.ReferencedImageSequence[0]
    if ref.ReferencedSOPInstanceUID != source.SOPInstanceUID or ref.ReferencedSOPClassUID != source.SOPClassUID:
        errors.append("referenced image")
    annotation = state.GraphicAnnotationSequence[0]
    if annotation.GraphicLayer != "LAYER1" or state.GraphicLayerSequence[0].GraphicLayer != "LAYER1":
        errors.append("layer")
    texts = list(annotation.get("TextObjectSequence", []))
    graphics = list(annotation.get("GraphicObjectSequence", []))
    want_texts, want_graphics = [], []
    for row in open(records_path):
        values = [float(v) for v in row.split()]
        if not values:
            continue
        t, g = expected(int(values[0]), values[1:], length)
        want_texts += t
        want_graphics += g
    if len(texts) != len(want_texts) or len(graphics) != len(want_graphics):
        errors.append("counts %d/%d texts, %d/%d graphics" % (len(texts), len(want_texts), len(graphics),
                                                                len(want_graphics)))
    for i, (got, (anchor, box)) in enumerate(zip(texts, want_texts)):
        if anchor is not None and (got.AnchorPointAnnotationUnits != "PIXEL" or not close(got.AnchorPoint, anchor)):
            errors.append("text %d anchor %s, want %s" % (i, list(got.get("AnchorPoint", [])), anchor))
        if anchor is None and "AnchorPoint" in got:
            errors.append("text %d has an anchor" % i)
        if box is None:
            if "BoundingBoxTopLeftHandCorner" in got:
                errors.append("text %d has a box" % i)
            continue
        corners = list(got.BoundingBoxTopLeftHandCorner) + list(got.BoundingBoxBottomRightHandCorner)
        if got.BoundingBoxAnnotationUnits != "PIXEL" or not close(corners, list(box[0]) + list(box[1])):
            errors.append("text %d box %s, want %s" % (i, corners, box))
    for i, (got, (kind, filled, points)) in enumerate(zip(graphics, want_graphics)):
        data = pairs(list(got.GraphicData))
        if got.GraphicType != kind or got.GraphicFilled != filled or got.GraphicAnnotationUnits != "PIXEL" or \
                got.NumberOfGraphicPoints != len(points) or not close(data, points):
            errors.append("graphic %d %s %s %s, want %s %s %s" % (i, got.GraphicType, got.GraphicFilled, data, kind,
                                                                 filled, [tuple(p) for p in points]))
    print("\n".join(errors) if errors else "OK")


def display(image_path, out, rotation, flip):
    from pydicom.dataset import Dataset, FileMetaDataset
    from pydicom.sequence import Sequence
    from pydicom.uid import ExplicitVRLittleEndian, generate_uid
    source = pydicom.dcmread(image_path)
    width, height = int(source.Columns), int(source.Rows)
    area = (1, 1, width, height)
    ds = Dataset()
    ds.file_meta = FileMetaDataset()
    ds.file_meta.MediaStorageSOPClassUID = "1.2.840.10008.5.1.4.1.1.11.1"
    ds.file_meta.MediaStorageSOPInstanceUID = generate_uid()
    ds.file_meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds.SOPClassUID = ds.file_meta.MediaStorageSOPClassUID
    ds.SOPInstanceUID = ds.file_meta.MediaStorageSOPInstanceUID
    ds.Modality = "PR"
    ref = Dataset()
    ref.ReferencedSOPClassUID, ref.ReferencedSOPInstanceUID = source.SOPClassUID, source.SOPInstanceUID
    series = Dataset()
    series.SeriesInstanceUID = source.SeriesInstanceUID
    series.ReferencedImageSequence = Sequence([ref])
    ds.ReferencedSeriesSequence = Sequence([series])
    selection = Dataset()
    selection.DisplayedAreaTopLeftHandCorner = [area[0], area[1]]
    selection.DisplayedAreaBottomRightHandCorner = [area[2], area[3]]
    selection.PresentationSizeMode = "SCALE TO FIT"
    selection.PresentationPixelSpacing = [0.5, 0.4]
    ds.DisplayedAreaSelectionSequence = Sequence([selection])
    ds.ImageRotation = rotation
    ds.ImageHorizontalFlip = "Y" if flip else "N"
    fractions = {"anchor": (0.25, 0.75), "polyline": [(0.1, 0.2), (0.6, 0.3), (0.1, 0.2)], "point": [(0.5, 0.5)],
                 "circle": [(0.3, 0.3), (0.4, 0.3)], "ellipse": [(0.2, 0.5), (0.6, 0.5), (0.4, 0.4), (0.4, 0.6)]}
    text = Dataset()
    text.AnchorPointAnnotationUnits = "DISPLAY"
    text.AnchorPoint = list(fractions["anchor"])
    text.AnchorPointVisibility = "Y"
    text.UnformattedTextValue = "Here"
    objects = []
    for name, kind in (("polyline", "POLYLINE"), ("point", "POINT"), ("circle", "CIRCLE"), ("ellipse", "ELLIPSE")):
        g = Dataset()
        g.GraphicAnnotationUnits = "DISPLAY"
        g.GraphicDimensions = 2
        g.NumberOfGraphicPoints = len(fractions[name])
        g.GraphicData = [v for p in fractions[name] for v in p]
        g.GraphicType = kind
        g.GraphicFilled = "N"
        objects.append(g)
    annotation = Dataset()
    annotation.ReferencedImageSequence = Sequence([ref])
    annotation.GraphicLayer = "LAYER1"
    annotation.TextObjectSequence = Sequence([text])
    annotation.GraphicObjectSequence = Sequence(objects)
    ds.GraphicAnnotationSequence = Sequence([annotation])
    ds.is_little_endian, ds.is_implicit_VR = True, False
    ds.save_as(out, write_like_original=False)

    def pixel(fx, fy):
        x = np.trunc((area[2] - area[0]) * fx + 0.5) + area[0]
        y = np.trunc((area[3] - area[1]) * fy + 0.5) + area[1]
        if flip:
            y = height - y
        return {0: (x, y), 90: (width - y, x), 180: (width - x, height - y), 270: (y, height - x)}[rotation]

    rows = [pixel(*fractions["anchor"])] + [pixel(*p) for p in fractions["polyline"]] + \
        [pixel(*fractions["point"][0])] + [pixel(*p) for p in fractions["circle"]]
    e = [np.array(pixel(*p)) for p in fractions["ellipse"]]
    rows.append((e[0][0] + (e[3][0] - e[2][0]) / 2, e[1][1] + (e[2][1] - e[3][1]) / 2))
    rows.append((e[1][0] + (e[2][0] - e[3][0]) / 2, e[0][1] + (e[3][1] - e[2][1]) / 2))
    print(" ".join("%.6g %.6g" % (x, y) for x, y in rows))


if sys.argv[1] == "image":
    image(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]))
elif sys.argv[1] == "check":
    check(sys.argv[2], sys.argv[3], sys.argv[4], float(sys.argv[5]))
elif sys.argv[1] == "display":
    # display IMAGE OUT ROTATION FLIP [OUT ROTATION FLIP ...]: one state and one line a group.
    for out, rotation, flip in zip(sys.argv[3::3], sys.argv[4::3], sys.argv[5::3]):
        display(sys.argv[2], out, int(rotation), flip == "1")
