"""The rectangle region and the Cobb angle on screen: a study made at test time (a signed CT ramp
with a block of 1000s) opened from the study list; the rectangle chosen on the Annotation page of
the more-tools dialog and drawn by a drag over the block on the first pane shows its yellow
outline and a text box of seven lines (area, minimum, maximum, mean, standard deviation, sum and
perimeter) below its far corner; the Cobb angle of the toolbox, placed by four clicks, shows its
two lines and its angle text, and a multiple Cobb angle drawn beside it, whose list would start on
that text, shows its list clear of it. Skips when Xvfb, xdotool, imagemagick, DCMTK or pydicom are
missing."""
import os
import shutil
import sys
import tempfile
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "..", "..", "app", "Shell", "tests", "x11")))
sys.path.insert(0, HERE)

from more_tools import MoreTools  # noqa: E402
import pelidor_screen_test as screen  # noqa: E402  takes the program from the command line
from x11kit import XDisplay, wait_for  # noqa: E402

# On a 1280 x 1024 screen: the rectangle's button on the more-tools dialog's "Annotation" page (the
# viewer's own buttons carry no picture, so the place is counted: the 21st button, 40 pixels
# apart in rows of the 12 whole buttons the page holds), and the Cobb angle of "Default3".
RECTANGLE_BUTTON = (453, 851)
COBB_TOOL = (70, 526)
# The multiple Cobb angle on the same page.
MULTI_COBB_BUTTON = (332, 891)
FIRST_PANE = (200, 50, 500, 460)


def yellow(shot):
    r, g, b = (shot[..., k].astype(int) for k in range(3))
    return (r > 200) & (g > 200) & (b < 100)


def white(shot):
    return (shot.min(axis=2) > 225)


def bounds(mask):
    """The rectangle (left, top, right, bottom) round a mask's pixels, or None."""
    ys, xs = np.nonzero(mask)
    return None if xs.size == 0 else (int(xs.min()), int(ys.min()), int(xs.max()), int(ys.max()))


def text_lines(mask):
    """The runs of rows holding text pixels, at least 6 rows high (one per text line)."""
    rows = np.nonzero(mask.sum(axis=1) > 0)[0]
    if rows.size == 0:
        return 0
    runs = np.split(rows, np.nonzero(np.diff(rows) > 1)[0] + 1)
    return sum(1 for run in runs if run.size >= 6)


