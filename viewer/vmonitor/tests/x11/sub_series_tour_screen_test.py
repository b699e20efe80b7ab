"""The sub-series choice on a 1280 x 1024 and on a 1024 x 768 screen, one start each: a CT series
made at test time whose 16 slices stack evenly in one orientation and size, the head half
reconstructed with a pixel spacing a tenth larger than the feet half, so that its frames fall
into two stacks of equal geometry. The study opened from the study list, "MPR" chosen in the
first pane's function-unit list as a user does asks which stacks to load: "Sub Series Manager",
found as the program's window of that title, lies within the screen (its geometry read from the
window system), none of its captions is cut (the screen case's check after the test) and Escape
closes it. PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "..", "..", "units3d", "tests", "x11")))
# Takes the helpers' folder and the program from the command line, as the units' test does.
from volume_units_screen_test import VolumeScreenCase, screens  # noqa: E402
import volume_phantom as phantom  # noqa: E402
from x11kit import wait_for, wait_still  # noqa: E402

TITLE = "^Sub Series Manager$"
SLICES, SIZE = 16, 64


def make_two_stack_medium(root):
    """The medium folder and its slices, feet first: the head half's pixels 1.1 times as wide."""
    medium = os.path.join(root, "medium")
    folder = os.path.join(medium, "DICOM", "S1")
    os.makedirs(folder)
    hu = phantom.phantom(SLICES, SIZE, SIZE / 256.0)
    kept = phantom.PIXEL
    # Every slice's corner on the one axis, whatever its pixels' size: a corner that moved with
    # them would shear the stack.
    o = phantom.origin(SIZE)
    files = []
    try:
        for k in range(SLICES):
            phantom.PIXEL = kept * (1.1 if k >= SLICES // 2 else 1.0)
            path = os.path.join(folder, "I%d" % (k + 1))
            phantom.write_slice(path, hu[k], (o, o, -SLICES + phantom.STEP * k), k + 1, 1)
            files.append(path)
    finally:
        phantom.PIXEL = kept
    names = [os.path.relpath(p, medium) for p in files]
    subprocess.run(["dcmmkdir", "-q", "-Pdv", "+D", "DICOMDIR"] + names, cwd=medium, check=True)
    return medium, files


class SubSeriesTourTest(VolumeScreenCase):
    SCREENS = ("1280x1024x24",)
    WIDTH, HEIGHT = 1280, 1024

    @classmethod
    def setUpClass(cls):
        for name in ("dcmcjpeg", "dcmdjpeg", "dcmmkdir"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.display = screens.XDisplay(screens=cls.SCREENS)
        cls.renders = {}
        cls.folder = tempfile.mkdtemp(prefix="pelidor-sub-series-")
        cls.medium, cls.slices = make_two_stack_medium(cls.folder)
        screens.write_profile(cls.medium)

    def test_the_sub_series_choice_fits_and_closes_by_escape(self):
        p, pane = self.open_pane()
        self.assertTrue(self.loading_message_gone(p), self.log(p)[-3000:])
        self.choose(p, pane, "MPR")
        found = wait_for(lambda: self.display.windows(TITLE, p.pid, visible_only=True), 60)
        self.assertTrue(found, "MPR asked for no sub-series\n" + self.log(p)[-3000:])
        x, y, w, h = wait_still(lambda: self.geometry(found[0]), 30)
        self.wait_settled(30)
        self.keep("tour-sub-series-%d" % self.HEIGHT)
        self.assertTrue(x >= 0 and y >= 0 and x + w <= self.WIDTH and y + h <= self.HEIGHT,
                        "the sub-series choice stands at %s on the %dx%d screen" % ((x, y, x + w, y + h), self.WIDTH,
                                                                                   self.HEIGHT))
        self.display.tool("xdotool", "windowfocus", "--sync", found[0], "key", "Escape")
        self.assertTrue(wait_for(lambda: not self.display.windows(TITLE, p.pid, visible_only=True), 60),
                        "Escape left the sub-series choice open")
        self.close(p)


class SubSeriesTourSmallScreenTest(SubSeriesTourTest):
    SCREENS = ("1024x768x24",)
    WIDTH, HEIGHT = 1024, 768


if __name__ == "__main__":
    if not screens.PROGRAM:
        sys.exit("usage: sub_series_tour_screen_test.py <x11 helpers> <Pelidor> [test class]")
    unittest.main()
