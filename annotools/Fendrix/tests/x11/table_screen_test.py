"""The pixel-value table in the running program: the table tool of the more-tools dialog's
"Annotation" page clicked onto a CT image (slope 1, intercept -1024) shows the "Table" dialog with
its grid; the values it is handed are pydicom's rescaled pixels under the square, one image
pixel per cell from the square's top-left, and a square across the image's edge has -1024 in the
cells outside, which stay out of its smallest and largest value.
PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import os
import re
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

# On a 1280 x 1024 screen: the table of the more-tools dialog's "Annotation" page.
TABLE_BUTTON = (292, 811)
N = 10
HEAD = re.compile(r"\[CVUIMeasureTable\] (\d+) x \d+ from \((-?\d+), (-?\d+)\): min (-?\d+), max (-?\d+)")
ROW = re.compile(r"\[CVUIMeasureTable\] row (\d+):((?: -?\d+)+)")


class TableScreenTest(MoreTools, screen.ScreenCase):
    OVERLAY = True

    @classmethod
    def setUpClass(cls):
        if not shutil.which("xdotool"):
            raise unittest.SkipTest("xdotool missing")
        if pydicom is None:
            raise unittest.SkipTest("pydicom missing")
        super().setUpClass()

    def tables(self, p):
        """Every table the program handed its dialog so far: (n, first pixel, min, max, values)."""
        found = []
        lines = self.home.output(p).splitlines()
        for k, line in enumerate(lines):
            head = HEAD.search(line)
            if not head:
                continue
            n = int(head.group(1))
            rows = [ROW.search(text) for text in lines[k + 1:k + 1 + n]]
            if len(rows) < n or not all(rows):
                continue
            values = np.array([[int(v) for v in r.group(2).split()] for r in rows])
            found.append((n, (int(head.group(2)), int(head.group(3))), int(head.group(4)), int(head.group(5)),
                          values))
        return found

    def grid_drawn(self, window):
        """The dialog's grid: many light cell lines over its face."""
        out = self.display.tool("xdotool", "getwindowgeometry", "--shell", window).stdout
        v = dict(line.split("=", 1) for line in out.split() if "=" in line)
        x, y, w, h = int(v["X"]), int(v["Y"]), int(v["WIDTH"]), int(v["HEIGHT"])
        if w < 50 or h < 50:
            return False
        part = self.screen_colour[y + 10:y + h - 40, x + 10:x + w - 10]
        return len(np.unique(part.reshape(-1, 3), axis=0)) > 4

    def place(self, p, point, count):
        self.display.tool("xdotool", "mousemove", str(point[0]), str(point[1]), "click", "1")
        shown = wait_for(lambda: self.display.windows("^Table$", p.pid, True), 60)
        self.assertTrue(shown, "no table dialog\n" + self.home.output(p)[-3000:])
        self.assertTrue(wait_for(lambda: self.grid_drawn(shown[0]), 60), "no grid in the table dialog")
        self.keep("table-dialog-%d" % count)
        tables = wait_for(lambda: self.tables(p) if len(self.tables(p)) >= count else None, 30)
        self.assertTrue(tables, self.home.output(p)[-3000:])
        self.display.tool("xdotool", "windowfocus", "--sync", shown[0])
        self.display.tool("xdotool", "key", "Return")
        self.assertTrue(wait_for(lambda: not self.display.windows("^Table$", p.pid, True), 60),
                        "the table dialog stayed")
        return tables[count - 1]

    def expected(self, first):
        d = pydicom.dcmread(self.files[1][0])
        hu = d.pixel_array.astype(np.int64) * int(float(d.RescaleSlope)) + int(float(d.RescaleIntercept))
        values = np.full((N, N), -1024, dtype=np.int64)
        for r in range(N):
            for i in range(N):
                x, y = first[0] + i, first[1] + r
                if 0 <= x < hu.shape[1] and 0 <= y < hu.shape[0]:
                    values[r, i] = hu[y, x]
        return values

    def test_placed_squares_show_their_pixels(self):
        p = self.open_study()
        pane = self.first_pane_settled(p)
        left, top, width, height = pane
        image_left, image_top, shown, _ = screen.fitted(pane)
        scale = screen.ct_medium.SIZE / shown
        self.choose_more_tool(TABLE_BUTTON, p)
        inside = (int(image_left + shown * 0.4), int(image_top + shown * 0.55))
        n, first, low, high, values = self.place(p, inside, 1)
        self.assertEqual(n, N)
        # The square of N window pixels around the click covers N image pixels at zoom 1 of the
        # view's own scale; its first pixel lies where the square's corner falls on the image.
        corner = ((inside[0] - N / 2 - image_left) * scale, (inside[1] - N / 2 - image_top) * scale)
        self.assertLess(abs(first[0] - corner[0]), 2 + scale, (first, corner))
        self.assertLess(abs(first[1] - corner[1]), 2 + scale, (first, corner))
        expected = self.expected(first)
        np.testing.assert_array_equal(values, expected)
        self.assertEqual((low, high), (int(expected.min()), int(expected.max())))

        # Across the image's right edge: the cells outside are -1024 and out of the bounds.
        edge = (int(image_left + shown - 2), int(image_top + shown * 0.3))
        n, first, low, high, values = self.place(p, edge, 2)
        expected = self.expected(first)
        np.testing.assert_array_equal(values, expected)
        outside = first[0] + np.arange(N) >= screen.ct_medium.SIZE
        self.assertTrue(outside.any(), first)
        self.assertTrue((values[:, outside] == -1024).all())
        inner = expected[:, ~outside]
        self.assertEqual((low, high), (int(inner.min()), int(inner.max())))
        self.close(p)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
