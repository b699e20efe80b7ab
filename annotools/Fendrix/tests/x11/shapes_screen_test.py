"""Shapes on screen: a CT study made at test time opened from the study list with a presentation
state of its first image applied as it opens (state_medium: every standard graphic type, texts
with a box, an anchor and both, PIXEL and DISPLAY), each of its objects found where numpy maps
its image pixels on the pane. Then the circle, the ellipse (the circle with Shift at the press),
the rectangle, the polyline, the freehand line, the target mark and the curve of the more-tools
dialog's "Annotation" page chosen with the mouse and each drawn with real input on the first
pane. Pixel probes find the outlines where numpy puts
them; the selection tool drags the circle's top handle up 10 pixels and the circle grows by 5
with its bottom in place; the curve's own right-click menu gives it heads at both ends. The
annotations saved as a presentation state are read by pydicom (CIRCLEs, an ELLIPSE, the rectangle
as a closed five-point POLYLINE, the polyline, four CIRCLEs of the target mark, the curve as
INTERPOLATED with its filled heads) where the drawing puts them, beside the loaded objects as they
came (the freehand line has no standard object and is left out), and dciodvfy finds nothing wrong
with it beyond what the CT itself leaves out. On an ultrasound medium (us_medium: a Sequence of
Ultrasound Regions, the same region in burn.xml) a distance drawn in the region shows the region's
dotted red outline while it is drawn and reads as numpy gives it from the region's physical deltas;
one drawn below the region reads by the Pixel Spacing. Skips when Xvfb, xdotool, imagemagick,
DCMTK, dciodvfy or pydicom are missing."""
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "..", "..", "app", "Shell", "tests", "x11")))

import ct_medium  # noqa: E402
from more_tools import MoreTools  # noqa: E402
import pelidor_screen_test as screen  # noqa: E402  takes the program from the command line
import state_medium  # noqa: E402
import us_medium  # noqa: E402
from x11kit import XDisplay, pace, wait_for  # noqa: E402

try:
    import pydicom
except ImportError:  # pragma: no cover - the check below skips
    pydicom = None

# On a 1280 x 1024 screen: the selection tool of "Default1"; on the more-tools dialog's
# "Annotation" page (rows of 12, 40 pixels apart) the circle, the rectangle, the polyline and the
# freehand line that start its second row, the target mark and the curved arrow of its third.
SELECT_TOOL = (30, 186)
# The distance: the second button of the toolbox "Default3".
DISTANCE_TOOL = (70, 488)
CIRCLE_BUTTON = (132, 851)
RECTANGLE_BUTTON = (172, 851)
POLYLINE_BUTTON = (212, 851)
FREEHAND_BUTTON = (252, 851)
TARGET_BUTTON = (292, 891)
CURVE_BUTTON = (412, 891)
# The key bound to action 40044 (save the view's annotations as a presentation state).
SAVE_KEY = ("y", 89)
GSPS_CLASS = "1.2.840.10008.5.1.4.1.1.11.1"


