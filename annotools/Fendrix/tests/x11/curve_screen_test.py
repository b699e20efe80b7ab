"""The time-intensity curve in the running program: a rectangle region drawn on the first image
of a CT series, "Time-Intensity Curve" from the region's menu opens "Time Intensity Curve",
"Calculate" draws the region's curve in its colour, shaped as pydicom's means of the region over
the series' images, the view outlines the series' region in that colour on every image, the
pointer over the view draws its live curve in the lower pane, and Escape hides the window.
PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import os
import shutil
import sys
import unittest

import numpy as np

try:
    import pydicom
except ImportError:  # pragma: no cover - the check below skips
    pydicom = None

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "..", "..", "app", "Shell", "tests", "x11")))
sys.path.insert(0, HERE)

import pelidor_screen_test as screen  # noqa: E402  takes the program from the command line
from more_tools import MoreTools  # noqa: E402
from x11kit import wait_for  # noqa: E402

# On a 1280 x 1024 screen: the selection tool of "Default1"; the rectangle region of the
# more-tools dialog's "Annotation" page.
SELECT_TOOL = (30, 186)
RECTANGLE_REGION_BUTTON = (453, 851)
# The first curve's colour in the manager's table.
CURVE = (255, 0, 0)


class CurveScreenTest(MoreTools, screen.ScreenCase):
    OVERLAY = True

    @classmethod
    def setUpClass(cls):
        if not shutil.which("xdotool"):
            raise unittest.SkipTest("xdotool missing")
        if pydicom is None:
            raise unittest.SkipTest("pydicom missing")
        super().setUpClass()

    def move(self, point):
        self.display.tool("xdotool", "mousemove", str(point[0]), str(point[1]))

    def click(self, point, button="1"):
        self.display.tool("xdotool", "mousemove", str(point[0]), str(point[1]), "click", button)

    def press_drag(self, start, end, steps=4):
        x0, y0 = start
        self.display.tool("xdotool", "mousemove", str(x0), str(y0), "mousedown", "1")
        for k in range(1, steps + 1):
            self.move((x0 + (end[0] - x0) * k // steps, y0 + (end[1] - y0) * k // steps))
        self.display.tool("xdotool", "mouseup", "1")

    def geometry(self, window):
        out = self.display.tool("xdotool", "getwindowgeometry", "--shell", window).stdout
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def curve_pixels(self, window):
        """Pixels of the first curve's colour in the window's upper half."""
        x, y, w, h = self.geometry(window)
        shot = self.screen_colour[y + 30:y + h // 2, x:x + w]
        return int((np.abs(shot - np.array(CURVE)).max(axis=2) < 40).sum())

    def drawn_curve(self, window, count):
        """The curve's height at each of the count images: the middle of its colour's pixels in
        the column of each point, the points spread from its first column to its last."""
        x, y, w, h = self.geometry(window)
        # Left of the legend, whose colour box stands 50 pixels from the window's right edge.
        shot = self.screen_colour[y + 30:y + h // 2, x:x + w - 50]
        red = np.abs(shot - np.array(CURVE)).max(axis=2) < 40
        columns = np.nonzero(red.any(axis=0))[0]
        first, last = columns.min(), columns.max()
        heights = []
        for k in range(count):
            column = int(round(first + k * (last - first) / (count - 1)))
            rows = np.nonzero(red[:, max(column - 1, 0):column + 2].any(axis=1))[0]
            heights.append(rows.mean())
        return np.array(heights)

    def cursor_curve_pixels(self, window):
        """Yellow pixels in the window's lower half."""
        x, y, w, h = self.geometry(window)
        shot = self.screen_colour[y + h // 2:y + h, x:x + w]
        return int((np.abs(shot - np.array((255, 255, 0))).max(axis=2) < 40).sum())

    def region_outlined(self, start, end):
        """The region's top edge shows in the first curve's colour."""
        row = self.screen_colour[start[1] - 2:start[1] + 3, start[0] + 10:end[0] - 10]
        red = np.abs(row - np.array(CURVE)).max(axis=2) < 40
        return red.any(axis=0).mean() > 0.8

    def expected_means(self, pane, start, end):
        """pydicom's means of the region over the first series, in Hounsfield units."""
        left, top, width, _ = screen.fitted(pane)
        scale = screen.ct_medium.SIZE / width
        x0, x1 = sorted(int((v - left) * scale) for v in (start[0], end[0]))
        y0, y1 = sorted(int((v - top) * scale) for v in (start[1], end[1]))
        means = []
        for path in self.files[1]:
            d = pydicom.dcmread(path)
            block = d.pixel_array[y0:y1 + 1, x0:x1 + 1].astype(float)
            means.append(block.mean() * float(d.RescaleSlope) + float(d.RescaleIntercept))
        return np.array(means)

    def test_region_curve_opens_calculates_and_hides(self):
        p = self.open_study()
        pane = self.first_pane_settled(p)
        left, top, width, height = pane
        start = (left + 3 * width // 4 - 60, top + 3 * height // 4 - 40)
        end = (start[0] + 70, start[1] + 60)
        self.choose_more_tool(RECTANGLE_REGION_BUTTON, p)
        self.press_drag(start, end)
        self.keep("curve-region-drawn")
        self.choose_tool(SELECT_TOOL)
        edge = ((start[0] + end[0]) // 2, start[1])
        self.move((edge[0], edge[1] + 1))
        self.move(edge)
        self.click(edge, "3")
        self.assertTrue(wait_for(lambda: self.light_face(self.screen_frame(False), *edge)), "no menu at the region")
        self.keep("curve-region-menu")
        # "Histogram" first, "Time-Intensity Curve" second.
        self.display.tool("xdotool", "key", "Down", "Down", "Return")
        shown = wait_for(lambda: self.display.windows("^Time Intensity Curve$", p.pid, True), 60)
        self.assertTrue(shown, self.home.output(p)[-3000:])
        window = shown[0]
        self.keep("curve-window")
        self.assertEqual(self.curve_pixels(window), 0, "a curve before Calculate")
        x, y, _, _ = self.geometry(window)
        # "Calculate" is the first button of the window's top row.
        self.assertTrue(self.click_until(x + 40, y + 30, "1", lambda: self.curve_pixels(window) > 40),
                        "no curve after Calculate\n" + self.home.output(p)[-3000:])
        self.keep("curve-calculated")
        # Curve mode is on: the view outlines the region in its curve's colour, seen once the
        # window is moved off the view.
        self.display.tool("xdotool", "windowmove", "--sync", window, "700", "560")
        self.assertTrue(wait_for(lambda: self.region_outlined(start, end), 60), "no region outline in the curve colour")
        self.keep("curve-region-outlined")
        # The next image of the series has no region of its own: the outline there is the view's
        # drawing of the series' curve regions.
        before = self.screen_colour[top:top + height, left:left + width].copy()
        centre = (left + width // 2, top + height // 2)
        self.assertTrue(self.click_until(centre[0], centre[1], "5", lambda: not np.array_equal(
            self.screen_colour[top + 30:top + height - 30, left + 30:left + width // 2], before[30:height - 30, 30:width // 2])),
            "the wheel did not page the view")
        self.assertTrue(wait_for(lambda: self.region_outlined(start, end), 60),
                        "no curve region on the next image\n" + self.home.output(p)[-3000:])
        self.keep("curve-region-next-image")
        # The pointer moved over the view: the lower pane draws the live curve under it in yellow.
        self.assertTrue(wait_for(lambda: self.cursor_curve_pixels(window) > 40, 60), "no cursor curve")
        expected = self.expected_means(pane, start, end)
        drawn = self.drawn_curve(window, len(expected))
        # Higher values are drawn higher: the drawn heights fall as the means rise.
        correlation = np.corrcoef(-drawn, expected)[0, 1]
        self.assertGreater(correlation, 0.98, "drawn %s, means %s" % (drawn, expected))
        self.display.tool("xdotool", "key", "Escape")
        self.assertTrue(wait_for(lambda: not self.display.windows("^Time Intensity Curve$", p.pid, True), 60),
                        "the curve window stayed")
        self.close(p)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
