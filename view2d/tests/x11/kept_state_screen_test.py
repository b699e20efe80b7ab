"""Presentation states kept where no archive takes them, on screen: the CT study made at test time
opened from its disc, a distance dragged with the toolbox's distance tool, "Save Annotations as
Presentation State" chosen from the pane's menu. The disc has no archive: the state is kept in the
user's data folder by study, and dciodvfy finds nothing wrong with it beyond what the test image
itself leaves out. The exam is closed, the program ended and started again, the study opened again:
"Presentation States" lists the kept state, and choosing it while a distance is on screen asks
first: No keeps the distance, Yes shows the kept distance where it was drawn.
PELIDOR_SHOTS=<folder> keeps the screenshots."""
import glob
import os
import shutil
import subprocess
import sys
import unittest

import numpy as np

sys.path.insert(0, sys.argv.pop(1))
import exam_close_screen_test  # noqa: E402
import pelidor_screen_test as screens  # noqa: E402
from pelidor_screen_test import ScreenCase  # noqa: E402
from x11kit import wait_for  # noqa: E402

try:
    import pydicom
except ImportError:  # pragma: no cover - the check below skips
    pydicom = None

# The selection tool of "Default1" and the distance of "Default3" on a 1280 x 1024 screen.
SELECT_TOOL = (30, 186)
DISTANCE_TOOL = (70, 488)
# "Presentation States" counted from the bottom of the menu of a CT image on a medium ("Open
# Waveform" below it, with the EKG viewer beside the program); its popup opens on "Apply
# Presentation State", the kept states follow, then the two saves.
STATES_FROM_BOTTOM = 16
GSPS_CLASS = "1.2.840.10008.5.1.4.1.1.11.1"
# Key C closes the exam and brings the study list.
CLOSE = ("<General><GUI_Option><Confirm_before_close>0</Confirm_before_close></GUI_Option><Exam_close_option>"
         "<Next_operation>1</Next_operation><Close_mode>0</Close_mode><Save_change_images>0</Save_change_images>"
         "</Exam_close_option></General>")


def yellow(shot):
    """The measurement lines' colour (red 255, green 255, blue 80)."""
    r, g, b = shot[..., 0], shot[..., 1], shot[..., 2]
    return (r > 200) & (g > 200) & (b > 40) & (b < 140)


def dciodvfy_errors(path):
    run = subprocess.run(["dciodvfy", path], capture_output=True, text=True)
    report = run.stdout + run.stderr
    return [line for line in report.splitlines() if line.startswith("Error")], report


