"""Related exams on screen: a medium made at test time with a CT study and an MR prior of one
patient and an MR study each of two further patients, its viewer settings opening related exams
(`Open_Related_Exam` 1) and keeping two exams open (`Auto_Close_Exam` 2). The CT study opened from
the study list, then its prior: the prior's image reaches a pane beside the CT images (probes
against dcmj2pnm's render) and no second exam is added; the other two patients' studies opened
after it close the oldest exam, which sends exam_close. PELIDOR_SHOTS=<folder> keeps the
screenshots to look at."""
import shutil
import sys
import tempfile
import unittest

import ct_medium
import pelidor_screen_test as screen
from x11kit import XDisplay, wait_for

RELATED = ("<General><GUI_Option Auto_Close_Exam=\"2\"><OpenMode Open_Related_Exam=\"1\"/>"
           "<Auto_Close_Exam>2</Auto_Close_Exam></GUI_Option></General>")
MR_COUNT = 5


class RelatedExamTest(screen.ScreenCase):
    @classmethod
    def setUpClass(cls):
        for name in ("import", "dcmmkdir", "dcmj2pnm", "xdotool"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.display = XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-related-")
        # Study 2 is the CT patient's prior; studies 3 and 4 are patients of their own.
        cls.medium, cls.files = ct_medium.make_medium(cls.folder, (6,), MR_COUNT, mr_studies=(2, 3, 4),
                                                      patient_of={2: 1}, studies_apart=True)
        screen.write_profile(cls.medium, general=RELATED)
        cls.renders = {}

    def tearDown(self):
        if screen.SHOTS and self.home.running:
            with open(screen.SHOTS + "/related-exam.log", "w") as out:
                out.write(self.home.output(self.home.running[0]))
        super().tearDown()

    def show_list_and_open(self, p, row):
        """Alt+V shows the study list again; its row `row` (from 0) is opened."""
        main = wait_for(lambda: self.display.windows("^Tessarin Pelidor( - .*)?$", p.pid))[0]
        self.display.tool("xdotool", "windowfocus", "--sync", main)
        self.display.tool("xdotool", "key", "--clearmodifiers", "alt+v")
        self.assertTrue(wait_for(lambda: self.screen_grey[400, 730] > 200), self.home.output(p)[-3000:])
        self.keep("related-exam-list-%d" % row)
        first = 110
        # The row pitch, measured while only the first row is selected (later selections hide
        # the grid lines the measure reads).
        if not hasattr(self, "pitch"):
            self.pitch = self.second_row() - first
        y = first + row * self.pitch
        # On a loaded machine a double click now and then reads as two clicks: given again
        # until the list hides, as a user would.
        for _ in range(4):
            self.display.tool("xdotool", "mousemove", "200", str(y), "click", "--repeat", "2", "--delay", "80", "1")
            if wait_for(lambda: not self.display.windows("^CD Publisher$", p.pid, visible_only=True), 15):
                break
        self.assertTrue(wait_for(lambda: (self.screen_grey[:, -8] < 4).sum() > 400, 60), self.home.output(p)[-3000:])

    def pane_among_showing(self, panes, series, number):
        """The first pane that shows that image, within the wait; None when none does."""
        def found():
            shot = self.screenshot()
            for pane in panes:
                rect = self.shown_image(shot, pane)
                if rect is not None and rect[2] >= 16 and self.mismatch(shot, rect, series, number) <= screen.TOLERANCE:
                    return (pane,)
            return None
        hit = wait_for(found, 60)
        return hit[0] if hit else None

    def test_prior_opens_beside_the_ct_study_and_the_oldest_exam_closes(self):
        p = self.open_study()
        self.first_pane_showing(p, 1, 1)
        panes = self.settled_panes(p)
        self.assertIsNotNone(self.pane_among_showing(panes, 1, 1), self.home.output(p)[-3000:])
        self.show_list_and_open(p, 1)
        prior = self.pane_among_showing(panes, "MR", 1)
        self.keep("related-exam-beside")
        self.assertIsNotNone(prior, "the prior's image reaches no pane\n" + self.home.output(p)[-4000:])
        ct = self.pane_among_showing([pane for pane in panes if pane != prior], 1, 1)
        self.assertIsNotNone(ct, "the CT study left the panes\n" + self.home.output(p)[-4000:])
        log = self.home.output(p)
        self.assertNotIn("exam_close sent", log)

        # The two other patients: the third opened exam closes the oldest, the CT study.
        self.show_list_and_open(p, 2)
        self.keep("related-exam-third")
        self.assertIsNotNone(self.pane_among_showing(panes, "MR3", 1), self.home.output(p)[-3000:])
        self.show_list_and_open(p, 3)
        self.assertIsNotNone(self.pane_among_showing(panes, "MR4", 1), self.home.output(p)[-3000:])
        self.keep("related-exam-closed")
        self.assertTrue(wait_for(lambda: "exam_close sent" in self.home.output(p), 60), self.home.output(p)[-4000:])
        self.close(p)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:])
