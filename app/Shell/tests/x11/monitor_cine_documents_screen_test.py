"""The monitor cine strip on a CT study that also holds a text report, a 12-lead ECG and an
encapsulated PDF (pydicom), listed by the disc catalogue as "CT/SR/ECG/DOC": the medium's settings
give the CT's rule the monitor cine mode, and the strip shows by itself when the study opens, as
it does on a CT alone. The pane ends above the strip, its outline whole, so that the strip covers
none of the pane's bottom corner texts (Zoom, WL, WW, the orientation letter), which show above
it; the thumbnail bar lists the CT's series and the PDF (its mark), the ECG and the report going
to the study's own lists. The pane's menu names the report under "Structured Reports" by its
title, the time it was written and its states, as its record on the disc gives them (tesseract).
At 1280 x 1024 and at 1024 x 768. PELIDOR_SHOTS=<folder> keeps the
screenshots. Skips when Xvfb, xdotool, DCMTK, numpy or pydicom are missing."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import numpy as np

import pelidor_screen_test as screen  # takes the program from the command line
import ct_medium
from vm_toolbar_screen_test import MONITOR_CINE
from x11kit import XDisplay, read_label, wait_for

# The strip's fill and its height below 160 percent.
STRIP_FILL = (108, 111, 133)
STRIP_HEIGHT = 30
# The PDF mark's red band, in the thumbnail bar's column right of the toolbox.
THUMBNAILS = (100, 200)
# The pane's menu entries from its foot: the study's documents follow "Study Preview", "ECG" last
# of them after "Open Waveform" and "Structured Reports".
REPORTS_FROM_BOTTOM = 15
# The report's entry: its title, the time of its content and its states (complete, unverified).
REPORT_ENTRY = "Radiology Report (2024-03-01 10:10) [C][U]"


def strip_top(rgb, left):
    """The first row of the band of the strip's fill along the screen's bottom, right of the
    frame's bars; None without one."""
    fill = np.all(rgb[:, left:] == STRIP_FILL, axis=2).mean(axis=1) > 0.5
    if not fill[-1]:
        return None
    top = len(fill) - 1
    while top > 0 and fill[top - 1]:
        top -= 1
    return top


def overlay_ink(rgb):
    """The overlay's olive and its edges blended with the grey picture: red and green alike and
    far above blue."""
    part = rgb.astype(int)
    r, g, b = part[..., 0], part[..., 1], part[..., 2]
    return (np.abs(r - g) <= 16) & (r - b > 24) & (r < 200)


def yellow(rgb):
    return (rgb[..., 0] > 200) & (rgb[..., 1] > 200) & (rgb[..., 2] < 80)


class MonitorCineDocumentsTest(screen.ScreenCase):
    SCREEN = "1280x1024x24"
    OVERLAY = True

    @classmethod
    def setUpClass(cls):
        for name in ("import", "dcmmkdir", "dcmj2pnm", "xdotool", "tesseract", "convert"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        try:
            import pydicom  # noqa: F401
        except ImportError:
            raise unittest.SkipTest("pydicom missing")
        from study_documents import write_documents
        cls.display = XDisplay(screens=(cls.SCREEN,))
        cls.folder = tempfile.mkdtemp(prefix="pelidor-cine-documents-")
        cls.medium, cls.files = ct_medium.make_medium(cls.folder, (9,))
        documents = write_documents(cls.medium, cls.files[1][0], pdf=True)
        os.remove(os.path.join(cls.medium, "DICOMDIR"))
        names = [os.path.relpath(p, cls.medium) for p in cls.files[1] + documents]
        subprocess.run(["dcmmkdir", "-q", "+D", "DICOMDIR"] + names, cwd=cls.medium, check=True)
        screen.write_profile(cls.medium, general=MONITOR_CINE, overlay=True)
        cls.renders = {}

    def test_the_strip_shows_below_the_pane_and_its_corner_texts(self):
        p = self.open_study()
        left = screen.FRAME_BARS_WIDTH
        top = wait_for(lambda: strip_top(self.display.root_pixels(), left), 60)
        self.keep("cine-documents-%s" % self.SCREEN)
        self.assertIsNotNone(top, "no monitor cine strip on the study with documents\n" + self.home.output(p)[-3000:])
        rgb = self.display.root_pixels()
        height = rgb.shape[0]
        self.assertEqual(height - top, STRIP_HEIGHT)
        # The selected pane's outline runs along its bottom right above the strip: the pane ends
        # there, and nothing of it (its texts) lies under the strip.
        def outline_bottom():
            rows = yellow(self.display.root_pixels()[top - 8:top, left:]).mean(axis=1) > 0.8
            return np.nonzero(rows)[0] if rows.any() else None
        bottom = wait_for(outline_bottom, 30)
        self.assertIsNotNone(bottom, "the pane's outline does not end above the strip")
        self.assertEqual(top - 8 + int(bottom[-1]), top - 1, "the pane and the strip are apart or overlap")
        # The bottom corner texts (the overlay's colour) stand above the strip.
        ink = overlay_ink(self.display.root_pixels())
        self.assertTrue(ink[height // 2:top, left:].any(), "no bottom corner text above the strip")
        # The bar: the CT's thumbnail and the PDF's mark.
        def pdf_marked():
            shot = self.display.root_pixels().astype(int)
            red = (shot[..., 0] > 150) & (shot[..., 1] < 60) & (shot[..., 2] < 60)
            return int(red[:, THUMBNAILS[0]:THUMBNAILS[1]].sum()) > 100
        self.assertTrue(wait_for(pdf_marked, 30), "the PDF has no thumbnail")
        p.kill()

    def test_the_panes_menu_names_the_report_by_its_title_time_and_states(self):
        p = self.open_study()
        self.assertTrue(self.loading_message_gone(p), self.home.output(p)[-3000:])
        self.wait_settled(30)
        height, width = self.display.screen_size()
        x, y = screen.FRAME_BARS_WIDTH + (width - screen.FRAME_BARS_WIDTH) // 4, height // 4
        before = self.screen_before_menu(x, y)
        opened = self.click_until(x, y, 3, lambda: self.menu_opened(self.screen_frame(False), before, x, y))
        self.assertTrue(opened, "no menu over the pane\n" + self.home.output(p)[-3000:])
        self.wait_settled(30)
        menus = self.display.popups()
        self.key(*(["Up"] * REPORTS_FROM_BOTTOM + ["Right"]))
        reports = wait_for(lambda: [m for m in self.display.popups() if m not in menus], 30)
        self.assertTrue(reports, "no report list beside the menu\n" + self.home.output(p)[-3000:])
        self.wait_settled(30)
        self.keep("cine-documents-report-entry-%s" % self.SCREEN)
        left, top, right, _ = reports[0]
        read = read_label(self.home.root, self.display.root_pixels(), (left + 3, top + 2, right - 3, top + 22),
                          "report-entry")
        self.assertTrue(screen.read_in(REPORT_ENTRY, read, 3), "the report's entry reads %r" % read)
        p.kill()


class MonitorCineDocumentsSmallScreenTest(MonitorCineDocumentsTest):
    SCREEN = "1024x768x24"


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