class KeptStateTest(ScreenCase):
    # Annotations are drawn, and made, only with the views' overlay shown.
    OVERLAY = True

    @classmethod
    def setUpClass(cls):
        for name in ("dciodvfy", "xdotool"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        if pydicom is None:
            raise unittest.SkipTest("pydicom missing")
        super().setUpClass()
        screens.write_profile(cls.medium, general=CLOSE, overlay=True)

    def kept(self):
        return glob.glob(os.path.join(self.home.env["XDG_DATA_HOME"], "pelidor", "presentation-states", "*", "*.dcm"))

    def line_shown(self, start, end):
        mask = yellow(self.colour_shot())
        hits = 0
        for t in np.linspace(0.1, 0.9, 9):
            x = int(round(start[0] + (end[0] - start[0]) * t))
            y = int(round(start[1] + (end[1] - start[1]) * t))
            hits += bool(mask[y - 2:y + 3, x - 2:x + 3].any())
        return hits >= 8

    def shown_pane(self, p):
        pane = self.first_pane_settled(p)
        self.assertTrue(self.wait_settled())
        return pane

    def states_menu(self, p, pane, *keys, done=None):
        """The pane's menu at its centre, its "Presentation States" popup opened, then the keys;
        given again (as a user would) while done does not come: a key sent while the menu is
        still taking the keyboard can be lost."""
        x, y = pane[0] + pane[2] // 2, pane[1] + pane[3] // 2
        for _ in range(4):
            before = self.screen_before_menu(x, y)
            self.assertTrue(self.click_until(x, y, 3, lambda: self.menu_opened(self.screen_frame(False), before, x, y)),
                            self.home.output(p)[-3000:])
            self.wait_settled(20)
            self.key(*(["Up"] * STATES_FROM_BOTTOM), "Right", *keys)
            if done is None or wait_for(done, 20):
                return True
            self.key("Escape", "Escape", "Escape")
            self.wait_settled(20)
        return False

    def test_a_distance_kept_on_a_disc_comes_back_after_a_restart(self):
        p = self.open_study()
        pane = self.shown_pane(p)
        left, top, width, height = pane
        start = (left + width // 3, top + height // 3)
        end = (left + 2 * width // 3, top + height // 2)
        self.choose_tool(DISTANCE_TOOL)
        self.drag("1", start, [((end[0] - start[0]) // 6, (end[1] - start[1]) // 6)] * 6)
        end = (start[0] + 6 * ((end[0] - start[0]) // 6), start[1] + 6 * ((end[1] - start[1]) // 6))
        self.display.tool("xdotool", "mousemove", str(end[0] + 80), str(end[1] + 80))
        self.assertTrue(wait_for(lambda: self.line_shown(start, end), 60), "no distance drawn")
        self.assertEqual(self.kept(), [])

        # Save all images' annotations: the entry below "Apply Presentation State".
        self.assertTrue(self.states_menu(p, pane, "Down", "Return",
                                         done=lambda: self.display.windows("^Information$", p.pid, visible_only=True)),
                        self.home.output(p)[-3000:])
        self.assertTrue(self.display.answer("^Information$", p.pid), self.home.output(p)[-3000:])
        kept = wait_for(self.kept, 60)
        self.assertTrue(kept, "no state kept\n" + self.home.output(p)[-3000:])
        self.assertEqual(len(kept), 1, kept)
        state = pydicom.dcmread(kept[0])
        self.assertEqual(state.SOPClassUID, GSPS_CLASS)
        self.assertEqual(os.path.basename(os.path.dirname(kept[0])), state.StudyInstanceUID)
        self.assertEqual(os.path.basename(kept[0]), state.SOPInstanceUID + ".dcm")
        # The state takes its patient, study and series attributes from the image: what the test
        # image itself lacks it lacks too, and nothing more.
        own, _ = dciodvfy_errors(self.files[1][0])
        errors, report = dciodvfy_errors(kept[0])
        self.assertEqual([line for line in errors if line not in own], [], report)

        # The exam closed, the program ended and started again, the study opened again. The pane
        # gets the keys once clicked with the selection tool.
        self.choose_tool(SELECT_TOOL)
        self.display.tool("xdotool", "mousemove", str(left + 20), str(top + height - 20), "click", "1")
        self.key("c")
        # The close may ask first ("This exam", then the study list, are chosen).
        closed = wait_for(lambda: self.display.windows("^CD Publisher$", p.pid, visible_only=True) or
                          self.display.windows("^Close exam$", p.pid, visible_only=True), 60)
        if closed and not self.display.windows("^CD Publisher$", p.pid, visible_only=True):
            self.display.answer("^Close exam$", p.pid)
        closed = wait_for(lambda: self.display.windows("^CD Publisher$", p.pid, visible_only=True), 60)
        self.assertTrue(closed, "the exam did not close")
        exam_close_screen_test.ExamCloseTest.quit_without_exam(self, p)
        p = self.open_study()
        pane = self.shown_pane(p)
        self.assertFalse(self.line_shown(start, end), "the distance shows before the state is applied")
        # A new distance on screen, below the kept one: applying the kept state, the first entry
        # after "Apply Presentation State", would replace it, so the program asks first, and No
        # keeps it.
        below = (start[0], start[1] + height // 4)
        below_end = (end[0], end[1] + height // 4)
        self.choose_tool(DISTANCE_TOOL)
        self.drag("1", below, [((end[0] - start[0]) // 6, (end[1] - start[1]) // 6)] * 6)
        self.display.tool("xdotool", "mousemove", str(end[0] + 80), str(end[1] + 80))
        self.assertTrue(wait_for(lambda: self.line_shown(below, below_end), 60), "no distance drawn after the restart")
        asked = lambda: self.display.windows("^Information$", p.pid, visible_only=True)  # noqa: E731
        self.assertTrue(self.states_menu(p, pane, "Down", "Return", done=asked),
                        "no question before the annotations are replaced\n" + self.home.output(p)[-3000:])
        # The entry chosen was the kept state's (command 1000: state number 1).
        self.assertIn("[CV2DView::CmdExcute] 1000", self.home.output(p))
        self.display.tool("xdotool", "windowfocus", "--sync", asked()[0], "key", "Escape")
        self.assertTrue(wait_for(lambda: not asked(), 60))
        self.assertTrue(wait_for(lambda: self.line_shown(below, below_end), 10), "No did not keep the distance")
        self.assertFalse(self.line_shown(start, end), "No applied the kept state")

        # Chosen again and answered Yes: the kept distance shows where it was drawn before the
        # restart, in place of the new one.
        self.choose_tool(SELECT_TOOL)
        self.assertTrue(self.states_menu(p, pane, "Down", "Return", done=asked),
                        "no question the second time\n" + self.home.output(p)[-3000:])
        self.assertTrue(self.display.answer("^Information$", p.pid))
        self.assertTrue(wait_for(lambda: not asked(), 60))
        self.display.tool("xdotool", "mousemove", str(end[0] + 80), str(end[1] + 80))
        shown = wait_for(lambda: self.line_shown(start, end), 60)
        self.keep("kept-state-applied")
        self.assertTrue(shown, "the kept distance is not shown where it was\n" + self.home.output(p)[-3000:])
        self.assertFalse(self.line_shown(below, below_end), "the new distance stayed beside the kept state's")
        self.close(p)


if __name__ == "__main__":
    if not screens.PROGRAM:
        sys.exit("usage: kept_state_screen_test.py <x11 helpers> <Pelidor>")
    unittest.main()
