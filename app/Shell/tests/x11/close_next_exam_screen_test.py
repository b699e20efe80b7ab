"""Closing exams on screen, each monitor given the next opened study: a medium of two patients
(the first with a CT and an MR study, the second with an MR study, each study's images drawn
apart), all three opened from the study list one after another, the patient tab strip on. The
second patient's MR is set to 2 x 2 cells; the CT's tab shows the CT and the MR's tab brings the
MR back in its 2 x 2 cells.
C opens the close dialog with the stored scope "this exam" checked; OK closes the shown exam: the
second patient's MR goes and the first patient's MR, kept with its layout while the others were
shown, comes back. C again with "this patient" chosen closes both of the first patient's studies:
the CT does not come back and the panes empty. Probes in the first pane are compared with
dcmj2pnm's render of each study's first image; Alt+F4 ends the program with exit code 0.
PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import shutil
import sys
import tempfile
import unittest

import ct_medium
import patient_tab_screen_test as patient_tabs
import pelidor_screen_test as screen
from x11kit import XDisplay, wait_for

CLOSE = ("<General><GUI_Option><Confirm_before_close>1</Confirm_before_close><Patient_tab_OnOff>1</Patient_tab_OnOff>"
         "</GUI_Option><Exam_close_option>"
         "<Next_operation>2</Next_operation><Close_mode>0</Close_mode><Save_change_images>0</Save_change_images>"
         "</Exam_close_option></General>")


# The close dialog's scope buttons ("this exam", "all exams", "this patient") and OK, from its
# top-left corner.
RADIO_X = 36
RADIO_Y = (57, 81, 105)
CLOSE_OK = (110, 203)


class CloseNextExamTest(screen.ScreenCase):
    MR_COUNT = 3

    @classmethod
    def setUpClass(cls):
        for name in ("import", "dcmmkdir", "dcmj2pnm", "xdotool"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.display = XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-close-")
        cls.medium, cls.files = ct_medium.make_medium(cls.folder, (4,), cls.MR_COUNT, mr_studies=(2, 3),
                                                      patient_of={2: 1}, studies_apart=True)
        screen.write_profile(cls.medium, general=CLOSE)
        cls.renders = {}

    def list_again_and_open(self, p, row):
        """Alt+V shows the study list; its row (from 0) is opened."""
        main = wait_for(lambda: self.display.windows("^Tessarin Pelidor( - .*)?$", p.pid))[0]
        self.display.tool("xdotool", "windowfocus", "--sync", main)
        self.display.tool("xdotool", "key", "--clearmodifiers", "alt+v")
        self.assertTrue(wait_for(lambda: self.screen_grey[400, 730] > 200), self.home.output(p)[-3000:])
        # The grid paints after the list's ground.
        height = wait_for(lambda: self.row_height(self.screenshot(False)), 60)
        self.assertIsNotNone(height)
        self.open_row(p, 110 + row * height, 20)

    def strip(self, shot):
        return patient_tabs.PatientTabTest.strip(self, shot)

    def first_pane(self, shot, strip):
        return patient_tabs.PatientTabTest.first_pane(self, shot, strip)

    def settled_tabs(self, strip):
        """The patient strip's main tabs once two screenshots in a row agree on two or more."""
        first = patient_tabs.PatientTabTest.main_tabs(self, self.colour_shot(), strip)
        second = patient_tabs.PatientTabTest.main_tabs(self, self.colour_shot(), strip)
        return second if len(second) >= 2 and first == second else None

    def wrong_mr_cells(self, pane):
        """The 2 x 2 cells of the pane that do not show the second patient's MR image of their
        number (the series has three), once they all do or the time is out."""
        rects = [screen.fitted(cell) for cell in screen.cells(pane, 2, 2)][:self.MR_COUNT]

        def mismatched():
            shot = self.screenshot()
            return [k for k, rect in enumerate(rects) if self.mismatch(shot, rect, "MR3", k + 1) > screen.TOLERANCE]
        # None wrong on the wait's own look; a new one could catch a cell in its paint.
        return [] if wait_for(lambda: not mismatched(), 60) else mismatched()

    def click_tab(self, strip, tab):
        self.display.tool("xdotool", "mousemove", str(tab[0] + 30), str((strip[0] + strip[1]) // 2), "click", "1")

    def close_shown_exam(self, p, pane, scope=0):
        """C on the pane's exam; in the dialog the scope button (0 this exam, 2 this patient)
        once the stored scope is drawn checked, then OK."""
        self.display.tool("xdotool", "mousemove", str(pane[0] + pane[2] // 2), str(pane[1] + pane[3] // 2),
                          "click", "1")
        self.key("c")
        shown = wait_for(lambda: self.display.windows("^Close exam$", p.pid, visible_only=True), 60)
        self.assertTrue(shown, self.home.output(p)[-3000:])
        shape = dict(line.split("=") for line in
                     self.display.tool("xdotool", "getwindowgeometry", "--shell", shown[0]).stdout.split())
        box = (int(shape["X"]), int(shape["Y"]))

        def checked(k):
            shot = self.colour_shot()
            faces = [int((shot[box[1] + y - 7:box[1] + y + 7, box[0] + RADIO_X - 7:box[0] + RADIO_X + 7].mean(axis=2)
                          > 200).sum()) for y in RADIO_Y]
            others = [f for i, f in enumerate(faces) if i != k]
            return (others[0] == others[1] < faces[k]) or None
        self.assertTrue(wait_for(lambda: checked(0), 60), "the stored scope is not the checked one")
        if scope != 0:
            self.display.tool("xdotool", "mousemove", "--sync", str(box[0] + RADIO_X), str(box[1] + RADIO_Y[scope]))
            self.display.tool("xdotool", "click", "1")
            self.assertTrue(wait_for(lambda: checked(scope), 60), "the scope button was not checked")
        self.display.tool("xdotool", "mousemove", "--sync", str(box[0] + CLOSE_OK[0]), str(box[1] + CLOSE_OK[1]))
        self.display.tool("xdotool", "click", "1")
        self.assertTrue(wait_for(lambda: not self.display.windows("^Close exam$", p.pid, visible_only=True), 60),
                        "the close dialog stayed")

    def test_each_close_brings_the_next_opened_study_back(self):
        p = self.open_study()
        strip = wait_for(lambda: self.strip(self.colour_shot()), 60)
        self.assertIsNotNone(strip, self.home.output(p)[-3000:])
        pane = wait_for(lambda: self.first_pane(self.colour_shot(), strip), 60)
        self.assertIsNotNone(pane, "no pane below the strip")
        self.assertIsNotNone(self.wait_for_image(pane, 1, 1), self.home.output(p)[-3000:])
        self.list_again_and_open(p, 1)
        self.assertIsNotNone(self.wait_for_image(pane, "MR", 1), self.home.output(p)[-3000:])
        self.list_again_and_open(p, 2)
        self.assertIsNotNone(self.wait_for_image(pane, "MR3", 1), self.home.output(p)[-3000:])
        # The MR's pane set to 2 x 2 cells.
        self.choose_layout(pane, 2)
        self.assertEqual(self.wrong_mr_cells(pane), [], self.home.output(p)[-3000:])
        self.keep("close-next-three-opened")

        # The first tab (the CT's) shows the CT; the last one (the second patient's) brings its
        # MR back, laid out as it was kept.
        tabs = wait_for(lambda: self.settled_tabs(strip), 60)
        self.assertIsNotNone(tabs, self.home.output(p)[-3000:])
        self.click_tab(strip, tabs[0])
        self.assertIsNotNone(self.wait_for_image(pane, 1, 1),
                             "the first tab does not show the CT\n" + self.home.output(p)[-3000:])
        self.keep("close-next-first-tab")
        tabs = wait_for(lambda: self.settled_tabs(strip), 60)
        self.click_tab(strip, tabs[-1])
        self.assertEqual(self.wrong_mr_cells(pane), [],
                         "the last tab does not bring the MR back in its cells\n" + self.home.output(p)[-3000:])
        self.keep("close-next-last-tab")

        self.close_shown_exam(p, pane)
        self.assertIsNotNone(self.wait_for_image(pane, "MR", 1),
                             "the first patient's MR does not come back\n" + self.home.output(p)[-3000:])
        self.keep("close-next-mr-back")

        # "This patient" takes the patient's CT with the MR: nothing is left to show.
        self.close_shown_exam(p, pane, scope=2)
        left, top, width, height = pane
        self.assertTrue(wait_for(lambda: self.screen_images[top:top + height, left:left + width].max() < 8, 60),
                        self.home.output(p)[-3000:])
        self.keep("close-next-empty")
        main = wait_for(lambda: self.display.windows("^Tessarin Pelidor( - .*)?$", p.pid))[0]
        self.display.tool("xdotool", "windowfocus", "--sync", main)
        self.key("--clearmodifiers", "alt+F4")
        self.assertEqual(p.wait(timeout=60), 0, self.home.output(p)[-3000:])


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: close_next_exam_screen_test.py <Pelidor>")
    unittest.main()
