"""The volume's box outlines on screen: a CT series of 0.7 x 0.7 mm pixels and slices 2.5 mm
apart made at test time (pydicom, dcmcjpeg, dcmmkdir), "VR" chosen in the first pane's
function-unit list, and the right button held and moved over the rendering with xdotool. The
pixels that differ between a screenshot while the button is held and one after its release carry
the light solid outline of the volume box, drawn over the dotted grey one of the whole volume
(the two coincide while the volume is not cropped); after the release the outline is gone. Skips when Xvfb, xdotool or DCMTK are missing."""
import os
import sys
import unittest

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# Takes the helpers' folder and the program from the command line, as the units' test does.
from volume_units_screen_test import PICTURE, VolumeScreenCase, phantom, screens  # noqa: E402
from x11kit import wait_for  # noqa: E402

SOLID = (220, 200, 200)


def of_colour(shot, colour):
    return np.all(shot == np.array(colour, dtype=float), axis=2)


class VolumeBoxesTest(VolumeScreenCase):
    @classmethod
    def setUpClass(cls):
        kept = phantom.PIXEL, phantom.STEP
        phantom.PIXEL, phantom.STEP = 0.7, 2.5
        try:
            super().setUpClass()
        finally:
            phantom.PIXEL, phantom.STEP = kept

    def test_a_right_drag_outlines_the_volume_while_the_button_is_held(self):
        p, pane = self.open_pane()
        self.choose(p, pane, "VR")

        def pictures():
            return [(int(n), int(r)) for n, r in PICTURE.findall(self.log(p))]
        self.assertTrue(wait_for(lambda: any(r == 1 for _, r in pictures()), 120), self.log(p)[-3000:])
        self.assertTrue(self.loading_message_gone(p), self.log(p)[-3000:])
        self.assertTrue(self.wait_settled())
        left, top, width, height = pane

        def inside(shot):
            return shot[top:top + height, left:left + width]
        before = inside(self.colour_shot())
        self.assertEqual(of_colour(before, SOLID).sum(), 0, "an outline before any drag")

        x, y = left + width // 2, top + height // 2
        self.display.tool("xdotool", "mousemove", str(x), str(y), "mousedown", "3")
        for step in range(8):
            self.display.tool("xdotool", "mousemove", str(x + 4 * (step + 1)), str(y + 2 * (step + 1)))

        def outlined():
            shot = inside(self.colour_shot())
            return (shot,) if of_colour(shot, SOLID).sum() > 100 else None
        held = wait_for(outlined, 30)
        self.keep("boxes-held")
        self.assertTrue(held, "no outlines while the right button is held")
        held = held[0]
        self.display.tool("xdotool", "mouseup", "3")
        self.assertTrue(wait_for(lambda: of_colour(inside(self.colour_shot()), SOLID).sum() == 0, 30),
                        "the outline stayed after the release")
        self.assertTrue(self.wait_settled())
        after = inside(self.colour_shot())
        self.keep("boxes-after")
        changed = np.any(held != after, axis=2)
        solid = of_colour(held, SOLID) & changed
        self.assertGreater(solid.sum(), 100, "the volume box's outline")
        # The outline pixels are the held shot's own: after the release they show the rendering.
        self.assertEqual((of_colour(after, SOLID)).sum(), 0)
        # The outlines are lines: they spread across the pane, not a blob.
        ys, xs = np.nonzero(solid)
        self.assertGreater(xs.max() - xs.min(), width // 8)
        self.assertGreater(ys.max() - ys.min(), height // 8)
        self.close_within(p, 60)


if __name__ == "__main__":
    if not screens.PROGRAM:
        sys.exit("usage: volume_boxes_screen_test.py <x11 helpers> <Pelidor>")
    unittest.main()
