"""Labels as a reader sees them at 1280 x 1024, on the CT study of the main screen test: the study
list's date and time, the toolbox's close-exam button and the first entry of its protocol list
dropped open ("Default hanging protocol") show their whole text (tesseract reads each without a
trailing ellipsis), the more-tools dialog shows whole buttons only (none runs into the page's
right frame), the patient tab strip's tabs show the patient's name and the exam's date and time
whole, and the texts of the panes' bar stand out from their ground with a contrast of at least
4.5 (WCAG 2), measured on the screen's pixels.
PELIDOR_SHOTS=<folder> keeps the screenshots to look at. Skips where the screen tests skip, and
without tesseract."""
import os
import re
import shutil
import subprocess
import sys
import unittest

import numpy as np

import pelidor_screen_test as screen
from x11kit import wait_for

# Where the texts stand on this display (left, top, right, bottom): the study list's first row in
# its "Study Date" column (120 pixels wide) and the close-exam button's text right of its icon in
# the 100-pixel toolbox.
STUDY_DATE_CELL = (441, 104, 559, 116)
CLOSE_EXAM_TEXT = (24, 150, 97, 171)
# The boxes of the first pane's bar, 24 pixels above the pane, left of their arrow: layout, page
# and windowing preset, at x 0-70, 75-145 and 150-230 of the bar.
PANE_BAR_BOXES = ((2, 52), (77, 127), (152, 212))
# The toolbox's protocol box, and the first entry of its list once dropped below it.
PROTOCOL_BOX = (45, 105)
PROTOCOL_ENTRY = (3, 121, 231, 141)
# The more-tools button and, in its dialog right of the toolbox, a line through the first row of
# buttons of the first page; the page's ground shows right of the first frame column.
MORE_TOOLS = (49, 982)
BUTTON_ROW_Y = 795
PAGE_FRAME_X = 105
# With the patient tab strip on, at the top of the viewer: the main tab's second line (the
# patient's name) and the sub tab's second line (the exam's date and time).
TABS_ON = "<General><GUI_Option><Patient_tab_OnOff>1</Patient_tab_OnOff></GUI_Option></General>"
PATIENT_NAME_LINE = (130, 21, 250, 34)
EXAM_DATE_LINE = (255, 25, 380, 37)


def luminance(rgb):
    """The WCAG 2 relative luminance of 8-bit sRGB values."""
    c = np.asarray(rgb, dtype=float) / 255.0
    linear = np.where(c <= 0.03928, c / 12.92, ((c + 0.055) / 1.055) ** 2.4)
    return float(linear @ np.array([0.2126, 0.7152, 0.0722]))


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