class RegionScreenTest(MoreTools, screen.ScreenCase):
    OVERLAY = True

    @classmethod
    def setUpClass(cls):
        for name in ("import", "dcmmkdir", "xdotool"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        try:
            import roi_medium
        except ImportError as missing:
            raise unittest.SkipTest(str(missing))
        cls.display = XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-region-")
        cls.medium, cls.files = roi_medium.make_medium(cls.folder)
        screen.write_profile(cls.medium, overlay=True)

    def first_pane(self, p):
        """The first pane, once it shows the CT: the panes are found by their black runs at the
        screen's right edge elsewhere, but these images reach that edge, so the place is fixed."""
        left, top, width, height = FIRST_PANE
        shown = lambda: self.screen_grey[top:top + height, left:left + width].max() > 100  # noqa: E731
        self.assertTrue(wait_for(shown, 60), self.home.output(p)[-3000:])
        self.assertTrue(self.wait_settled(), "the screen never stood still after the CT showed")
        return FIRST_PANE

    def test_rectangle_shows_its_outline_and_seven_statistics_lines(self):
        p = self.open_study()
        left, top, width, height = self.first_pane(p)
        start, end = (left + 230, top + 160), (left + 340, top + 260)
        self.choose_more_tool(RECTANGLE_BUTTON, p)
        self.display.tool("xdotool", "mousemove", str(start[0]), str(start[1]), "mousedown", "1")
        for k in range(1, 5):
            self.display.tool("xdotool", "mousemove", str(start[0] + (end[0] - start[0]) * k // 4),
                              str(start[1] + (end[1] - start[1]) * k // 4))
        self.display.tool("xdotool", "mouseup", "1")

        def outlined():
            mask = self.screen_mask(yellow)
            edges = [mask[start[1] - 2:start[1] + 3, start[0] + 10:end[0] - 10].any(axis=0).mean(),
                     mask[end[1] - 2:end[1] + 3, start[0] + 10:end[0] - 10].any(axis=0).mean(),
                     mask[start[1] + 10:end[1] - 10, start[0] - 2:start[0] + 3].any(axis=1).mean(),
                     mask[start[1] + 10:end[1] - 10, end[0] - 2:end[0] + 3].any(axis=1).mean()]
            return min(edges) > 0.9
        self.assertTrue(wait_for(outlined, 60), "no outline along the drag\n" + self.home.output(p)[-3000:])

        def box():
            return white(self.screen_colour[end[1]:end[1] + 140, end[0]:end[0] + 150])
        self.assertTrue(wait_for(lambda: text_lines(box()) == 7),
                        "%d text lines beside the region" % text_lines(box()))
        p.kill()

    def test_cobb_angle_shows_its_lines_and_angle_text(self):
        p = self.open_study()
        left, top, width, height = self.first_pane(p)
        self.choose_tool(COBB_TOOL)
        points = [(left + 60, top + 80), (left + 260, top + 120), (left + 80, top + 300), (left + 280, top + 240)]

        def marks():
            shot = self.screen_colour[top:top + height, left:left + width]
            return int((white(shot) | yellow(shot)).sum())
        before = marks()
        for x, y in points:
            self.display.tool("xdotool", "mousemove", str(x), str(y), "click", "1")
        self.assertTrue(wait_for(lambda: marks() > before + 400),
                        "no Cobb lines or text\n" + self.home.output(p)[-3000:])
        self.check_multiple_cobb_list_apart(p)
        p.kill()

    def new_white(self, before, area):
        """The rectangle (screen pixels) round the white of an area of the first pane that
        before (the pane's white mask) lacks, or None."""
        left, top, width, height = FIRST_PANE
        x, y, w, h = area
        now = white(self.screen_colour[top:top + height, left:left + width])
        found = np.zeros_like(now)
        found[y - top:y - top + h, x - left:x - left + w] = True
        box = bounds(now & ~before & found)
        return None if box is None else (box[0] + left, box[1] + top, box[2] + left, box[3] + top)

    def check_multiple_cobb_list_apart(self, p):
        """A multiple Cobb angle drawn so that its list would stand where the Cobb angle's text
        is: the list keeps clear of that text."""
        left, top, width, height = FIRST_PANE
        self.assertTrue(self.wait_settled(), "the screen never stood still after the Cobb angle")
        self.keep_shot("region-cobb")
        # The Cobb angle's text: the white right of its lines' far ends.
        right = left + 290
        cobb = self.new_white(np.zeros((height, width), bool), (right, top, left + width - right, height))
        self.assertIsNotNone(cobb, "no Cobb text right of its lines")
        after_cobb = white(self.screen_colour[top:top + height, left:left + width])
        # Two lines left of the Cobb text whose list (50 pixels right of their right ends, a third
        # of their height below their top) would start on that text.
        x1 = cobb[0] - 50
        y0 = cobb[1] - 13
        lines = [((x1 - 120, y0), (x1, y0 + 6)), ((x1 - 110, y0 + 40), (x1 - 10, y0 + 30))]
        self.choose_more_tool(MULTI_COBB_BUTTON, p)
        for start, end in lines:
            for x, y in (start, end):
                self.display.tool("xdotool", "mousemove", str(x), str(y), "click", "1")
        self.display.tool("xdotool", "mousemove", str(lines[-1][1][0]), str(lines[-1][1][1]), "click", "3")
        self.display.tool("xdotool", "mousemove", str(left + 20), str(top + 20))
        listed = lambda: self.new_white(after_cobb, (x1 + 10, top, left + width - x1 - 10, height))  # noqa: E731
        self.assertTrue(wait_for(lambda: listed() is not None, 60),
                        "no multiple Cobb list\n" + self.home.output(p)[-3000:])
        self.assertTrue(self.wait_settled(), "the screen never stood still after the list")

        def apart(box):
            return box[0] > cobb[2] or box[2] < cobb[0] or box[1] > cobb[3] or box[3] < cobb[1]
        # Read once it stands apart on two reads in a row, else at the wait's end: a loaded
        # machine may pause between the list's first paint and the one that places it, and a
        # still screen then shows the list where it starts, over its neighbour's rows.
        last = [None]

        def placed():
            box = listed()
            same = box is not None and box == last[0]
            last[0] = box
            return box if same and apart(box) else None
        box = wait_for(placed, 60) or listed()
        self.keep_shot("region-cobb-lists")
        self.assertIsNotNone(box, "the multiple Cobb list went")
        self.assertTrue(apart(box), "the list %s lies over the Cobb text %s" % (box, cobb))

    def keep_shot(self, name):
        keep = os.environ.get("PELIDOR_KEEP_SHOTS")
        if keep:
            self.display.tool("import", "-window", "root", os.path.join(keep, name + ".png"))

if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
