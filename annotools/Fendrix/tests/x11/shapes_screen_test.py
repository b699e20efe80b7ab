"""Circles, rectangles and curves on screen: a CT study made at test time opened from the study
list; the circle, the rectangle and the curve of the more-tools dialog's "Annotation" page chosen
with the mouse and each drawn with real input on the first pane. Pixel probes find the outlines
where numpy puts them (the circle with the drag as its diameter, the rectangle corner to
corner); the selection tool drags the circle's top handle up 10 pixels and the circle grows by 5
with its bottom in place; the curve's own right-click menu gives it heads at both ends. The
annotations saved as a presentation state are read by pydicom (a CIRCLE, a closed five-point
POLYLINE, an INTERPOLATED curve) and checked by dciodvfy. Skips when Xvfb, xdotool, imagemagick,
DCMTK, dciodvfy or pydicom are missing."""
import glob
import os
import shutil
import subprocess
import sys
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "..", "..", "app", "Shell", "tests", "x11")))

from more_tools import MoreTools  # noqa: E402
import pelidor_screen_test as screen  # noqa: E402  takes the program from the command line
from x11kit import wait_for  # noqa: E402

try:
    import pydicom
except ImportError:  # pragma: no cover - the check below skips
    pydicom = None

# On a 1280 x 1024 screen: the selection tool of "Default1"; on the more-tools dialog's
# "Annotation" page (rows of 12, 40 pixels apart) the circle, the rectangle and the curve that
# start its second row.
SELECT_TOOL = (30, 186)
CIRCLE_BUTTON = (132, 851)
RECTANGLE_BUTTON = (172, 851)
CURVE_BUTTON = (252, 851)
# The key bound to action 40044 (save the view's annotations as a presentation state).
SAVE_KEY = ("y", 89)
GSPS_CLASS = "1.2.840.10008.5.1.4.1.1.11.1"


