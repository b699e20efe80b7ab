"""The virtual monitor's toolbar and the toolbox's patient bar on screen: a medium made at test time
with one patient's CT study (series 1 in three stacks of three images, series 2 of two images) and
MR study, its settings listing patient name, patient id and study description as the exam fields.
Both studies opened from the study list: the main frame's title reads the shown exam as dcmdump
predicts; the patient bar's list switches back to the CT; the Series list re-lays the pane
(probes against dcmj2pnm's render); the sequence box stands beside the three-stack series only;
the scout toggle shows the monitor toolbar; a drag of the bar moves the study to the second virtual
monitor; a right click opens the exam information. PELIDOR_SHOTS=<folder> keeps the screenshots."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import numpy as np

import ct_medium
import pelidor_screen_test as screen
from x11kit import XDisplay, wait_for

FIELDS = "2/1/11/"
GENERAL = ("<General><Exam_Information><IS_Titlebar>%s</IS_Titlebar><Opened_Exam>%s</Opened_Exam>"
           "</Exam_Information></General>" % (FIELDS, FIELDS))
STACKS = 3
# The monitor toolbar's fill, found by colour along the top of the panes.
MONITOR_TOOLBAR = (26, 28, 37)


def make_medium(root):
    """Series 1 of the CT study: nine images whose positions run 0, 1.5, 3 three times (three
    stacks); series 2: two images; study 2: the MR study of the same patient."""
    medium = os.path.join(root, "medium")
    files = {1: [], 2: [], "MR": []}
    for study, series, count, folder, key in ((1, 1, STACKS * 3, "S1", 1), (1, 2, 2, "S2", 2), (2, 1, 2, "MR1", "MR")):
        os.makedirs(os.path.join(medium, "DICOM", folder))
        for number in range(1, count + 1):
            path = os.path.join(medium, "DICOM", folder, "I%d" % number)
            ct_medium.write_image(path, series, number, study, 1 if study == 2 else None)
            if key == 1:
                z = ((number - 1) % 3) * 1.5
                subprocess.run(["dcmodify", "-nb", "-m", "(0020,0032)=0\\0\\%g" % z,
                                "-m", "(0020,1041)=%g" % z, path], check=True)
            files[key].append(path)
    names = [os.path.relpath(path, medium) for key in files for path in files[key]]
    subprocess.run(["dcmmkdir", "-q", "+D", "DICOMDIR"] + names, cwd=medium, check=True)
    return medium, files


def dumped(path, tag):
    """The value of one element as dcmdump prints it, the person name's carets as the viewer
    shows them (spaces)."""
    out = subprocess.run(["dcmdump", "-q", "+P", tag, path], capture_output=True, text=True, check=True).stdout
    value = out.split("[", 1)[1].rsplit("]", 1)[0] if "[" in out else ""
    return value.replace("^", " ")


class VMToolbarTest(screen.ScreenCase):
    @classmethod
    def setUpClass(cls):
        for name in ("import", "dump2dcm", "dcmmkdir", "dcmj2pnm", "dcmdump", "dcmodify", "xdotool"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.display = XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-vmtoolbar-")
        cls.medium, cls.files = make_medium(cls.folder)
        screen.write_profile(cls.medium, general=GENERAL)
        cls.renders = {}

    def entry_of(self, key):
        """The opened-exam text the fields give for the study of that series, from dcmdump."""
        first = self.files[key][0]
        parts = [dumped(first, tag) for tag in ("PatientName", "PatientID", "StudyDescription")]
        return ", ".join(p for p in parts if p) + "  "

    def main_title(self, p):
        main = wait_for(lambda: self.display.windows("^Tessarin Pelidor( - .*)?$", p.pid))[0]
        return self.display.tool("xdotool", "getwindowname", main).stdout.rstrip("\n")

    def colour(self):
        return self.display.root_pixels()

    def bar_of(self, pane):
        """The virtual monitor toolbar over a pane: the 24 pixels above the pane's own bar."""
        left, top, width, _ = pane
        return (left, top - 48, width, 24)

    def click(self, x, y, button="1"):
        self.display.tool("xdotool", "mousemove", str(int(x)), str(int(y)), "click", button)

    def fill_of_bar(self, bar):
        left, top, width, height = bar
        return tuple(int(v) for v in self.colour()[top + height // 2, left + 4])

    def test_toolbar_lists_switch_the_panes_and_the_bar_moves_the_study(self):
        p = self.open_study()
        panes = self.panes(self.screenshot(False))
        self.assertIsNotNone(self.wait_for_image(panes[0], 1, 1), self.home.output(p)[-3000:])
        self.open_second_row_again(p)
        self.assertIsNotNone(self.wait_for_image(panes[0], "MR", 1), self.home.output(p)[-3000:])
        with self.subTest("the main title reads the shown exam"):
            self.assertTrue(wait_for(lambda: self.main_title(p) == "Tessarin Pelidor - " + self.entry_of("MR"), 30),
                            self.main_title(p))
        with self.subTest("the patient bar counts the shown exam"):
            self.assertTrue(wait_for(lambda: "OpenedExamCount = 1/2" in self.home.output(p), 30))
        self.keep("vm-toolbar-both-open")

        # The patient bar stands between the toolbox's two exam arrows; its list drops below the
        # list's box (100 pixels from the bar's top) and holds the exams from the last opened:
        # the MR first, the CT second, each row 36 pixels.
        self.click(50, 20)
        self.click(50, 102 + 36 + 18)
        with self.subTest("the patient bar's list shows the CT again"):
            self.assertIsNotNone(self.wait_for_image(panes[0], 1, 1), self.home.output(p)[-3000:])
            self.assertTrue(wait_for(lambda: "OpenedExamCount = 2/2" in self.home.output(p), 30))
            self.assertTrue(wait_for(lambda: self.main_title(p) == "Tessarin Pelidor - " + self.entry_of(1), 30),
                            self.main_title(p))
        self.wait_settled()

        self.check_bar_of_two_monitors(p, panes)
        self.close(p)

    def sequence_box_shown(self, bar):
        """A point of the bar that the sequence box covers (50 pixels left of "Study") and the
        scout toggle beside "Study" does not (36 pixels) differs from the bar's fill."""
        left, top, width, height = bar
        x = left + width - 3 * (width // 12) - 46
        return tuple(int(v) for v in self.colour()[top + height // 2, x]) != self.fill_of_bar(bar)

    def check_bar_of_two_monitors(self, p, panes):
        bar = self.bar_of(panes[0])
        left, top, width, height = bar
        with self.subTest("the sequence box stands beside the three-stack series"):
            self.assertTrue(wait_for(lambda: self.sequence_box_shown(bar), 20))

        with self.subTest("a drag of the bar moves the study to the second virtual monitor"):
            target = panes[1]
            end = (target[0] + target[2] // 2, target[1] + target[3] // 2)
            start = (left + 60, top + height // 2)
            self.drag("1", start, [(20, 20)] + [((end[0] - start[0] - 20) // 4, (end[1] - start[1] - 20) // 4)] * 4)
            self.assertIsNotNone(self.wait_for_image(panes[1], 1, 1), self.home.output(p)[-3000:])
            self.keep("vm-toolbar-dragged")
        self.wait_settled()

        # The second virtual monitor shows the three-stack series now: its Series list holds the
        # study's two series, the shown one selected; the row below it is series 2.
        bar = self.bar_of(panes[1])
        left, top, width, height = bar
        unit = width // 12
        self.click(left + width - unit // 2, top + height // 2)
        row = wait_for(lambda: self.selected_row((left + width - 400, top + height, left + width, top + height + 120)), 20)
        self.keep("vm-toolbar-series-list")
        self.assertIsNotNone(row, "the Series list does not drop with the shown series selected")
        self.click(row[2], row[1] + (row[1] - row[0]) // 2 + 1)
        with self.subTest("choosing series 2 re-lays the pane"):
            self.assertIsNotNone(self.wait_for_image(panes[1], 2, 1), self.home.output(p)[-3000:])
        with self.subTest("a series of one stack has no sequence box"):
            self.assertTrue(wait_for(lambda: not self.sequence_box_shown(bar), 20))

        with self.subTest("the scout toggle shows the monitor toolbar"):
            toggle_x = left + width - 3 * unit - screen_toggle_width() // 2
            self.click(toggle_x, top + height // 2)
            self.assertTrue(wait_for(lambda: self.monitor_toolbar_shown(), 20), self.home.output(p)[-3000:])
            self.keep("vm-toolbar-scout")
            self.wait_settled()
            # The toolbar moved the panes down: the bar is found again, the toggle given back.
            toggle_y = self.bar_of(self.panes(self.screenshot(False))[1])[1] + height // 2
            self.click(toggle_x, toggle_y)
            self.assertTrue(wait_for(lambda: not self.monitor_toolbar_shown(), 20))
        self.wait_settled()

        with self.subTest("a right click on the bar opens the exam information"):
            bar = self.bar_of(self.panes(self.screenshot(False))[0])
            self.click(bar[0] + 60, bar[1] + bar[3] // 2, "3")
            self.assertTrue(wait_for(lambda: self.display.windows("^Exam information$", p.pid, visible_only=True), 20),
                            self.home.output(p)[-3000:])
            self.keep("vm-toolbar-exam-information")
            self.assertTrue(self.display.answer("^Exam information$", p.pid, "Escape"))

    def selected_row(self, box):
        """The selected (coloured: blue well above red) row's band inside a box (left, top, right,
        bottom) of the screen: its first and last line and the middle of its run across; None
        when no line is coloured."""
        left, top, right, bottom = box
        part = self.colour()[top:bottom, left:right].astype(int)
        blue = (part[:, :, 2] > part[:, :, 0] + 60) & (part[:, :, 2] > 120)
        lines = np.nonzero(blue.sum(axis=1) > 20)[0]
        if len(lines) == 0:
            return None
        xs = np.nonzero(blue[lines[0]])[0]
        return (top + int(lines[0]), top + int(lines[-1]) + 1, left + int(xs.min() + xs.max()) // 2)

    def monitor_toolbar_shown(self):
        """A band of the monitor toolbar's fill along the top of the first monitor's panes."""
        shot = self.colour()[:120, screen.FRAME_BARS_WIDTH:].astype(int)
        match = (np.abs(shot - np.array(MONITOR_TOOLBAR)).sum(axis=2) < 6).sum(axis=1)
        return (match > 400).any()


def screen_toggle_width():
    """The scout toggle's width on a monitor at 100 percent."""
    return 36


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:])
