"""The sequence boxes on screen: an MR series of twelve images made at test time in three passes
(echo numbers 1 to 3) over four slice positions (written as dump2dcm writes them; dcmmkdir),
opened from the study list. Its view shows a row of boxes "1" to "3" and "A"
at its top, "1" current (the first sequence, images 1 to 4); a click on box "2" shows the second
pass (image 5 first, as dcmj2pnm renders it). One program start. Skips when Xvfb, xdotool,
imagemagick or DCMTK are missing."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "..", "..", "app", "Shell", "tests", "x11")))

import ct_medium  # noqa: E402
import pelidor_screen_test as screen  # noqa: E402  takes the program from the command line
from x11kit import XDisplay, wait_for  # noqa: E402

PASSES, POSITIONS = 3, 4
BOX = np.array([180, 180, 100])
WHITE = np.array([255, 255, 255])


def make_medium(root):
    """Study 2's MR series: image n at slice (n - 1) mod 4, 2.5 mm apart, its pass the echo number."""
    medium = os.path.join(root, "medium")
    folder = os.path.join(medium, "DICOM", "MR1")
    os.makedirs(folder)
    files = []
    for number in range(1, PASSES * POSITIONS + 1):
        path = os.path.join(folder, f"I{number}")
        z = 5.0 + ((number - 1) % POSITIONS) * 2.5
        echo = (number - 1) // POSITIONS + 1
        ct_medium.write_image(path, 1, number, study=2, values={
            "0020,0032": ("DS", f"0\\0\\{z}"), "0020,1041": ("DS", f"{z}"), "0018,0086": ("IS", f"{echo}")})
        files.append(path)
    subprocess.run(["dcmmkdir", "-q", "+D", "DICOMDIR"] + [os.path.relpath(f, medium) for f in files],
                   cwd=medium, check=True)
    return medium, {"MR": files}


def boxes(shot, pane, sides):
    """The first row over the pane's top that crosses `sides` sides of boxes (runs of the box
    colour or white, the current box's): the runs' first columns and the row; None without."""
    left, top, width, _ = pane
    band = shot[top:top + 90, left:left + width, :3]
    hits = (np.abs(band - BOX).max(axis=2) < 8) | (np.abs(band - WHITE).max(axis=2) < 8)
    for y in range(band.shape[0]):
        xs = np.nonzero(hits[y])[0]
        if len(xs) == 0:
            continue
        runs = np.split(xs, np.nonzero(np.diff(xs) > 1)[0] + 1)
        if len(runs) == sides:
            return [left + int(r[0]) for r in runs], top + y
    return None


class SequenceBoxesScreenTest(screen.ScreenCase):

    def shows(self, pane, number):
        """Once the pane shows image `number` (probes below the row of boxes, which covers the
        picture's top); None when it never did."""
        below = (pane[0], pane[1] + 100, pane[2], pane[3] - 100)

        def matches():
            shot = self.screenshot()
            rect = self.shown_image(shot, pane)
            if rect is None or rect[2] < 16:
                return None
            return self.mismatch_clipped(shot, rect, below, "MR", number) <= screen.TOLERANCE or None
        return wait_for(matches, 60)

    @classmethod
    def setUpClass(cls):
        for name in ("import", "dcmmkdir", "dcmj2pnm", "xdotool"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.display = XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-sequences-")
        cls.medium, cls.files = make_medium(cls.folder)
        screen.write_profile(cls.medium)
        cls.renders = {}

    def test_a_click_on_a_box_shows_its_sequence(self):
        p = self.open_study()
        # An MR study opens on a monitor of 2 x 2 panes; its series takes the first, read once it
        # shows an image and every row is laid out (the frame can lay its panes out again after the open).
        pane = self.first_pane_settled(p)
        first = self.shows(pane, 1)
        self.keep("sequence-first")
        self.assertIsNotNone(first, self.home.output(p)[-3000:])
        # Two sides of a box per pass and of "A".
        row = wait_for(lambda: boxes(self.colour_shot(), pane, 2 * (PASSES + 1)), 60)
        self.keep("sequence-boxes")
        self.assertTrue(row, "no row of sequence boxes\n" + self.home.output(p)[-3000:])
        starts, y = row
        second = ((starts[2] + starts[3]) // 2, y + 4)
        self.display.tool("xdotool", "mousemove", str(second[0]), str(second[1]), "click", "1")
        self.assertIsNotNone(self.shows(pane, POSITIONS + 1),
                             "box 2 does not show the second pass\n" + self.home.output(p)[-3000:])
        self.keep("sequence-two")
        p.kill()


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
