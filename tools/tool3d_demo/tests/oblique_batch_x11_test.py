#!/usr/bin/python3
"""The 3D-tool demo under Xvfb with the oblique MPR tool: a cut line dragged across the view, batch
making switched on for the view; a double click on its centre shows "Batch Control" over the
top of the cell and seven parallel planes, the middle one in RGB(255, 80, 255); two wheel notches
make nine; "Make" hands the unit one plane and one scout a copy; after the stop the scout shows top
right in its blue frame, red under the pointer."""
import os
import sys
import time
import unittest

import numpy as np

# The curved tool's screen test holds the demo's driver and probes; importing it takes the demo's
# path from the command line.
import tool3d_x11_test as curve  # noqa: E402
from tool3d_x11_test import BLUE, DEMO, GREEN, HIGHLIGHT, RED, Demo, near, picture_when, stop_making  # noqa: E402
from x11kit import ProgramHome, XDisplay, wait_for  # noqa: E402

BAR = 24
START, END = (100, 150), (400, 250)


def on_line(x, shift=0):
    """The cut line's pixel at column x, the cell moved down by shift."""
    return x, START[1] + (x - START[0]) * (END[1] - START[1]) / (END[0] - START[0]) + shift


def lines_across(image, x, low=100, high=320):
    """The number of separate drawn lines crossing column x between the rows."""
    column = image[low:high, x]
    lit = np.all(column == GREEN, axis=-1) | np.all(column == HIGHLIGHT, axis=-1)
    return int(np.sum(lit[1:] & ~lit[:-1]) + lit[0])


class ObliqueBatchX11Test(unittest.TestCase):
    def setUp(self):
        if not DEMO or not os.path.exists(DEMO):
            raise unittest.SkipTest("no demo program")
        self.display = XDisplay(screens=("1024x768x24",), tools=("xdotool", "import", "xdpyinfo"))
        self.home = ProgramHome(self.display)
        self.demo = Demo(self.display, self.home, "--tool", "oblique", "--slab", "20")
        self.shot = os.path.join(os.environ.get("TOOL3D_SHOTS", self.home.root), "oblique-batch.png")
        self.assertIsNotNone(picture_when(self.demo, lambda i: not np.all(i == GREEN, axis=-1).any()))

    tearDown = curve.Tool3DX11Test.tearDown

    def drag(self, points):
        self.demo.move(*points[0])
        self.display.tool("xdotool", "mousedown", "1")
        for point in points[1:]:
            self.demo.move(*point)
            time.sleep(0.05)
        self.display.tool("xdotool", "mouseup", "1")

    def test_parallel_planes_make_and_scout(self):
        self.drag([START] + [(x, int(on_line(x)[1])) for x in range(150, END[0] + 1, 50)])
        self.assertTrue(wait_for(lambda: self.demo.writes("MPR", 3, 32040)), ProgramHome.output(self.demo.p))
        self.assertIsNotNone(picture_when(self.demo, lambda i: all(near(i, *on_line(x), GREEN, 4)
                                                                   for x in (20, 480))), "no cut line")
        self.demo.tell("int - 0 45009 0 1 1")
        self.assertTrue(wait_for(lambda: self.demo.writes("-", 0, 45009)))

        # The centre handle's double click: the bar over the cell, seven planes, the middle one
        # in the highlight colour (the cell now starts below the bar).
        centre = ((START[0] + END[0]) // 2, (START[1] + END[1]) // 2)
        self.demo.click(*centre, repeat=2)
        image = picture_when(self.demo, lambda i: all(near(i, *on_line(x, BAR), HIGHLIGHT, 2) for x in (60, 440)))
        self.assertIsNotNone(image, "the middle plane is not drawn in the highlight colour")
        self.assertTrue(np.any(image[:BAR].astype(int).sum(axis=-1) > 60), "the bar is not over the cell")
        self.assertEqual(lines_across(image, 60), 7, "seven planes across the view")
        os.makedirs(os.path.dirname(self.shot), exist_ok=True)
        self.display.tool("import", "-window", "root", self.shot)

        # Two wheel notches on empty ground: nine planes.
        for _ in range(2):
            self.demo.click(60, 480, button="4")
        self.assertIsNotNone(picture_when(self.demo, lambda i: lines_across(i, 60) == 9), "the wheel adds planes")

        # Make: each image gets a plane of three finite points and a scout; the unit's last
        # image and the progress box's Escape stop the making.
        self.demo.click(394, 12)
        self.assertTrue(wait_for(lambda: ["8307", "2"] in self.demo.messages()), ProgramHome.output(self.demo.p))
        self.assertTrue(wait_for(lambda: len(self.demo.writes("MPR", 1, 45001)) >= 9), ProgramHome.output(self.demo.p))
        planes = [np.array(p).reshape(3, 3) for p in self.demo.writes("MPR", 1, 32041)]
        self.assertEqual(len(planes), 9)
        self.assertTrue(all(np.all(np.isfinite(p)) and np.any(p != 0) for p in planes))
        # Parallel planes: one normal, each plane further along it than the one before.
        normals = np.array([np.cross(p[1] - p[0], p[2] - p[0]) for p in planes])
        normals /= np.linalg.norm(normals, axis=1)[:, None]
        self.assertTrue(np.all(np.abs(normals @ normals[0]) > 1 - 1e-9), "the planes are not parallel")
        depths = np.array([p[0] @ normals[0] for p in planes])
        steps = np.diff(depths)
        self.assertTrue(np.all(steps > 0) or np.all(steps < 0), depths)
        stop_making(self)
        frame = lambda colour: lambda i: np.all(i[BAR:BAR + 170, 300:] == colour, axis=-1).sum() > 200
        self.assertIsNotNone(picture_when(self.demo, frame(BLUE)), "no scout in a blue frame")
        self.display.tool("import", "-window", "root", self.shot.replace(".png", "-scout.png"))
        self.demo.move(430, 80)
        self.assertIsNotNone(picture_when(self.demo, frame(RED)), "the frame is not red under the pointer")


if __name__ == "__main__":
    unittest.main()
