"""Keys and toolbox buttons in the running program under Xvfb (1280 x 1024), on a medium made at
test time of one patient with two CT studies (three series, then two) whose viewer settings
offer the layouts "1 X 2" and "2 X 1". The first study opened from the study list: key 2 shows
its second series in the active pane (probes against dcmj2pnm's renders); the toolbox's layout
list (which offers them after "Layout Choice" and ends with "Config...") then lays the monitor
out as "1 X 2", two image sets side by side; W shows the study list again, from which the second
study is opened; the toolbox's previous-exam button then shows the first study in the monitor
and its next-exam button the second again. Then, in full screen on the key the settings give it,
the panes fill the monitor and the toolbox floats over the top edge under the pointer: its
previous-exam button shows the first study (the frame staying in full screen) and its close-exam
button closes it after asking. One start of the program. PELIDOR_SHOTS=<folder> keeps the screenshots to look at.
Skips where the screen tests skip."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..",
                                "app", "Shell", "tests", "x11"))

import ct_medium  # noqa: E402
import pelidor_screen_test as screen  # noqa: E402  takes the program from the command line
from x11kit import XDisplay, wait_for  # noqa: E402

IMAGES = 2
# The toolbox on the left, 100 pixels wide: its layout list below the header and the
# hanging-protocol switch; the list's items drop below it, one row each.
LAYOUT_LIST = (45, 80)
ITEM_TOP = 25
# The previous-exam and next-exam buttons beside the patient information at the toolbox's top.
PREV_EXAM = (16, 19)
NEXT_EXAM = (84, 19)
# The floating toolbox over the top edge in full screen: its previous-exam button and the
# close-exam button at the right of its third row.
FLOAT_PREV_EXAM = (115, 15)
FLOAT_CLOSE_EXAM = (265, 71)
TOOLBOX_BACKGROUND = (108, 111, 133)
ITEM_PITCH = 19
# F11 toggles full screen (the action has no key of its own until a user gives it one).
FULL_SCREEN_KEY = 122
LAYOUTS = ("<General><Layout_Setting><IS_Preset_Sequence><User_Define_Preset/><Selected_preset>"
           "<Default>1 X 2|2 X 1|</Default><UserDefine/></Selected_preset></IS_Preset_Sequence>"
           "</Layout_Setting><ui_map><key_map module_id=\"SYSTEM\" key_code=\"%d\" action_id=\"45053\"/></ui_map>"
           "</General>" % FULL_SCREEN_KEY)


def make_medium(root):
    """Study 1: three CT series; study 2, the same patient's: two. Files by series (1 to 3 and
    "B1", "B2")."""
    medium = os.path.join(root, "medium")
    files = {}
    groups = [(1, s, str(s), s) for s in (1, 2, 3)] + [(2, s, "B%d" % s, "B%d" % s) for s in (1, 2)]
    for study, series, name, key in groups:
        folder = os.path.join(medium, "DICOM", "S%d%s" % (study, name))
        os.makedirs(folder)
        files[key] = []
        for number in range(1, IMAGES + 1):
            path = os.path.join(folder, "I%d" % number)
            # Study 2's series are drawn as series 4 and 5: no image of it looks like one of study 1.
            ct_medium.write_image(path, series, number, study, patient=1, pattern=series + 3 if study == 2 else None,
                                  ct=True)
            files[key].append(path)
    names = [os.path.relpath(path, medium) for key in files for path in files[key]]
    subprocess.run(["dcmmkdir", "-q", "+D", "DICOMDIR"] + names, cwd=medium, check=True)
    return medium, files


class ExamKeysTest(screen.ScreenCase):
    @classmethod
    def setUpClass(cls):
        for name in ("import", "dcmmkdir", "dcmj2pnm", "xdotool"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.display = XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-exam-keys-")
        cls.medium, cls.files = make_medium(cls.folder)
        screen.write_profile(cls.medium, general=LAYOUTS)
        cls.renders = {}

    def press(self, p, key):
        """A key to the pane clicked last, which holds the focus."""
        self.display.tool("xdotool", "key", key)

    def images_in(self, shot, area):
        """The number of the area's two halves (left and right) that show an image."""
        left, top, width, height = area
        halves = [(left, top, width // 2, height), (left + width // 2, top, width - width // 2, height)]
        return sum(1 for half in halves if (lambda r: r is not None and r[2] > 40)(self.shown_image(shot, half)))

    def test_keys_layout_list_and_study_list(self):
        p, pane = self.opened_pane()
        self.keep("exam-keys-opened")

        # Key 2: the second series in the active pane.
        self.press(p, "2")
        shown = self.wait_for_image(pane, 2, 1)
        self.assertIsNotNone(shown, self.home.output(p)[-3000:])
        self.keep("exam-keys-series-2")

        # The layout list: "Layout Choice", a separator, then the configured "1 X 2" and "2 X 1".
        before = self.screenshot(False)
        self.display.tool("xdotool", "mousemove", str(LAYOUT_LIST[0]), str(LAYOUT_LIST[1]), "click", "1")

        def list_open():
            area = (slice(LAYOUT_LIST[1] + 14, LAYOUT_LIST[1] + 90), slice(10, 90))
            return np.abs(self.screen_grey[area] - before[area]).mean() > 10
        self.assertTrue(wait_for(list_open, 60), "the layout list did not open")
        self.keep("exam-keys-layout-list")
        # "1 X 2", the third item.
        self.display.tool("xdotool", "mousemove", str(LAYOUT_LIST[0]), str(LAYOUT_LIST[1] + ITEM_TOP + 2 * ITEM_PITCH),
                          "click", "1")

        def two_sets():
            """One row of two image sets: an image in each half of the monitor, none in its bottom
            rows, where the 2 x 2 layout's lower panes show the third series."""
            shot = self.screenshot()
            left = screen.FRAME_BARS_WIDTH
            bottom = shot[880:1000, left:]
            monitor = (left, 60, shot.shape[1] - left, 800)
            return bool((bottom > 8).mean() < 0.01) and self.images_in(shot, monitor) == 2
        laid_out = wait_for(two_sets, 60)
        self.keep("exam-keys-1x2")
        self.assertTrue(laid_out, self.home.output(p)[-3000:])
        # The keys go to a pane again.
        self.display.tool("xdotool", "mousemove", str(pane[0] + 40), str(pane[1] + pane[3] // 2), "click", "1")

        # W: the study list.
        self.press(p, "w")
        self.assertTrue(wait_for(lambda: self.display.windows("^CD Publisher$", p.pid, visible_only=True), 60),
                        self.home.output(p)[-3000:])
        self.keep("exam-keys-study-list")

        # The second study opened from the list as well; then the toolbox's exam buttons step
        # between the two in the monitor: previous shows the first study, next the second again.
        self.assertTrue(wait_for(lambda: self.row_height(self.screenshot(False)) is not None, 60),
                        "the study list was not drawn")
        self.open_row(p, self.second_row(), 60)
        self.keep("exam-keys-second-opened")
        previous = self.click_until(PREV_EXAM[0], PREV_EXAM[1], 1, lambda: self.shows_anywhere(1, 1))
        self.keep("exam-keys-previous-exam")
        self.assertTrue(previous, self.home.output(p)[-3000:])
        following = self.click_until(NEXT_EXAM[0], NEXT_EXAM[1], 1, lambda: self.shows_anywhere("B1", 1))
        self.keep("exam-keys-next-exam")
        self.assertTrue(following, self.home.output(p)[-3000:])
        self.floating_toolbox_steps(p, pane)

    def floating_toolbox_steps(self, p, pane):
        """In full screen (the key the settings give it) the panes take the whole monitor and the
        toolbox floats over the top edge when the pointer touches it: its previous-exam button
        shows the first study, still in full screen, and its close-exam button asks, then closes
        that study."""
        self.float_toolbox(p, pane, "B1")
        previous = self.click_until(FLOAT_PREV_EXAM[0], FLOAT_PREV_EXAM[1], 1, lambda: self.shows_anywhere(1, 1, left=0))
        self.keep("exam-keys-floating-previous")
        self.assertTrue(previous, self.home.output(p)[-3000:])
        self.float_toolbox(p, pane, 1)
        asked = self.click_until(FLOAT_CLOSE_EXAM[0], FLOAT_CLOSE_EXAM[1], 1,
                                 lambda: self.display.windows("^Close exam$", p.pid, visible_only=True))
        self.keep("exam-keys-floating-close")
        self.assertTrue(asked, "the close-exam button asked nothing: " + self.home.output(p)[-3000:])
        self.key("Return")
        closed = wait_for(lambda: not self.shows_anywhere(1, 1, left=0), 60)
        self.keep("exam-keys-floating-closed")
        self.assertTrue(closed, self.home.output(p)[-3000:])

    def float_toolbox(self, p, pane, series):
        """Full screen (on its key, unless the frame is in it already), the series' first image in
        a pane from the screen's left edge; then the pointer on the top edge until the toolbox
        floats there."""
        if self.is_toolbox(self.screen_colour[820, 50]):
            self.display.tool("xdotool", "mousemove", str(pane[0] + 40), str(pane[1] + pane[3] // 2), "click", "1")
            self.press(p, "F11")
        # The toolbox's column becomes the first pane's black border.
        full = wait_for(lambda: not self.is_toolbox(self.screen_colour[820, 50])
                        and self.shows_anywhere(series, 1, left=0), 60)
        self.keep("exam-keys-full-screen")
        self.assertTrue(full, self.home.output(p)[-3000:])
        self.display.tool("xdotool", "mousemove", "640", "0")
        floating = wait_for(lambda: self.is_toolbox(self.screen_colour[5, 5]), 60)
        self.keep("exam-keys-floating")
        self.assertTrue(floating, "no floating toolbox at the top edge: " + self.home.output(p)[-3000:])

    @staticmethod
    def is_toolbox(pixel):
        return tuple(int(v) for v in pixel[:3]) == TOOLBOX_BACKGROUND

    def shows_anywhere(self, series, number, left=None):
        """Whether a pane of the monitor (laid out 2 x 2 or 1 x 2) shows that image; `left` is
        where the monitor area starts (right of the frame's bars unless given)."""
        shot = self.screenshot()
        frame = self.screen_frame(False)
        monitor = {} if left is None else {"left": left}
        for pane in self.panes(frame, rows=2, cols=2, **monitor) + self.panes(frame, rows=1, cols=2, **monitor):
            rect = self.shown_image(shot, pane)
            if rect is not None and rect[2] >= 16 and self.mismatch(shot, rect, series, number) <= screen.TOLERANCE:
                return True
        return False


if __name__ == "__main__":
    unittest.main()
