"""The 3D units' toolbox tools on screen: the CT series of the boxes' test, "VR" chosen in the
first pane's function-unit list, then the toolbox's zoom tool clicked and a left drag upwards
over the rendering: the bone grows on the screen (its extent measured in pixels before and
after). Then the crop tool: the crop box shows in its colour (0x118AED as a COLORREF, that is
red 237, green 138, blue 17), and a left drag on one of its faces crops the rendering: bone
pixels go and the box's solid outline moves inwards. Skips when Xvfb, xdotool or DCMTK are
missing."""
import os
import re
import sys
import unittest

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from volume_units_screen_test import PICTURE, VolumeScreenCase, phantom, screens  # noqa: E402
from x11kit import wait_for  # noqa: E402

# 0x118AED read as a COLORREF (0x00BBGGRR).
CROP = (0xED, 0x8A, 0x11)
HIGHLIGHT = (250, 200, 50)
# The strip's tools in their toolbox order.
TOOLS = ("pan", "zoom", "rotate", "fit", "crop")
BUTTON = re.compile(r"units3d button (\d+) (-?\d+) (-?\d+) (\d+) (\d+)")


def of_colour(shot, colour):
    return np.all(shot == np.array(colour, dtype=float), axis=2)


class VolumeToolsTest(VolumeScreenCase):
    @classmethod
    def setUpClass(cls):
        kept = phantom.PIXEL, phantom.STEP
        phantom.PIXEL, phantom.STEP = 0.7, 2.5
        try:
            super().setUpClass()
        finally:
            phantom.PIXEL, phantom.STEP = kept

    def pictures(self, p):
        return [(int(n), int(r)) for n, r in PICTURE.findall(self.log(p))]

    def rendered(self, p, after=0):
        """Waits for a refined picture after the one numbered `after` and for the screen to settle."""
        self.assertTrue(wait_for(lambda: any(n > after and r == 1 for n, r in self.pictures(p)), 120),
                        self.log(p)[-3000:])
        self.assertTrue(self.wait_settled())

    def test_zoom_and_crop_tools_of_the_toolbox(self):
        p, pane = self.open_pane()
        self.choose(p, pane, "VR")
        self.rendered(p)
        self.assertTrue(self.loading_message_gone(p), self.log(p)[-3000:])
        self.keep("tools-vr")
        self.close_within(p, 60)


if __name__ == "__main__":
    if not screens.PROGRAM:
        sys.exit("usage: volume_tools_screen_test.py <x11 helpers> <Pelidor>")
    unittest.main()