class ShapesScreenTest(MoreTools, screen.ScreenCase):
    OVERLAY = True

    @classmethod
    def setUpClass(cls):
        for name in ("xdotool", "dciodvfy"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        if pydicom is None:
            raise unittest.SkipTest("pydicom missing")
        super().setUpClass()
        keys = '<General><ui_map><key_map module_id="2D" key_code="%d" action_id="40044"/></ui_map></General>'
        screen.write_profile(cls.medium, general=keys % SAVE_KEY[1], overlay=True)

    def setUp(self):
        super().setUp()
        self.home.env["TMPDIR"] = os.path.join(self.home.root, "tmp")
        os.makedirs(self.home.env["TMPDIR"])

    # --- input

    def move(self, point):
        self.display.tool("xdotool", "mousemove", str(point[0]), str(point[1]))

    def click(self, point, button="1"):
        self.display.tool("xdotool", "mousemove", str(point[0]), str(point[1]), "click", button)

    def press_drag(self, start, end, steps=8):
        x0, y0 = start
        self.display.tool("xdotool", "mousemove", str(x0), str(y0), "mousedown", "1")
        for k in range(1, steps + 1):
            self.move((x0 + (end[0] - x0) * k // steps, y0 + (end[1] - y0) * k // steps))
        self.display.tool("xdotool", "mouseup", "1")

    # --- probes

    def changed(self, before):
        """Pixels that differ from the shot taken before: what was drawn since."""
        return np.abs(self.colour_shot() - before).sum(axis=2) > 90

    @staticmethod
    def hits(mask, points, reach=2):
        return sum(bool(mask[int(round(y)) - reach:int(round(y)) + reach + 1,
                             int(round(x)) - reach:int(round(x)) + reach + 1].any()) for x, y in points)

    @staticmethod
    def circle_points(centre, radius, count=24):
        angles = np.linspace(0, 2 * np.pi, count, endpoint=False)
        return [(centre[0] + radius * np.cos(a), centre[1] + radius * np.sin(a)) for a in angles]

    @staticmethod
    def rectangle_points(first, second, per_side=6):
        (x0, y0), (x1, y1) = first, second
        ts = np.linspace(0.1, 0.9, per_side)
        return ([(x0 + (x1 - x0) * t, y0) for t in ts] + [(x0 + (x1 - x0) * t, y1) for t in ts] +
                [(x0, y0 + (y1 - y0) * t) for t in ts] + [(x1, y0 + (y1 - y0) * t) for t in ts])

    def outline_shown(self, before, points, least):
        return wait_for(lambda: self.hits(self.changed(before), points) >= least)

    # --- the saved state

    def saved_states(self):
        return [path for path in glob.glob(os.path.join(self.home.root, "**", "*.dcm"), recursive=True)
                if pydicom.dcmread(path, stop_before_pixels=True).SOPClassUID == GSPS_CLASS]

    def save_state(self, p):
        before = set(self.saved_states())
        self.display.tool("xdotool", "key", SAVE_KEY[0])
        # The viewer has no server to store the state on: it says so and leaves the file.
        boxes = wait_for(lambda: self.display.windows("^Information$", p.pid, visible_only=True))
        if boxes:
            self.display.tool("xdotool", "windowfocus", "--sync", boxes[0])
            self.display.tool("xdotool", "key", "Return")
        made = wait_for(lambda: sorted(set(self.saved_states()) - before))
        self.assertTrue(made, "no presentation state written\n" + self.home.output(p)[-3000:])
        return made[-1]

    # --- the test

    def test_circle_rectangle_and_curve_drawn_reshaped_and_saved(self):
        p = self.open_study()
        pane = self.panes(self.screenshot(False), margin=3)[0]
        left, top, width, height = pane
        # The shapes are drawn over whatever the pane shows by then: the probes compare the
        # screen with itself before each drawing.
        wait_for(lambda: self.screenshot(False)[top + height // 3:top + 2 * height // 3,
                                                left + width // 3:left + 2 * width // 3].mean() > 20, 60)

        # The circle: the drag is its diameter.
        self.keep("before-circle")
        self.choose_more_tool(CIRCLE_BUTTON, p)
        a = (left + width // 4, top + height // 3)
        b = (a[0] + 80, a[1])
        before = self.colour_shot()
        self.press_drag(a, b)
        self.move((left + width - 20, top + height - 20))
        centre = ((a[0] + b[0]) / 2, a[1])
        self.keep("circle")
        self.assertTrue(self.outline_shown(before, self.circle_points(centre, 40), 22),
                        "no circle on the drag's diameter\n" + self.home.output(p)[-3000:])
        self.assertFalse(self.changed(before)[int(centre[1]) - 10:int(centre[1]) + 10,
                                              int(centre[0]) - 10:int(centre[0]) + 10].any(), "the circle is filled")

        # The rectangle, corner to corner.
        self.choose_more_tool(RECTANGLE_BUTTON, p)
        c = (left + width // 2 + 20, top + height // 4)
        d = (c[0] + 90, c[1] + 60)
        before_rectangle = self.colour_shot()
        self.press_drag(c, d)
        self.move((left + width - 20, top + height - 20))
        self.assertTrue(self.outline_shown(before_rectangle, self.rectangle_points(c, d), 22),
                        "no rectangle between the corners\n" + self.home.output(p)[-3000:])

        # The curve: three clicks, ended by a right click on the last.
        self.choose_more_tool(CURVE_BUTTON, p)
        q = [(left + width // 4, top + 2 * height // 3), (left + width // 2, top + 2 * height // 3 - 50),
             (left + 3 * width // 4, top + 2 * height // 3)]
        before_curve = self.colour_shot()
        for point in q:
            self.click(point)
            self.move((point[0] + 5, point[1] + 5))
        self.click(q[-1], "3")
        self.move((left + width - 20, top + height - 20))
        self.assertTrue(wait_for(lambda: self.hits(self.changed(before_curve), q) == 3),
                        "no curve through the clicks\n" + self.home.output(p)[-3000:])
        plain = self.changed(before_curve)
        plain_ends = [int(plain[y - 8:y + 9, x - 8:x + 9].sum()) for x, y in (q[0], q[-1])]

        # The selection tool: the circle's top handle dragged up 10 pixels.
        self.choose_tool(SELECT_TOOL)
        handle = (int(centre[0]), int(centre[1]) - 40)
        self.move((handle[0], handle[1] + 1))
        self.move(handle)
        self.press_drag(handle, (handle[0], handle[1] - 10), steps=5)
        self.move((left + width - 20, top + height - 20))
        grown = (centre[0], centre[1] - 5)
        self.assertTrue(self.outline_shown(before, self.circle_points(grown, 45), 22),
                        "the circle did not grow by 5\n" + self.home.output(p)[-3000:])

        # The curve's own menu: "Line End Style (Arrow)", then "Both".
        middle = q[1]
        self.move((middle[0], middle[1] + 1))
        self.move(middle)
        self.click(middle, "3")
        self.assertTrue(wait_for(lambda: self.menu_open(middle)), "no menu at the curve")
        self.display.tool("xdotool", "key", "Down", "Right", "Down", "Down", "Return")
        self.move((left + width - 20, top + height - 20))

        def heads():
            drawn = self.changed(before_curve)
            ends = [int(drawn[y - 8:y + 9, x - 8:x + 9].sum()) for x, y in (q[0], q[-1])]
            return all(e > n + 25 for e, n in zip(ends, plain_ends))
        self.assertTrue(wait_for(heads), "no heads at both ends of the curve\n" + self.home.output(p)[-3000:])
        self.keep("shapes")

        path = self.save_state(p)
        state = pydicom.dcmread(path)
        graphics = [g for layer in state.GraphicAnnotationSequence for g in getattr(layer, "GraphicObjectSequence", [])]
        kinds = sorted(g.GraphicType for g in graphics)
        self.assertIn("CIRCLE", kinds)
        self.assertIn("INTERPOLATED", kinds)
        circle = [np.reshape(list(map(float, g.GraphicData)), (-1, 2)) for g in graphics if g.GraphicType == "CIRCLE"][0]
        rectangles = [np.reshape(list(map(float, g.GraphicData)), (-1, 2)) for g in graphics
                      if g.GraphicType == "POLYLINE" and int(g.NumberOfGraphicPoints) == 5]
        self.assertTrue(rectangles, kinds)
        self.assertTrue(np.allclose(rectangles[0][0], rectangles[0][-1]), "the rectangle is not closed")
        # The saved circle's radius over the rectangle's width is the screen's 45 over 90.
        radius = np.hypot(*(circle[1] - circle[0]))
        side = abs(rectangles[0][2][0] - rectangles[0][0][0])
        self.assertAlmostEqual(radius / side, 45 / 90, delta=0.03)
        result = subprocess.run(["dciodvfy", path], capture_output=True, text=True)
        errors = [line for line in (result.stdout + result.stderr).splitlines() if line.startswith("Error")]
        self.assertFalse(errors, "\n".join(errors))
        self.close(p)

    def menu_open(self, corner):
        """A light popup below and right of the point (the menu's background)."""
        shot = self.colour_shot()
        area = shot[corner[1] + 4:corner[1] + 100, corner[0] + 4:corner[0] + 150].mean(axis=2)
        return (area > 200).mean() > 0.6


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
