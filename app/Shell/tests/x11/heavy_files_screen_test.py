"""Files a careless site or an attacker makes, on a disc opened as a user opens it: an image whose
sequences nest ten thousand levels deep (read by the header read-ahead, the loader and the pixel
parser in turn), an image whose pixel data is a million empty JPEG fragments, and an image with a
content sequence of a hundred thousand sibling items. The viewer stays up, the deep and the
fragmented images' panes name their file and why, and the wide one shows its picture. A DICOMDIR
holding a sequence nested ten thousand deep, and one of two hundred thousand records that form a
cycle, are named in the study list's box with their reason; a file ID of one absolute path is
named in its pane.
PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import os
import shutil
import subprocess
import sys
import unittest

import pelidor_screen_test as screen
import damaged_files_screen_test as damaged
from x11kit import wait_for

HEAVY_DICOM = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "..", "..", "testkit",
                                           "heavy_dicom.py"))


def heavy(kind, count):
    """A damage that rewrites the file with the kit's heavy writer."""
    def damage(path):
        subprocess.run([sys.executable, HEAVY_DICOM, kind, path, path + ".heavy", str(count)], check=True)
        os.replace(path + ".heavy", path)
    return damage


# Series n's file, how it is made heavy, and words of the reason its pane must read.
CASES = [
    (1, heavy("deep", 10000), "NESTDEEPERTHAN200"),
    (2, heavy("fragments", 1000000), "PIXELDATAISMISSINGDAMAGED"),
]
WIDE_SERIES = 3


class HeavyFilesTest(damaged.DamagedFilesTest):
    COUNTS = (1,) * 4

    @classmethod
    def setUpClass(cls):
        screen.ScreenCase.setUpClass.__func__(cls)
        for series, damage, _ in CASES:
            damage(cls.files[series][0])
        # The wide image keeps its pixels: the expected picture is rendered from a plain copy.
        wide = cls.files[WIDE_SERIES][0]
        plain = os.path.join(cls.folder, "plain.dcm")
        shutil.copy(wide, plain)
        heavy("wide", 100000)(wide)
        cls.files[WIDE_SERIES][0] = plain

    def test_each_pane_names_its_file_and_why_it_cannot_be_shown(self):
        p = self.start_and_open_first_row()
        panes = self.message_panes()
        self.assertEqual(len(panes), 4, panes)
        read = {}

        def all_read():
            pixels = self.display.root_pixels()
            for (series, _, _), pane in zip(CASES, panes):
                read[series] = self.read_message(pixels, pane)
            return all(words in read[series] and read[series][:3] in ("I1:", "11:") for series, _, words in CASES)
        shown = wait_for(all_read, 120)
        self.keep("heavy-files")
        self.assertTrue(shown, (read, self.home.output(p)[-3000:]))
        # The wide image shows its picture in its pane, and the viewer is still there.
        shot = self.screen_frame()
        rect = self.shown_image(shot, panes[WIDE_SERIES - 1])
        self.assertTrue(rect is not None and self.mismatch(shot, rect, WIDE_SERIES, 1) <= screen.TOLERANCE,
                        self.home.output(p)[-3000:])
        self.assertIsNone(p.poll())


def nested_dicomdir(dicomdir):
    """The DICOMDIR with a content sequence nested ten thousand deep after its records: every
    record offset stays."""
    heavy("deep", 10000)(dicomdir)


def absolute_file_id(dicomdir, medium, path):
    """The file's ID in the DICOMDIR turned into one absolute path of the same length."""
    data = damaged.read_bytes(dicomdir)
    old = os.path.relpath(path, medium).replace("/", "\\").encode()
    new = b"/etc/passwd".ljust(len(old), b" ")
    assert len(new) == len(old)
    at = data.find(old)
    assert at > 0
    data[at:at + len(old)] = new
    damaged.write_bytes(dicomdir, data)


class HeavyDicomdirTest(screen.ScreenCase):
    """A DICOMDIR nested ten thousand deep: the study list's box names it and why, instead of
    only saying that the studies could not be read."""
    COUNTS = (1,)

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        nested_dicomdir(os.path.join(cls.medium, "DICOMDIR"))

    def setUp(self):
        super().setUp()
        if not shutil.which("tesseract"):
            self.skipTest("tesseract missing")

    def test_the_list_names_the_dicomdir_and_why_it_is_not_read(self):
        p = self.home.start(screen.PROGRAM, self.medium)
        box = wait_for(lambda: self.display.windows("^Information$", p.pid, visible_only=True), 60)
        self.keep("dicomdir-nested")
        self.assertTrue(box, self.home.output(p)[-3000:])
        text = self.box_text(box[0], "LEVELS")
        self.assertTrue(screen.read_in("MEDIUM/D", text), text)
        # Digits and l read as one another now and then: the words before them.
        self.assertTrue(screen.read_in("ITSSEQUENCESNESTDEEPERTHAN", text), text)
        self.display.answer("^Information$", p.pid)
        self.assertTrue(wait_for(lambda: self.display.windows("^CD Publisher$", p.pid, visible_only=True), 60),
                        self.home.output(p)[-3000:])


class CycleOfManyRecordsTest(HeavyDicomdirTest):
    """A DICOMDIR of two hundred thousand patient records whose last leads back to the first: the
    box names the DICOMDIR and the cycle."""

    @classmethod
    def setUpClass(cls):
        screen.ScreenCase.setUpClass.__func__(cls)
        subprocess.run([sys.executable, HEAVY_DICOM, "dicomdir-cycle", os.path.join(cls.medium, "DICOMDIR"), "-",
                        "200000"], check=True)

    def test_the_list_names_the_dicomdir_and_why_it_is_not_read(self):
        p = self.home.start(screen.PROGRAM, self.medium)
        box = wait_for(lambda: self.display.windows("^Information$", p.pid, visible_only=True), 120)
        self.keep("dicomdir-many-records-cycle")
        self.assertTrue(box, self.home.output(p)[-3000:])
        text = self.box_text(box[0], "CYCLE")
        self.assertTrue(screen.read_in("MEDIUM/D", text), text)
        self.assertTrue(screen.read_in("R:ITSRECORDSFORMACYCLE", text), text)


class AbsoluteFileIdTest(damaged.DamagedFilesTest):
    """A record whose file ID is one absolute path: its pane names the file ID and that it leads
    outside the medium."""

    @classmethod
    def setUpClass(cls):
        screen.ScreenCase.setUpClass.__func__(cls)
        absolute_file_id(os.path.join(cls.medium, "DICOMDIR"), cls.medium, cls.files[1][0])

    def test_each_pane_names_its_file_and_why_it_cannot_be_shown(self):
        p = self.start_and_open_first_row()
        panes = self.message_panes()
        read = []
        shown = wait_for(lambda: read.append(self.read_message(self.display.root_pixels(), panes[0])) or
                         ("LEADSOUTSIDETHEMEDIUM" in read[-1] and "FILEID" in read[-1]), 60)
        self.keep("absolute-file-id")
        self.assertTrue(shown, (read[-1:], self.home.output(p)[-3000:]))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:])
