"""Legal DICOM files that are heavy to read, made from a small file pydicom wrote: a million
tiny private elements, or a content sequence nested ten thousand levels deep. The bytes are
put together here, since pydicom takes minutes over a million elements and runs out of
recursion over ten thousand levels.

usage as a program:
  heavy_dicom.py many BASE OUT COUNT      BASE with COUNT private elements added
  heavy_dicom.py creators BASE OUT COUNT  the same, under one creator for every 50 elements
  heavy_dicom.py public BASE OUT COUNT    BASE with one item of COUNT public elements
  heavy_dicom.py deep BASE OUT DEPTH      BASE with a content sequence DEPTH levels deep
  heavy_dicom.py wide BASE OUT COUNT      BASE with a content sequence of COUNT sibling items
  heavy_dicom.py fragments BASE OUT COUNT BASE's pixel data as COUNT empty JPEG fragments, a frame each
  heavy_dicom.py sr-base OUT - 0          a small Comprehensive SR without a content sequence
  heavy_dicom.py dicomdir-cycle OUT - N   a DICOMDIR of N patient records, the last leading back to the first
"""
import struct
import sys

import pydicom
from pydicom.dataset import Dataset, FileMetaDataset
from pydicom.sequence import Sequence
from pydicom.uid import ExplicitVRLittleEndian, generate_uid

CONTENT_SEQUENCE = 0x0040A730
# Each private group holds 240 blocks (creators 0x10-0xFF) of 256 elements.
BLOCKS_PER_GROUP = 240
PER_BLOCK = 256
# The tiny values, one per element in turn: short strings, numbers of 2, 4 and 8 bytes.
TINY = [(b"LO", b"ab"), (b"US", struct.pack("<H", 7)), (b"UL", struct.pack("<I", 9)),
        (b"SH", b"x "), (b"FD", struct.pack("<d", 1.5))]


# The base's encoding: explicit or implicit VR, little endian both.
ENCODING = {"explicit": True}


def element(group, elem, vr, value):
    """One element in the base's encoding (explicit VR: the short length form)."""
    if not ENCODING["explicit"]:
        return struct.pack("<HHI", group, elem, len(value)) + value
    return struct.pack("<HH2sH", group, elem, vr, len(value)) + value


def long_element(group, elem, vr, value):
    """One element of a VR whose explicit form has a 4-byte length."""
    if not ENCODING["explicit"]:
        return struct.pack("<HHI", group, elem, len(value)) + value
    return struct.pack("<HH2sHI", group, elem, vr, 0, len(value)) + value


