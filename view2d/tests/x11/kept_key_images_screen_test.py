"""Key images kept where no archive takes them, on screen: the CT study made at test time on a
read-only medium, two of its images marked with K (the medium's key map gives K to the key-image
action) and saved from the pane's menu ("Key Objects", "Save Key Images", the "Key Image" dialog's
Save). The dialog lists the two images. No archive takes the document: it is kept in the user's
data folder, references exactly those two images (pydicom), carries their patient and study as
they stand in the images (a name of every component, the accession number, a referring physician
with a Latin-1 letter, ISO_IR 100) and passes dciodvfy with nothing of its own. The exam closed,
the program started again and the study opened: the two images show the key of a key-object
series, the third none. PELIDOR_SHOTS=<folder> keeps the screenshots."""
import glob
import os
import shutil
import subprocess
import sys
import unittest

import numpy as np

sys.path.insert(0, sys.argv.pop(1))
import exam_close_screen_test  # noqa: E402
import pelidor_screen_test as screens  # noqa: E402
from pelidor_screen_test import ScreenCase  # noqa: E402
from x11kit import wait_for  # noqa: E402

try:
    import pydicom
except ImportError:  # pragma: no cover - the check below skips
    pydicom = None

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from read_only_disc import dciodvfy_errors, set_writable  # noqa: E402

KO_CLASS = "1.2.840.10008.5.1.4.1.1.88.59"
# "Key Objects" counted from the bottom of the menu of a CT image on a medium ("Open Waveform"
# among them).
KEYS_FROM_BOTTOM = 15
# K marks the image; C closes the exam and brings the study list.
GENERAL = ('<General><ui_map><key_map module_id="2D" key_code="75" action_id="40081"/></ui_map>'
           "<GUI_Option><Confirm_before_close>0</Confirm_before_close></GUI_Option><Exam_close_option>"
           "<Next_operation>1</Next_operation><Close_mode>0</Close_mode><Save_change_images>0</Save_change_images>"
           "</Exam_close_option></General>")
GREEN, RED = (0, 255, 0), (200, 0, 0)  # a key-object series' key, the user's own mark
# Who and what the images are about, as an archive would file them.
IDENTITY = {"0010,0010": ("PN", "DOE^JANE^^^"), "0008,0050": ("SH", "ACC-2024-77"),
            "0008,0090": ("PN", "M\u00dcLLER^HANS^^DR")}
IDENTITY_KEYWORDS = ("SpecificCharacterSet", "PatientName", "PatientID", "PatientBirthDate", "PatientSex",
                     "StudyInstanceUID", "StudyDate", "StudyTime", "ReferringPhysicianName", "StudyID",
                     "AccessionNumber", "StudyDescription")


def has_colour(shot, area, colour):
    left, top, width, height = area
    part = shot[top:top + height, left:left + width]
    return bool(np.all(part == np.array(colour, dtype=np.uint8), axis=2).any())


def referenced(item):
    """The SOP instance UIDs the content tree of a key object selection names."""
    found = []
    for content in getattr(item, "ContentSequence", []):
        for reference in getattr(content, "ReferencedSOPSequence", []):
            found.append(reference.ReferencedSOPInstanceUID)
        found += referenced(content)
    return found


