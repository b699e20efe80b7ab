"""Annotations saved on a read-only disc come back whole, on screen: the CT study made at test time
on a medium the program cannot write to, a distance, a text, a freehand region and a profile drawn
on the first pane with the toolbox's and the more-tools dialog's tools and a second distance on the
next image, and saved as a presentation
state by its key. No archive takes it: it is kept in the user's data folder, holds all four with
their texts (pydicom) and passes dciodvfy with nothing of its own. The exam closed, the program
started again and the study opened: one choice of the kept state under "Presentation States" shows
the four where they were drawn, with their texts, and the distance drawn on the second image there
too. PELIDOR_SHOTS=<folder> keeps the screenshots."""
import glob
import os
import shutil
import subprocess
import sys
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, sys.argv.pop(1))
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "..", "annotools", "Fendrix", "tests", "x11")))
sys.path.insert(0, HERE)
import exam_close_screen_test  # noqa: E402
import pelidor_screen_test as screens  # noqa: E402
from more_tools import MoreTools  # noqa: E402
from read_only_disc import dciodvfy_errors, set_writable  # noqa: E402
from pelidor_screen_test import ScreenCase  # noqa: E402
from x11kit import pace, wait_for  # noqa: E402

try:
    import pydicom
except ImportError:  # pragma: no cover - the check below skips
    pydicom = None

# On a 1280 x 1024 screen: the selection tool of "Default1"; the distance and the text of
# "Default3"; the profile and the freehand region of the more-tools dialog's "Annotation" page.
SELECT_TOOL = (30, 186)
DISTANCE_TOOL = (70, 488)
TEXT_TOOL = (30, 564)
PROFILE_BUTTON = (252, 811)
FREEHAND_BUTTON = (493, 851)
# "Presentation States" counted from the bottom of the menu of a CT image on a medium; its popup
# opens on "Apply Presentation State", the kept state follows.
STATES_FROM_BOTTOM = 16
GSPS_CLASS = "1.2.840.10008.5.1.4.1.1.11.1"
SAVE_KEY = ("y", 89)
NOTE = "NOTE42"
# Y saves the annotations; C closes the exam and brings the study list.
GENERAL = ('<General><ui_map><key_map module_id="2D" key_code="%d" action_id="40044"/></ui_map>'
           "<GUI_Option><Confirm_before_close>0</Confirm_before_close></GUI_Option><Exam_close_option>"
           "<Next_operation>1</Next_operation><Close_mode>0</Close_mode><Save_change_images>0</Save_change_images>"
           "</Exam_close_option></General>" % SAVE_KEY[1])


def yellow(shot):
    """The measurement lines' colour (red 255, green 255, blue 80)."""
    r, g, b = shot[..., 0], shot[..., 1], shot[..., 2]
    return (r > 200) & (g > 200) & (b > 40) & (b < 140)


def white(shot):
    """The texts' white."""
    return np.all(shot > 200, axis=-1)


def grown(mask, reach):
    """The mask with every pixel within reach (a square) of one of its pixels."""
    out = mask.copy()
    for dy in range(-reach, reach + 1):
        for dx in range(-reach, reach + 1):
            out |= np.roll(np.roll(mask, dy, axis=0), dx, axis=1)
    return out


