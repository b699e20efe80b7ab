"""A disc whose first image holds a million tiny private elements besides its own (a legal file of
12 MB whose header takes seconds to read), opened by a double click on the study list as a user
does. While the header is read the viewer's window answers: a window put over it and taken away
again is painted over by the viewer within a second, every time; in the end the image shows in
the first pane. A close asked for while the header is read gives the read up and ends the program.
PELIDOR_SHOTS=<folder> keeps the screenshot to look at."""
import os
import shutil
import subprocess
import sys
import time
import unittest

import numpy as np

import pelidor_screen_test as screen
from x11kit import bound, wait_for

HEAVY_DICOM = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", "..", "..", "testkit",
                                           "heavy_dicom.py"))
ELEMENTS = 1000000
# A colour nothing of the viewer paints, over an area of its panes.
COVER_RGB = (255, 0, 255)
COVERED = (700, 300, 300, 300)
# How long the viewer may take to paint again what was covered, on an idle machine.
ANSWER_SECONDS = 1.0


class HeavyHeaderOpenTest(screen.ScreenCase):
    COUNTS = (1,) * 4

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # The DICOMDIR was made of the plain file; the heavy one keeps its UIDs and pixels. The
        # expected picture is rendered from the plain file, which dcmj2pnm reads at once.
        first = cls.files[1][0]
        plain = os.path.join(cls.folder, "plain.dcm")
        shutil.copy(first, plain)
        subprocess.run([sys.executable, HEAVY_DICOM, "many", first, first + ".heavy", str(ELEMENTS)], check=True)
        os.replace(first + ".heavy", first)
        cls.files[1][0] = plain

    def cover_share(self):
        """The share of the covered area that shows the cover's colour."""
        left, top, width, height = COVERED
        part = self.display.root_pixels()[top:top + height, left:left + width].astype(int)
        return (np.abs(part - np.array(COVER_RGB)).max(axis=2) <= 8).mean()

    def repaint_seconds(self):
        """The seconds the viewer took to paint over the area once a window over it went away."""
        cover = self.display.cover(*COVERED, COVER_RGB)
        try:
            self.assertTrue(wait_for(lambda: self.cover_share() > 0.99, 10), "the cover did not show")
        finally:
            self.display.uncover(cover)
        start = time.monotonic()
        wait_for(lambda: self.cover_share() < 0.01, 60)
        return time.monotonic() - start

    def first_image_shown(self):
        panes = self.panes(self.screen_frame(False))
        if not panes:
            return False
        shot = self.screen_frame()
        rect = self.shown_image(shot, panes[0])
        return rect is not None and rect[2] >= 16 and self.mismatch(shot, rect, 1, 1) <= screen.TOLERANCE

    def header_read(self, p):
        """Whether the heavy header has been read: the loader's trace of the first header taken
        (the first series' first image is asked for first)."""
        return "HEADER retrieve Success!" in self.home.output(p)

    def study_built(self, p):
        """Whether the open built the study: its trace after the records were made."""
        return "Add Exam [" in self.home.output(p)

    def test_the_window_answers_while_the_header_is_read_and_the_image_shows(self):
        p = self.start_and_open_first_row()
        # Each round's seconds, and whether the headers were read by its end.
        rounds = []
        end = time.monotonic() + bound(240)
        shown = False
        while not shown and time.monotonic() < end:
            rounds.append((self.repaint_seconds(), self.header_read(p)))
            shown = self.first_image_shown()
        self.keep("heavy-header-open")
        self.assertTrue(shown, (rounds, self.home.output(p)[-3000:]))
        # The rounds that ended before the header was read came during the read (those after
        # waited on the records made of it, the layout and the first picture: the interface
        # thread's own work).
        during = [seconds for seconds, read in rounds if not read]
        self.assertGreaterEqual(len(during), 2, rounds)
        self.assertLess(max(during), bound(ANSWER_SECONDS), rounds)

    def test_a_close_while_the_header_is_read_ends_the_program(self):
        p = self.start_and_open_first_row()
        main = wait_for(lambda: self.display.windows("^Tessarin Pelidor( - .*)?$", p.pid))[0]
        self.display.tool("xdotool", "windowfocus", "--sync", main)
        self.display.tool("xdotool", "key", "--clearmodifiers", "alt+F4")
        # The open gives the read up and opens nothing, so nothing is asked: the program ends.
        self.assertEqual(p.wait(timeout=bound(60)), 0, self.home.output(p)[-6000:])
        self.assertIn("the headers' read was given up", self.home.output(p))
        self.assertFalse(self.study_built(p))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:])
