"""Curve lengths, line profiles and the pixel-spacing calibration in the running program: a study
made at test time (pydicom, dcmmkdir; profile_medium) opened from the study list; the curve, the
profile and the calibration chosen on the more-tools dialog's "Annotation" page and drawn with
xdotool, each stroke waiting until the picture shows it. Screenshot probes find the curve and its
box, the profile's line and end triangles, the red calibration line; the profile's CSV exported
through its menu is read by Python's csv against pydicom's pixels, and the texts of the view's
saved presentation state against numpy's lengths before and after a calibration.
PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import csv
import os
import re
import shutil
import sys
import tempfile
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "..", "..", "app", "Shell", "tests", "x11")))

import measure_screen_test  # noqa: E402
import more_tools  # noqa: E402
from more_tools import MoreTools  # noqa: E402
import pelidor_screen_test as screen  # noqa: E402  takes the program from the command line
import region_shapes_screen_test as shapes  # noqa: E402
from x11kit import XDisplay, pace, wait_for  # noqa: E402

try:
    import pydicom
    import profile_medium
except ImportError:  # pragma: no cover - the check below skips
    pydicom = None

# On a 1280 x 1024 screen: the selection tool of "Default1"; on the "Annotation" page (rows of
# 12, the 2D view's nine first) the profile (4th), the calibration (6th) and the viewer's curve
# (18th); the panes of the default layout.
SELECT_TOOL = (30, 186)
PROFILE_BUTTON = (252, 811)
CALIBRATION_BUTTON = (331, 811)
CURVE_BUTTON = (331, 851)
PANES = ((200, 48, 540, 464), (740, 48, 540, 464))
SAVE_KEY = measure_screen_test.SAVE_KEY


def line_coloured(shot):
    """The measurement lines' yellow (red 255, green 255, blue 80)."""
    return shapes.yellow(shot)


def red(shot):
    r, g, b = shot[..., 0], shot[..., 1], shot[..., 2]
    return (r > 200) & (g < 60) & (b < 60)


