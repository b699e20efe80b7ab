"""The pixel-value read-out keeps clear of the pane's corner texts: on region_labels' CT with the
overlay shown and its institution named, the lens from the toolbox and a press in the middle of
the picture open the read-out's box (green text on black), whose place at the top middle of the
cell would stand on the patient's name; it stands instead at the nearest place apart from every
corner text, in the upper half of the cell, and the corner texts show as many of their pixels as
before. On a 1280 x 1024 and on a 1024 x 768 screen. PELIDOR_SHOTS=<folder> keeps the
screenshots. Skips when Xvfb, xdotool, imagemagick, DCMTK, tesseract, scipy or pydicom are
missing."""
import os
import sys
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "..", "..", "app", "Shell", "tests", "x11")))

from more_tools import MoreTools  # noqa: E402
import pelidor_screen_test as screen  # noqa: E402  takes the program from the command line
from x11kit import wait_for, wait_still  # noqa: E402

import region_labels_corners_screen_test as corners  # noqa: E402
import region_labels_screen_test as region_labels  # noqa: E402

FIRST_PANE = region_labels.FIRST_PANE
# The toolbox's third button of "Default3" (6511) on a 1280 x 1024 screen: the pixel-value lens.
LENS_TOOL = (26, 543)


def read_out_box(shot, pane):
    """The box (left, top, right, bottom; right and bottom outside) of the read-out's green text
    in the pane; None without one."""
    left, top, width, height = pane
    part = shot[top:top + height, left:left + width].astype(int)
    green = (part[..., 1] > 200) & (part[..., 0] < 80) & (part[..., 2] < 80)
    ys, xs = np.nonzero(green)
    if len(xs) < 50:
        return None
    return (left + int(xs.min()), top + int(ys.min()), left + int(xs.max()) + 1, top + int(ys.max()) + 1)


class LensCornersScreenTest(MoreTools, screen.ScreenCase):
    OVERLAY = True
    setUpClass = corners.RegionLabelsCornersScreenTest.__dict__["setUpClass"]
    start = region_labels.RegionLabelsScreenTest.start
    picture = region_labels.RegionLabelsScreenTest.picture
    corner_texts = corners.RegionLabelsCornersScreenTest.corner_texts
    FIRST_PANE, CELL, LENS_TOOL = FIRST_PANE, region_labels.CELL, LENS_TOOL
    TEXT_JOIN = corners.RegionLabelsCornersScreenTest.TEXT_JOIN

    def test_the_read_out_keeps_clear_of_the_corner_texts(self):
        p = self.start()
        texts = wait_still(self.corner_texts, accept=lambda found: len(found) >= 5) or self.corner_texts()
        left, top, width, height = self.FIRST_PANE
        # The patient's name heads the top left: the read-out's first place, centred at the top,
        # reaches over it.
        self.assertTrue(any(box[0] < left + width // 4 and box[1] < top + height // 8 for box, _ in texts), texts)
        self.keep("lens-corners-toolbox-%d" % height)
        self.choose_tool(self.LENS_TOOL)
        middle = (left + width // 2, top + height // 2)
        self.display.tool("xdotool", "mousemove", str(middle[0]), str(middle[1]), "mousedown", "1")
        self.addCleanup(lambda: self.display.tool("xdotool", "mouseup", "1"))
        box = wait_for(lambda: read_out_box(self.colour_shot(), self.FIRST_PANE), 60)
        self.keep("lens-corners-%d" % height)
        self.assertIsNotNone(box, "no read-out\n" + self.home.output(p)[-3000:])
        box = wait_still(lambda: read_out_box(self.colour_shot(), self.FIRST_PANE)) or box
        self.assertLess(box[3], top + height // 2, "the read-out %s left the cell's upper half" % (box,))
        for text, count in texts:
            self.assertTrue(corners.apart(box, text), "the read-out %s runs over the corner text %s" % (box, text))
            x0, y0, x1, y1 = text
            shown = int(corners.overlay_ink(self.screen_colour[y0:y1, x0:x1]).sum())
            self.assertGreater(shown, 0.9 * count, "the corner text at %s is covered" % (text,))
        self.display.tool("xdotool", "mouseup", "1")
        self.close(p)


class LensCornersSmallScreenTest(LensCornersScreenTest):
    """The same in the smaller pane of a laptop's 1024 x 768 screen, where the read-out's first
    place stands on the patient's name as well. The corner's lines stand closer there than the 7
    pixels that join letters into one text at 1280 x 1024: the read-out stands apart from each of
    the lines (letters joined across 3 pixels, less than the lines' gap), each as whole as
    before."""
    SCREENS = ("1024x768x24",)
    TEXT_JOIN = 3
    FIRST_PANE = (200, 48, 412, 336)
    CELL = screen.cells(FIRST_PANE, 1, 1)[0]
    LENS_TOOL = (26, 543)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