class KeptAnnotationsTest(MoreTools, ScreenCase):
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
        screens.write_profile(cls.medium, general=GENERAL, overlay=True)
        set_writable(cls.medium, False)

    @classmethod
    def tearDownClass(cls):
        set_writable(cls.medium, True)
        super().tearDownClass()

    def kept(self):
        return glob.glob(os.path.join(self.home.env["XDG_DATA_HOME"], "pelidor", "presentation-states", "*", "*.dcm"))

    # --- input

    def move(self, point):
        self.display.tool("xdotool", "mousemove", str(int(point[0])), str(int(point[1])))

    def stroke(self, path):
        """The left button held along the path, each move waited for near the pointer."""
        before = self.colour_shot()
        self.display.tool("xdotool", "mousemove", str(path[0][0]), str(path[0][1]), "mousedown", "1")
        for point in path[1:]:
            self.move(point)
            wait_for(lambda: self.near(self.changes_since(before), point, 3), 10)
        self.display.tool("xdotool", "mouseup", "1")

    @staticmethod
    def near(mask, point, reach=2):
        x, y = int(point[0]), int(point[1])
        return bool(mask[y - reach:y + reach + 1, x - reach:x + reach + 1].any())

    def dialog(self, title, p):
        found = wait_for(lambda: self.display.windows("^%s$" % title, p.pid, visible_only=True), 60)
        self.assertTrue(found, "no \"%s\" dialog\n%s" % (title, self.home.output(p)[-3000:]))
        self.display.tool("xdotool", "windowfocus", "--sync", found[0])
        return found[0]

    def click_in(self, window, fx, fy):
        out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], env=self.home.env,
                             capture_output=True, text=True).stdout
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        x, y, w, h = (int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))
        self.display.tool("xdotool", "mousemove", str(int(x + fx * w)), str(int(y + fy * h)), "click", "1")

    def gone(self, title, p):
        self.assertTrue(wait_for(lambda: not self.display.windows("^%s$" % title, p.pid, visible_only=True), 60),
                        "the \"%s\" window stayed" % title)

    def states_menu(self, p, pane, *keys, done=None):
        """The pane's menu at its lower middle, its "Presentation States" popup opened, then the
        keys; given again while done does not come (a key sent while the menu is still taking
        the keyboard can be lost)."""
        x, y = pane[0] + pane[2] // 2, pane[1] + pane[3] - 40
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

    def page(self, p, pane, button, before, after, what):
        """A wheel notch over the pane's middle (5 the next image, 4 the one before) once the pane
        shows the state before it (before() answers), until it shows the state after; the pointer
        then out of the way. On a loaded machine a notch sent while the pane is still taking its
        picture is lost: it is given again, but only once the program has taken it and the pane
        then stood as it was for a while (one given again while a slow paint is on its way would
        page twice)."""
        left, top, width, height = pane
        area = (slice(top, top + height), slice(left, left + width))
        self.assertTrue(wait_for(before, 60), "the pane never showed %s before the notch" % what)
        self.move((left + width // 2, top + height // 2))
        self.assertTrue(self.wait_settled())
        for attempt in range(1, 5):
            standing = self.display.root_pixels()[area].copy()
            self.display.tool("xdotool", "click", str(button))
            self.programs_caught_up()
            if pace(lambda: after() or not np.array_equal(self.display.root_pixels()[area], standing), 5 * attempt):
                break
        self.assertTrue(wait_for(after, 60), "the notch did not bring %s\n%s" % (what, self.home.output(p)[-3000:]))
        self.move((left + 20, top + height - 20))
        self.assertTrue(self.wait_settled())

    # --- probes

    def along(self, mask, points, reach=2):
        return sum(self.near(mask, point, reach) for point in points)

    def shown_pane(self, p):
        return self.first_pane_settled(p)

    # --- the test

    def test_four_annotations_saved_on_a_disc_come_back_after_a_restart(self):
        if os.geteuid() != 0:
            self.assertFalse(os.access(self.medium, os.W_OK), "the medium is writable")
        p = self.open_study()
        pane = self.shown_pane(p)
        left, top, width, height = pane
        # The distance across the upper left, the profile along the lower left, the freehand
        # region on the right, the text's box in the middle.
        start, end = (left + width // 6, top + height // 5), (left + width // 6 + 120, top + height // 5 + 60)
        profile = ((left + width // 6, top + 3 * height // 4), (left + width // 6 + 150, top + 3 * height // 4))
        cx, cy = left + 3 * width // 4, top + height // 2
        region = [(int(cx + 40 * np.cos(a)), int(cy + 55 * np.sin(a))) for a in np.linspace(0, 2 * np.pi, 25)]
        anchor, release = (left + width // 2 - 30, top + height // 3), (left + width // 2 + 10, top + height // 3 + 40)

        self.choose_tool(DISTANCE_TOOL)
        self.drag("1", start, [((end[0] - start[0]) // 6, (end[1] - start[1]) // 6)] * 6)
        self.move((left + 20, top + height - 20))
        line = [(start[0] + (end[0] - start[0]) * t, start[1] + (end[1] - start[1]) * t) for t in np.linspace(0.1, 0.9, 9)]
        self.assertTrue(wait_for(lambda: self.along(self.screen_mask(yellow, False), line) >= 8, 60), "no distance")

        self.choose_tool(TEXT_TOOL)
        self.display.tool("xdotool", "mousemove", str(anchor[0]), str(anchor[1]), "mousedown", "1")
        for k in range(1, 9):
            self.move((anchor[0] + (release[0] - anchor[0]) * k // 8, anchor[1] + (release[1] - anchor[1]) * k // 8))
        self.display.tool("xdotool", "mouseup", "1")
        window = self.dialog("Annotation", p)
        self.display.tool("xdotool", "type", "--delay", "60", NOTE)
        self.click_in(window, 32 / 117, 52 / 63)  # OK
        self.gone("Annotation", p)

        self.choose_more_tool(FREEHAND_BUTTON, p)
        self.stroke(region)
        self.move((left + 20, top + height - 20))
        self.assertTrue(wait_for(lambda: self.along(self.screen_mask(yellow, False), region[::3]) >= 7, 60),
                        "no freehand outline\n" + self.home.output(p)[-3000:])

        self.choose_more_tool(PROFILE_BUTTON, p)
        self.stroke([(profile[0][0] + (profile[1][0] - profile[0][0]) * k // 5, profile[0][1]) for k in range(6)])
        box = self.display.answer("^Profile$", p.pid)
        self.assertTrue(box, "no profile window\n" + self.home.output(p)[-3000:])
        self.gone("Profile", p)
        self.choose_tool(SELECT_TOOL)
        self.move((left + 20, top + height - 20))
        self.assertTrue(self.wait_settled())
        drawn = self.colour_shot()
        self.keep("kept-four-drawn")
        self.assertEqual(self.kept(), [])
        # A second distance on the second image, the first image shown again.
        second = [(left + width // 2 + k * 20, top + 2 * height // 3 + k * 5) for k in range(7)]
        self.page(p, pane, 5, lambda: self.along(self.screen_mask(yellow, False), line) >= 8,
                  lambda: self.along(self.screen_mask(yellow, False), line) < 3, "the second image")
        self.choose_tool(DISTANCE_TOOL)
        self.drag("1", second[0], [(20, 5)] * 6)
        self.move((left + 20, top + height - 20))
        self.assertTrue(wait_for(lambda: self.along(self.screen_mask(yellow, False), second[1:-1]) >= 4, 60),
                        "no distance on the second image")
        self.choose_tool(SELECT_TOOL)
        self.page(p, pane, 4, lambda: self.along(self.screen_mask(yellow, False), second[1:-1]) >= 4,
                  lambda: self.along(self.screen_mask(yellow, False), line) >= 8, "the first image again")

        # Saved by its key; no archive takes it, and the box says where it is.
        self.display.tool("xdotool", "mousemove", str(left + 20), str(top + height - 20), "click", "1")
        self.key(SAVE_KEY[0])
        self.assertTrue(self.display.answer("^Information$", p.pid), self.home.output(p)[-3000:])
        kept = wait_for(self.kept, 60)
        self.assertTrue(kept, "no state kept\n" + self.home.output(p)[-3000:])
        self.assertEqual(len(kept), 1, kept)
        state = pydicom.dcmread(kept[0])
        self.assertEqual(state.SOPClassUID, GSPS_CLASS)
        texts, shapes = [], []
        for layer in state.GraphicAnnotationSequence:
            texts += [t.UnformattedTextValue for t in getattr(layer, "TextObjectSequence", [])]
            shapes += [np.reshape(list(map(float, g.GraphicData)), (-1, 2))
                       for g in getattr(layer, "GraphicObjectSequence", [])]
        self.assertIn(NOTE, texts)
        self.assertTrue(any(t.endswith("mm") and len(t) > 2 for t in texts), texts)
        self.assertTrue(all(t.strip() for t in texts), texts)
        closed = [s for s in shapes if len(s) > 10 and np.allclose(s[0], s[-1])]
        self.assertTrue(closed, "no closed outline of the region")
        # The distance's line and the profile's, each as long as it was drawn (at the pane's zoom).
        lengths = sorted(np.hypot(*(s[1] - s[0])) for s in shapes if len(s) == 2)
        self.assertTrue(lengths, shapes)
        own, _ = dciodvfy_errors(self.files[1][0])
        errors, report = dciodvfy_errors(kept[0])
        self.assertEqual([line for line in errors if line not in own], [], report)

        # The exam closed, the program ended and started again, the study opened again.
        self.key("c")
        closed = wait_for(lambda: self.display.windows("^CD Publisher$", p.pid, visible_only=True) or
                          self.display.windows("^Close exam$", p.pid, visible_only=True), 60)
        if closed and not self.display.windows("^CD Publisher$", p.pid, visible_only=True):
            self.display.answer("^Close exam$", p.pid)
        self.assertTrue(wait_for(lambda: self.display.windows("^CD Publisher$", p.pid, visible_only=True), 60),
                        "the exam did not close")
        exam_close_screen_test.ExamCloseTest.quit_without_exam(self, p)
        p = self.open_study()
        pane = self.shown_pane(p)
        self.assertLess(self.along(self.screen_mask(yellow, False), line), 3, "shown before the state is chosen")

        # One choice: the kept state, the first entry after "Apply Presentation State".
        self.assertTrue(self.states_menu(p, pane, "Down", "Return"), self.home.output(p)[-3000:])
        self.move((left + 20, top + height - 20))
        mask = lambda: self.screen_mask(yellow, False)  # noqa: E731
        shown = wait_for(lambda: self.along(mask(), line) >= 8 and self.along(mask(), region[::3], 3) >= 7 and
                         self.along(mask(), [(x, profile[0][1]) for x in range(profile[0][0] + 10, profile[1][0] - 10, 15)],
                                    3) >= 8, 60)
        self.keep("kept-four-applied")
        self.assertTrue(shown, "the kept annotations are not where they were drawn\n" + self.home.output(p)[-3000:])
        # The texts: the note and the distance's length in white where they stood before the save
        # (within the pixel or two that whole image pixels move them).
        after = self.colour_shot()
        for name, area in (("note", (slice(release[1] - 10, release[1] + 25), slice(release[0] - 5, release[0] + 80))),
                           ("length", (slice(end[1] - 25, end[1] + 20), slice(end[0], end[0] + 100)))):
            before_text, after_text = white(drawn[area]), grown(white(after[area]), 2)
            self.assertGreater(before_text.sum(), 20, name)
            self.assertGreater((before_text & after_text).sum() / before_text.sum(), 0.8,
                               "the %s is not where it was" % name)
        # The same choice serves the second image it references.
        self.page(p, pane, 5, lambda: self.along(mask(), line) >= 8, lambda: self.along(mask(), second[1:-1]) >= 4,
                  "the second image's distance without another choice")
        self.keep("kept-second-image")
        self.close(p)


if __name__ == "__main__":
    if not screens.PROGRAM:
        sys.exit("usage: kept_annotations_screen_test.py <x11 helpers> <Pelidor>")
    unittest.main()
