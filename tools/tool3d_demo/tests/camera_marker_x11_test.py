#!/usr/bin/python3
"""The 3D-tool demo's endoscope camera marker under Xvfb: a scripted "Endo" unit places the
camera and the marker shows its dot, rings and arrow in one colour for the direction's depth on
the screen. Hovering the outer ring lights it yellow; a left click on it flips the direction
(one write of 34001, the other colour); a right drag from inside the ring points the camera
toward the mouse (more writes, each a unit vector)."""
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
BLUE, PINK, YELLOW = (17, 177, 255), (249, 72, 160), (249, 249, 0)


class Demo(DemoRun):
    def __init__(self, display, home):
        self.display = display
        super().__init__(home, DEMO, ["--tool", "camera"], "camera.txt", wait_for, ProgramHome.output)
        camera = [w for w in self.lines() if w[0] == "camera"][0]
        self.cx, self.cy, self.ring = float(camera[1]), float(camera[2]), float(camera[3])

    def directions(self):
        return [[float(v) for v in w[2:]] for w in self.lines() if w[0] == "write" and w[1] == "34001"]

    def move(self, x, y):
        self.display.tool("xdotool", "mousemove", str(self.x + int(x)), str(self.y + int(y)))

    def pixels(self):
        return pixels(self.display, self.x, self.y, SIDE, SIDE)


class CameraMarkerX11Test(unittest.TestCase):
    def setUp(self):
        if not DEMO or not os.path.exists(DEMO):
            raise unittest.SkipTest("no demo program")
        self.display = XDisplay(screens=("1280x1024x24",), tools=("xdotool", "import", "xdpyinfo"))
        self.home = ProgramHome(self.display)
        self.shots = os.environ.get("TOOL3D_SHOTS", self.home.root)

    def tearDown(self):
        self.home.close()
        self.display.close()

    def test_the_marker_flips_on_its_ring_and_aims_by_a_right_drag(self):
        demo = Demo(self.display, self.home)
        self.assertGreater(demo.ring, 20)

        def coloured():
            image = demo.pixels()
            blue, pink = count(image, BLUE), count(image, PINK)
            return (blue, pink) if max(blue, pink) > 100 else None
        first = wait_for(coloured)
        self.assertTrue(first, "no marker drawn")
        save(self.display, demo.x, demo.y, SIDE, SIDE, os.path.join(self.shots, "camera-first.png"))
        colour, other = (BLUE, PINK) if first[0] > first[1] else (PINK, BLUE)
        self.assertEqual(min(first), 0, "the marker in both colours")
        # The marker lies around the camera's place: its coloured pixels within the outer ring
        # and the arrow (24 units long, shorter than the ring's 28).
        image = demo.pixels()
        ys, xs = np.nonzero(np.all(image == colour, axis=-1))
        self.assertLessEqual(np.hypot(xs - demo.cx, ys - demo.cy).max(), demo.ring + 3)

        # Hovering the outer ring lights it.
        demo.move(demo.cx + demo.ring, demo.cy)
        self.assertTrue(wait_for(lambda: count(demo.pixels(), YELLOW) > 50), "the ring did not light")
        # A left click on it flips the camera: one new direction and the other colour.
        self.display.tool("xdotool", "click", "1")
        self.assertTrue(wait_for(lambda: len(demo.directions()) == 1), demo.output(demo.p))
        self.assertTrue(wait_for(lambda: count(demo.pixels(), other) > 100 and count(demo.pixels(), colour) == 0),
                        "the marker kept its colour")
        save(self.display, demo.x, demo.y, SIDE, SIDE, os.path.join(self.shots, "camera-flipped.png"))

        # A right drag from inside the ring points the camera toward the mouse.
        demo.move(demo.cx + 6, demo.cy - 5)
        self.display.tool("xdotool", "mousedown", "3")
        for step in range(1, 6):
            demo.move(demo.cx + 6 + 2 * step, demo.cy - 5 + 3 * step)
        self.display.tool("xdotool", "mouseup", "3")
        self.assertTrue(wait_for(lambda: len(demo.directions()) >= 3), demo.output(demo.p))
        for d in demo.directions():
            self.assertAlmostEqual(float(np.linalg.norm(d)), 1.0, places=9)
        turned = demo.directions()
        self.assertGreater(np.linalg.norm(np.subtract(turned[-1], turned[1])), 1e-3, "the drag did not turn it")


if __name__ == "__main__":
    unittest.main()
