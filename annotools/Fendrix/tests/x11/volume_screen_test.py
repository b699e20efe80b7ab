"""The volume measure in the running program: a CT series of three images with Pixel Spacing
0.5\\0.4 (pydicom, dcmmkdir) opened from the study list, the volume tool of the more-tools
dialog's "Annotation" page chosen, which shows the "2D Volume Measurement" panel; for each of the
three formulas L is drawn on image 1, H and W on image 2 with xdotool, then OK. Probes find the
plus, cross and star markers on their images and the value box on W's image only; the lengths
and volumes the program traces equal numpy's hypot(0.04 dx, 0.05 dy) of each line's image points
and the formula. "Reset Width" redraws W, a dragged marker changes the volume by the record's
own formula, a measurement stored in the medium's burn.xml as image 3's "\\VM" element shows its
markers and box, "Properties..." of a marker's menu writes viewer_config.xml (read by xmllint) and
the markers follow the new line width; xmllint finds the panel's last formula there too.
PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

import numpy as np

try:
    import pydicom
except ImportError:  # pragma: no cover - the check below skips
    pydicom = None

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "..", "..", "app", "Shell", "tests", "x11")))

from more_tools import MoreTools  # noqa: E402
import notes_screen_test  # noqa: E402  its property dialog's width list
import pelidor_screen_test as screen  # noqa: E402  takes the program from the command line
from x11kit import XDisplay, pace, wait_for  # noqa: E402

# On a 1280 x 1024 screen: the volume measure, the eighth button of the "Annotation" page.
VOLUME_BUTTON = (412, 811)
PANEL = "2D Volume Measurement"
# The panel's controls, at dialog units of its template (280 x 196), as fractions of its window:
# a dialog unit is 1.52 pixels across and 1.34 down, under a caption band of 25.5 pixels.


def panel_fraction(x, y):
    return (x / 280.0, (25.5 + 1.34 * y) / (25.5 + 1.34 * 196))


FORMULA_RADIOS = (panel_fraction(40, 19), panel_fraction(40, 32), panel_fraction(40, 45))
RESET_WIDTH = panel_fraction(230, 104)
OK_BUTTON = panel_fraction(189, 179)
TRACE = re.compile(r"\[CVUIVolumeMeasure\] (\S+) mode (\d) \| L (\S+) at (\S+) (\S+) (\S+) (\S+) on (\S+) "
                   r"\| H (\S+) at (\S+) (\S+) (\S+) (\S+) on (\S+) \| W (\S+) at (\S+) (\S+) (\S+) (\S+) on (\S+) "
                   r"\| volume (\S+) at (\S+) (\S+) on (\S+) \| study (\S+)")
FACTORS = (0.52, 0.52, 0.71)


def yellow(shot):
    """The markers' colour (red 255, green 255, blue 80)."""
    r, g, b = shot[..., 0], shot[..., 1], shot[..., 2]
    return (r > 200) & (g > 200) & (b > 40) & (b < 140)


def white(shot):
    return shot.min(axis=2) > 235


def volume_of(mode, l, h, w):
    return FACTORS[mode] * l * (w if mode == 1 else h) * w


