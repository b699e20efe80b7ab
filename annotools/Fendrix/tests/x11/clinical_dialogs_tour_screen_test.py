"""The clinical tools' dialogs a user opens on a CR film, on a 1280 x 1024 and on a 1024 x 768
screen under Xvfb, one start each, on the clinical lines' CR study (made at test time by numpy
and dcmmkdir): the more-tools dialog's "Spine Labels" shows the "Spine Label" panel; three
"Multiple Cobb angle" lines drawn on the picture, a line's menu's first entry opens "Display Angle
Info", whose list shows each of the three pairs in its row whole (read by tesseract). The
more-tools dialog and its buttons are found from the window system and the dialog's layout, the
picture from the pane the screen shows, at each size. Each window must lie within the screen and
closes by Escape; every caption it shows is read whole by the screen case's tear-down.
PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import os
import re
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "..", "..", "viewer", "workflow", "tests", "x11")))

import clinical_lines_screen_test as clinical  # noqa: E402
import clinical_medium  # noqa: E402
import viewer_dialogs_tour_screen_test as tour  # noqa: E402
import pelidor_screen_test as screen  # noqa: E402  takes the program from the command line
from x11kit import XDisplay, read_label, wait_for  # noqa: E402

import numpy as np  # noqa: E402

# (page, row, column) of the more-tools dialog's "Annotation" page: the 2D view's "Spine Labels"
# and the "Multiple Cobb angle".
SPINE_LABELS = (tour.ANNOTATION, 0, 6)
MULTI_COBB = (tour.ANNOTATION, 2, 5)
# The pair list's face (0x856F6C) and text colour (0xE7D3D1); a pair's row ("1 - 2 :
# @11.31(191.31)") reads whole when its line numbers stand before its colon and it ends with the
# second angle's decimals and ")" (which tesseract may take for "1", "]" or "|"), not with an
# ellipsis.
PAIR_LIST_FACE, PAIR_TEXT = (108, 111, 133), (209, 211, 231)
WHOLE_PAIR = re.compile(r"(\d)\s*-\s*(\d)\s*:.*\d[.,]\d\d[)\]|1]$")


class ClinicalDialogsTourTest(tour.ViewerDialogsTourTest):
    WIDTH, HEIGHT = 1280, 1024

    picture_now = clinical.ClinicalLinesScreenTest.picture_now
    picture_in = clinical.ClinicalLinesScreenTest.picture_in
    move = clinical.ClinicalLinesScreenTest.move
    along = clinical.ClinicalLinesScreenTest.along
    lines_shown = clinical.ClinicalLinesScreenTest.lines_shown

    @classmethod
    def setUpClass(cls):
        for name in ("import", "dcmmkdir", "xdotool", "convert", "tesseract"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.display = XDisplay(screens=cls.SCREENS)
        cls.folder = tempfile.mkdtemp(prefix="pelidor-clinical-tour-")
        cls.medium, cls.files = clinical_medium.make_medium(cls.folder)
        screen.write_profile(cls.medium, overlay=True)
        cls.renders = {}

    # Only this file's tour runs here; the helpers are the viewer tour's.
    test_the_exams_dialogs_lie_within_the_screen_and_close_by_escape = None

    def tour_spine_label_panel(self, p, picture):
        """"Spine Labels" shows the panel of the labels to place."""
        self.take_more_tool(p, SPINE_LABELS)
        self.escape_closes("the Spine Label panel", self.titled(p, "Spine Label", "the spine labels tool"))
        self.take_more_tool(p, tour.POINTER)

    def pair_rows(self, window):
        """What tesseract reads of each row's text in the pair list, from the window's pixels:
        the list is the stretch of the list's face, its texts the pixels of the text colour
        right of the check boxes' column, a row a band of them."""
        x, y, w, h = self.geometry(window)
        shot = self.display.root_pixels()[y:y + h, x:x + w, :3]
        ys, xs = np.nonzero(np.all(shot == np.array(PAIR_LIST_FACE, dtype=shot.dtype), axis=2))
        if len(ys) == 0:
            return []
        top, bottom, left, right = ys.min(), ys.max(), xs.min(), xs.max()
        light = np.abs(shot[top:bottom, left:right].astype(int) - PAIR_TEXT).sum(axis=2) < 120
        columns = np.nonzero(light.any(axis=0))[0]
        runs = np.split(columns, np.nonzero(np.diff(columns) > 1)[0] + 1)
        if len(runs) < 2:
            return []
        text = runs[1][0]
        lines = np.nonzero(light[:, text:].any(axis=1))[0]
        bands = [band for band in np.split(lines, np.nonzero(np.diff(lines) > 1)[0] + 1) if len(band) > 4]
        return [read_label(self.home.root, shot, (left + text - 2, top + band[0] - 2, right, top + band[-1] + 3),
                           "pair-%d-%d" % (k, self.HEIGHT)) for k, band in enumerate(bands)]

    def assert_pairs_whole(self, window, lines):
        """Every pair of the lines listed, in pair order, each row whole."""
        pairs = [(i, j) for i in range(1, lines + 1) for j in range(i + 1, lines + 1)]
        rows = wait_for(lambda: (lambda read: read if len(read) == len(pairs) else None)(self.pair_rows(window)), 30)
        self.assertTrue(rows, "the pair list shows no %d rows: %s" % (len(pairs), self.pair_rows(window)))
        for (i, j), row in zip(pairs, rows):
            whole = WHOLE_PAIR.search(row.replace(" ", ""))
            self.assertTrue(whole and whole.groups() == (str(i), str(j)), "the pair %d - %d reads %r" % (i, j, row))

    def tour_angle_info(self, p, picture):
        """Three multiple Cobb lines, ended by a right click; the first line's menu opens the
        list of its pairs."""
        left, top, width, height = picture
        self.take_more_tool(p, MULTI_COBB)
        cobb = [((left + 80, top + 330), (left + 200, top + 340)),
                ((left + 90, top + 380), (left + 210, top + 365)),
                ((left + 70, top + 430), (left + 220, top + 445))]
        # Each end reached by the mouse, then clicked, as a user places a line (the viewer
        # tour's click takes x and y, the clinical test's a point).
        for point in (point for line in cobb for point in line):
            self.move((point[0] + 1, point[1]))
            self.display.tool("xdotool", "mousemove", str(point[0]), str(point[1]), "click", "1")
        self.display.tool("xdotool", "mousemove", str(cobb[-1][1][0]), str(cobb[-1][1][1]), "click", "3")
        self.move((left + width // 2, top + height - 20))
        self.assertTrue(wait_for(self.lines_shown(cobb), 60), "no multiple Cobb lines\n" + self.home.output(p)[-3000:])
        mid = ((cobb[0][0][0] + cobb[0][1][0]) // 2, (cobb[0][0][1] + cobb[0][1][1]) // 2)
        before = self.screen_before_menu(*mid)
        self.assertTrue(self.click_until(mid[0], mid[1], 3, lambda: self.menu_opened(self.screen_frame(False), before,
                                                                                     *mid)), "no menu over the line")
        self.keep("tour-cobb-menu-%d" % self.HEIGHT)
        # "Display Angle Info", the menu's first entry, under the pointer's corner.
        title = "Display Angle Info"
        self.assertTrue(self.click_until(mid[0] + 30, mid[1] + 12, 1, lambda: self.display.windows(
            "^%s$" % title, p.pid, True)), "the line's menu opened no pair list\n" + self.home.output(p)[-3000:])
        window = self.titled(p, title, "the line's menu")
        self.assert_pairs_whole(window, len(cobb))
        self.escape_closes(title, window)
        self.take_more_tool(p, tour.POINTER)

    def test_the_clinical_dialogs_lie_within_the_screen_and_close_by_escape(self):
        # The CR study opens in one pane, from under the toolbar to the screen's foot; its black
        # run down the screen's right edge breaks at the scale bar, so only its top is read.
        p = self.start_and_open_first_row()
        left, top = self.standing_panes(1, 1)[0][:2]
        pane = (left, top, self.WIDTH - left, self.HEIGHT - top)
        picture = self.picture_in(pane)
        self.assertIsNotNone(picture, "no picture in %s\n%s" % (pane, self.home.output(p)[-3000:]))
        for name, tour_of in (("spine labels", self.tour_spine_label_panel), ("angle info", self.tour_angle_info)):
            with self.subTest(name):
                before = self.shown()
                try:
                    tour_of(p, picture)
                finally:
                    self.clean_up(before)
        self.close(p)


class ClinicalDialogsTourSmallScreenTest(ClinicalDialogsTourTest):
    WIDTH, HEIGHT = 1024, 768
    SCREENS = ("1024x768x24",)


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: clinical_dialogs_tour_screen_test.py <Pelidor>")
    unittest.main()
