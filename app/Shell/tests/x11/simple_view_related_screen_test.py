"""A related exam chosen in the simple view, on screen: the related-exam medium (a CT study and an
MR prior of one patient, made at test time); the CT study alone opened from the study list, the
pane menu's "Study Preview" opens the simple view, and the prior's date chosen in its exam box
loads the prior: the caption names the prior's study date and first series as dcmdump reads
them from its file (a prior not loaded showed its date with no series). PELIDOR_SHOTS=<folder>
keeps the screenshots to look at."""
import re
import subprocess
import sys
import unittest

import related_exam_screen_test as related
import pelidor_screen_test as screen
from pelidor_menu_screen_test import MenuScreenCase
from x11kit import wait_for

# "Study Preview" counted from the menu's bottom, above "Open Waveform".
FROM_BOTTOM = 14
SIMPLE_VIEW = "^E2E1, SCREEN PATIENT1, "


def dumped(path, tag):
    """The value dcmdump prints for the tag, without its brackets."""
    out = subprocess.run(["dcmdump", "+P", tag, path], capture_output=True, text=True, check=True).stdout
    found = re.search(r"\[(.*)\]", out)
    return found.group(1) if found else None


class SimpleViewRelatedTest(related.RelatedExamTest, MenuScreenCase):
    def test_prior_opens_beside_the_ct_study_and_the_oldest_exam_closes(self):
        raise unittest.SkipTest("the related exams' own test")

    def geometry(self, window):
        text = self.display.tool("xdotool", "getwindowgeometry", "--shell", window).stdout
        values = {k: int(v) for k, v in (line.split("=") for line in text.split()) if k in ("X", "Y", "WIDTH", "HEIGHT")}
        return values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]

    def captions(self, window):
        return self.display.tool("xdotool", "getwindowname", window).stdout.strip()

    def test_the_exam_box_loads_the_prior(self):
        p, pane = self.opened_pane()
        x, y = pane[0] + pane[2] // 3, pane[1] + pane[3] // 3
        self.assertTrue(self.open_menu(x, y), "no menu at %d, %d" % (x, y))
        self.key(*(["Up"] * FROM_BOTTOM), "Return")
        shown = wait_for(lambda: self.display.windows(SIMPLE_VIEW, p.pid, visible_only=True), 60)
        self.keep("simple-related-open")
        self.assertTrue(shown, "no SimpleView window\n" + self.home.output(p)[-3000:])
        prior = self.files["MR"][0]
        date = dumped(prior, "0008,0020")
        series = dumped(prior, "0008,103e")
        left, top, width, _ = self.geometry(shown[0])
        # The exam box, second control of the first row; the prior is newer than the CT study,
        # so its date comes first and "Exam(Original)" last.
        self.display.tool("xdotool", "mousemove", "--sync", str(left + 190), str(top + 36), "click", "1")
        # Its list's first entry, the prior's date, on white just below the box.
        entry = (left + 190, top + 59)
        opened = wait_for(lambda: (self.screen_frame(False)[top + 51:top + 69, left + 262:left + 270] > 200).all(), 30)
        self.keep("simple-related-box")
        self.assertTrue(opened, "the exam box did not open")
        self.display.tool("xdotool", "mousemove", "--sync", str(entry[0]), str(entry[1]), "click", "1")
        caption = "%s%s-%s-%s.*, %s$" % (SIMPLE_VIEW, date[:4], date[4:6], date[6:], re.escape(series))
        found = wait_for(lambda: self.display.windows(caption, p.pid, visible_only=True), 60)
        self.keep("simple-related-prior")
        self.assertTrue(found, "the caption names no prior series (%s): %s" % (caption, self.captions(shown[0])))
        self.close(p)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1] + sys.argv[1:])