class VolumeScreenTest(MoreTools, screen.ScreenCase):
    @classmethod
    def setUpClass(cls):
        for name in ("import", "xdotool", "xmllint", "dcmmkdir"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        if pydicom is None:
            raise unittest.SkipTest("pydicom missing")
        import volume_medium
        cls.medium_module = volume_medium
        cls.display = XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-volume-")
        cls.medium, cls.files = volume_medium.make_medium(cls.folder)
        screen.write_profile(cls.medium, overlay=True)
        cls.renders = {}

    # --- input

    def move(self, point):
        self.display.tool("xdotool", "mousemove", str(int(point[0])), str(int(point[1])))

    def click(self, point, button="1"):
        self.display.tool("xdotool", "mousemove", str(int(point[0])), str(int(point[1])), "click", button)

    def geometry(self, window):
        out = subprocess.run(["xdotool", "getwindowgeometry", "--shell", window], env=self.home.env,
                             capture_output=True, text=True).stdout
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values["X"]), int(values["Y"]), int(values["WIDTH"]), int(values["HEIGHT"])

    def panel(self, p):
        found = wait_for(lambda: self.display.windows("^%s$" % PANEL, p.pid, visible_only=True), 60)
        self.assertTrue(found, "no panel\n" + self.home.output(p)[-3000:])
        return found[0]

    def click_panel(self, window, where):
        x, y, w, h = self.geometry(window)
        self.click((x + where[0] * w, y + where[1] * h))

    # --- the screen

    def shown_number(self):
        """The image the pane shows, by its grey (1 to 3), or None."""
        left, top, wide, high = self.image
        shot = self.screenshot(False)
        # The lower right of the image, clear of the panel and the corner texts.
        part = shot[int(top + high * 0.82):int(top + high * 0.9), int(left + wide * 0.7):int(left + wide * 0.8)]
        for number, mean in enumerate(self.medium_module.MEANS, start=1):
            if abs(float(np.median(part)) - mean) < 12:
                return number
        return None

    def show_image(self, number):
        left, top, wide, high = self.image
        centre = (left + wide / 2, top + high * 0.9)
        for _ in range(4):
            now = wait_for(self.shown_number, 30)
            self.assertIsNotNone(now, "the image shown is none of the series'")
            if now == number:
                return
            self.move(centre)
            self.display.tool("xdotool", "click", "5" if number > now else "4")
            # Once the program has taken the notch the next image comes within a paint; a notch
            # that brought none is given again on the next round, which reads the image anew.
            self.programs_caught_up()
            pace(lambda: self.shown_number() not in (None, now), 5)
        # A look in the middle of a paint shows no image: the next whole one is compared.
        self.assertEqual(wait_for(self.shown_number, 30), number)

    def window_point(self, image_point):
        left, top, wide, high = self.image
        size = self.medium_module.SIZE
        return (left + image_point[0] * wide / size, top + image_point[1] * high / size)

    def marker(self, point, shape, half=4, strict=True):
        """Whether the marker of a shape (0 plus, 1 cross, 2 star) stands at a window point (within
        2 pixels: the image point it was stored as comes back truncated): its strokes' pixels are
        yellow and (strict) the places no stroke of it crosses are not; the dotted line being
        drawn may cross those."""
        mask = self.screen_mask(yellow)
        m = half
        strokes = (((-m, 0), (m, 0), (0, -m), (0, m)), ((-m, -m), (m, m), (m, -m), (-m, m)),
                   ((0, -m), (-m, m), (m, m), (-m, -3), (m, -3)))
        gaps = (((-m, -m), (m, m), (m, -m), (-m, m)), ((-m, 0), (m, 0), (0, -m), (0, m)), ((0, m), (m, 0), (-m, 0)))

        def at(x, y):
            on = all(mask[y + dy - 1:y + dy + 2, x + dx - 1:x + dx + 2].any() for dx, dy in strokes[shape])
            return on and (not strict or not any(mask[y + dy, x + dx] for dx, dy in gaps[shape]))
        x0, y0 = int(point[0]), int(point[1])
        return any(at(x0 + dx, y0 + dy) for dy in range(-2, 3) for dx in range(-2, 3))

    def box_shown(self, anchor):
        """White text right of and below a box's anchor (15, 15 off it)."""
        mask = self.screen_mask(white)
        x, y = int(round(anchor[0])) + 15, int(round(anchor[1])) + 15
        return int(mask[y:y + 80, x:x + 110].sum()) > 30

    def traced(self, p, count):
        found = [m for m in TRACE.finditer(self.home.output(p))]
        return found if len(found) >= count else None

    # --- drawing

    def draw_line(self, start, end, shape):
        """A line as a reader draws it: a click at its start, the mouse to its end (the dotted line
        and both markers follow), a click there."""
        a, b = self.window_point(start), self.window_point(end)
        self.click(a)
        self.move(((a[0] + b[0]) / 2, (a[1] + b[1]) / 2))
        self.move(b)
        followed = wait_for(lambda: self.marker(b, shape, strict=False) and self.marker(a, shape, strict=False), 60)
        if not followed:
            self.keep("volume-line-%d" % shape)
        self.assertTrue(followed, "no markers follow the line %s" % (shape,))
        self.click(b)

    def check_record(self, match, mode, lines):
        """The traced lengths against numpy's of the traced image points, the points against where
        the lines were drawn, and the volume against the formula."""
        values = match.groups()
        self.assertEqual(int(values[1]), mode)
        lengths = []
        for k, drawn in enumerate(lines):
            at = 2 + 6 * k
            value = float(values[at])
            points = np.array([float(v) for v in values[at + 1:at + 5]]).reshape(2, 2)
            if drawn is None:
                self.assertEqual(value, 0.0)
                lengths.append(0.0)
                continue
            np.testing.assert_allclose(points, np.array(drawn, dtype=float), atol=1.0)
            d = points[1] - points[0]
            self.assertAlmostEqual(value, float(np.hypot(0.04 * d[0], 0.05 * d[1])), places=3)
            lengths.append(value)
        volume = float(values[20])
        self.assertAlmostEqual(volume, volume_of(mode, *lengths), places=3)
        return lengths, volume

    def measure(self, p, mode, lines, traces):
        """One measurement by a formula: L on image 1, H (not in mode 1) and W on image 2."""
        try:
            self.choose_more_tool(VOLUME_BUTTON, p)
        except AssertionError:
            self.keep("volume-more-tools")
            raise
        panel = self.panel(p)
        self.keep("volume-panel")
        self.click_panel(panel, FORMULA_RADIOS[mode])
        self.show_image(1)
        self.draw_line(*lines[0], 0)
        self.assertTrue(wait_for(lambda: self.marker(self.window_point(lines[0][1]), 0), 60), "no L markers")
        self.show_image(2)
        if mode != 1:
            self.draw_line(*lines[1], 1)
            self.assertTrue(wait_for(lambda: self.marker(self.window_point(lines[1][1]), 1), 60), "no H markers")
        self.draw_line(*lines[2], 2)
        found = wait_for(lambda: self.traced(p, traces + 1), 60)
        self.assertTrue(found, "no volume traced\n" + self.home.output(p)[-3000:])
        return panel, found[-1]

    def ok(self, panel, p):
        self.click_panel(panel, OK_BUTTON)
        self.assertTrue(wait_for(lambda: not self.display.windows("^%s$" % PANEL, p.pid, visible_only=True), 60),
                        "the panel stayed")

    def test_volume_by_each_formula(self):
        p = self.open_study()
        # Read once the pane shows an image and every row is laid out: the frame can lay its panes
        # out again after the open.
        pane = self.first_pane_settled(p)
        # The pixels are shown 0.5 mm high and 0.4 mm wide.
        row, column = self.medium_module.PIXEL_SPACING
        self.image = screen.fitted(pane, self.medium_module.SIZE, row / column)
        self.assertTrue(wait_for(self.shown_number, 60), "no image shown\n" + self.home.output(p)[-3000:])
        self.keep("volume-opened")

        # Image points of each formula's lines: L, H, W.
        # The panel stands over the image's upper left: the lines keep off it.
        lines = {0: (((34, 6), (60, 16)), ((50, 36), (58, 58)), ((4, 40), (22, 46))),
                 1: (((36, 24), (58, 32)), None, ((34, 20), (60, 26))),
                 2: (((4, 42), (20, 60)), ((36, 8), (44, 30)), ((10, 58), (28, 62)))}
        panel, record = self.measure(p, 0, lines[0], 0)
        self.keep("volume-mode0")
        self.check_record(record, 0, lines[0])
        # "Reset Width": W drawn again, the volume follows.
        self.click_panel(panel, RESET_WIDTH)
        again = ((6, 52), (24, 40))
        self.draw_line(*again, 2)
        found = wait_for(lambda: self.traced(p, 2), 60)
        self.assertTrue(found, self.home.output(p)[-3000:])
        self.check_record(found[-1], 0, (lines[0][0], lines[0][1], again))
        self.ok(panel, p)
        w_end = self.window_point(again[1])
        self.assertTrue(wait_for(lambda: self.box_shown(w_end), 60), "no value box on W's image")
        # Each looked for in its own wait: the box may show on a look that caught the pane's paint
        # before its markers.
        h_end = self.window_point(lines[0][1][0])
        self.assertTrue(wait_for(lambda: self.marker(h_end, 1), 60), "no H marker on image 2")
        self.assertTrue(wait_for(lambda: self.marker(w_end, 2), 60), "no W marker on image 2")
        self.keep("volume-box")
        self.show_image(1)
        self.assertTrue(wait_for(lambda: self.marker(self.window_point(lines[0][0][0]), 0), 60), "no L on image 1")
        self.assertFalse(self.box_shown(w_end), "the value box shows on image 1")
        self.assertFalse(self.marker(w_end, 2), "W's marker shows on image 1")
        self.show_image(2)

        # A marker dragged (the select tool after OK): W's end moves, the volume follows.
        start = self.window_point(again[1])
        to = self.window_point((26, 44))
        self.display.tool("xdotool", "mousemove", str(int(start[0])), str(int(start[1])), "mousedown", "1")
        for k in range(1, 7):
            self.move((start[0] + (to[0] - start[0]) * k / 6, start[1] + (to[1] - start[1]) * k / 6))
        self.display.tool("xdotool", "mouseup", "1")
        found = wait_for(lambda: self.traced(p, 3), 60)
        self.assertTrue(found, self.home.output(p)[-3000:])
        self.check_record(found[-1], 0, (lines[0][0], lines[0][1], (again[0], (26, 44))))

        traces = 3
        for mode in (1, 2):
            panel, record = self.measure(p, mode, lines[mode], traces)
            traces += 1
            self.keep("volume-mode%d" % mode)
            self.check_record(record, mode, lines[mode])
            self.ok(panel, p)
        self.check_stored(p)
        self.check_properties(p, self.window_point(lines[2][2][1]))
        self.close(p)

    def check_stored(self, p):
        """Image 3's measurement, read from its annotation text on the medium: its markers and
        box on that image."""
        self.show_image(3)
        stored = self.medium_module.STORED
        for name, shape in (("L", 0), ("H", 1), ("W", 2)):
            for point in stored[name]:
                at = self.window_point(point)
                self.assertTrue(wait_for(lambda: self.marker(at, shape), 60),
                                "no stored %s marker at %s\n%s" % (name, point, self.home.output(p)[-2000:]))
        self.assertTrue(wait_for(lambda: self.box_shown(self.window_point(stored["label"])), 60), "no stored box")
        self.keep("volume-stored")
        self.show_image(2)

    def check_properties(self, p, marker):
        """"Properties..." of a marker's menu: the line 3 wide, saved as the configuration's forms
        (with the panel's last formula beside them) and drawn so."""
        def yellow_near():
            mask = self.screen_mask(yellow)
            x, y = int(marker[0]), int(marker[1])
            return int(mask[y - 8:y + 9, x - 8:x + 9].sum())
        thin = yellow_near()
        self.move((marker[0] + 1, marker[1]))
        self.move(marker)
        self.click(marker, "3")
        self.assertTrue(wait_for(lambda: self.light_face(self.screen_frame(False), int(marker[0]), int(marker[1])), 60),
                        "no menu at the marker")
        # Delete, Delete All, separator, Properties...
        self.display.tool("xdotool", "key", "Down", "Down", "Down", "Return")
        found = wait_for(lambda: self.display.windows("^Annotation Property$", p.pid, visible_only=True), 60)
        self.assertTrue(found, "no property dialog\n" + self.home.output(p)[-3000:])
        self.display.tool("xdotool", "windowfocus", "--sync", found[0])
        self.keep("volume-property")
        notes_screen_test.NotesScreenTest.width_three(self, found[0])
        self.assertTrue(wait_for(lambda: not self.display.windows("^Annotation Property$", p.pid, True), 60),
                        "the property dialog stayed")
        path = os.path.join(self.home.root, "config", "pelidor", "viewer_config.xml")

        def setting(name):
            done = subprocess.run(["xmllint", "--xpath", "string(//viewer_config/Annotate_Setting/VolumeMeasure/%s)"
                                   % name, path], capture_output=True, text=True)
            return done.stdout.strip() if done.returncode == 0 else None
        self.assertTrue(wait_for(lambda: setting("Line") == "%d/0/3" % 0x50FFFF, 60), setting("Line"))
        self.assertRegex(setting("Font"), r"^16777215/15/[^/]+/0/0$")
        self.assertEqual(setting("Box"), "0/1/16777215/1/16777215/1")
        self.assertEqual(setting("mode"), "2")
        self.move((marker[0] + 60, marker[1] - 60))
        self.assertTrue(wait_for(lambda: yellow_near() > 2 * thin, 60), (thin, yellow_near()))
        self.keep("volume-wide")


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