def listed_rows(shot, dialog):
    """The rows of text in the dialog's image list below its header: bands of dark letters (a
    gap of three pixel rows or more between two), the list's column lines left out."""
    dx, dy, dw, dh = dialog
    # The list stands at (7, 7)-(220, 91) of the dialog's 227 x 235 units.
    part = shot[int(dy + dh * 7 / 235):int(dy + dh * 91 / 235), int(dx + dw * 7 / 227) + 3:int(dx + dw * 220 / 227) - 3]
    dark = part.max(axis=2) < 140
    dark = dark[:, dark.mean(axis=0) < 0.8]
    counts = dark.sum(axis=1)
    text = (counts > 0) & (counts < dark.shape[1] // 2)
    # The header is a dark band across the whole list.
    header = np.nonzero(counts >= dark.shape[1] // 2)[0]
    if len(header):
        text[:header[-1] + 1] = False
    bands, gap = 0, 3
    for row in text:
        if row and gap >= 3:
            bands += 1
        gap = 0 if row else gap + 1
    return bands


def identity(data):
    """The patient and study attributes as pydicom reads them, a name with its stored text."""
    found = {}
    for keyword in IDENTITY_KEYWORDS:
        element = data.get(keyword)
        found[keyword] = None if element is None else (str(element), getattr(element, "components", None))
    return found


class KeptKeyImagesTest(ScreenCase):
    VALUES = IDENTITY
    @classmethod
    def setUpClass(cls):
        for name in ("dciodvfy", "xdotool"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        if pydicom is None:
            raise unittest.SkipTest("pydicom missing")
        super().setUpClass()
        screens.write_profile(cls.medium, general=GENERAL)
        set_writable(cls.medium, False)

    @classmethod
    def tearDownClass(cls):
        set_writable(cls.medium, True)
        super().tearDownClass()

    def kept(self):
        return glob.glob(os.path.join(self.home.env["XDG_DATA_HOME"], "pelidor", "key-objects", "*", "*.dcm"))

    def band(self, pane):
        """The top tenth of the pane, where the keys stand."""
        return pane[0], pane[1], pane[2], max(40, pane[3] // 10)

    def keys_in(self, pane):
        shot = self.display.root_pixels()
        return has_colour(shot, self.band(pane), GREEN), has_colour(shot, self.band(pane), RED)

    def next_image(self, pane, number, p):
        self.display.tool("xdotool", "mousemove", str(pane[0] + pane[2] // 2), str(pane[1] + pane[3] // 2),
                          "click", "5")
        self.assertIsNotNone(self.wait_for_image(pane, 1, number), self.home.output(p)[-3000:])

    def opened(self, p):
        # The panes read again from each look until the first shows the first image: right after
        # the open the lower row's bar may not be painted yet, and the rows read as one pane.
        pane = self.first_pane_showing(p, 1, 1)
        self.assertTrue(self.loading_message_gone(p))
        return pane

    def test_two_key_images_saved_on_a_disc_are_marked_again_after_a_restart(self):
        if os.geteuid() != 0:
            self.assertFalse(os.access(self.medium, os.W_OK), "the medium is writable")
        p = self.open_study()
        pane = self.opened(p)
        left, top, width, height = pane
        # K on images 1 and 2 of the first series.
        self.display.tool("xdotool", "mousemove", str(left + 20), str(top + height - 20), "click", "1")
        for number in (1, 2):
            if number > 1:
                self.next_image(pane, number, p)
                self.display.tool("xdotool", "mousemove", str(left + 20), str(top + height - 20), "click", "1")
            self.key("k")
            self.assertTrue(wait_for(lambda: self.keys_in(pane)[1], 20), "no mark on image %d" % number)
        self.keep("key-images-marked")
        self.assertEqual(self.kept(), [])

        # The pane's menu, "Key Objects", "Save Key Images"; the dialog's Save.
        x, y = left + width // 2, top + height - 40
        for _ in range(4):
            before = self.screen_before_menu(x, y)
            self.assertTrue(self.click_until(x, y, 3, lambda: self.menu_opened(self.screen_frame(False), before, x, y)),
                            self.home.output(p)[-3000:])
            self.wait_settled(20)
            self.key(*(["Up"] * KEYS_FROM_BOTTOM), "Right")
            self.keep("key-images-menu")
            self.key("Return")
            if wait_for(lambda: self.display.windows("^Key Image$", p.pid, visible_only=True), 20):
                break
            self.key("Escape", "Escape", "Escape")
            self.wait_settled(20)
        dialog = wait_for(lambda: self.display.windows("^Key Image$", p.pid, visible_only=True), 20)
        self.assertTrue(dialog, "no key image dialog\n" + self.home.output(p)[-3000:])
        self.keep("key-images-dialog")
        self.display.tool("xdotool", "windowfocus", "--sync", dialog[0])
        out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", dialog[0]], env=self.home.env,
                             capture_output=True, text=True).stdout
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        dx, dy, dw, dh = (int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
        # The dialog lists the two marked images, one row each.
        self.assertTrue(wait_for(lambda: listed_rows(self.display.root_pixels(), (dx, dy, dw, dh)) == 2, 20),
                        "the dialog at %s lists %d images" % ((dx, dy, dw, dh), listed_rows(self.display.root_pixels(), (dx, dy, dw, dh))))
        # The note's fields show inside their group box: the description's white field stands at
        # (66, 146)-(212, 200) of the dialog's units.
        def description_shown():
            shot = self.display.root_pixels()
            field = shot[int(dy + dh * 150 / 235):int(dy + dh * 196 / 235), int(dx + dw * 70 / 227):int(dx + dw * 208 / 227)]
            return field.mean() > 200
        self.assertTrue(wait_for(description_shown, 20), "the key image note's description field is not shown")
        self.display.tool("xdotool", "mousemove", str(int(dx + dw * 135 / 227)), str(int(dy + dh * 221 / 235)),
                          "click", "1")
        # No archive takes it: the box says it is kept here.
        self.assertTrue(self.display.answer("^Information$", p.pid), self.home.output(p)[-3000:])
        documents = wait_for(self.kept, 60)
        self.assertTrue(documents, "no key images kept\n" + self.home.output(p)[-3000:])
        self.assertEqual(len(documents), 1, documents)
        document = pydicom.dcmread(documents[0])
        self.assertEqual(document.SOPClassUID, KO_CLASS)
        images = [pydicom.dcmread(path, stop_before_pixels=True) for path in self.files[1][:2]]
        self.assertEqual(sorted(referenced(document)), sorted(image.SOPInstanceUID for image in images))
        self.assertEqual(os.path.basename(os.path.dirname(documents[0])), images[0].StudyInstanceUID)
        self.assertEqual(identity(document), identity(images[0]))
        self.assertEqual(str(document.PatientName), "DOE^JANE^^^")
        # The new key-object series marks the shown image at once.
        self.assertTrue(wait_for(lambda: self.keys_in(pane)[0], 30),
                        "the saved key images are not marked\n" + self.home.output(p)[-3000:])
        self.keep("key-images-saved")
        own, _ = dciodvfy_errors(self.files[1][0])
        errors, report = dciodvfy_errors(documents[0])
        self.assertEqual([line for line in errors if line not in own], [], report)

        # The exam closed, the program ended and started again, the study opened again.
        self.display.tool("xdotool", "mousemove", str(left + 20), str(top + height - 20), "click", "1")
        self.key("c")
        closed = wait_for(lambda: self.display.windows("^CD Publisher$", p.pid, visible_only=True) or
                          self.display.windows("^Close exam$", p.pid, visible_only=True), 60)
        if closed and not self.display.windows("^CD Publisher$", p.pid, visible_only=True):
            self.display.answer("^Close exam$", p.pid)
        self.assertTrue(wait_for(lambda: self.display.windows("^CD Publisher$", p.pid, visible_only=True), 60),
                        "the exam did not close")
        exam_close_screen_test.ExamCloseTest.quit_without_exam(self, p)
        p = self.open_study()
        pane = self.opened(p)
        # Images 1 and 2 wear the key of a key-object series; image 3 none.
        for number, marked in ((1, True), (2, True), (3, False)):
            if number > 1:
                self.next_image(pane, number, p)
            shown = wait_for(lambda: self.keys_in(pane)[0], 20 if marked else 3)
            self.keep("key-images-again-%d" % number)
            self.assertEqual(bool(shown), marked, "image %d\n%s" % (number, self.home.output(p)[-3000:]))
        self.close(p)


if __name__ == "__main__":
    if not screens.PROGRAM:
        sys.exit("usage: kept_key_images_screen_test.py <x11 helpers> <Pelidor>")
    unittest.main()