class LabelsTest(screen.ScreenCase):

    def read(self, shot, area, name):
        """What tesseract reads in an area: its pixels that stand more than half as far from the
        area's commonest colour (the ground) as the farthest one black on white, enlarged four
        times."""
        left, top, right, bottom = area
        part = shot[top:bottom, left:right].astype(int)
        colours, counts = np.unique(part.reshape(-1, 3), axis=0, return_counts=True)
        ground = colours[counts.argmax()]
        distance = np.abs(part - ground).sum(axis=2)
        ink = distance > distance.max() / 2
        crop = os.path.join(self.home.root, name + ".pgm")
        with open(crop, "wb") as f:
            f.write(b"P5 %d %d 255\n" % (right - left, bottom - top))
            f.write(np.where(ink, 0, 255).astype(np.uint8).tobytes())
        big = os.path.join(self.home.root, name + ".png")
        subprocess.run(["convert", crop, "-bordercolor", "white", "-border", "6", "-resize", "400%", big], check=True)
        out = subprocess.run(["tesseract", big, "-", "--psm", "7"], capture_output=True, text=True,
                             env=dict(os.environ, OMP_THREAD_LIMIT="1"))
        return out.stdout.strip()

    def assert_whole(self, shot, area, name, pattern):
        """The area reads as the whole pattern (a regular expression), ending in no ellipsis."""
        text = self.read(shot, area, name)
        self.assertFalse(text.endswith(("...", "..", "…")), "%s is cut short: %r" % (name, text))
        self.assertRegex(text, pattern, name)

    def test_labels_show_whole_and_the_pane_bar_reads_clearly(self):
        if not shutil.which("tesseract"):
            self.skipTest("tesseract missing")
        p = self.home.start(screen.PROGRAM, self.medium)
        self.assertTrue(wait_for(lambda: self.display.windows("^CD Publisher$", p.pid), 60), self.home.output(p))
        self.assertTrue(wait_for(self.study_rows_shown, 60), self.home.output(p)[-3000:])
        # The list fills its rows once it has read the medium, and on a loaded machine paints them
        # a while later: the cell is read until it shows the date and the time whole (tesseract
        # confuses some digits of this small face, never their count), else the last reading
        # says what it shows.
        date = r"^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$"
        listed = wait_for(lambda: [shot for shot in [self.display.root_pixels()]
                                   if re.search(date, self.read(shot, STUDY_DATE_CELL, "study-date"))])
        self.keep("labels-list")
        self.assert_whole(listed[0] if listed else self.display.root_pixels(), STUDY_DATE_CELL, "study-date", date)

        self.open_row(p, 110)
        pane = self.first_pane_showing(p, 1, 1)
        # Away from the toolbox and the bar, so that neither shows hovered.
        self.display.tool("xdotool", "mousemove", "--sync", "700", "700")
        whole = wait_for(lambda: [shot for shot in [self.display.root_pixels()]
                                  if self.read(shot, CLOSE_EXAM_TEXT, "close-exam") == "Close exam"])
        shot = whole[0] if whole else self.display.root_pixels()
        self.keep("labels-viewer")
        self.assert_whole(shot, CLOSE_EXAM_TEXT, "close-exam", "^Close exam$")

        # The bar's boxes: the text's brightest pixel against the box's ground (its commonest
        # colour), both read off the screen.
        top = pane[1] - 24
        for left, right in PANE_BAR_BOXES:
            part = shot[top + 3:top + 21, pane[0] + left:pane[0] + right].reshape(-1, 3).astype(int)
            colours, counts = np.unique(part, axis=0, return_counts=True)
            ground = colours[counts.argmax()]
            text = max((tuple(c) for c in colours), key=luminance)
            self.assertGreater(counts.sum() - counts.max(), 10, "no text in the bar's box at %d" % left)
            self.assertGreaterEqual(contrast(text, ground), 4.5, (left, text, tuple(ground)))

        # The protocol list dropped open: its first entry whole.
        self.display.tool("xdotool", "mousemove", str(PROTOCOL_BOX[0]), str(PROTOCOL_BOX[1]), "click", "1")
        entry = wait_for(lambda: [shot for shot in [self.display.root_pixels()]
                                  if self.read(shot, PROTOCOL_ENTRY, "protocol-entry").startswith("Default")])
        self.keep("labels-protocols")
        self.assert_whole(entry[0] if entry else self.display.root_pixels(), PROTOCOL_ENTRY, "protocol-entry",
                          "^Default hanging protocol$")
        self.display.tool("xdotool", "key", "Escape")

        # The more-tools dialog: right of its last whole button the page's ground, not a button
        # cut by the frame.
        self.display.tool("xdotool", "mousemove", str(MORE_TOOLS[0]), str(MORE_TOOLS[1]), "click", "1")
        row = wait_for(lambda: self.button_row_ends(self.display.root_pixels()[BUTTON_ROW_Y]), 60)
        self.keep("labels-more-tools")
        self.assertIsNotNone(row, "no more-tools page at row %d" % BUTTON_ROW_Y)
        self.assertTrue(row[0], "a button runs into the page's frame at x %d" % row[1])

    @staticmethod
    def button_row_ends(row):
        """(whether the page's ground shows before the right frame, the frame's x) along a row of
        the first page's buttons, once the dialog shows them; None before."""
        frame, ground = row[PAGE_FRAME_X], row[PAGE_FRAME_X + 4]
        same = np.all(row == frame, axis=1)
        buttons = ~np.all(row == ground, axis=1) & ~same
        right = [x for x in range(PAGE_FRAME_X + 200, row.shape[0] - 2) if same[x] and same[x + 1] and same[x + 2]]
        if not right or buttons[PAGE_FRAME_X + 6:right[0]].sum() < 200:
            return None
        return bool(np.all(row[right[0] - 2:right[0]] == ground)), right[0]

    def test_the_patient_tabs_show_the_name_and_the_exam_whole(self):
        if not shutil.which("tesseract"):
            self.skipTest("tesseract missing")
        screen.write_profile(self.medium, general=TABS_ON)
        p = self.home.start(screen.PROGRAM, self.medium)
        self.assertTrue(wait_for(lambda: self.display.windows("^CD Publisher$", p.pid), 60), self.home.output(p))
        self.assertTrue(wait_for(self.study_rows_shown, 60), self.home.output(p)[-3000:])
        self.open_row(p, 110)
        self.display.tool("xdotool", "mousemove", "--sync", "700", "700")
        name = r"^SCREEN PATIENT\w$"
        date = r"^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d,?$"
        shown = wait_for(lambda: [shot for shot in [self.display.root_pixels()]
                                  if re.search(name, self.read(shot, PATIENT_NAME_LINE, "patient-name"))
                                  and re.search(date, self.read(shot, EXAM_DATE_LINE, "exam-date"))])
        shot = shown[0] if shown else self.display.root_pixels()
        self.keep("labels-patient-tabs")
        self.assert_whole(shot, PATIENT_NAME_LINE, "patient-name", name)
        self.assert_whole(shot, EXAM_DATE_LINE, "exam-date", date)


if __name__ == "__main__":
    unittest.main()
