#!/usr/bin/python3
"""The 3D-tool demo's sculpt tools under Xvfb, driven with xdotool on an axial view whose volume
object finds a scripted surface under the left half of the view (or none), so every excavated
point lies on that surface or on the front plane. The circle (10307)
shows green at the view's centre, turns pink under the pointer, follows a left drag and goes back
on Escape; a right press on it, as on the square (10306), sends one excavation of the grid
samples inside it; the closed freehand outline (10308) is hatched while the pointer is inside;
the line tools (10310 freehand, 10309 spline) cut along their line on the front plane; the region rectangle (10303), the
region freehand stroke (10302) and the region curve (10301) are hatched on the side under the
pointer and a right press sends that side's mask."""
import os
import sys
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "app", "Shell", "tests", "x11"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools3d", "sculpt", "tests"))
from x11kit import ProgramHome, XDisplay, wait_for  # noqa: E402
from demo_screen import DemoRun, count, pixels, save  # noqa: E402
from freehand_oracle import inside, near_edge  # noqa: E402

DEMO = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else ""
SIDE = 512
CENTRE = (256, 256)
GREEN, HOVER, HATCH = (0, 255, 0), (255, 80, 255), (0, 100, 50)
# The axial view's matrix takes the volume's unit box to the 512 pixels; the front is W 0.
PLANE = np.diag([SIDE, SIDE, 1.0, 1.0])


class Demo(DemoRun):
    def __init__(self, display, home, tool, zoom=1.0, surface=-1):
        self.display = display
        super().__init__(home, DEMO, ["--tool", tool, "--zoom", str(zoom), "--surface", str(surface)],
                         "%s.txt" % tool, wait_for, ProgramHome.output)

    def to_rvs(self):
        line = [w for w in self.lines() if w[0] == "nvs-to-rvs"][0]
        return np.array([float(v) for v in line[1:]]).reshape(4, 4)

    def cuts(self, kind):
        return [w[2:] for w in self.lines() if w[0] == "sculpt" and w[1] == kind]

    def points(self, cut):
        view, n = int(cut[0]), int(cut[1])
        return view, np.array([float(v) for v in cut[2:]]).reshape(n, 3)

    def move(self, x, y):
        self.display.tool("xdotool", "mousemove", str(self.x + x), str(self.y + y))

    def press(self, button, x, y):
        self.move(x, y)
        self.display.tool("xdotool", "mousedown", str(button))
        self.display.tool("xdotool", "mouseup", str(button))

    def key(self, name):
        window = self.display.windows("^3D tool$", self.p.pid)
        self.display.tool("xdotool", "windowfocus", "--sync", window[0])
        self.display.tool("xdotool", "key", name)

    def pixels(self):
        return pixels(self.display, self.x, self.y, SIDE, SIDE)

    def when(self, state):
        """The view's pixels once the state holds of them, else None."""
        held = []
        return held[-1] if wait_for(lambda: held.append(self.pixels()) or state(held[-1])) else None


def around(image, centre, colour, reach=14):
    x, y = centre
    return count(image, colour, slice(y - reach, y + reach + 1), slice(x - reach, x + reach + 1))


def front_rvs(demo, xy, surface=-1):
    """The RVS points under view points (numpy): on the front plane, or left of the scripted
    surface's limit at its depth 0.5 of the volume."""
    xy = np.asarray(xy, dtype=float)
    view = np.column_stack([xy, np.zeros(len(xy)), np.ones(len(xy))])
    nvs = (np.linalg.inv(PLANE) @ view.T).T
    nvs[xy[:, 0] < surface, 2] = 0.5
    return (demo.to_rvs() @ nvs.T).T[:, :3]


