#!/usr/bin/python3
"""The 3D-tool demo's volume of interest under Xvfb (--tool voi): the slab's outline where numpy
projects the cut of the volume's box by its two planes, the grey button rows; "Rotate" selects
its operation and turns green, a drag turns both planes together; a wheel notch moves them along
their normals; the preset row's "P" writes the orientation preset 1."""
import os
import sys
import unittest

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "app", "Shell", "tests",
                                "x11"))
from x11kit import ProgramHome, XDisplay, wait_for  # noqa: E402
from demo_screen import DemoRun, count, pixels, save  # noqa: E402

DEMO = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else ""
SIDE = 512
LINE, GREY, GREEN = (100, 100, 255), (0x62, 0x62, 0x62), (0x62, 0xC6, 0x62)
# The operation row: four 50 x 16 buttons one pixel apart, 5 from the top, centred; the presets
# six 16 x 16 buttons along the bottom.
ROTATE = (SIDE // 2 - 100 + 51 + 25, 5 + 8)


def planes_of(words):
    v = [float(x) for x in words]
    return [(np.array(v[6 * k:6 * k + 3]), np.array(v[6 * k + 3:6 * k + 6])) for k in range(2)]


def cut_of_box(normal, point):
    """The corners of the unit box's cut by the plane: where it crosses the box's twelve edges."""
    corners = np.array([[x, y, z] for x in (0, 1) for y in (0, 1) for z in (0, 1)], float)
    side = (corners - point) @ normal
    found = []
    for a in range(8):
        for b in range(a + 1, 8):
            if np.abs(corners[a] - corners[b]).sum() == 1 and side[a] * side[b] < 0:
                t = side[a] / (side[a] - side[b])
                found.append(corners[a] + t * (corners[b] - corners[a]))
    return np.array(found)


class Demo(DemoRun):
    def __init__(self, display, home):
        self.display = display
        super().__init__(home, DEMO, ["--tool", "voi"], "voi.txt", wait_for, ProgramHome.output)
        words = self.lines()
        self.matrix = np.array([float(x) for x in [w for w in words if w[0] == "matrix"][0][1:]]).reshape(4, 4)
        self.start = planes_of([w for w in words if w[0] == "planes"][0][1:])

    def writes(self, param):
        return [w[4:] for w in self.lines() if w[0] == "write" and w[1] == str(param)]

    def project(self, points):
        h = np.c_[points, np.ones(len(points))] @ self.matrix.T
        return h[:, :2]

    def at(self, x, y, *actions):
        self.display.tool("xdotool", "mousemove", str(self.x + int(x)), str(self.y + int(y)), *actions)

    def pixels(self):
        return pixels(self.display, self.x, self.y, SIDE, SIDE)


class VOIX11Test(unittest.TestCase):
    def setUp(self):
        if not DEMO or not os.path.exists(DEMO):
            raise unittest.SkipTest("no demo program")
        self.display = XDisplay(screens=("1280x1024x24",), tools=("xdotool", "import", "xdpyinfo"))
        self.home = ProgramHome(self.display)
        self.shots = os.environ.get("TOOL3D_SHOTS", self.home.root)

    def tearDown(self):
        self.home.close()
        self.display.close()

    def test_the_slab_shows_turns_moves_and_the_presets_write(self):
        demo = Demo(self.display, self.home)
        self.assertTrue(wait_for(lambda: count(demo.pixels(), LINE) > 200), "no outline")
        save(self.display, demo.x, demo.y, SIDE, SIDE, os.path.join(self.shots, "voi-start.png"))
        image = demo.pixels()
        # The outline's pixels span the projected cut of the box by both planes.
        ys, xs = np.nonzero(np.all(image[40:SIDE - 30] == LINE, axis=-1))
        cut = np.vstack([demo.project(cut_of_box(n, o)) for n, o in demo.start])
        np.testing.assert_allclose([xs.min(), xs.max()], [cut[:, 0].min(), cut[:, 0].max()], atol=2)
        np.testing.assert_allclose([ys.min() + 40, ys.max() + 40], [cut[:, 1].min(), cut[:, 1].max()], atol=2)
        self.assertGreater(count(image, GREY, slice(5, 21)), 1000, "no operation row")
        self.assertGreater(count(image, GREY, slice(SIDE - 30, SIDE)), 300, "no preset row")

        # "Rotate" goes green and the drag turns both planes, still facing apart.
        demo.at(*ROTATE, "click", "1")
        self.assertTrue(wait_for(lambda: ["state", "10800", "10802"] in demo.lines()), demo.output(demo.p))
        self.assertTrue(wait_for(lambda: tuple(demo.pixels()[ROTATE[1], ROTATE[0] - 20]) == GREEN), "Rotate not green")
        demo.at(SIDE // 2, SIDE // 2 + 4, "mousedown", "1")
        for step in range(1, 6):
            demo.at(SIDE // 2 + 8 * step, SIDE // 2 + 4)
        demo.at(SIDE // 2 + 40, SIDE // 2 + 4, "mouseup", "1")
        # A loaded machine gives the moves together: one write may stand for the whole drag. The
        # program takes input in order, so the notch's write comes after every write of the drag.
        self.assertTrue(wait_for(lambda: len(demo.writes(30000)) >= 1), demo.output(demo.p))

        # A notch then moves both planes along their normals and keeps them: it is the first
        # write after the drag's that leaves the normals as they were.
        demo.at(SIDE // 2, SIDE // 2, "click", "5")

        def notched():
            w = [planes_of(x) for x in demo.writes(30000)]
            if len(w) < 2:
                return None
            return (w[-2], w[-1]) if np.allclose(w[-1][0][0], w[-2][0][0], atol=1e-12) else None
        found = wait_for(notched)
        self.assertTrue(found, demo.output(demo.p))
        turned, moved = found
        for n, _ in turned:
            self.assertAlmostEqual(float(np.linalg.norm(n)), 1.0, places=9)
        np.testing.assert_allclose(turned[0][0], -turned[1][0], atol=1e-9)
        self.assertGreater(np.linalg.norm(turned[0][0] - demo.start[0][0]), 1e-3, "the drag did not turn the slab")
        for (n0, o0), (n1, o1) in zip(turned, moved):
            np.testing.assert_allclose(n1, n0, atol=1e-12)
            step = o1 - o0
            self.assertGreater(np.linalg.norm(step), 1e-6)
            self.assertAlmostEqual(abs(float(step @ n0)), float(np.linalg.norm(step)), places=9)

        # The preset row's second button ("P") writes preset 1.
        presets = np.nonzero(np.all(demo.pixels()[SIDE - 30:] == GREY, axis=-1).any(axis=0))[0]
        demo.at(presets.min() + 16 + 1 + 8, SIDE - 14, "click", "1")
        self.assertTrue(wait_for(lambda: [w[-1] for w in demo.writes(10057)] == ["1"]), demo.output(demo.p))
        save(self.display, demo.x, demo.y, SIDE, SIDE, os.path.join(self.shots, "voi-end.png"))


if __name__ == "__main__":
    unittest.main()
