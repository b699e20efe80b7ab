"""A DICOM dump text (dump2dcm's input: one "(gggg,eeee) VR value" a line) written as a DICOM
file in explicit VR little endian, byte for byte as `dump2dcm +te` writes it: elements in tag
order, odd values padded (UIDs with a zero byte, other texts with a space), sequences and items
with explicit lengths, and the file meta information DCMTK 3.6.7 makes. A medium of many images
made so costs no program start per image."""
import struct

EXPLICIT_LITTLE = "1.2.840.10008.1.2.1"
IMPLEMENTATION_UID = "1.2.276.0.7230010.3.0.3.6.7"
IMPLEMENTATION_NAME = "OFFIS_DCMTK_367"
# The dictionary names the fixtures give UIDs by.
UID_NAMES = {
    "LittleEndianExplicit": EXPLICIT_LITTLE,
    "CTImageStorage": "1.2.840.10008.5.1.4.1.1.2",
    "MRImageStorage": "1.2.840.10008.5.1.4.1.1.4",
    "ComputedRadiographyImageStorage": "1.2.840.10008.5.1.4.1.1.1",
    "DigitalXRayImageStorageForPresentation": "1.2.840.10008.5.1.4.1.1.1.1",
    "SecondaryCaptureImageStorage": "1.2.840.10008.5.1.4.1.1.7",
    "MultiframeGrayscaleWordSecondaryCaptureImageStorage": "1.2.840.10008.5.1.4.1.1.7.3",
    "XRayAngiographicImageStorage": "1.2.840.10008.5.1.4.1.1.12.1",
}
LONG_VRS = {"OB", "OD", "OF", "OL", "OV", "OW", "SQ", "UC", "UN", "UR", "UT", "SV", "UV"}
NUMBERS = {"US": "<H", "SS": "<h", "UL": "<I", "SL": "<i", "FL": "<f", "FD": "<d"}
ITEM, ITEM_END, SEQUENCE_END = (0xFFFE, 0xE000), (0xFFFE, 0xE00D), (0xFFFE, 0xE0DD)


class DumpError(ValueError):
    pass


def _tag(text):
    group, element = text[1:10].split(",")
    return int(group, 16), int(element, 16)


def _value(vr, text):
    """The value bytes of one element, unpadded."""
    if text.startswith("["):
        if not text.endswith("]"):
            raise DumpError("unclosed value: " + text)
        return text[1:-1].encode("latin-1")
    if text.startswith("="):
        if vr == "UI":
            if text[1:] not in UID_NAMES:
                raise DumpError("unknown UID name: " + text[1:])
            return UID_NAMES[text[1:]].encode("ascii")
        with open(text[1:], "rb") as f:
            return f.read()
    if not text:
        return b""
    parts = text.split("\\")
    if vr in NUMBERS:
        kind = NUMBERS[vr]
        cast = float if kind in ("<f", "<d") else int
        return b"".join(struct.pack(kind, cast(p)) for p in parts)
    if vr == "OW":
        return b"".join(struct.pack("<H", int(p, 16)) for p in parts)
    if vr == "OB":
        return bytes(int(p, 16) for p in parts)
    raise DumpError("value of %s not understood: %s" % (vr, text))


def _element(tag, vr, value):
    if len(value) % 2:
        value += b"\0" if vr in ("UI", "OB") else b" "
    head = struct.pack("<HH", *tag) + vr.encode("ascii")
    if vr in LONG_VRS:
        return head + struct.pack("<HI", 0, len(value)) + value
    if len(value) > 0xFFFF:
        raise DumpError("value too long for %s" % vr)
    return head + struct.pack("<H", len(value)) + value


class _Node:
    """A data set or an item: its elements by tag, each the encoded bytes or a sequence."""

    def __init__(self):
        self.elements = {}

    def add(self, tag, entry):
        if tag in self.elements:
            raise DumpError("element (%04x,%04x) given twice" % tag)
        self.elements[tag] = entry

    def encode(self):
        out = []
        for tag in sorted(self.elements):
            entry = self.elements[tag]
            if isinstance(entry, list):
                body = b"".join(_item(item.encode()) for item in entry)
                out.append(struct.pack("<HH", *tag) + b"SQ" + struct.pack("<HI", 0, len(body)) + body)
            else:
                out.append(entry)
        return b"".join(out)


