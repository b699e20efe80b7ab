"""Damaged files on a disc, opened as a user opens the study: a CT study of four one-image series
in the default 2 x 2 virtual monitors, whose files were damaged after the DICOMDIR was made (a
header of garbage, an empty file, a file cut inside its pixel data, Rows and Columns past the
pixel data). Each pane says which file it cannot show and why, read back by tesseract. A record
whose file ID climbs out of the medium names it in its pane; a DICOMDIR whose records form a cycle
is named with that reason in the study list's box.
PELIDOR_SHOTS=<folder> keeps the screenshot to look at."""
import os
import shutil
import struct
import subprocess
import sys
import unittest

import numpy as np

import pelidor_screen_test as screen
from x11kit import wait_for

# The loader's message colour over a failed cell: yellow on black.
MESSAGE_RGB = (255, 255, 0)


def read_bytes(path):
    with open(path, "rb") as f:
        return bytearray(f.read())


def write_bytes(path, data):
    with open(path, "wb") as f:
        f.write(data)


def garbage(path):
    """The file's bytes replaced by noise of its size: nothing of a DICOM file is left."""
    size = len(read_bytes(path))
    write_bytes(path, np.random.default_rng(205).integers(0, 256, size, dtype=np.uint8).tobytes())


def empty(path):
    write_bytes(path, b"")


def cut_inside_pixels(path):
    write_bytes(path, read_bytes(path)[:-200000])


def rows_past_pixels(path):
    data = read_bytes(path)
    at = data.find(struct.pack("<HH", 0x0028, 0x0010) + b"US")
    assert at > 0
    data[at + 8:at + 10] = struct.pack("<H", 60000)
    write_bytes(path, data)


# Series n's file, how it is damaged, and words of the reason its pane must read.
CASES = [
    (1, garbage, "NODICOMFILE"),
    (2, empty, "FILEISEMPTY"),
    (3, cut_inside_pixels, "ENDSINSIDEITSPIXELDATA"),
    (4, rows_past_pixels, "60000X512EXCEED"),
]


def bits_allocated_64(path):
    import pydicom
    ds = pydicom.dcmread(path)
    ds.BitsAllocated = 64
    ds.save_as(path)


def garbage_fragments(syntax):
    """The pixel data replaced by one fragment of bytes no decoder of that syntax reads."""
    def damage(path):
        import pydicom
        from pydicom.encaps import encapsulate
        ds = pydicom.dcmread(path)
        ds.file_meta.TransferSyntaxUID = syntax
        ds.PixelData = encapsulate([bytes(range(256)) * 40])
        ds["PixelData"].VR = "OB"
        ds["PixelData"].is_undefined_length = True
        ds.is_implicit_VR, ds.is_little_endian = False, True
        ds.save_as(path, write_like_original=False)
    return damage


# Pixel data the loader cannot turn into a frame, and words of the reason its pane must read.
PIXEL_CASES = [
    (1, bits_allocated_64, ("BITSALLOCATED", "64")),
    (2, garbage_fragments("1.2.840.10008.1.2.4.90"), ("JPEG2000FRAMEDOESNOTDECODE",)),
    (3, garbage_fragments("1.2.840.10008.1.2.4.80"), ("LSFRAMEDOESNOTDECODE",)),
]


class DamagedFilesTest(screen.ScreenCase):
    COUNTS = (1,) * 4

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        for series, damage, _ in CASES:
            damage(cls.files[series][0])

    def setUp(self):
        super().setUp()
        if not shutil.which("tesseract"):
            self.skipTest("tesseract missing")

    def read_message(self, pixels, pane):
        """What tesseract reads of the yellow text in a pane, squeezed to capitals."""
        left, top, width, height = pane
        part = pixels[top:top + height, left:left + width].astype(int)
        ink = (np.abs(part - np.array(MESSAGE_RGB)).max(axis=2) <= 60)
        if ink.sum() < 50:
            return ""
        rows = np.nonzero(ink.any(axis=1))[0]
        ink = ink[max(0, rows.min() - 4):rows.max() + 5]
        crop = os.path.join(self.home.root, "message.pgm")
        with open(crop, "wb") as f:
            f.write(b"P5 %d %d 255\n" % (ink.shape[1], ink.shape[0]))
            f.write(np.where(ink, 0, 255).astype(np.uint8).tobytes())
        big = os.path.join(self.home.root, "message.png")
        subprocess.run(["convert", crop, "-resize", "300%", big], check=True)
        # One thread: its parallel start costs seconds on a busy machine.
        done = subprocess.run(["tesseract", big, "-", "--psm", "7"], capture_output=True, text=True,
                              env=dict(os.environ, OMP_THREAD_LIMIT="1"))
        return screen.squeezed(done.stdout).replace(".", "").replace(",", "")

    def message_panes(self):
        """The four panes once they stand, their black runs read on the blue channel, where the
        yellow messages are black too: a message cut short to its pane may end at the column
        read, which would split its pane in two."""
        return self.standing_panes(look=lambda: self.display.root_pixels()[..., 2])

    def test_each_pane_names_its_file_and_why_it_cannot_be_shown(self):
        p = self.start_and_open_first_row()
        panes = self.message_panes()
        read = {}

        def all_read():
            pixels = self.display.root_pixels()
            for (series, _, words), pane in zip(CASES, panes):
                read[series] = self.read_message(pixels, pane)
            # tesseract reads the file name I1 as 11 now and then.
            return all(words in read[series] and read[series][:3] in ("I1:", "11:") for series, _, words in CASES)
        shown = wait_for(all_read, 60)
        self.keep("damaged-files")
        self.assertTrue(shown, (read, self.home.output(p)[-3000:]))


