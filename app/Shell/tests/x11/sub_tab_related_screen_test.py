"""A related exam's sub tab on screen, with related exams opened by their thumbnails: a medium made
at test time with a CT study and an MR prior of the same patient (dcmdump reads one patient and
two studies), the patient tab strip on and related exams opened with the current one. The CT
study opened from the study list, the thumbnail opening switched on from the frame's menu over
the toolbox as a user does, then the prior opened: the CT main tab shows a sub tab per exam. A
click on the prior's sub tab lays the prior out by its own default rule at the strip (the
program's trace), its first image painted in the first pane (probed against dcmj2pnm's render of
the MR file); a click on the CT's sub tab brings the CT back the same way.
PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

import ct_medium
import patient_tab_screen_test as tabs
import pelidor_screen_test as screen
from x11kit import XDisplay, wait_for

GENERAL = ("<General><GUI_Option><Patient_tab_OnOff>1</Patient_tab_OnOff>"
           "<OpenMode Open_Related_Exam=\"1\" Open_TN_Mode=\"0\"/></GUI_Option></General>")
# The exam laid out by its own default rule, as the program's trace marks it.
LAID_OUT = "ApplyStudyLayoutAtPoint End"
# Where the frame's menu opens over the toolbox; its items from the top: related exams opened on
# request and at once, then thumbnails opened with a double click and with one click.
TOOLBOX_SPOT = (50, 500)


def dumped(path, tag):
    out = subprocess.run(["dcmdump", "+P", tag, path], capture_output=True, text=True, check=True).stdout
    return re.search(r"\[(.*?)\]", out).group(1)


class SubTabRelatedTest(screen.ScreenCase):
    strip = tabs.PatientTabTest.strip
    main_tabs = tabs.PatientTabTest.main_tabs
    tabs_settled = tabs.PatientTabTest.tabs_settled
    first_pane = tabs.PatientTabTest.first_pane
    colour_shot = tabs.PatientTabTest.colour_shot

    @classmethod
    def setUpClass(cls):
        for name in ("import", "dcmmkdir", "dcmj2pnm", "dcmdump", "xdotool"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.display = XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-subtab-")
        cls.medium, cls.files = ct_medium.make_medium(cls.folder, (6,), 5, patient_of={2: 1}, studies_apart=True)
        screen.write_profile(cls.medium, general=GENERAL)
        cls.renders = {}

    def tearDown(self):
        if screen.SHOTS and self.home.running:
            with open(screen.SHOTS + "/sub-tab.log", "w") as out:
                out.write(self.home.output(self.home.running[0]))
        super().tearDown()

    def menu_at(self, x, y):
        """Whether the frame's menu (white with black text) stands at (x, y)."""
        part = self.screen_grey[y + 5:y + 190, x + 20:x + 200]
        return part.shape[0] > 100 and part.mean() > 200

    def open_thumbnails_from_the_menu(self, p):
        x, y = TOOLBOX_SPOT
        self.assertTrue(self.click_until(x, y, 3, lambda: self.menu_at(x, y)), "no frame menu\n" + self.home.output(p)[-3000:])
        self.keep("sub-tab-menu")
        self.key("Down", "Down", "Down", "Down", "Return")
        self.assertTrue(wait_for(lambda: not self.menu_at(x, y), 60), "the menu stayed open")

    def click(self, x, y):
        self.display.tool("xdotool", "mousemove", str(x), str(y), "click", "1")

    def test_the_prior_sub_tab_lays_the_prior_out(self):
        ct, mr = self.files[1][0], self.files["MR"][0]
        self.assertEqual(dumped(ct, "PatientID"), dumped(mr, "PatientID"))
        self.assertNotEqual(dumped(ct, "StudyInstanceUID"), dumped(mr, "StudyInstanceUID"))

        p = self.open_study()
        strip = wait_for(lambda: self.strip(self.colour_shot()), 60)
        self.assertIsNotNone(strip, self.home.output(p)[-3000:])
        pane = wait_for(lambda: self.first_pane(self.colour_shot(), strip), 60)
        self.assertIsNotNone(pane, "no pane below the strip")
        self.assertIsNotNone(self.wait_for_image(pane, 1, 1), self.home.output(p)[-3000:])
        self.open_thumbnails_from_the_menu(p)
        self.open_second_row_again(p)
        # The expanded main tab runs on into the prior's sub tab; the CT's sub tab stands apart.
        shown = wait_for(lambda: self.tabs_settled(strip, 2))
        self.keep("sub-tab-opened")
        self.assertEqual(len(shown or []), 2, self.home.output(p)[-3000:])
        self.assertIsNotNone(self.wait_for_image(pane, 1, 1), "the CT left the first pane")
        y = (strip[0] + strip[1]) // 2
        for x, series in ((shown[0][1] - 60, "MR"), ((shown[1][0] + shown[1][1]) // 2, 1)):
            count = self.home.output(p).count(LAID_OUT)
            self.click(x, y)
            self.display.tool("xdotool", "mousemove", str(pane[0] + pane[2] // 2), str(pane[1] + pane[3] // 2))
            laid = self.wait_for_image(pane, series, 1)
            self.keep("sub-tab-%s" % series)
            self.assertIsNotNone(laid, "the sub tab of %s lays nothing out\n%s" % (series, self.home.output(p)[-3000:]))
            self.assertGreater(self.home.output(p).count(LAID_OUT), count, "not laid out by its own rule")
        self.close(p)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:])