def private_groups(count, per_block=PER_BLOCK):
    """{group: bytes} of count private elements spread over odd groups from 0009 on, per_block
    elements under each creator."""
    groups = {}
    group = 0x0009
    left = count
    while left > 0:
        parts = []
        blocks = min(BLOCKS_PER_GROUP, (left + per_block - 1) // per_block)
        for b in range(blocks):
            parts.append(element(group, 0x10 + b, b"LO", b"PELIDOR %02X" % b))
        for b in range(blocks):
            n = min(per_block, left)
            block = 0x10 + b
            for e in range(n):
                vr, value = TINY[e % len(TINY)]
                parts.append(element(group, (block << 8) | e, vr, value))
            left -= n
        groups[group] = b"".join(parts)
        group += 2
    return groups


def top_level_offsets(path):
    """(tag, offset of its header) of the data set's top-level elements, and the data set's end."""
    ds = pydicom.dcmread(path, defer_size=None)
    assert ds.is_little_endian, "the base must be little endian"
    ENCODING["explicit"] = not ds.is_implicit_VR
    offsets = []
    for tag in ds.keys():
        raw = ds.get_item(tag)
        vr = raw.VR
        long_form = vr in ("OB", "OW", "OF", "OD", "OL", "OV", "SQ", "UC", "UN", "UR", "UT", "SV", "UV")
        header = 12 if long_form and not ds.is_implicit_VR else 8
        # An element pydicom already converted keeps its value's offset as file_tell.
        value_at = raw.value_tell if hasattr(raw, "value_tell") else raw.file_tell
        offsets.append((int(tag), value_at - header))
    data = open(path, "rb").read()
    return data, offsets


def splice(data, offsets, pieces):
    """data with each (tag, bytes) of pieces put before the first top-level element past tag."""
    inserts = []
    for tag, blob in pieces:
        at = next((offset for t, offset in offsets if t > tag), len(data))
        inserts.append((at, blob))
    out = bytearray()
    last = 0
    for at, blob in sorted(inserts, key=lambda p: p[0]):
        out += data[last:at]
        out += blob
        last = at
    out += data[last:]
    return bytes(out)


def with_many(base, out, count, per_block=PER_BLOCK):
    data, offsets = top_level_offsets(base)
    pieces = [((g << 16) | 0xFFFF, blob) for g, blob in private_groups(count, per_block).items()]
    with open(out, "wb") as f:
        f.write(splice(data, offsets, pieces))


def with_creators(base, out, count):
    """count private elements under one creator for every 50 of them."""
    with_many(base, out, count, 50)


# A sequence no pydicom base holds, whose one item takes the public elements.
HOLDER_SEQUENCE = 0x00400275  # Request Attributes Sequence


def with_public(base, out, count):
    """One item of count tiny public elements, in even groups past the dictionary's from 1000 on."""
    data, offsets = top_level_offsets(base)
    assert all(t != HOLDER_SEQUENCE for t, _ in offsets), "the base must hold no request attributes"
    parts = []
    for n in range(count):
        vr, value = TINY[n % len(TINY)]
        parts.append(element(0x1000 + 2 * (n // 0xFFFF), 1 + n % 0xFFFF, vr, value))
    item = undefined(0xFFFEE000) + b"".join(parts) + ITEM_END
    with open(out, "wb") as f:
        f.write(splice(data, offsets, [(HOLDER_SEQUENCE - 1, sequence_header(HOLDER_SEQUENCE) + item + SEQUENCE_END)]))


def with_wide(base, out, count):
    """A content sequence of count TEXT items side by side, none inside another."""
    data, offsets = top_level_offsets(base)
    assert all(t != CONTENT_SEQUENCE for t, _ in offsets), "the base must hold no content sequence"
    items = text_item("Finding") * count
    with open(out, "wb") as f:
        f.write(splice(data, offsets, [(CONTENT_SEQUENCE - 1, sequence_header(CONTENT_SEQUENCE) + items + SEQUENCE_END)]))


JPEG_BASELINE = "1.2.840.10008.1.2.4.50"


def with_fragments(base, out, count):
    """The base's pixel data replaced by encapsulated data of an empty offset table and count
    empty fragments, one frame declared for each, and its meta naming JPEG baseline: a legal
    item list, no picture in it."""
    ds = pydicom.dcmread(base)
    empty_item = struct.pack("<HHI", 0xFFFE, 0xE000, 0)
    ds.file_meta.TransferSyntaxUID = JPEG_BASELINE
    ds.is_little_endian, ds.is_implicit_VR = True, False
    ds.PixelData = empty_item * (count + 1)  # pydicom ends it with the delimiter
    ds.NumberOfFrames = count
    ds["PixelData"].VR = "OB"
    ds["PixelData"].is_undefined_length = True
    pydicom.dcmwrite(out, ds, write_like_original=False)


def undefined(tag):
    return struct.pack("<HHI", tag >> 16, tag & 0xFFFF, 0xFFFFFFFF)


def sequence_header(tag):
    if not ENCODING["explicit"]:
        return undefined(tag)
    return struct.pack("<HH2sHI", tag >> 16, tag & 0xFFFF, b"SQ", 0, 0xFFFFFFFF)


ITEM_END = struct.pack("<HHI", 0xFFFE, 0xE00D, 0)
SEQUENCE_END = struct.pack("<HHI", 0xFFFE, 0xE0DD, 0)


def code_item(value, scheme, meaning):
    body = (element(0x0008, 0x0100, b"SH", pad(value)) + element(0x0008, 0x0102, b"SH", pad(scheme))
            + element(0x0008, 0x0104, b"LO", pad(meaning)))
    return undefined(0xFFFEE000) + body + ITEM_END


def pad(text):
    value = text.encode("ascii")
    return value + b" " if len(value) % 2 else value


def container_item_head():
    """A CONTAINER content item up to the header of its own content sequence."""
    concept = sequence_header(0x0040A043) + code_item("121070", "DCM", "Findings") + SEQUENCE_END
    return (undefined(0xFFFEE000) + element(0x0040, 0xA010, b"CS", pad("CONTAINS"))
            + element(0x0040, 0xA040, b"CS", pad("CONTAINER")) + concept
            + element(0x0040, 0xA050, b"CS", pad("SEPARATE")) + sequence_header(CONTENT_SEQUENCE))


def text_item(text):
    concept = sequence_header(0x0040A043) + code_item("121071", "DCM", "Finding") + SEQUENCE_END
    return (undefined(0xFFFEE000) + element(0x0040, 0xA010, b"CS", pad("CONTAINS"))
            + element(0x0040, 0xA040, b"CS", pad("TEXT")) + concept
            + long_element(0x0040, 0xA160, b"UT", pad(text)) + ITEM_END)


def deep_content(depth):
    """The top-level content sequence whose items nest depth levels deep, a text at the bottom."""
    head = container_item_head()
    tail = SEQUENCE_END + ITEM_END
    inner = text_item("Nested finding")
    return sequence_header(CONTENT_SEQUENCE) + head * (depth - 1) + inner + tail * (depth - 1) + SEQUENCE_END


def with_depth(base, out, depth):
    data, offsets = top_level_offsets(base)
    assert all(t != CONTENT_SEQUENCE for t, _ in offsets), "the base must hold no content sequence"
    with open(out, "wb") as f:
        f.write(splice(data, offsets, [(CONTENT_SEQUENCE - 1, deep_content(depth))]))


def code_dataset(value, scheme, meaning):
    d = Dataset()
    d.CodeValue, d.CodingSchemeDesignator, d.CodeMeaning = value, scheme, meaning
    return d


def sr_base(out):
    ds = Dataset()
    ds.SOPClassUID = "1.2.840.10008.5.1.4.1.1.88.33"
    ds.SOPInstanceUID, ds.StudyInstanceUID, ds.SeriesInstanceUID = generate_uid(), generate_uid(), generate_uid()
    ds.Modality, ds.PatientName, ds.PatientID = "SR", "Heavy^Report", "HEAVY"
    ds.StudyDate, ds.ContentDate, ds.ContentTime = "20240315", "20240315", "101010"
    ds.ValueType, ds.ContinuityOfContent = "CONTAINER", "SEPARATE"
    ds.ConceptNameCodeSequence = Sequence([code_dataset("11528-7", "LN", "Radiology Report")])
    ds.CompletionFlag, ds.VerificationFlag = "COMPLETE", "UNVERIFIED"
    ds.file_meta = FileMetaDataset()
    ds.file_meta.MediaStorageSOPClassUID = ds.SOPClassUID
    ds.file_meta.MediaStorageSOPInstanceUID = ds.SOPInstanceUID
    ds.file_meta.TransferSyntaxUID = ExplicitVRLittleEndian
    ds.is_little_endian, ds.is_implicit_VR = True, False
    pydicom.dcmwrite(out, ds, write_like_original=False)


def dicomdir_cycle(out, count):
    """A DICOMDIR of count patient records side by side, each one's next offset leading to the
    one after it and the last one's back to the first: its records form a cycle."""
    def pad_uid(text):
        value = text.encode("ascii")
        return value + b"\0" if len(value) % 2 else value
    sop = pad_uid("1.2.840.10008.1.3.10")
    uid = pad_uid(generate_uid())
    syntax = pad_uid(ExplicitVRLittleEndian)
    meta = (struct.pack("<HH2sHI", 0x0002, 0x0001, b"OB", 0, 2) + b"\x00\x01"
            + element(0x0002, 0x0002, b"UI", sop) + element(0x0002, 0x0003, b"UI", uid)
            + element(0x0002, 0x0010, b"UI", syntax) + element(0x0002, 0x0012, b"UI", pad_uid("1.2.826.0.1.3680043.10.1437")))
    head = b"\0" * 128 + b"DICM" + element(0x0002, 0x0000, b"UL", struct.pack("<I", len(meta))) + meta

    def record(next_offset, n):
        body = (element(0x0004, 0x1400, b"UL", struct.pack("<I", next_offset))
                + element(0x0004, 0x1410, b"US", struct.pack("<H", 0xFFFF))
                + element(0x0004, 0x1420, b"UL", struct.pack("<I", 0))
                + element(0x0004, 0x1430, b"CS", pad("PATIENT"))
                + element(0x0010, 0x0010, b"PN", pad("CYCLE^%07d" % n))
                + element(0x0010, 0x0020, b"LO", pad("C%07d" % n)))
        return struct.pack("<HHI", 0xFFFE, 0xE000, len(body)) + body

    size = len(record(0, 0))
    # The data set before the records: file-set ID, first and last root offsets, consistency,
    # then the record sequence's header.
    before = (element(0x0004, 0x1130, b"CS", pad("CYCLE"))
              + element(0x0004, 0x1200, b"UL", struct.pack("<I", 0))
              + element(0x0004, 0x1202, b"UL", struct.pack("<I", 0))
              + element(0x0004, 0x1212, b"US", struct.pack("<H", 0))
              + struct.pack("<HH2sHI", 0x0004, 0x1220, b"SQ", 0, 0xFFFFFFFF))
    first = len(head) + len(before)
    offsets = [first + n * size for n in range(count)]
    before = (element(0x0004, 0x1130, b"CS", pad("CYCLE"))
              + element(0x0004, 0x1200, b"UL", struct.pack("<I", offsets[0]))
              + element(0x0004, 0x1202, b"UL", struct.pack("<I", offsets[-1]))
              + element(0x0004, 0x1212, b"US", struct.pack("<H", 0))
              + struct.pack("<HH2sHI", 0x0004, 0x1220, b"SQ", 0, 0xFFFFFFFF))
    records = b"".join(record(offsets[(n + 1) % count], n) for n in range(count))
    with open(out, "wb") as f:
        f.write(head + before + records + SEQUENCE_END)


if __name__ == "__main__":
    kind = sys.argv[1]
    if kind == "sr-base":
        sr_base(sys.argv[2])
    elif kind == "dicomdir-cycle":
        dicomdir_cycle(sys.argv[2], int(sys.argv[4]))
    else:
        base_path, out_path, n = sys.argv[2], sys.argv[3], int(sys.argv[4])
        writers = {"many": with_many, "creators": with_creators, "public": with_public, "deep": with_depth,
                   "wide": with_wide, "fragments": with_fragments}
        writers[kind](base_path, out_path, n)
