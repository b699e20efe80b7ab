"""A pane's state when its series comes back, on screen: the CT study made at test time opened from
its disc, the first pane paged to image 4 by the wheel, windowed by a right drag, zoomed by a
Ctrl+wheel step and panned by both buttons past the image's left edge, each step probed against
dcmj2pnm's render where it should lie. The second series' thumbnail dragged onto the pane shows
that series there as it opens (fitted, its own window); the first series' thumbnail dragged back
brings the first back: image 4, window, zoom and pan as left, the pane's pixels equal to the
screenshot taken before. PELIDOR_SHOTS=<folder> keeps the screenshots."""
import shutil
import sys
import unittest

import numpy as np

sys.path.insert(0, sys.argv.pop(1))
import ct_medium  # noqa: E402
import pelidor_screen_test as screen  # noqa: E402
import thumbnail_input_screen_test as thumbnails  # noqa: E402
from x11kit import wait_for  # noqa: E402

PAGE = 4
# A right drag 30 pixels down lowers the window centre by 2 a pixel (12 bits stored).
WINDOW = (ct_medium.WINDOW[0] - 60, ct_medium.WINDOW[1])
# Each Ctrl+wheel notch adds 10 % to the fitted zoom.
ZOOM_STEP = 0.10
PAN = (36, 24)


class SeriesBackTest(screen.ScreenCase):
    @classmethod
    def setUpClass(cls):
        if not shutil.which("xdotool"):
            raise unittest.SkipTest("xdotool missing")
        super().setUpClass()

    def placed(self, pane, rect, number, window):
        """Whether the pane shows image `number` of the first series at the window, scaled and
        placed as rect, where the view shows it (within a pixel: a zoomed image's edges fall
        between screen pixels)."""
        shot = self.screenshot()
        clip = self.shown_image(shot, pane)
        if clip is None:
            return False
        return min(self.mismatch_clipped(shot, (rect[0] + dx, rect[1] + dy, rect[2], rect[3]), clip, 1, number, window)
                   for dx in (-1, 0, 1) for dy in (-1, 0, 1)) <= screen.TOLERANCE

    def drop(self, thumbnail, target):
        """A thumbnail dragged onto the pane at target, in steps as a hand moves."""
        dx, dy = target[0] - thumbnail[0], target[1] - thumbnail[1]
        self.drag("1", thumbnail, [(40, 0), (dx // 2 - 40, dy // 2), (dx - dx // 2, dy - dy // 2)])

    def view_pixels(self, pane):
        left, top, width, height = pane
        return self.display.root_pixels()[top:top + height, left:left + width].copy()

    def test_window_zoom_pan_and_page_come_back_with_the_series(self):
        p = self.open_study()
        pane = self.first_pane_showing(p, 1, 1)
        cx, cy = pane[0] + pane[2] // 2, pane[1] + pane[3] // 2
        self.display.tool("xdotool", "mousemove", str(cx), str(cy), "click", "1")

        self.display.tool("xdotool", "mousemove", str(cx), str(cy), "click", "--repeat", str(PAGE - 1),
                          "--delay", "100", "5")
        self.assertIsNotNone(self.wait_for_image(pane, 1, PAGE), "the wheel did not page to image %d" % PAGE)
        self.drag("3", (cx, cy), [(0, 10)] * 3)
        self.assertIsNotNone(self.wait_for_image(pane, 1, PAGE, WINDOW), "the window is not %s" % (WINDOW,))
        cell = screen.cells(pane, 1, 1)[0]
        size = ct_medium.SIZE * (min(cell[2], cell[3]) / ct_medium.SIZE + ZOOM_STEP)
        self.display.tool("xdotool", "mousemove", str(cx), str(cy), "keydown", "ctrl", "click", "5", "keyup", "ctrl")
        rect = (cell[0] + (cell[2] - size) / 2, cell[1] + (cell[3] - size) / 2, size, size)
        self.assertTrue(wait_for(lambda: self.placed(pane, rect, PAGE, WINDOW), 60), "not zoomed")
        self.display.tool("xdotool", "mousemove", str(cx), str(cy), "mousedown", "1", "mousedown", "3")
        for step in range(1, 5):
            self.display.tool("xdotool", "mousemove", str(cx + PAN[0] * step // 4), str(cy + PAN[1] * step // 4))
        self.display.tool("xdotool", "mouseup", "3", "mouseup", "1")
        rect = (rect[0] + PAN[0], rect[1] + PAN[1], size, size)
        self.assertTrue(wait_for(lambda: self.placed(pane, rect, PAGE, WINDOW), 60), "not panned")
        # The pan brought the image's left edge into the view, its right one past the view.
        left = self.shown_image(self.screen_frame(), pane)[0]
        self.assertGreater(left, pane[0] + 10)
        self.assertTrue(self.wait_settled())
        self.keep("series-left")
        before = self.view_pixels(pane)

        rects = thumbnails.ThumbnailInputTest.cell_rects(self, self.screenshot())
        self.assertGreaterEqual(len(rects), 2, rects)
        centres = [(x + w // 2, y + h // 2) for x, y, w, h in rects]
        self.drop(centres[1], (cx, cy))
        self.assertIsNotNone(self.wait_for_image(pane, 2, 1), "the second series did not come fitted at its window\n" +
                             self.home.output(p)[-3000:])
        self.keep("series-other")

        self.drop(centres[0], (cx, cy))
        self.assertTrue(wait_for(lambda: self.placed(pane, rect, PAGE, WINDOW), 60),
                        "the first series did not come back at image %d, its window, zoom and pan" % PAGE)
        same = wait_for(lambda: np.array_equal(self.view_pixels(pane), before), 30)
        self.keep("series-back")
        if not same:
            differ = np.abs(self.view_pixels(pane).astype(int) - before.astype(int)).max(axis=2) > 0
            self.fail("%.2f %% of the pane's pixels differ from the pane before" % (100 * differ.mean()))
        self.close(p)


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: series_back_screen_test.py <x11 helpers> <Pelidor>")
    unittest.main()
