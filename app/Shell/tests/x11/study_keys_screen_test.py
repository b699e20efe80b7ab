"""The default Next and Previous study keys (Shift+Ctrl+Alt+F10 and Shift+Ctrl+Alt+F9, as the key
list shows them) on screen: a medium made at test time with a CT study and an MR study of the
same patient; with the CT study opened from the study list, one of the two keys shows the other
study in the active pane's monitor (its picture changes), and the other key brings the CT study
back (its picture as before). On a 1280 x 1024 and on a 1024 x 768 screen, the pane found from the
screen at each size. PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import shutil
import sys
import tempfile
import unittest

import numpy as np

import ct_medium
import pelidor_screen_test as screen
from x11kit import XDisplay, stays, wait_for

KEYS = {"previous": "shift+ctrl+alt+F9", "next": "shift+ctrl+alt+F10"}


class StudyKeysTest(screen.ScreenCase):
    @classmethod
    def setUpClass(cls):
        for name in ("import", "dcmmkdir", "dcmj2pnm", "xdotool"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.display = XDisplay(screens=cls.SCREENS)
        cls.folder = tempfile.mkdtemp(prefix="pelidor-study-keys-")
        # Study 2, an MR of the CT study's patient, drawn unlike the CT images.
        cls.medium, cls.files = ct_medium.make_medium(cls.folder, (4, 2), 3, mr_studies=(2,), patient_of={2: 1},
                                                      studies_apart=True)
        screen.write_profile(cls.medium)
        cls.renders = {}

    def picture(self, pane):
        left, top, width, height = pane
        return self.display.root_pixels()[top:top + height, left:left + width, :3].astype(int)

    def test_the_default_study_keys_step_between_the_patients_studies(self):
        p, pane = self.opened_pane()
        self.assertTrue(self.loading_message_gone(p), self.home.output(p)[-3000:])
        self.wait_settled(30)
        ct = self.picture(pane)
        changed = lambda: np.abs(self.picture(pane) - ct).mean() > 10  # noqa: E731
        moved = None
        # The list of the monitor's studies holds the CT study and the MR one: one of the keys
        # steps from the CT study to the MR study, the other has no study on that side.
        for name in ("previous", "next"):
            self.key(KEYS[name])
            if not stays(lambda: not changed(), 5):
                moved = name
                break
        self.assertIsNotNone(moved, "neither study key showed the other study\n" + self.home.output(p)[-3000:])
        self.assertTrue(wait_for(changed, 60))
        self.wait_settled(30)
        self.keep("study-keys-%s-%s" % (moved, self.SCREENS[0]))
        back = "next" if moved == "previous" else "previous"
        self.display.tool("xdotool", "mousemove", str(pane[0] + pane[2] // 2), str(pane[1] + pane[3] // 2),
                          "click", "1")
        self.key(KEYS[back])
        self.assertTrue(wait_for(lambda: np.abs(self.picture(pane) - ct).mean() < 3, 60),
                        "the %s study key did not bring the CT study back\n" % back + self.home.output(p)[-3000:])
        self.keep("study-keys-%s-%s" % (back, self.SCREENS[0]))
        self.close(p)


class StudyKeysSmallScreenTest(StudyKeysTest):
    SCREENS = ("1024x768x24",)


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: study_keys_screen_test.py <Pelidor>")
    unittest.main()