class ScreenInput:
    """Real input on the panes and the view's annotations saved as a presentation state; mixed
    into the screen cases below."""

    def setUp(self):
        super().setUp()
        # The saved state is kept in the temporary folder when its upload fails.
        self.home.env["TMPDIR"] = os.path.join(self.home.root, "tmp")
        os.makedirs(self.home.env["TMPDIR"])

    # --- input

    def move(self, point):
        self.display.tool("xdotool", "mousemove", str(point[0]), str(point[1]))

    def click(self, point, button="1"):
        self.display.tool("xdotool", "mousemove", str(point[0]), str(point[1]), "click", button)

    def press_drag(self, start, end, steps=8, shift=False):
        x0, y0 = start
        if shift:
            self.display.tool("xdotool", "mousemove", str(x0), str(y0), "keydown", "shift", "mousedown", "1",
                              "keyup", "shift")
        else:
            self.display.tool("xdotool", "mousemove", str(x0), str(y0), "mousedown", "1")
        for k in range(1, steps + 1):
            self.move((x0 + (end[0] - x0) * k // steps, y0 + (end[1] - y0) * k // steps))
        self.display.tool("xdotool", "mouseup", "1")

    def stroke(self, path, before=None):
        """A press at the path's first point, the button held along it, the release at its last.
        Given the shot before, each move waits until the line reaches the point: a slow build
        takes the moves in bursts and draws only the last of each, as for a user whose hand is
        faster than the machine."""
        self.display.tool("xdotool", "mousemove", str(path[0][0]), str(path[0][1]), "mousedown", "1")
        for point in path[1:]:
            self.move(point)
            if before is not None:
                pace(lambda: self.hits(self.changes_since(before), [point]), 5)
        self.display.tool("xdotool", "mouseup", "1")

    @staticmethod
    def hits(mask, points, reach=2):
        """How many of the points find the mask within reach pixels."""
        return sum(bool(mask[int(round(y)) - reach:int(round(y)) + reach + 1,
                             int(round(x)) - reach:int(round(x)) + reach + 1].any()) for x, y in points)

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


class ShapesScreenTest(ScreenInput, MoreTools, screen.ScreenCase):
    OVERLAY = True

    @classmethod
    def setUpClass(cls):
        for name in ("xdotool", "dciodvfy"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        if pydicom is None:
            raise unittest.SkipTest("pydicom missing")
        super().setUpClass()
        state_medium.write_state(cls.medium, cls.files[1][0], ct_medium.SIZE)
        # The state applied as the study opens; the key that saves the view's annotations.
        general = ('<General><GUI_Option><Auto_GSPS_apply>1</Auto_GSPS_apply></GUI_Option><ui_map>'
                   '<key_map module_id="2D" key_code="%d" action_id="40044"/></ui_map></General>' % SAVE_KEY[1])
        screen.write_profile(cls.medium, general=general, overlay=True)
        # One option group: the overlay's colour joins the state's switch.
        profile = os.path.join(cls.medium, "SYSTEM_PROFILE.xml")
        with open(profile) as f:
            text = f.read().replace("</GUI_Option><GUI_Option>", "")
        with open(profile, "w") as f:
            f.write(text)

    # --- probes

    def changed(self, before):
        """Pixels that differ from the shot taken before: what was drawn since."""
        return self.changed_since(before)

    @staticmethod
    def circle_points(centre, radius, count=24):
        angles = np.linspace(0, 2 * np.pi, count, endpoint=False)
        return [(centre[0] + radius * np.cos(a), centre[1] + radius * np.sin(a)) for a in angles]

    @staticmethod
    def ellipse_points(first, second, count=24):
        """The ellipse a drag from corner to corner of its box gives."""
        centre = ((first[0] + second[0]) / 2, (first[1] + second[1]) / 2)
        a, b = abs(second[0] - first[0]) / 2, abs(second[1] - first[1]) / 2
        angles = np.linspace(0, 2 * np.pi, count, endpoint=False)
        return [(centre[0] + a * np.cos(t), centre[1] + b * np.sin(t)) for t in angles]

    @staticmethod
    def path_points(vertices, per_segment=5):
        """Points along the segments between the vertices, the vertices left out."""
        ts = np.linspace(0.15, 0.85, per_segment)
        return [(p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t) for p, q in zip(vertices, vertices[1:]) for t in ts]

    @staticmethod
    def rectangle_points(first, second, per_side=6):
        (x0, y0), (x1, y1) = first, second
        ts = np.linspace(0.1, 0.9, per_side)
        return ([(x0 + (x1 - x0) * t, y0) for t in ts] + [(x0 + (x1 - x0) * t, y1) for t in ts] +
                [(x0, y0 + (y1 - y0) * t) for t in ts] + [(x1, y0 + (y1 - y0) * t) for t in ts])

    @staticmethod
    def yellow(shot):
        """The annotation colour of the shapes (no grey image pixel has it), in 8-bit or float pixels."""
        return (shot[..., 0] > 150) & (shot[..., 1] > 150) & (shot[..., 2] < 110)

    @staticmethod
    def edges(shot):
        """Pixels far from their neighbourhood's mean: lines and letters over the smooth test image."""
        grey = shot.mean(axis=2)
        padded = np.pad(grey, 3, mode="edge")
        mean = sum(padded[3 + dy:3 + dy + grey.shape[0], 3 + dx:3 + dx + grey.shape[1]]
                   for dy in range(-3, 4) for dx in range(-3, 4)) / 49.0
        return np.abs(grey - mean) > 40

    def loaded_shown(self, pane):
        """The state's objects where numpy maps its image pixels on the pane: every graphic in the
        annotation colour, every text's letters (or its leader) beside its box or anchor."""
        left, top, shown, _ = screen.fitted(pane)
        zoom = shown / ct_medium.SIZE

        def at(point):
            return (left + zoom * point[0], top + zoom * point[1])
        shot = self.colour_shot()
        lines = self.yellow(shot)
        missing = []
        for kind, points, _ in state_medium.GRAPHICS:
            screen_points = [at(q) for q in points]
            if kind == "POINT":
                probes = screen_points
            elif kind == "CIRCLE":
                probes = self.circle_points(screen_points[0], np.hypot(*np.subtract(points[1], points[0])) * zoom)
            elif kind == "ELLIPSE":
                (x0, _), (x1, _), (_, y0), (_, y1) = screen_points
                probes = self.ellipse_points((x0, y0), (x1, y1))
            elif kind == "INTERPOLATED":
                probes = screen_points
            else:
                probes = self.path_points(screen_points)
            # Outlines are drawn at whole pixels: a probe or two of a round one may lie a pixel
            # further off than the probe reaches.
            if self.hits(lines, probes) < len(probes) - (3 if kind in ("CIRCLE", "ELLIPSE") else 1):
                missing.append(kind)
        letters = self.edges(shot)
        for text, units, box, anchor in state_medium.TEXTS:
            scale = ct_medium.SIZE if units == "DISPLAY" else 1
            x, y = at(np.multiply(box[0] if box is not None else anchor, scale))
            area = letters[int(y):int(y) + 16, int(x):int(x) + 40]
            if area.sum() < 20:
                missing.append(text)
            if box is not None and anchor is not None and not self.hits(letters, [at(anchor)], reach=3):
                missing.append(text + " leader")
        return missing

    def outline_shown(self, before, points, least):
        return wait_for(lambda: self.hits(self.changes_since(before), points) >= least)

    # --- the test

    def test_each_shape_drawn_reshaped_and_saved(self):
        p = self.open_study()
        # The shapes are drawn over whatever the pane shows by then: the probes compare the
        # screen with itself before each drawing.
        pane = self.first_pane_settled(p)
        left, top, width, height = pane

        # The presentation state's graphics and texts, applied as the study opened.
        self.assertTrue(wait_for(lambda: not self.loaded_shown(pane)),
                        "the state's objects not where numpy puts them: %s" % self.loaded_shown(pane))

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

        # The ellipse: the circle tool with Shift at the press, the drag its box's diagonal.
        self.choose_more_tool(CIRCLE_BUTTON, p)
        e0, e1 = (left + 60, top + 20), (left + 180, top + 80)
        before_ellipse = self.colour_shot()
        self.press_drag(e0, e1, shift=True)
        self.move((left + width - 20, top + height - 20))
        self.assertTrue(self.outline_shown(before_ellipse, self.ellipse_points(e0, e1), 22),
                        "no ellipse in the drag's box\n" + self.home.output(p)[-3000:])

        # The polyline: vertex by vertex, ended by a right click at its last vertex.
        self.choose_more_tool(POLYLINE_BUTTON, p)
        corners = [(left + 300, top + 30), (left + 400, top + 30), (left + 450, top + 90), (left + 480, top + 40)]
        before_polyline = self.colour_shot()
        for point in corners[:-1]:
            self.click(point)
            self.move((point[0] + 3, point[1] + 3))
        self.move(corners[-1])
        self.click(corners[-1], "3")
        self.move((left + width - 20, top + height - 20))
        self.assertTrue(wait_for(lambda: self.hits(self.changes_since(before_polyline),
                                                   self.path_points(corners)) >= 14),
                        "no polyline through the clicks\n" + self.home.output(p)[-3000:])

        # The freehand line: a stroke with the button held.
        self.choose_more_tool(FREEHAND_BUTTON, p)
        xs = np.arange(left + 100, left + 301, 10)
        stroke = [(int(x), int(top + 400 + 25 * np.sin((x - left - 100) / 200 * 2 * np.pi))) for x in xs]
        before_freehand = self.colour_shot()
        self.stroke(stroke, before_freehand)
        self.move((left + width - 20, top + height - 20))
        self.assertTrue(wait_for(lambda: self.hits(self.changes_since(before_freehand),
                                                   stroke[1:-1]) >= len(stroke) - 4),
                        "no freehand line along the stroke\n" + self.home.output(p)[-3000:])

        # The target mark: pressed at its centre, released on its rim.
        self.choose_more_tool(TARGET_BUTTON, p)
        mark = (left + 420, top + 390)
        before_mark = self.colour_shot()
        self.press_drag(mark, (mark[0] + 36, mark[1]))
        self.move((left + width - 20, top + height - 20))
        self.assertTrue(self.outline_shown(before_mark, self.circle_points(mark, 36), 22),
                        "no target mark round the press\n" + self.home.output(p)[-3000:])

        # The curve: two clicks, ended by a right click at its third point, which it keeps.
        self.choose_more_tool(CURVE_BUTTON, p)
        q = [(left + width // 4, top + 2 * height // 3), (left + width // 2, top + 2 * height // 3 - 50),
             (left + 3 * width // 4, top + 2 * height // 3)]
        before_curve = self.colour_shot()
        for point in q[:-1]:
            self.click(point)
            self.move((point[0] + 5, point[1] + 5))
        self.move(q[-1])
        self.click(q[-1], "3")
        self.move((left + width - 20, top + height - 20))
        self.assertTrue(wait_for(lambda: self.hits(self.changes_since(before_curve), q) == 3),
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
        drawn = self.yellow(self.display.root_pixels())

        path = self.save_state(p)
        self.check_saved(pydicom.dcmread(path), {
            "circle": (grown, 45), "rectangle": (c, d), "ellipse": (e0, e1), "polyline": corners,
            "mark": (mark, 36), "curve": q})
        self.close(p)

        # Read back: the saved state in the medium's place, the study opened again shows every
        # shape where it was drawn (the freehand line aside), and the loaded objects.
        state_medium.replace_state(self.medium, path)
        p = self.open_study()
        probes = (self.circle_points(grown, 45) + self.rectangle_points(c, d) + self.ellipse_points(e0, e1) +
                  self.path_points(corners) + self.circle_points(mark, 36) + self.circle_points(mark, 18) + q)
        probes = [point for point in probes if self.hits(drawn, [point], reach=1)]
        self.assertGreater(len(probes), 120)

        def shown_again():
            return (self.hits(self.screen_mask(self.yellow, False), probes) >= len(probes) - 3 and
                    not self.loaded_shown(pane))
        self.assertTrue(wait_for(shown_again), "the saved state read back differs: %d of %d probes, %s" % (
            self.hits(self.screen_mask(self.yellow, False), probes), len(probes), self.loaded_shown(pane)))
        self.keep("read-back")
        self.close(p)

    def check_saved(self, state, drawn):
        """The saved graphics where the screen's drawing puts them in image pixels: the mapping
        from the screen taken from the rectangle's saved corners; the freehand line has no
        standard object and is not saved."""
        graphics = [g for layer in state.GraphicAnnotationSequence for g in getattr(layer, "GraphicObjectSequence", [])]
        by_type = {}
        for g in graphics:
            self.assertEqual(g.GraphicAnnotationUnits, "PIXEL")
            by_type.setdefault(g.GraphicType, []).append(
                (np.reshape(np.array(g.GraphicData, dtype=float), (-1, 2)), g.GraphicFilled))
        # The loaded state's objects go back as they came.
        for kind, points, filled in state_medium.GRAPHICS:
            same = [k for k, (pts, f) in enumerate(by_type.get(kind, []))
                    if f == filled and pts.shape == (len(points), 2) and np.allclose(pts, points, atol=0.5)]
            self.assertTrue(same, "the loaded %s %s was not saved: %s" % (kind, points, by_type.get(kind)))
            del by_type[kind][same[0]]
        self.check_saved_texts(state)
        polylines = by_type.get("POLYLINE", [])
        rectangles = [pts for pts, filled in polylines if len(pts) == 5 and filled == "N"]
        self.assertEqual(len(rectangles), 1, by_type)
        rectangle = rectangles[0]
        np.testing.assert_allclose(rectangle[0], rectangle[-1], err_msg="the rectangle is not closed")
        (cx, cy), (dx, dy) = drawn["rectangle"]
        zoom = (dx - cx) / (rectangle[2][0] - rectangle[0][0])
        origin = np.array([cx, cy]) - zoom * rectangle[0]
        self.assertAlmostEqual((dy - cy) / (rectangle[2][1] - rectangle[0][1]), zoom, delta=0.02)

        def image(point):
            return (np.asarray(point, dtype=float) - origin) / zoom
        # Within half an image pixel of numpy's mapping of the drawing.
        tolerance = 0.5

        circles = sorted((pts for pts, _ in by_type.get("CIRCLE", [])), key=lambda pts: np.hypot(*(pts[1] - pts[0])))
        self.assertEqual(len(circles), 5, by_type)
        centre, radius = drawn["circle"]
        grown = [pts for pts in circles if np.linalg.norm(pts[0] - image(centre)) < 3 / zoom]
        self.assertEqual(len(grown), 1, circles)
        self.assertAlmostEqual(np.hypot(*(grown[0][1] - grown[0][0])), radius / zoom, delta=tolerance)
        # The target mark: four circles about the press, a quarter of the radius apart.
        centre, radius = drawn["mark"]
        rings = [pts for pts in circles if np.linalg.norm(pts[0] - image(centre)) < tolerance]
        self.assertEqual(len(rings), 4, circles)
        np.testing.assert_allclose([np.hypot(*(pts[1] - pts[0])) for pts in rings],
                                   [k * radius / zoom / 4 for k in (1, 2, 3, 4)], atol=tolerance)

        ellipses = [pts for pts, _ in by_type.get("ELLIPSE", [])]
        self.assertEqual(len(ellipses), 1, by_type)
        (x0, y0), (x1, y1) = drawn["ellipse"]
        xm, ym = (x0 + x1) / 2, (y0 + y1) / 2
        np.testing.assert_allclose(ellipses[0], [image(q) for q in ((x0, ym), (x1, ym), (xm, y0), (xm, y1))],
                                   atol=tolerance)

        opened = [pts for pts, filled in polylines if len(pts) == len(drawn["polyline"]) and filled == "N"]
        self.assertEqual(len(opened), 1, by_type)
        np.testing.assert_allclose(opened[0], [image(q) for q in drawn["polyline"]], atol=tolerance)

        # The curve as INTERPOLATED through its clicks, its two heads filled triangles at its ends.
        curves = [pts for pts, _ in by_type.get("INTERPOLATED", [])]
        self.assertEqual(len(curves), 1, by_type)
        np.testing.assert_allclose(curves[0], [image(q) for q in drawn["curve"]], atol=tolerance)
        heads = [pts for pts, filled in polylines if filled == "Y"]
        self.assertEqual(len(heads), 2, by_type)
        for head in heads:
            self.assertEqual(len(head), 4)
            np.testing.assert_allclose(head[0], head[-1])
        tips = sorted(tuple(head[0]) for head in heads)
        np.testing.assert_allclose(tips, sorted(tuple(image(q)) for q in (drawn["curve"][0], drawn["curve"][-1])),
                                   atol=tolerance)
        self.assertEqual(len(graphics), 11 + len(state_medium.GRAPHICS), by_type)
        self.assertEqual(self.new_verifier_errors(state.filename), [])

    def check_saved_texts(self, state):
        """The loaded texts, each with its box and anchor in its own units; a DISPLAY box comes
        back in image pixels through the view's whole window pixels (within one and a half)."""
        texts = {t.UnformattedTextValue: t for layer in state.GraphicAnnotationSequence
                 for t in getattr(layer, "TextObjectSequence", [])}
        for text, units, box, anchor in state_medium.TEXTS:
            self.assertIn(text, texts)
            saved = texts[text]
            if box is not None:
                scale = ct_medium.SIZE if units == "DISPLAY" and saved.BoundingBoxAnnotationUnits == "PIXEL" else 1
                np.testing.assert_allclose([list(map(float, saved.BoundingBoxTopLeftHandCorner)),
                                            list(map(float, saved.BoundingBoxBottomRightHandCorner))],
                                           np.multiply(box, scale), atol=0.5 if scale == 1 else 1.5, err_msg=text)
            if anchor is not None:
                self.assertEqual(saved.AnchorPointVisibility, "Y", text)
                np.testing.assert_allclose(list(map(float, saved.AnchorPoint)), anchor, atol=0.5, err_msg=text)

    def new_verifier_errors(self, path):
        """dciodvfy's errors on the state beyond those of the image it refers to (the test's CT
        leaves out what it does not need)."""
        def errors(name):
            run = subprocess.run(["dciodvfy", name], capture_output=True, text=True)
            return [line for line in (run.stdout + run.stderr).splitlines() if line.startswith("Error")]
        own = set(errors(self.files[1][0]))
        return [line for line in errors(path) if line not in own]

    def menu_open(self, corner):
        """A light popup below and right of the point (the menu's background)."""
        shot = self.colour_shot()
        area = shot[corner[1] + 4:corner[1] + 100, corner[0] + 4:corner[0] + 150].mean(axis=2)
        return (area > 200).mean() > 0.6


class UltrasoundRegionScreenTest(ScreenInput, screen.ScreenCase):
    """The ultrasound medium (us_medium): its region reaches the distance tool through burn.xml's
    region calibration, so a distance started in the region reads in the region's physical size
    of a pixel and one started outside it by the Pixel Spacing."""

    @classmethod
    def setUpClass(cls):
        for name in ("import", "xdotool", "dcmmkdir"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        if pydicom is None:
            raise unittest.SkipTest("pydicom missing")
        cls.display = XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-us-")
        cls.medium, _ = us_medium.make_medium(cls.folder)
        general = '<General><ui_map><key_map module_id="2D" key_code="%d" action_id="40044"/></ui_map></General>'
        screen.write_profile(cls.medium, general=general % SAVE_KEY[1], overlay=True)
        cls.renders = {}

    @staticmethod
    def red(shot):
        """The region outline's colour (pure red)."""
        return (shot[..., 0] > 200) & (shot[..., 1] < 70) & (shot[..., 2] < 70)

    @staticmethod
    def saved_distances(state):
        """The saved distances' lines (the two-point lines longer than their ticks) and the texts."""
        lines, texts = [], []
        for layer in state.GraphicAnnotationSequence:
            texts += [t.UnformattedTextValue for t in getattr(layer, "TextObjectSequence", [])]
            lines += [np.reshape(np.array(g.GraphicData, dtype=float), (-1, 2))
                      for g in getattr(layer, "GraphicObjectSequence", []) if g.NumberOfGraphicPoints == 2]
        return [line for line in lines if np.hypot(*(line[1] - line[0])) > 20], texts

    def test_distances_in_and_outside_the_region(self):
        us = us_medium
        p = self.open_study()
        # One series: one pane.
        pane = self.standing_panes(1, 1)[0]
        left, top, shown, _ = screen.fitted(pane, us.SIZE)
        zoom = shown / us.SIZE

        def at(x, y):
            return (int(round(left + zoom * x)), int(round(top + zoom * y)))
        # The picture shown: brighter inside the region than below it.
        (il, it), (ir, ib) = at(20, 12), at(108, 86)
        (bl, bt), (br, bb) = at(4, 96), at(124, 124)

        def picture_shown():
            shot = self.screenshot(False)
            return shot[it:ib, il:ir].mean() > shot[bt:bb, bl:br].mean() + 30
        self.assertTrue(wait_for(picture_shown, 60),
                        "the ultrasound image is not shown\n" + self.home.output(p)[-3000:])
        self.choose_tool(DISTANCE_TOOL)

        # In the region: the dotted red outline stands round it while the button is held.
        x0, y0, x1, y1 = us.REGION
        start, end = at(30, 24), at(95, 75)
        self.display.tool("xdotool", "mousemove", str(start[0]), str(start[1]), "mousedown", "1")
        for k in range(1, 9):
            self.move((start[0] + (end[0] - start[0]) * k // 8, start[1] + (end[1] - start[1]) * k // 8))
        ts = np.linspace(0.05, 0.95, 12)
        corners = (at(x0, y0), at(x1, y1))
        (rl, rt), (rr, rb) = corners
        outline = ([(rl + (rr - rl) * t, rt) for t in ts] + [(rl + (rr - rl) * t, rb) for t in ts] +
                   [(rl, rt + (rb - rt) * t) for t in ts] + [(rr, rt + (rb - rt) * t) for t in ts])
        # Within 4 pixels: the fitted picture's edges are whole window pixels.
        drawn = wait_for(lambda: self.hits(self.screen_mask(self.red, False), outline, reach=4) >= len(outline) - 3)
        self.keep("us-region-outline")
        self.assertTrue(drawn, "no dotted red outline round the region %s while drawing: %d of %d\n%s" % (
            corners, self.hits(self.screen_mask(self.red, False), outline, reach=4), len(outline),
            self.home.output(p)[-3000:]))
        self.display.tool("xdotool", "mouseup", "1")
        self.assertTrue(wait_for(lambda: self.hits(self.screen_mask(self.red, False), outline, reach=4) < 6),
                        "the region's outline stayed after the distance was drawn")

        # Below the region: the Pixel Spacing's millimetres.
        self.move((pane[0] + pane[2] - 20, pane[1] + pane[3] - 20))
        self.press_drag(at(10, 100), at(100, 120))
        self.move((pane[0] + pane[2] - 20, pane[1] + pane[3] - 20))
        self.keep("us-distances")

        lines, texts = self.saved_distances(pydicom.dcmread(self.save_state(p)))
        self.assertEqual(len(lines), 2, lines)
        spacing_y, spacing_x = us.PIXEL_SPACING
        for line in lines:
            dx, dy = line[1] - line[0]
            if line[0][1] < y1:
                # Centimetres per pixel, shown in millimetres.
                expected = 10 * us.REGION_DELTA[0] * np.hypot(dx, dy)
                self.assertTrue(all(x0 <= x <= x1 and y0 <= y <= y1 for x, y in line), line)
            else:
                expected = np.hypot(spacing_x * dx, spacing_y * dy)
            values = [float(t[:-2]) for t in texts if t.endswith("mm")]
            self.assertTrue(any(abs(v - expected) < 0.011 for v in values),
                            "no length %.2fmm of %s in %s" % (expected, line, texts))
        self.close(p)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