class DamagedPixelsTest(DamagedFilesTest):
    """Frames whose header reads but whose pixels do not: 64-bit samples, and JPEG 2000 and
    JPEG-LS fragments of garbage; each pane names its file and what fails, not a failed
    download."""
    COUNTS = (1,) * 3

    @classmethod
    def setUpClass(cls):
        screen.ScreenCase.setUpClass.__func__(cls)
        for series, damage, _ in PIXEL_CASES:
            damage(cls.files[series][0])

    def test_each_pane_names_its_file_and_why_it_cannot_be_shown(self):
        p = self.start_and_open_first_row()
        panes = self.message_panes()
        read = {}

        def all_read():
            pixels = self.display.root_pixels()
            for (series, _, words), pane in zip(PIXEL_CASES, panes):
                read[series] = self.read_message(pixels, pane)
            return all(all(w in read[series] for w in words) and read[series][:3] in ("I1:", "11:")
                       for series, _, words in PIXEL_CASES)
        shown = wait_for(all_read, 60)
        self.keep("damaged-pixels")
        self.assertTrue(shown, (read, self.home.output(p)[-3000:]))


def id_climbing_out(dicomdir, medium, path):
    """The DICOMDIR's file ID of the file turned to climb out of the medium: its first part
    becomes "..", padded with blanks to the value's length so that every offset stays."""
    data = read_bytes(dicomdir)
    old = os.path.relpath(path, medium).replace("/", "\\").encode()
    parts = old.split(b"\\")
    new = b"\\".join([b".."] + parts[1:]).ljust(len(old), b" ")
    at = data.find(old)
    assert at > 0
    data[at:at + len(old)] = new
    write_bytes(dicomdir, data)


class OutsideFileIdTest(DamagedFilesTest):
    """A DICOMDIR record whose file ID climbs out of the medium: its pane names the file ID and
    that it leads outside the medium, not what a server did not give."""

    @classmethod
    def setUpClass(cls):
        screen.ScreenCase.setUpClass.__func__(cls)
        id_climbing_out(os.path.join(cls.medium, "DICOMDIR"), cls.medium, cls.files[1][0])

    def test_each_pane_names_its_file_and_why_it_cannot_be_shown(self):
        p = self.start_and_open_first_row()
        panes = self.message_panes()
        read = []
        shown = wait_for(lambda: read.append(self.read_message(self.display.root_pixels(), panes[0])) or
                         ("LEADSOUTSIDETHEMEDIUM" in read[-1] and "FILEID" in read[-1]), 60)
        self.keep("outside-file-id")
        self.assertTrue(shown, (read[-1:], self.home.output(p)[-3000:]))


def records_in_a_cycle(dicomdir):
    """The DICOMDIR's first record whose next offset is 0 (the last study of a patient) leads on
    to the first patient record again: its records form a cycle. Only those four bytes change."""
    data = read_bytes(dicomdir)

    def head(element):
        return struct.pack("<HH", 0x0004, element) + b"UL" + struct.pack("<H", 4)
    at = data.find(head(0x1200))
    root = bytes(data[at + 8:at + 12])
    at = data.find(head(0x1400) + b"\0\0\0\0")
    assert at > 0
    data[at + 8:at + 12] = root
    write_bytes(dicomdir, data)


class DamagedDicomdirTest(screen.ScreenCase):
    """A disc whose DICOMDIR's records form a cycle: the study list says so, naming the file, in
    its box, instead of showing an empty list without a word."""
    COUNTS = (1,)

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        records_in_a_cycle(os.path.join(cls.medium, "DICOMDIR"))

    def setUp(self):
        super().setUp()
        if not shutil.which("tesseract"):
            self.skipTest("tesseract missing")

    def test_the_list_names_the_dicomdir_and_that_its_records_form_a_cycle(self):
        p = self.home.start(screen.PROGRAM, self.medium)
        box = wait_for(lambda: self.display.windows("^Information$", p.pid, visible_only=True), 60)
        self.keep("dicomdir-cycle")
        self.assertTrue(box, self.home.output(p)[-3000:])
        text = self.box_text(box[0], "CYCLE")
        # The medium's DICOMDIR, then the reason (tesseract misreads a letter of the name now and then).
        self.assertTrue(screen.read_in("MEDIUM/D", text), text)
        self.assertTrue(screen.read_in("R:ITSRECORDSFORMACYCLE", text), text)
        self.display.answer("^Information$", p.pid)
        # The list comes up after the box, empty.
        self.assertTrue(wait_for(lambda: self.display.windows("^CD Publisher$", p.pid, visible_only=True), 60),
                        self.home.output(p)[-3000:])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:])