class SculptX11Test(unittest.TestCase):
    def setUp(self):
        if not DEMO or not os.path.exists(DEMO):
            raise unittest.SkipTest("no demo program")
        self.display = XDisplay(screens=("1280x1024x24",), tools=("xdotool", "import", "xdpyinfo"))
        self.home = ProgramHome(self.display)
        self.shots = os.environ.get("TOOL3D_SHOTS", self.home.root)

    def tearDown(self):
        self.home.close()
        self.display.close()

    def shot(self, demo, name):
        save(self.display, demo.x, demo.y, SIDE, SIDE, os.path.join(self.shots, name))

    def assert_samples(self, demo, points, xy, keep, surface=-1):
        """The excavation holds the points under every sample kept (1), none of those left out
        (0); samples on the boundary (2) may go either way."""
        expected = front_rvs(demo, xy, surface)
        sent = {tuple(np.round(p, 6)) for p in points}
        self.assertEqual(len(sent), len(points), "a point sent twice")
        for p, k in zip(expected, keep):
            if k != 2:
                self.assertEqual(tuple(np.round(p, 6)) in sent, k == 1, "sample %s" % (p,))
        self.assertLessEqual(len(points), int(np.count_nonzero(np.asarray(keep) != 0)))

    def test_circle_hover_drag_escape_and_excavation(self):
        # The volume's surface lies under the left half of the view.
        demo = Demo(self.display, self.home, "sculpt-circle", 2, 256)
        self.assertIsNotNone(demo.when(lambda i: around(i, CENTRE, GREEN) > 30), "no green circle at the centre")
        demo.move(*CENTRE)
        image = demo.when(lambda i: around(i, CENTRE, HOVER) > 30)
        self.assertIsNotNone(image, "the circle is not pink under the pointer")
        self.assertEqual(around(image, CENTRE, GREEN), 0)
        self.shot(demo, "sculpt-circle-hover.png")
        # A left drag that starts on the circle carries it.
        self.display.tool("xdotool", "mousedown", "1")
        for x in range(262, 331, 6):
            demo.move(x, 256 - (x - 256) // 2)
        self.display.tool("xdotool", "mouseup", "1")
        moved = demo.when(lambda i: around(i, (328, 220), HOVER) > 30)
        self.assertIsNotNone(moved, "the circle did not follow the drag")
        self.assertEqual(around(moved, CENTRE, GREEN) + around(moved, CENTRE, HOVER), 0)
        demo.key("Escape")
        self.assertIsNotNone(demo.when(lambda i: around(i, CENTRE, GREEN) > 30), "Escape did not put it back")
        # A right press on it excavates the 2-pixel grid of its 20-pixel square inside the disc.
        demo.move(*CENTRE)
        demo.when(lambda i: around(i, CENTRE, HOVER) > 30)
        demo.press(3, *CENTRE)
        self.assertTrue(wait_for(lambda: demo.cuts("plane")), "no excavation")
        view, points = demo.points(demo.cuts("plane")[0])
        self.assertEqual(view, 1)
        grid = np.array([(246 + 2 * i, 246 + 2 * j) for j in range(10) for i in range(10)], dtype=float)
        d = np.hypot(np.floor(grid[:, 0] + 0.5) + 0.5 - 256, np.floor(grid[:, 1] + 0.5) + 0.5 - 256)
        keep = np.where(d < 9, 1, np.where(d > 11, 0, 2))
        self.assert_samples(demo, points, grid, keep, 256)
        self.assertEqual(len(demo.cuts("plane")), 1)

    def test_square_excavates_its_hundred_samples(self):
        demo = Demo(self.display, self.home, "sculpt-square", 2)
        self.assertIsNotNone(demo.when(lambda i: around(i, CENTRE, GREEN) > 30), "no green square")
        demo.move(*CENTRE)
        self.assertIsNotNone(demo.when(lambda i: around(i, CENTRE, HOVER) > 30))
        demo.press(3, *CENTRE)
        self.assertTrue(wait_for(lambda: demo.cuts("plane")), "no excavation")
        _, points = demo.points(demo.cuts("plane")[0])
        grid = [(246 + 2 * i, 246 + 2 * j) for j in range(10) for i in range(10)]
        np.testing.assert_allclose(points, front_rvs(demo, grid), atol=1e-9)

    def test_freehand_outline_hatched_inside_and_excavated(self):
        demo = Demo(self.display, self.home, "sculpt-freehand", 1)
        corners = [(200, 200), (320, 210), (300, 300), (210, 290)]
        demo.move(*corners[0])
        self.display.tool("xdotool", "mousedown", "1")
        path = corners + corners[:1]
        for (x0, y0), (x1, y1) in zip(path, path[1:]):
            for t in np.linspace(0, 1, 13)[1:]:
                demo.move(int(round(x0 + t * (x1 - x0))), int(round(y0 + t * (y1 - y0))))
            # The toolkit joins moves that come faster than they are handled, which would cut
            # the corner the oracle keeps: the stroke is let reach each corner first.
            demo.when(lambda i, corner=(x1, y1): around(i, corner, GREEN, 3) > 0)
        self.display.tool("xdotool", "mouseup", "1")
        self.assertIsNotNone(demo.when(lambda i: count(i, GREEN) > 200), "no outline")
        demo.move(260, 250)
        hatched = demo.when(lambda i: count(i, HATCH, slice(200, 300), slice(200, 320)) > 300)
        self.assertIsNotNone(hatched, "the inside is not hatched under the pointer")
        self.assertEqual(count(hatched, HATCH, slice(0, 190)), 0, "hatch outside the outline")
        self.shot(demo, "sculpt-freehand-hatched.png")
        demo.move(100, 100)
        self.assertIsNotNone(demo.when(lambda i: count(i, HATCH) == 0), "the hatch stays outside")
        demo.press(3, 100, 100)
        demo.move(260, 250)
        demo.when(lambda i: count(i, HATCH) > 300)
        demo.press(3, 260, 250)
        self.assertTrue(wait_for(lambda: demo.cuts("plane")), "no excavation")
        self.assertEqual(len(demo.cuts("plane")), 1, "a press outside the outline excavated")
        _, points = demo.points(demo.cuts("plane")[0])
        a, b = np.array(path[:-1], dtype=float), np.array(path[1:], dtype=float)
        xy = [(x, y) for y in range(195, 306) for x in range(195, 326)]
        keep = [2 if near_edge(a, b, x, y, 2.5) else int(inside(a, b, x, y)) for x, y in xy]
        self.assert_samples(demo, points, xy, keep)

    def test_line_cut_runs_along_the_line_on_the_front_plane(self):
        demo = Demo(self.display, self.home, "sculpt-line-freehand", 1)
        for x, y in [(150, 200), (250, 200), (350, 200)]:
            demo.press(1, x, y)
        demo.move(360, 200)
        self.display.tool("xdotool", "click", "--repeat", "2", "--delay", "60", "1")
        self.assertIsNotNone(demo.when(lambda i: count(i, GREEN, slice(190, 211)) > 150), "no line")
        # The centre handle lies on the middle vertex.
        demo.move(250, 200)
        demo.when(lambda i: count(i, HOVER) > 0)
        self.shot(demo, "sculpt-line.png")
        demo.press(3, 250, 200)
        self.assertTrue(wait_for(lambda: demo.cuts("line")), "no cut along the line")
        _, points = demo.points(demo.cuts("line")[0])
        view = (np.linalg.inv(demo.to_rvs()) @ np.column_stack([points, np.ones(len(points))]).T).T
        view = (PLANE @ view.T).T
        self.assertTrue(np.allclose(view[:, 2], 0.0, atol=1e-9), "a point off the front plane")
        self.assertTrue(np.all(np.abs(view[:, 1] - 200) <= 1.5 + 1e-9), "a point off the line's width")
        self.assertLessEqual(view[:, 0].min(), 152)
        self.assertGreaterEqual(view[:, 0].max(), 348)
        self.assertIsNotNone(demo.when(lambda i: count(i, GREEN, slice(190, 211)) == 0), "the line stays")

    def test_line_curve_cuts_along_its_spline(self):
        demo = Demo(self.display, self.home, "sculpt-line-curve", 1)
        for x, y in [(150, 300), (250, 260)]:
            demo.press(1, x, y)
        demo.move(350, 300)
        demo.press(3, 350, 300)  # finishes on the point that followed the pointer there
        self.assertIsNotNone(demo.when(lambda i: count(i, GREEN, slice(240, 320)) > 150), "no curve")
        self.shot(demo, "sculpt-line-curve.png")
        demo.move(256, 262)
        demo.press(3, 256, 262)  # on the centre handle
        self.assertTrue(wait_for(lambda: demo.cuts("line")), "no cut along the curve")
        _, points = demo.points(demo.cuts("line")[0])
        view = (PLANE @ np.linalg.inv(demo.to_rvs()) @ np.column_stack([points, np.ones(len(points))]).T).T
        self.assertTrue(np.allclose(view[:, 2], 0.0, atol=1e-9), "a point off the front plane")
        # The spline passes its control points: the cut holds points beside each of them.
        for x, y in [(150, 300), (250, 260), (350, 300)]:
            self.assertLess(np.min(np.hypot(view[:, 0] - x, view[:, 1] - y)), 1.6, (x, y))
        self.assertGreater(view[:, 0].min(), 147)
        self.assertLess(view[:, 0].max(), 353)
        self.assertIsNotNone(demo.when(lambda i: count(i, GREEN, slice(240, 320)) == 0), "the curve stays")

    def test_region_rectangle_hatches_and_cuts_the_picked_side(self):
        demo = Demo(self.display, self.home, "sculpt-region-rectangle", 1)
        demo.move(180, 160)
        self.display.tool("xdotool", "mousedown", "1")
        for t in np.linspace(0, 1, 8)[1:]:
            demo.move(int(180 + t * 140), int(160 + t * 120))
        self.display.tool("xdotool", "mouseup", "1")
        self.assertIsNotNone(demo.when(lambda i: count(i, GREEN) > 300), "no rectangle")
        demo.move(60, 60)
        outside = demo.when(lambda i: count(i, HATCH, slice(0, 150)) > 500)
        self.assertIsNotNone(outside, "the outside is not hatched")
        self.assertEqual(count(outside, HATCH, slice(170, 270), slice(190, 310)), 0)
        self.shot(demo, "sculpt-region-outside.png")
        demo.press(3, 60, 60)
        self.assertTrue(wait_for(lambda: demo.cuts("region")), "no region cut")
        view, width, height, ox, oy, cut = (int(v) for v in demo.cuts("region")[0])
        # The division rectangle holds the view and the projected volume with a pixel to spare.
        self.assertEqual((ox, oy), (-1, -1))
        self.assertEqual((width, height), (544, 544))
        mask = np.full((height, width), 255)
        mask[0:514, 0:514] = 0
        mask[160 - oy:280 - oy, 180 - ox:320 - ox] = 255
        self.assertEqual(cut, int(np.count_nonzero(mask == 0)))
        self.assertIsNotNone(demo.when(lambda i: count(i, GREEN) == 0), "the rectangle stays after the cut")

    def test_region_freehand_stroke_back_at_its_start_divides(self):
        demo = Demo(self.display, self.home, "sculpt-region-freehand", 1)
        corners = [(150, 150), (350, 160), (330, 330), (160, 320), (150, 150), (140, 140)]
        demo.move(*corners[0])
        self.display.tool("xdotool", "mousedown", "1")
        for (x0, y0), (x1, y1) in zip(corners, corners[1:]):
            for t in np.linspace(0, 1, 21)[1:]:
                demo.move(int(round(x0 + t * (x1 - x0))), int(round(y0 + t * (y1 - y0))))
        self.display.tool("xdotool", "mouseup", "1")
        demo.move(250, 240)
        inside = demo.when(lambda i: count(i, HATCH, slice(180, 300), slice(180, 320)) > 300)
        self.assertIsNotNone(inside, "the inside is not hatched")
        self.assertEqual(count(inside, HATCH, slice(0, 130)), 0)
        self.shot(demo, "sculpt-region-freehand.png")
        demo.move(60, 450)
        self.assertIsNotNone(demo.when(lambda i: count(i, HATCH, slice(0, 130)) > 500), "the outside is not hatched")
        demo.press(3, 60, 450)
        self.assertTrue(wait_for(lambda: demo.cuts("region")), "no region cut")
        view, width, height, ox, oy, cut = (int(v) for v in demo.cuts("region")[0])
        self.assertEqual((width % 32, height % 32), (0, 0))
        # The outside of a stroke round about 180 x 170 pixels of the 514 x 514 division.
        self.assertTrue(514 * 514 - 200 * 190 < cut < 514 * 514 - 160 * 150, cut)

    def test_region_curve_closed_by_a_click_on_its_start(self):
        demo = Demo(self.display, self.home, "sculpt-region-curve", 1)
        for x, y in [(150, 150), (350, 170), (300, 340)]:
            demo.press(1, x, y)
        demo.move(155, 153)
        demo.press(1, 155, 153)
        demo.move(260, 220)
        inside = demo.when(lambda i: count(i, HATCH, slice(180, 280), slice(200, 320)) > 200)
        self.assertIsNotNone(inside, "the inside of the closed curve is not hatched")
        self.assertEqual(count(inside, HATCH, slice(0, 120)), 0)
        self.shot(demo, "sculpt-region-curve.png")


if __name__ == "__main__":
    unittest.main()
