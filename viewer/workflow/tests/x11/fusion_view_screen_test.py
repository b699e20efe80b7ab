"""The fusion dialog reached in the running program under Xvfb, in one start: a study of a CT and
an MR series made at test time opened from the study list; the pane menu's "Image Fusion View"
(shown for a study of two modalities) opens the dialog with the CT image; the MR image dragged
from its pane onto the dialog becomes the second image; the blend slider moved between the two
lights "Save" (greyed at either end), whose click writes the blended picture as a secondary
capture into the program's temporary folder, checked with dcmdump; no archive takes the upload,
so the file stays and a box says where it is. On a 1280 x 1024 and on a 1024 x 768 screen, the
dialog within the screen (geometry from the window system).
PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..",
                                "app", "Shell", "tests", "x11"))

import ct_medium  # noqa: E402
import pelidor_screen_test as screen  # noqa: E402  takes the program from the command line
from pelidor_menu_screen_test import MenuScreenCase  # noqa: E402
from x11kit import XDisplay, wait_for  # noqa: E402

FUSION = "^Image Fusion View$"
# In the dialog, from its window's top left: the blend slider's grip at its right end (the
# second image whole) and the place it is moved to, and the "Save" button, the fourth tool
# button under the caption.
GRIP = (410, 48)
HALFWAY = (300, 48)
SAVE = (143, 39)


def make_two_modality_medium(root):
    """Study 1 of the CT medium with a CT series of two images and an MR series of two."""
    medium = os.path.join(root, "medium")
    files = {}
    for series, ct in ((1, True), (2, False)):
        folder = os.path.join(medium, "DICOM", "S%d" % series)
        os.makedirs(folder)
        files[series] = []
        for number in (1, 2):
            path = os.path.join(folder, "I%d" % number)
            ct_medium.write_image(path, series, number, study=1, ct=ct)
            files[series].append(path)
    names = [os.path.relpath(path, medium) for series in files for path in files[series]]
    subprocess.run(["dcmmkdir", "-q", "+D", "DICOMDIR"] + names, cwd=medium, check=True)
    return medium, files


class FusionViewTest(MenuScreenCase):
    WIDTH, HEIGHT = 1280, 1024

    @classmethod
    def setUpClass(cls):
        for name in ("import", "dcmmkdir", "dcmj2pnm", "dcmdump", "xdotool"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.display = XDisplay(screens=cls.SCREENS)
        cls.folder = tempfile.mkdtemp(prefix="pelidor-fusion-")
        cls.medium, cls.files = make_two_modality_medium(cls.folder)
        screen.write_profile(cls.medium)
        cls.renders = {}

    def geometry(self, window):
        text = self.display.tool("xdotool", "getwindowgeometry", "--shell", window).stdout
        return {k: int(v) for k, v in (line.split("=") for line in text.split()) if k in ("X", "Y", "WIDTH", "HEIGHT")}

    def picture(self, box):
        """The dialog's picture area, below its tool buttons."""
        shot = self.screenshot(False)
        return shot[box["Y"] + 60:box["Y"] + box["HEIGHT"] - 10, box["X"] + 10:box["X"] + box["WIDTH"] - 10]

    def test_the_menu_opens_the_fusion_dialog_and_save_writes_the_blend(self):
        temp = os.path.join(self.home.root, "tmp")
        os.makedirs(temp, mode=0o700)
        self.home.env["TMPDIR"] = temp
        p, pane = self.opened_pane()
        panes = self.settled_panes(p)
        self.assertIsNotNone(self.wait_for_image(panes[1], 2, 1), "the MR series is not in the second pane")
        x, y = pane[0] + pane[2] // 3, pane[1] + pane[3] // 3
        self.assertTrue(self.open_menu(x, y), "no menu at %d, %d" % (x, y))
        self.keep("fusion-menu")
        # The entry stands first in the menu of a study of two modalities.
        self.key("Down", "Return")
        shown = wait_for(lambda: self.display.windows(FUSION, p.pid, visible_only=True), 60)
        self.assertTrue(shown, self.home.output(p)[-3000:])
        box = self.geometry(shown[0])
        self.assertTrue(box["X"] >= 0 and box["Y"] >= 0 and box["X"] + box["WIDTH"] <= self.WIDTH
                        and box["Y"] + box["HEIGHT"] <= self.HEIGHT,
                        "the dialog stands at %s on the %dx%d screen" % (box, self.WIDTH, self.HEIGHT))
        shows = wait_for(lambda: (lambda area: (area,) if (area > 30).mean() > 0.05 else None)(self.picture(box)), 60)
        self.keep("fusion-dialog")
        self.assertIsNotNone(shows, "the dialog shows no image")
        first = shows[0]
        # The MR image dragged from its pane onto the dialog becomes the second image.
        start = (panes[1][0] + panes[1][2] // 2, panes[1][1] + panes[1][3] // 2)
        end = (box["X"] + box["WIDTH"] // 2, box["Y"] + box["HEIGHT"] // 2)
        steps = [((end[0] - start[0]) // 8, (end[1] - start[1]) // 8)] * 8
        self.drag("1", start, steps)
        second = wait_for(lambda: np.abs(self.picture(box).astype(float) - first.astype(float)).mean() > 5, 60)
        self.keep("fusion-second")
        self.assertTrue(second, "the dragged image did not reach the dialog\n" + self.home.output(p)[-3000:])
        # "Save" is greyed at either end of the slider and lit once it stands between the images:
        # its letters grow brighter.
        save = (box["X"] + SAVE[0], box["Y"] + SAVE[1])

        def letters():
            face = self.screen_colour[save[1] - 8:save[1] + 8, save[0] - 16:save[0] + 16].sum(axis=2)
            return int((face > 3 * 200).sum())
        greyed = letters()
        grip = (box["X"] + GRIP[0], box["Y"] + GRIP[1])
        self.drag("1", grip, [((HALFWAY[0] - GRIP[0]) // 4, 0)] * 4)
        enabled = wait_for(lambda: letters() > greyed + 20, 60)
        self.keep("fusion-blend")
        self.assertTrue(enabled, "Save did not show for a blend")
        blended = self.picture(box).astype(float)
        self.assertGreater(np.abs(blended - first.astype(float)).mean(), 2, "the picture is not a blend")
        self.display.tool("xdotool", "mousemove", "--sync", str(save[0]), str(save[1]), "click", "1")
        saved = wait_for(lambda: glob.glob(os.path.join(temp, "pelidor-*", "*.DCM")), 60)
        self.keep("fusion-saved")
        self.assertTrue(saved, self.home.output(p)[-3000:])
        dump = subprocess.run(["dcmdump", "+P", "0008,0060", "+P", "0008,103e", "+P", "0020,0011", "+P", "0020,000d",
                               saved[0]], capture_output=True, text=True).stdout
        self.assertIn("[SC]", dump)
        self.assertIn("[Fusion Image]", dump)
        self.assertIn("[1000]", dump)
        self.assertIn("[%s.1.1]" % ct_medium.ROOT_UID, dump, "the blend belongs to the base image's study")
        self.assertTrue(self.display.answer("^Information$", p.pid), "no box told where the file is")
        self.assertTrue(wait_for(lambda: not self.display.windows("^Information$", p.pid, visible_only=True), 60))
        self.assertTrue(os.path.exists(saved[0]), "the kept file went")
        self.close(p)


class FusionViewSmallScreenTest(FusionViewTest):
    WIDTH, HEIGHT = 1024, 768
    SCREENS = ("1024x768x24",)


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: fusion_view_screen_test.py <Pelidor>")
    unittest.main()
