"""Distances and angles on screen: a study of one picture in series that differ only in their
Pixel Spacing (made at test time by numpy, img2dcm, dcmodify and dcmmkdir) opened from the study
list; the distance tool of the toolbox and the angle of the more-tools dialog chosen with the mouse;
a distance dragged and an angle clicked on the first pane. Pixel probes find the yellow line with its
three ticks, the legs and the white texts where they belong; the view's annotations saved as a
presentation state (a key bound to the 2D view's action 40044 in the medium's settings) are read by
pydicom, and their texts are compared with numpy's lengths and angles of the stored image points.
Skips when Xvfb, xdotool, imagemagick, DCMTK or pydicom are missing."""
import glob
import os
import shutil
import sys
import tempfile
import time
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "..", "..", "app", "Shell", "tests", "x11")))

import measure_medium  # noqa: E402
from more_tools import MORE_TOOLS, MoreTools  # noqa: E402
import pelidor_screen_test as screen  # noqa: E402  takes the program from the command line
from x11kit import XDisplay, wait_for  # noqa: E402

try:
    import pydicom
except ImportError:  # pragma: no cover - the check below skips
    pydicom = None

# On a 1280 x 1024 screen: the selection tool of "Default1", the distance (the second button of
# the toolbox "Default3"), the angle's button on the more-tools dialog's "Annotation" page (the
# 19th of the page, in rows of 12: the 2D view's nine, then the viewer's group in its order), and the
# first pane.
SELECT_TOOL = (30, 186)
DISTANCE_TOOL = (70, 488)
ANGLE_BUTTON = (374, 852)
# The more-tools dialog's close box, over the third pane.
CLOSE_BOX = (611, 754)
PANES = ((200, 48, 540, 464), (740, 48, 540, 464), (200, 560, 540, 464), (740, 560, 540, 464))
FIRST_PANE = PANES[0]
# The key bound to action 40044 (save the view's annotations as a presentation state).
SAVE_KEY = ("y", 89)
GSPS_CLASS = "1.2.840.10008.5.1.4.1.1.11.1"


def yellow(shot):
    """The measurement lines' colour (red 255, green 255, blue 80)."""
    r, g, b = shot[..., 0], shot[..., 1], shot[..., 2]
    return (r > 200) & (g > 200) & (b > 40) & (b < 140)


def white(shot):
    """The texts' colour."""
    return shot.min(axis=2) > 235


def angle_degrees(vertex, first, second, spacing):
    """The angle at the vertex between the legs, each difference scaled by (x, y) spacing."""
    legs = [np.subtract(p, vertex) * spacing for p in (first, second)]
    turn = np.arctan2(legs[0][1], legs[0][0]) - np.arctan2(legs[1][1], legs[1][0])
    degrees = abs(np.degrees(turn))
    return 360.0 - degrees if degrees > 180.0 else degrees