def _item(body):
    return struct.pack("<HHI", ITEM[0], ITEM[1], len(body)) + body


def parse(dump):
    """The meta elements {tag: value bytes} and the data set of a dump text."""
    meta = {}
    root = _Node()
    stack = [root]  # data sets and sequences (lists of items), innermost last
    for number, line in enumerate(dump.splitlines(), start=1):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        if len(line) < 13 or line[0] != "(" or line[10] != ")":
            raise DumpError("line %d not understood: %s" % (number, line))
        tag = _tag(line)
        vr, _, text = line[12:].partition(" ")
        text = text.strip()
        if tag == ITEM:
            if not isinstance(stack[-1], list):
                raise DumpError("line %d: item outside a sequence" % number)
            item = _Node()
            stack[-1].append(item)
            stack.append(item)
        elif tag in (ITEM_END, SEQUENCE_END):
            want = _Node if tag == ITEM_END else list
            if len(stack) < 2 or not isinstance(stack[-1], want):
                raise DumpError("line %d: delimiter without its start" % number)
            stack.pop()
        elif vr == "SQ":
            sequence = []
            stack[-1].add(tag, sequence)
            stack.append(sequence)
        elif tag[0] == 0x0002:
            if len(stack) > 1:
                raise DumpError("line %d: meta element inside a sequence" % number)
            meta[tag] = _value(vr, text)
        else:
            if isinstance(stack[-1], list):
                raise DumpError("line %d: element outside an item" % number)
            stack[-1].add(tag, _element(tag, vr, _value(vr, text)))
    if len(stack) != 1:
        raise DumpError("sequence or item left open")
    return meta, root


def _uid_of(node, tag):
    entry = node.elements.get(tag)
    if entry is None or isinstance(entry, list):
        return b""
    # Past the tag, VR and short length: the value, without its padding byte.
    return entry[8:].rstrip(b"\0")


def to_bytes(dump):
    """The file's bytes: preamble, meta information, data set."""
    meta, root = parse(dump)
    syntax = meta.get((0x0002, 0x0010), EXPLICIT_LITTLE.encode()).rstrip(b"\0")
    if syntax != EXPLICIT_LITTLE.encode():
        raise DumpError("only explicit VR little endian is written")
    sop_class = meta.get((0x0002, 0x0002)) or _uid_of(root, (0x0008, 0x0016))
    sop = meta.get((0x0002, 0x0003)) or _uid_of(root, (0x0008, 0x0018))
    group = b"".join([
        _element((0x0002, 0x0001), "OB", b"\0\1"),
        _element((0x0002, 0x0002), "UI", sop_class.rstrip(b"\0")),
        _element((0x0002, 0x0003), "UI", sop.rstrip(b"\0")),
        _element((0x0002, 0x0010), "UI", syntax),
        _element((0x0002, 0x0012), "UI", IMPLEMENTATION_UID.encode()),
        _element((0x0002, 0x0013), "SH", IMPLEMENTATION_NAME.encode()),
    ])
    length = _element((0x0002, 0x0000), "UL", struct.pack("<I", len(group)))
    return b"\0" * 128 + b"DICM" + length + group + root.encode()


def with_values(dump, values):
    """The dump with the elements {"gggg,eeee": (VR, value)} of the top data set set to those
    values (as dcmodify's -m and -i set them): a text value as it stands, a US, SS or OW one as
    dump2dcm reads it."""
    def line(tag, vr, value):
        return "(%s) %s %s" % (tag, vr, value if vr in NUMBERS or vr == "OW" else "[%s]" % value)
    left = {tag.lower(): entry for tag, entry in values.items()}
    out = []
    depth = 0
    for text in dump.splitlines():
        tag = text.strip()[1:10].lower()
        if depth == 0 and tag in left:
            text = line(tag, *left.pop(tag))
        elif "SQ" == text.strip()[12:14] or tag == "fffe,e000":
            depth += 1
        elif tag in ("fffe,e00d", "fffe,e0dd"):
            depth -= 1
        out.append(text)
    out += [line(tag, *entry) for tag, entry in left.items()]
    return "\n".join(out) + "\n"


def write(path, dump):
    """Writes the dump text as the DICOM file `path`."""
    data = to_bytes(dump)
    with open(path, "wb") as f:
        f.write(data)
