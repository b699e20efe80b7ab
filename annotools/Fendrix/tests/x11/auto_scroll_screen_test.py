"""Hands-free paging on screen: the CT study made at test time opened from the study list, a press
of the wheel button in the first pane marks the press point with the anchor disc, the pointer
held below the mark pages the pane forward image by image (each probed against dcmj2pnm's
render), held above it pages back, and a second press takes the mark away.
PELIDOR_SHOTS=<folder> keeps the screenshots."""
import os
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "..", "..", "app", "Shell", "tests", "x11")))

import pelidor_screen_test as screen  # noqa: E402  takes the program from the command line
from x11kit import wait_for  # noqa: E402


class AutoScrollScreenTest(screen.ScreenCase):
    def anchor_at(self, x, y):
        """Whether the anchor's white disc stands with its corner at (x, y): the row between its
        upper arrow and its dot is white across the disc, the dot dark."""
        shot = self.screenshot(False)
        row = shot[y + 12, x + 4:x + 28]
        return row.min() > 240 and shot[y + 16, x + 15] < 80

    def test_the_wheel_button_pages_the_pane_until_pressed_again(self):
        p = self.open_study()
        pane = self.first_pane_showing(p, 1, 1)
        # The disc between the probes of the image's first two columns and of its middle rows,
        # low enough that the pointer held above it stays on the image.
        image = self.shown_image(self.screen_frame(), pane)
        x, y = int(image[0]) + 44, int(image[1] + 0.39 * image[2])
        # The renders first: the pane moves on each second while the pointer is held.
        for number in range(1, 9):
            self.expected(1, number, int(round(image[2])))
        self.display.tool("xdotool", "mousemove", str(x), str(y), "click", "2")
        self.assertTrue(wait_for(lambda: self.anchor_at(x, y)), "no anchor at the press point")
        self.keep("anchor")

        # 60 pixels below the mark: the slow forward band of a pane this high.
        self.display.tool("xdotool", "mousemove", str(x), str(y + 60))
        self.assertIsNotNone(self.wait_for_image(pane, 1, 3), "the pane did not page forward")
        self.keep("paged-forward")
        self.display.tool("xdotool", "mousemove", str(x), str(y - 60))
        self.assertIsNotNone(self.wait_for_image(pane, 1, 2), "the pane did not page back")

        self.display.tool("xdotool", "click", "2")
        self.assertTrue(wait_for(lambda: not self.anchor_at(x, y)), "the anchor stayed")
        self.keep("stopped")
        self.assertEqual(p.poll(), None, self.home.output(p)[-3000:])


if __name__ == "__main__":
    unittest.main()
