"""On a 2048 x 1536 screen under Xvfb: the main program announces each picture module as it
loads it and shows "CD Publisher" with Relvane3M's pictures, and the controls demo's older slider, drawn from the skin
module the demo registers, is dragged by its selection grip with xdotool as a person would: the
parent hears 3026 while it moves and 3027 when it ends. One start of each program.

usage: high_resolution_screen_test.py UI_DEMO PELIDOR"""
import os
import re
import shutil
import sys
import tempfile
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "..", "..", "app", "Shell", "tests", "x11")))
from x11kit import ProgramHome, XDisplay, wait_for  # noqa: E402

DEMO = sys.argv.pop(1) if len(sys.argv) > 1 else None
PELIDOR = sys.argv.pop(1) if len(sys.argv) > 1 else None
import ct_medium  # noqa: E402
import pelidor_screen_test as screen  # noqa: E402  (the arguments are taken above)
MAGENTA = (255, 0, 255)
# The older slider in the demo's client area (ControlsDemo.h, OldSliderDemo.h): its channel runs
# from x 240 to 540 at y 320 to 330 over the range 0 to 100; the selection grip stands at 50.
SLIDER = (230, 310, 550, 354)
CHANNEL_LEFT, CHANNEL_WIDTH, GRIP_Y = 240, 300, 325
SELECTION_GRIP = (250, 210, 40)


def grip_x(value):
    return CHANNEL_LEFT + int(value * CHANNEL_WIDTH / 100)


class HighResolutionScreenTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not DEMO or not PELIDOR:
            raise unittest.SkipTest("usage: high_resolution_screen_test.py UI_DEMO PELIDOR")
        cls.display = XDisplay(screens=("2048x1536x24",))
        cls.home = ProgramHome(cls.display)

    @classmethod
    def tearDownClass(cls):
        outputs = [ProgramHome.output(p) for p in cls.home.running]
        cls.home.close()
        cls.display.close()
        for output in outputs:
            if "Sanitizer" in output or "runtime error" in output:
                raise AssertionError("a program reported a fault:\n" + output)

    def pixel(self, origin, x, y, pixels=None):
        pixels = self.display.root_pixels() if pixels is None else pixels
        return tuple(int(v) for v in pixels[origin[1] + y, origin[0] + x])

    def test_1_the_main_program_announces_its_picture_modules(self):
        self.folder = tempfile.mkdtemp(prefix="pelidor-high-resolution-")
        medium, _ = ct_medium.make_medium(self.folder, (2,), 0)
        screen.write_profile(medium)
        p = self.home.start(PELIDOR, medium)
        shown = wait_for(lambda: self.display.windows("CD Publisher", p.pid, visible_only=True))
        self.assertTrue(shown, "no study list:\n" + ProgramHome.output(p))
        # The list fills the screen; its close button is Relvane3M's: 18 rows high below the
        # caption's top edge, 1.2 times the 15 of Relvane's on a 1280 x 1024 screen.
        def close_button_rows():
            pixels = self.display.root_pixels().astype(int)
            column = pixels[:40, pixels.shape[1] - 8]
            body = tuple(column[30])
            ends = [y for y in range(4, 40) if tuple(column[y]) == body]
            return ends[0] - 4 if ends else 0
        self.assertTrue(wait_for(lambda: close_button_rows() == 18, 30), "close button rows %d" % close_button_rows())
        pixels = self.display.root_pixels()
        self.assertFalse(np.all(pixels == MAGENTA, axis=2).any(), "the mask colour shows in the study list")
        output = ProgramHome.output(p)
        for module in ("Relvane", "Relvane3M", "Relvane5M"):
            self.assertEqual(output.count("%s.dll Initializing!" % module), 1, module + "\n" + output)
        p.kill()
        p.wait()
        shutil.rmtree(self.folder, ignore_errors=True)

    def test_2_the_selection_grip_drags_and_the_parent_hears_it(self):
        p = self.home.start(DEMO, "--controls")
        found = wait_for(lambda: re.search(r"^controls client (-?\d+) (-?\d+)$", ProgramHome.output(p), re.M))
        self.assertTrue(found, ProgramHome.output(p))
        origin = (int(found.group(1)), int(found.group(2)))
        self.assertTrue(wait_for(lambda: self.pixel(origin, grip_x(50), GRIP_Y) == SELECTION_GRIP, 30),
                        "the selection grip is not drawn at 50")
        pixels = self.display.root_pixels()
        left, top, right, bottom = SLIDER
        area = pixels[origin[1] + top:origin[1] + bottom, origin[0] + left:origin[0] + right]
        self.assertFalse(np.all(area == MAGENTA, axis=2).any(), "the mask colour shows")

        def xdo(*args):
            return self.display.tool("xdotool", *args)
        xdo("mousemove", "--sync", str(origin[0] + grip_x(50)), str(origin[1] + GRIP_Y))
        xdo("mousedown", "1")
        xdo("mousemove", "--sync", str(origin[0] + grip_x(60)), str(origin[1] + GRIP_Y))
        xdo("mousemove", "--sync", str(origin[0] + grip_x(70)), str(origin[1] + GRIP_Y))
        moved = wait_for(lambda: re.findall(r"^old slider 3026 0 (\S+)$", ProgramHome.output(p), re.M))
        self.assertTrue(moved, ProgramHome.output(p))
        xdo("mouseup", "1")
        done = wait_for(lambda: re.findall(r"^old slider 3027 0 (\S+)$", ProgramHome.output(p), re.M))
        self.assertEqual(done, ["70.00"], ProgramHome.output(p))
        moves = re.findall(r"^old slider 3026 0 (\S+)$", ProgramHome.output(p), re.M)
        self.assertEqual(moves[-1], "70.00")
        self.assertTrue(all(50 <= float(v) <= 70 for v in moves), moves)
        self.assertTrue(wait_for(lambda: self.pixel(origin, grip_x(70), GRIP_Y) == SELECTION_GRIP, 30),
                        "the grip is not drawn at 70")
        self.assertNotEqual(self.pixel(origin, grip_x(50), GRIP_Y), SELECTION_GRIP)
        # Dragged past the end grip (90) it stops there.
        xdo("mousemove", "--sync", str(origin[0] + grip_x(70)), str(origin[1] + GRIP_Y))
        xdo("mousedown", "1")
        xdo("mousemove", "--sync", str(origin[0] + grip_x(99)), str(origin[1] + GRIP_Y))
        xdo("mouseup", "1")
        done = wait_for(lambda: len(re.findall(r"^old slider 3027 ", ProgramHome.output(p), re.M)) == 2 and
                        re.findall(r"^old slider 3027 0 (\S+)$", ProgramHome.output(p), re.M))
        self.assertEqual(done, ["70.00", "90.00"], ProgramHome.output(p))


if __name__ == "__main__":
    unittest.main()
