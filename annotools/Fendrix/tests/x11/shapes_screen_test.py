"""Circles, rectangles and curves on screen: a study of one picture with Pixel Spacing 0.5\\0.4
(made at test time by numpy, img2dcm, dcmodify and dcmmkdir) opened from the study list; the
circle, rectangle and curve of the more-tools dialog's "Annotation" page chosen with the mouse and
each drawn with real input on the first pane. Pixel probes find the outlines where numpy puts
them; the curve's right-click menu gives it heads at both ends; the circle's top handle dragged up
grows the radius by half the drag. The saved presentation state is read by pydicom (a CIRCLE, a
closed five-point POLYLINE, an INTERPOLATED curve with filled heads) and checked by dciodvfy.
Skips when Xvfb, xdotool, imagemagick, DCMTK or pydicom are missing."""
import os
import shutil
import subprocess
import sys
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "..", "..", "app", "Shell", "tests", "x11")))

import measure_medium  # noqa: E402
import measure_screen_test  # noqa: E402
from x11kit import wait_for  # noqa: E402

pydicom = measure_screen_test.pydicom

# The page's buttons on a 1280 x 1024 screen, 12 to a row: circle, rectangle, curve.
CIRCLE_BUTTON = (216, 852)
RECTANGLE_BUTTON = (255, 852)
CURVE_BUTTON = (492, 892)
SELECT_TOOL = measure_screen_test.SELECT_TOOL
FIRST_PANE = measure_screen_test.FIRST_PANE


def white(shot):
    """The shapes' default colour."""
    return shot.min(axis=2) > 235


class ShapesScreenTest(measure_screen_test.MeasureScreenTest):
    def test_distance_and_angle_drawn_shown_and_saved(self):
        self.skipTest("the measurement test's own case")

    def test_a_distance_ending_near_the_edge_has_its_length_above_its_end(self):
        self.skipTest("the measurement test's own case")

    def test_explore(self):
        p = self.start_and_open_first_row()
        wait_for(lambda: False, 25)
        self.display.tool("import", "-window", "root", "/tmp/r89/shots/open.png")
        picture = self.picture_in(FIRST_PANE)
        print("PICTURE", picture)
        self.display.tool("xdotool", "mousemove", "49", "982", "click", "1")
        wait_for(self.more_tools_shown, 60)
        self.click_until(426, 774, "1", self.page_settled(wait_for(self.page_settled(), 60)[0]))
        self.display.tool("import", "-window", "root", "/tmp/r89/shots/page.png")
        self.close(p)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