class MeasureScreenTest(MoreTools, screen.ScreenCase):
    @classmethod
    def setUpClass(cls):
        for name in ("import", "img2dcm", "dcmodify", "dcmmkdir"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        if pydicom is None:
            raise unittest.SkipTest("pydicom missing")
        cls.display = XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-measure-")
        cls.medium, cls.files = measure_medium.make_medium(cls.folder)
        keys = '<General><ui_map><key_map module_id="2D" key_code="%d" action_id="40044"/></ui_map></General>'
        screen.write_profile(cls.medium, general=keys % SAVE_KEY[1], overlay=True)
        cls.renders = {}

    def setUp(self):
        super().setUp()
        self.home.env["TMPDIR"] = os.path.join(self.home.root, "tmp")
        os.makedirs(self.home.env["TMPDIR"])

    # --- the screen

    def keep_shot(self, name):
        """A screenshot into PELIDOR_KEEP_SHOTS when it is set (for a person to look at)."""
        keep = os.environ.get("PELIDOR_KEEP_SHOTS")
        if keep:
            self.display.tool("import", "-window", "root", os.path.join(keep, name + ".png"))

    def picture_in(self, pane, aspect=1.0):
        """The shown picture's rectangle inside a pane (its bright grey frame), once it is shown;
        its pixels `aspect` (row spacing over column spacing) times as high as wide."""
        def found():
            shot = self.colour_shot()
            left, top, width, height = pane
            part = shot[top:top + height, left:left + width].min(axis=2)
            ys, xs = np.nonzero(part > 150)
            if len(xs) < 200:
                return None
            rect = (left + xs.min(), top + ys.min(), xs.max() - xs.min() + 1, ys.max() - ys.min() + 1)
            # The whole picture, not a part drawn so far: its own shape, most of the pane wide.
            shape = measure_medium.WIDTH / (measure_medium.HEIGHT * aspect)
            return rect if rect[2] > width // 2 and abs(rect[2] / rect[3] - shape) < 0.03 else None
        return wait_for(found, 60)

    def move(self, point):
        self.display.tool("xdotool", "mousemove", str(point[0]), str(point[1]))

    def click(self, point):
        self.display.tool("xdotool", "mousemove", str(point[0]), str(point[1]), "click", "1")

    def press_drag(self, start, end, steps=8):
        x0, y0 = start
        self.display.tool("xdotool", "mousemove", str(x0), str(y0), "mousedown", "1")
        for k in range(1, steps + 1):
            self.move((x0 + (end[0] - x0) * k // steps, y0 + (end[1] - y0) * k // steps))
        self.display.tool("xdotool", "mouseup", "1")

    def along(self, mask, start, end, fractions):
        """How many probes at the fractions of the segment find the mask within 2 pixels."""
        hits = 0
        for t in fractions:
            x = int(round(start[0] + (end[0] - start[0]) * t))
            y = int(round(start[1] + (end[1] - start[1]) * t))
            hits += bool(mask[y - 2:y + 3, x - 2:x + 3].any())
        return hits

    def ticks_shown(self, mask, start, end):
        """Perpendicular ticks: 9 pixels off the line at both ends (half of 20) and 4 at the middle
        (half of 10), on both sides; none 14 pixels off the middle."""
        d = np.subtract(end, start) / np.hypot(*np.subtract(end, start))
        normal = np.array([-d[1], d[0]])
        middle = np.add(start, end) / 2

        def on(point):
            x, y = int(round(point[0])), int(round(point[1]))
            return bool(mask[y - 1:y + 2, x - 1:x + 2].any())
        ends = all(on(np.add(p, s * 8 * normal)) for p in (start, end) for s in (-1, 1))
        centre = all(on(middle + s * 4 * normal) for s in (-1, 1))
        return ends and centre and not on(middle + 14 * normal)

    def text_near(self, box):
        """White text pixels inside a box (left, top, right, bottom)."""
        left, top, right, bottom = box
        return int(white(self.screen_colour[top:bottom, left:right]).sum())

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
        return pydicom.dcmread(made[-1])

    @staticmethod
    def texts_and_lines(state):
        texts = []
        lines = []
        for layer in state.GraphicAnnotationSequence:
            texts += [t.UnformattedTextValue for t in getattr(layer, "TextObjectSequence", [])]
            for g in getattr(layer, "GraphicObjectSequence", []):
                data = list(map(float, g.GraphicData))
                lines.append(np.reshape(data, (-1, 2)))
        return texts, lines

    # --- the tests

    def open_pane(self):
        """The study opened from the list's first row as a user does; the first pane's picture."""
        p = self.start_and_open_first_row()
        # Pixel Spacing 0.5\0.4: the pixels are shown 1.25 times as high as wide.
        picture = self.picture_in(FIRST_PANE, 0.5 / 0.4)
        self.assertIsNotNone(picture, self.home.output(p)[-3000:])
        return p, picture

    def test_distance_and_angle_drawn_shown_and_saved(self):
        p, picture = self.open_pane()
        left, top, width, height = picture
        zoom = width / measure_medium.WIDTH
        start = (left + width // 4, top + height // 4)
        end = (left + width // 2 + 60, top + height // 2 - 20)
        self.choose_tool(DISTANCE_TOOL)
        self.press_drag(start, end)
        self.move((end[0] + 100, end[1] + 100))

        def line_drawn():
            mask = self.screen_mask(yellow)
            return self.along(mask, start, end, np.linspace(0.1, 0.9, 9)) >= 8 and self.ticks_shown(mask, start, end)
        self.assertTrue(wait_for(line_drawn), "no ticked line along the drag\n" + self.home.output(p)[-3000:])
        # The length's box starts 25 pixels right of the second point, about its height.
        self.assertGreater(self.text_near((end[0] + 24, end[1] - 12, end[0] + 160, end[1] + 22)), 30)

        # The angle: vertex, end of the first leg, end of the second, each a click.
        self.choose_more_tool(ANGLE_BUTTON, p)
        vertex = (left + width // 2 - 40, top + 4 * height // 5)
        first = (vertex[0] + 120, vertex[1])
        second = (vertex[0] + 60, vertex[1] - 90)
        self.click(vertex)
        self.move(first)
        self.click(first)
        self.move(second)
        self.click(second)
        self.move((vertex[0] - 150, vertex[1] + 60))

        def legs_drawn():
            mask = self.screen_mask(yellow)
            fractions = np.linspace(0.15, 0.85, 8)
            return self.along(mask, vertex, first, fractions) >= 7 and self.along(mask, vertex, second, fractions) >= 7
        self.assertTrue(wait_for(legs_drawn), "no legs\n" + self.home.output(p)[-3000:])
        # Legs pointing right: the text ends 5 pixels left of and above the vertex.
        self.assertGreater(self.text_near((vertex[0] - 160, vertex[1] - 30, vertex[0] - 4, vertex[1] - 4)), 30)
        self.keep_shot("measure-distance-and-angle")

        state = self.save_state(p)
        texts, lines = self.texts_and_lines(state)
        spacing = np.array([0.4, 0.5])  # Pixel Spacing 0.5\0.4: rows 0.5 mm apart, columns 0.4
        distance = [line for line in lines if len(line) == 2 and np.hypot(*(line[1] - line[0])) > 50]
        self.assertTrue(distance, lines)
        dx, dy = distance[0][1] - distance[0][0]
        self.assertIn("%.2fmm" % np.hypot(0.4 * dx, 0.5 * dy), texts)
        # The image points lie where the drag was, in image pixels.
        self.assertAlmostEqual(dx, (end[0] - start[0]) / zoom, delta=2, msg=(picture, lines))
        legs = [line for line in lines if len(line) == 4]
        self.assertTrue(legs, lines)
        v, a, _, b = legs[0]
        degrees = angle_degrees(v, a, b, spacing)
        self.assertIn("@%.2f(%.2f)" % (degrees, 360 - degrees), texts)

        # The selection tool drags the distance's second end; the text follows as numpy says.
        self.choose_tool(SELECT_TOOL)
        self.move((end[0] + 1, end[1]))
        self.move(end)
        moved = (end[0] + 50, end[1] - 70)
        self.press_drag(end, moved)
        self.move((moved[0] + 120, moved[1] + 120))
        self.assertTrue(wait_for(lambda: self.along(self.screen_mask(yellow), start, moved,
                                                    np.linspace(0.1, 0.9, 9)) >= 8), "the end did not move")
        texts, lines = self.texts_and_lines(self.save_state(p))
        distance = [line for line in lines if len(line) == 2 and np.hypot(*(line[1] - line[0])) > 50]
        dx, dy = distance[0][1] - distance[0][0]
        self.assertAlmostEqual(dx, (moved[0] - start[0]) / zoom, delta=2)
        self.assertIn("%.2fmm" % np.hypot(0.4 * dx, 0.5 * dy), texts)
        self.close(p)

    def test_a_click_on_the_dialogs_close_box_never_reaches_the_pane_below(self):
        """The angle chosen in the more-tools dialog, the dialog opened again and closed by its
        close box over the third pane: the tool is still the angle, and its three clicks on the
        first pane are its only points (the close box's click once became a first point there)."""
        p, picture = self.open_pane()
        left, top, width, height = picture
        self.choose_more_tool(ANGLE_BUTTON, p)
        self.display.tool("xdotool", "mousemove", str(MORE_TOOLS[0]), str(MORE_TOOLS[1]), "click", "1")
        self.assertTrue(wait_for(self.more_tools_shown, 60), "no more-tools dialog\n" + self.home.output(p)[-3000:])
        self.assertTrue(wait_for(self.page_settled(), 60), "the dialog's page never stood still")
        # A click as a person makes it: the release a while after the press.
        self.display.tool("xdotool", "mousemove", str(CLOSE_BOX[0]), str(CLOSE_BOX[1]), "mousedown", "1")
        time.sleep(0.5)
        self.display.tool("xdotool", "mouseup", "1")
        self.assertTrue(wait_for(lambda: not self.more_tools_shown(), 60), "the close box left the dialog")
        self.assertTrue(wait_for(self.panes_settled(), 60), "the panes never stood still after the dialog")
        vertex = (left + width // 2 - 40, top + 4 * height // 5)
        first = (vertex[0] + 120, vertex[1])
        second = (vertex[0] + 60, vertex[1] - 90)
        for point in (vertex, first, second):
            self.move(point)
            self.click(point)
        self.move((vertex[0] - 150, vertex[1] + 60))
        fractions = np.linspace(0.15, 0.85, 8)
        self.assertTrue(wait_for(lambda: self.along(self.screen_mask(yellow), vertex, first, fractions) >= 7 and
                                 self.along(self.screen_mask(yellow), vertex, second, fractions) >= 7),
                        "no legs\n" + self.home.output(p)[-3000:])
        self.keep_shot("measure-angle-after-the-close-box")
        # Nothing of a figure where the close box was.
        x, y = CLOSE_BOX
        self.assertEqual(int(self.screen_mask(yellow)[y - 30:y + 30, x - 30:x + 30].sum()), 0)
        texts, lines = self.texts_and_lines(self.save_state(p))
        zoom = width / measure_medium.WIDTH
        shown = [((px - left) / zoom, (py - top) / (zoom * 0.5 / 0.4)) for px, py in (vertex, first, vertex, second)]
        # The angle's legs first, then the marks drawn with it.
        legs = [line for line in lines if len(line) == 4]
        self.assertTrue(legs, lines)
        np.testing.assert_allclose(legs[0], shown, atol=2)
        degrees = angle_degrees(legs[0][0], legs[0][1], legs[0][3], np.array([0.4, 0.5]))
        self.assertIn("@%.2f(%.2f)" % (degrees, 360 - degrees), texts)
        self.close(p)

    def test_a_distance_ending_near_the_edge_has_its_length_above_its_end(self):
        """Where the length does not fit beside the end with its gap, it stands above the end: kept
        inside the pane beside it, it ran into the pane's edge texts (the orientation label)."""
        p, picture = self.open_pane()
        left, top, width, height = picture
        right = FIRST_PANE[0] + FIRST_PANE[2]
        end = (right - 60, top + height // 2)
        start = (end[0] - 200, end[1])
        self.choose_tool(DISTANCE_TOOL)
        self.press_drag(start, end)
        self.move((start[0], end[1] + 120))
        self.assertTrue(wait_for(lambda: self.along(self.screen_mask(yellow), start, end,
                                                    np.linspace(0.1, 0.9, 9)) >= 8), "no line")
        self.keep_shot("measure-distance-at-the-edge")
        self.assertTrue(wait_for(lambda: self.text_near((end[0] - 80, end[1] - 70, right, end[1] - 4)) > 30),
                        "no length above the end\n" + self.home.output(p)[-3000:])
        # Beside the end, short of the scale bar at the edge.
        self.assertEqual(self.text_near((end[0] + 5, end[1] - 3, right - 15, end[1] + 4)), 0)
        self.close(p)

    def test_shift_at_the_press_draws_a_level_distance(self):
        p, picture = self.open_pane()
        left, top, width, height = picture
        start = (left + width // 4, top + height // 3)
        end = (left + 3 * width // 4, top + height // 3 + 40)
        self.choose_tool(DISTANCE_TOOL)
        self.display.tool("xdotool", "mousemove", str(start[0]), str(start[1]), "keydown", "shift",
                          "mousedown", "1", "keyup", "shift")
        for k in range(1, 9):
            self.move((start[0] + (end[0] - start[0]) * k // 8, start[1] + (end[1] - start[1]) * k // 8))
        self.display.tool("xdotool", "mouseup", "1")
        self.move((end[0], end[1] + 100))
        level = (end[0], start[1])
        self.assertTrue(wait_for(lambda: self.along(self.screen_mask(yellow), start, level,
                                                    np.linspace(0.1, 0.9, 9)) >= 8), "no level line")
        texts, lines = self.texts_and_lines(self.save_state(p))
        distance = [line for line in lines if len(line) == 2 and np.hypot(*(line[1] - line[0])) > 50]
        self.assertEqual(len(distance), 1, lines)
        dx, dy = distance[0][1] - distance[0][0]
        self.assertEqual(dy, 0)
        self.assertEqual(texts, ["%.2fmm" % (0.4 * abs(dx))])
        self.close(p)

    def test_images_without_usable_spacing_measure_in_pixels(self):
        """The panes 2 to 4 show the picture without Pixel Spacing, with "0\\0" and with "-1\\2"."""
        p, _ = self.open_pane()
        self.choose_tool(DISTANCE_TOOL)
        for pane in PANES[1:4]:
            picture = self.picture_in(pane)
            self.assertIsNotNone(picture, pane)
            left, top, width, height = picture
            start = (left + width // 4, top + height // 3)
            end = (left + 3 * width // 4, top + 2 * height // 3)
            self.press_drag(start, end)
            # A click on one point keeps nothing.
            self.click((left + width // 4, top + 3 * height // 4))
            self.move((end[0], end[1] + 60))
            self.assertTrue(wait_for(lambda: self.along(self.screen_mask(yellow), start, end,
                                                        np.linspace(0.1, 0.9, 9)) >= 8), pane)
            state = self.save_state(p)
            texts, lines = self.texts_and_lines(state)
            self.assertEqual(len([line for line in lines if len(line) == 2 and
                                  np.hypot(*(line[1] - line[0])) > 50]), 1, lines)
            line = [line for line in lines if len(line) == 2 and np.hypot(*(line[1] - line[0])) > 50][0]
            self.assertEqual(texts, ["%.2fpt" % np.hypot(*(line[1] - line[0]))], pane)
        self.close(p)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