class ProfileScreenTest(MoreTools, screen.ScreenCase):
    OVERLAY = True
    saved_states = measure_screen_test.MeasureScreenTest.saved_states
    save_state = measure_screen_test.MeasureScreenTest.save_state
    texts_and_lines = staticmethod(measure_screen_test.MeasureScreenTest.texts_and_lines)
    move = shapes.RegionShapesScreenTest.move
    near = staticmethod(shapes.RegionShapesScreenTest.near)
    choose_again = shapes.RegionShapesScreenTest.choose_again

    @classmethod
    def setUpClass(cls):
        for name in ("import", "dcmmkdir", "xdotool", "xclip"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        if pydicom is None:
            raise unittest.SkipTest("pydicom missing")
        cls.display = XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-profile-")
        cls.medium, cls.files = profile_medium.make_medium(cls.folder)
        keys = '<General><ui_map><key_map module_id="2D" key_code="%d" action_id="40044"/></ui_map></General>'
        screen.write_profile(cls.medium, general=keys % SAVE_KEY[1], overlay=True)

    def setUp(self):
        super().setUp()
        self.home.env["TMPDIR"] = os.path.join(self.home.root, "tmp")
        os.makedirs(self.home.env["TMPDIR"])

    # --- input, each step waited for on the picture

    def changed_near(self, before, point, reach=3):
        return lambda: self.near(self.changes_since(before), point, reach)

    def click_point(self, point, button="1"):
        before = self.colour_shot()
        self.move(point)
        self.display.tool("xdotool", "click", button)
        return before

    def stroke(self, start, end, steps=5, release=True, level=False):
        """The left button held from start to end, each move waited for near the pointer, or
        at the pointer's column on the start's row for a line that stays level."""
        before = self.colour_shot()
        self.display.tool("xdotool", "mousemove", str(start[0]), str(start[1]), "mousedown", "1")
        for k in range(1, steps + 1):
            point = (start[0] + (end[0] - start[0]) * k // steps, start[1] + (end[1] - start[1]) * k // steps)
            self.move(point)
            drawn = (point[0], start[1]) if level else point
            pace(self.changed_near(before, drawn, 6), 10)
        if release:
            self.display.tool("xdotool", "mouseup", "1")

    def close_box(self, title, p):
        box = self.display.answer(title, p.pid)
        self.assertTrue(box, "no \"%s\" window\n%s" % (title, self.home.output(p)[-3000:]))
        self.assertTrue(wait_for(lambda: not self.display.windows(title, p.pid, visible_only=True), 30),
                        "the \"%s\" window stayed" % title)

    # --- the test

    def test_curves_profiles_and_calibration(self):
        p = self.start_and_open_first_row()
        self.assertTrue(self.wait_settled(), "the screen never stood still after the study showed")
        self.keep("profile-start")
        self.check_curve(p)
        self.check_profile(p)
        self.check_mr_profile(p)
        self.check_calibration(p)
        self.close(p)

    def check_curve(self, p):
        self.choose_more_tool(CURVE_BUTTON, p)
        a, b = (300, 150), (500, 300)
        # A right click ends the curve on the point it is made at.
        before = self.click_point(a)
        self.move(b)
        self.assertTrue(wait_for(self.changed_near(before, b), 30), "the curve did not follow\n" + self.home.output(p)[-3000:])
        self.click_point(b, "3")
        middle = ((a[0] + b[0]) // 2, (a[1] + b[1]) // 2)
        self.assertTrue(wait_for(lambda: self.near(line_coloured(self.display.root_pixels()), middle), 30),
                        "no curve between its points\n" + self.home.output(p)[-3000:])
        box = lambda: (self.screen_colour[b[1] + 8:b[1] + 30, b[0] + 8:b[0] + 90].min(axis=2) > 225).sum()  # noqa: E731
        self.assertTrue(wait_for(lambda: box() > 20), "no text box beside the curve's second point")
        self.keep("profile-curve")
        (x0, _), (x1, _) = self.assert_curve_length(p, 0.4, 0.5)
        self.image_per_screen = (x1 - x0) / (b[0] - a[0])

    def assert_curve_length(self, p, across, down):
        """The curve's text in the saved state against numpy's length of its stored points."""
        texts, lines = self.texts_and_lines(self.save_state(p))
        curves = [line for line in lines if len(line) == 2]
        lengths = [float(m.group(1)) for m in (re.match(r"([0-9.]+)mm$", t) for t in texts) if m]
        self.assertTrue(curves and lengths, "%s %s" % (texts, lines))
        (x0, y0), (x1, y1) = curves[0]
        expected = np.hypot(across * (x1 - x0), down * (y1 - y0))
        self.assertLess(min(abs(v - expected) for v in lengths), 0.05, "%s against numpy's %.3f" % (texts, expected))
        return curves[0]

    def check_profile(self, p):
        self.choose_more_tool(PROFILE_BUTTON, p)
        # Inside the picture, which its pixels 0.5 mm high and 0.4 mm wide show narrower than
        # its pane.
        start, end = (320, 400), (520, 400)
        self.stroke(start, end)
        self.assertTrue(wait_for(lambda: self.display.windows("^Profile$", p.pid, visible_only=True), 60),
                        "no profile dialog\n" + self.home.output(p)[-3000:])
        self.keep("profile-dialog")
        self.close_box("^Profile$", p)
        # The line and, 5 pixels in from each end, its triangles 4 pixels off the line, once the
        # view has drawn again where the dialog stood.
        def triangles(coloured):
            return all(self.near(coloured, (x, start[1] - 3), 1) and self.near(coloured, (x, start[1] + 3), 1)
                       for x in (start[0] + 5, end[0] - 5))
        # The line looked at on the look that showed the triangles: the view draws again in parts.
        found = wait_for(lambda: (lambda coloured: [coloured] if triangles(coloured) else None)(
            line_coloured(self.display.root_pixels())))
        self.assertTrue(found, "no triangles at the ends")
        self.keep("profile-line")
        coloured = found[0]
        self.assertTrue(self.near(coloured, ((start[0] + end[0]) // 2, start[1]), 1), "no profile line")
        self.assertFalse(self.near(coloured, ((start[0] + end[0]) // 2, start[1] - 3), 1), "a triangle mid-line")
        rows = self.export_profile(p, ((start[0] + end[0]) // 2, start[1]), "ct.csv")
        self.assert_profile_rows(rows, pydicom.dcmread(self.files[0]).pixel_array)

    def check_mr_profile(self, p):
        """On the MR, whose values run from 6000 to 7000, the minimum is at least 6000; a profile
        wholly outside the image shows its dialog all the same."""
        self.choose_again(PROFILE_BUTTON, p)
        # Inside the picture, narrower than its pane as the CT's.
        start, end = (840, 300), (1160, 300)
        self.stroke(start, end)
        self.close_box("^Profile$", p)
        rows = self.export_profile(p, ((start[0] + end[0]) // 2, start[1]), "mr.csv")
        counted = self.assert_profile_rows(rows, pydicom.dcmread(self.files[1]).pixel_array)
        self.assertGreaterEqual(counted.min(), 6000)
        self.choose_again(PROFILE_BUTTON, p)
        self.stroke((205, 420), (232, 470), steps=3)
        self.close_box("^Profile$", p)
        self.keep("profile-outside")

    def new_window(self, p, before):
        shown = set(self.display.windows(".*", p.pid, visible_only=True)) - before
        return sorted(shown) or None

    def calibration_mode(self, p, mode):
        """The calibration chosen: its mode dialog first, the mode's radio button clicked, OK."""
        self.display.tool("xdotool", "mousemove", str(more_tools.MORE_TOOLS[0]), str(more_tools.MORE_TOOLS[1]),
                          "click", "1")
        self.assertTrue(wait_for(self.more_tools_shown, 60), "no more-tools dialog")
        self.assertTrue(wait_for(self.page_settled(), 60))
        self.assertTrue(self.click_until(CALIBRATION_BUTTON[0], CALIBRATION_BUTTON[1], "1",
                                         lambda: self.display.windows("^Pixel spacing value calibration$", p.pid,
                                                                      visible_only=True)),
                        "no calibration mode dialog\n" + self.home.output(p)[-3000:])
        box = self.display.windows("^Pixel spacing value calibration$", p.pid, visible_only=True)[0]
        self.display.tool("xdotool", "windowfocus", "--sync", box)
        self.keep("profile-calibration-mode")
        out = self.display.tool("xdotool", "getwindowgeometry", "--shell", box).stdout
        place = dict(line.split("=", 1) for line in out.split() if "=" in line)
        # The themed radio icons, 28 pixels apart below the group's caption, each a light ring in
        # a dark square that shows a light dot in its middle while checked.
        dot = (int(place["X"]) + 38, int(place["Y"]) + 64 + 28 * mode)
        checked = lambda: self.screen_colour[dot[1] - 1:dot[1] + 1, dot[0] - 1:dot[0] + 1].min() > 200  # noqa: E731
        self.assertTrue(self.click_until(dot[0], dot[1], "1", checked), "the mode %d was not chosen" % mode)
        self.keep("profile-calibration-mode-chosen")
        self.key("Return")
        self.assertTrue(wait_for(lambda: not self.display.windows("^Pixel spacing value calibration$", p.pid,
                                                                  visible_only=True), 30))
        self.assertTrue(wait_for(self.panes_settled(), 60), "the panes never stood still after the dialog")

    def check_calibration(self, p):
        """Mode 1 (across, equal sides): a red line that stays level, 60 mm typed for it, and the
        curve measured again at numpy's new spacing; mode 3 brings the file's back."""
        self.calibration_mode(p, 1)
        start, end = (300, 420), (560, 440)
        before_windows = set(self.display.windows(".*", p.pid, visible_only=True))
        self.stroke(start, end, release=False, level=True)
        self.assertTrue(wait_for(lambda: self.near(red(self.colour_shot()), ((start[0] + end[0]) // 2, start[1]), 1), 30),
                        "no red level line\n" + self.home.output(p)[-3000:])
        self.keep("profile-calibration-line")
        self.display.tool("xdotool", "mouseup", "1")
        shown = wait_for(lambda: self.new_window(p, before_windows), 60)
        self.assertTrue(shown, "no calibration input\n" + self.home.output(p)[-3000:])
        self.keep("profile-calibration-input")
        left, top = self.input_place(shown)
        # 60 mm typed into "Input Real Length" for the level line, then OK.
        box = (left + 206, top + 69)
        self.move(box)
        self.display.tool("xdotool", "click", "--repeat", "3", "1")
        self.display.tool("xdotool", "type", "60")
        typed = lambda: self.screen_colour[box[1] - 6:box[1] + 6, box[0] - 40:box[0] - 20].min() < 100  # noqa: E731
        self.assertTrue(wait_for(typed, 10), "the length was not typed")
        self.keep("profile-calibration-typed")
        self.assertTrue(self.click_until(left + 95, top + 235, "1", lambda: not self.new_window(p, before_windows)),
                        "the input stayed")
        spacing = 0.4 * 60 / ((end[0] - start[0]) * self.image_per_screen * 0.4)
        self.keep("profile-calibrated")
        self.focus_view()
        self.assert_curve_length(p, spacing, spacing)
        self.check_calibration_refusals(p, spacing)
        # Mode 3 brings the file's spacing back at once.
        self.calibration_mode(p, 3)
        self.focus_view()
        self.assert_curve_length(p, 0.4, 0.5)

    def check_calibration_refusals(self, p, spacing):
        """A click of no length opens nothing; a real length of 0 says the calibration failed and
        keeps the spacing."""
        self.calibration_mode(p, 1)
        before_windows = set(self.display.windows(".*", p.pid, visible_only=True))
        self.click_point((400, 440))
        self.assertFalse(wait_for(lambda: self.new_window(p, before_windows), 3), "an input for a click")
        self.stroke((300, 440), (500, 440), release=False)
        self.display.tool("xdotool", "mouseup", "1")
        shown = wait_for(lambda: self.new_window(p, before_windows), 60)
        self.assertTrue(shown, "no calibration input\n" + self.home.output(p)[-3000:])
        left, top = self.input_place(shown)
        box = (left + 206, top + 69)
        self.move(box)
        self.display.tool("xdotool", "click", "--repeat", "3", "1")
        self.display.tool("xdotool", "type", "0")
        self.keep("profile-calibration-zero")
        self.click_point((left + 95, top + 235))
        self.assertTrue(wait_for(lambda: self.display.windows("^Information$", p.pid, True)),
                        "no failure message\n" + self.home.output(p)[-3000:])
        self.keep("profile-calibration-failed")
        self.display.answer("^Information$", p.pid)
        self.assertTrue(wait_for(lambda: not self.new_window(p, before_windows), 30), "the message stayed")
        self.focus_view()
        self.assert_curve_length(p, spacing, spacing)

    def focus_view(self):
        """Keys reach the view again: the selection tool, then a click on the first pane's corner."""
        self.choose_tool(SELECT_TOOL)
        self.assertTrue(wait_for(self.panes_settled(), 60), "the panes never stood still")
        self.move((640, 470))
        self.display.tool("xdotool", "click", "1")

    def input_place(self, windows):
        """The top-left of the largest of the windows (the calibration's input)."""
        best = None
        for window in windows:
            out = self.display.tool("xdotool", "getwindowgeometry", "--shell", window).stdout
            place = dict(line.split("=", 1) for line in out.split() if "=" in line)
            area = int(place["WIDTH"]) * int(place["HEIGHT"])
            if best is None or area > best[0]:
                best = (area, int(place["X"]), int(place["Y"]))
        return best[1], best[2]

    def export_profile(self, p, mark, name):
        """The profile's menu at mark, its last item "Export to CSV...", the file read back."""
        self.choose_tool(SELECT_TOOL)
        self.assertTrue(wait_for(self.panes_settled(), 60), "the panes never stood still")
        self.move((mark[0] + 1, mark[1]))
        self.move(mark)
        self.assertTrue(self.click_until(mark[0], mark[1], "3", lambda: self.light_face(self.screen_frame(False), *mark)),
                        "no menu at the profile")
        self.keep("profile-menu")
        # "View Info", the annotation items (Delete, the two Delete all, Properties.., Copy), export.
        self.key(*(["Down"] * 7), "Return")
        target = os.path.join(self.home.root, name)
        dialog = wait_for(lambda: self.display.windows("^Save As$", p.pid, visible_only=True), 60)
        self.assertTrue(dialog, "no save dialog\n" + self.home.output(p)[-3000:])
        self.display.tool("xdotool", "windowfocus", "--sync", dialog[0])
        self.display.tool("sh", "-c", "printf %s '" + target + "' | xclip -selection clipboard >/dev/null 2>&1")
        self.display.tool("xdotool", "key", "ctrl+a", "ctrl+v")
        self.assertTrue(wait_for(lambda: self.display.tool("xclip", "-selection", "clipboard", "-o").stdout == target, 10))
        self.display.tool("xdotool", "key", "Return")
        self.assertTrue(wait_for(lambda: os.path.exists(target), 60), "no CSV written\n" + self.home.output(p)[-3000:])
        self.assertTrue(wait_for(lambda: not self.display.windows("^Save As$", p.pid, visible_only=True), 30))
        with open(target, newline="") as f:
            return list(csv.reader(f))

    def assert_profile_rows(self, rows, pixels):
        """Every value of a level line equals pydicom's pixel at the truncated steps from its start
        (the start's column plus the step); the figures are numpy's over the samples inside."""
        self.assertEqual(rows[0], ["Export profile infomation"])
        figures = {row[1]: row[2] for row in rows[2:8]}
        x0, y0 = map(int, re.match(r"\((-?\d+)  (-?\d+)\)", figures["Start point"]).groups())
        self.assertEqual(rows[9], ["", "#", "Value"])
        values = np.array([int(row[2]) for row in rows[10:]])
        self.assertEqual([int(row[1]) for row in rows[10:]], list(range(len(values))))
        columns = x0 + np.arange(len(values))
        inside = (columns >= 0) & (columns < pixels.shape[1])
        expected = np.where(inside, pixels[y0, np.clip(columns, 0, pixels.shape[1] - 1)], -1024)
        np.testing.assert_array_equal(values, expected)
        counted = values[inside]
        self.assertEqual(int(figures["Min"]), counted.min())
        self.assertEqual(int(figures["Max"]), counted.max())
        self.assertEqual(int(figures["Mean"]), int(counted.mean()))
        return counted


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
