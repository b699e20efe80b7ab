#!/usr/bin/python3
"""The 3D-tool demo under Xvfb with the curved MPR tool: four clicks and a double click draw the
curve in RGB(0, 255, 0) along the samples the scripted unit received; two wheel notches on the
centre handle of a 0.7 mm volume add 2 mm to the slab (32003 grows by 2 / 0.7 voxels) and show
the dotted band half the thickness on each side; Delete on a control point asks, and "No" keeps
the curve."""
import os
import subprocess
import sys
import time
import unittest

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "app", "Shell", "tests",
                                "x11"))
from x11kit import ProgramHome, XDisplay, stays, wait_for, wait_showing  # noqa: E402

DEMO = os.path.abspath(sys.argv.pop(1)) if len(sys.argv) > 1 else ""
SIDE, VOXELS, SPACING = 512, 512, 0.7
GREEN = (0, 255, 0)
CONTROL_GREY = (200, 200, 200)
BLUE = (0, 0, 255)
RED = (255, 0, 0)
HIGHLIGHT = (255, 80, 255)


class Demo:
    """The demo's run: its ready line, and its writes by (unit, index, param) as lists of numbers."""

    def __init__(self, display, home, *args):
        self.display, self.home = display, home
        # The unit's writes come on stdin, as a unit's would.
        log = open(os.path.join(home.root, "demo-%d.txt" % len(home.running)), "w+")
        self.p = subprocess.Popen([DEMO, *args], env=home.env, stdin=subprocess.PIPE, stdout=log,
                                  stderr=subprocess.STDOUT, text=True)
        self.p.log = log
        home.running.append(self.p)
        line = wait_for(lambda: self.line_starting("ready"))
        if not line:
            raise AssertionError("the demo did not start: " + home.output(self.p))
        self.x, self.y = int(line[1]), int(line[2])

    def line_starting(self, word):
        for line in ProgramHome.output(self.p).splitlines():
            if line.startswith(word + " "):
                return line.split()
        return None

    def writes(self, unit, index, param):
        found = []
        for line in ProgramHome.output(self.p).splitlines():
            words = line.split()
            if len(words) > 5 and words[0] == "write" and words[1:4] == [unit, str(index), str(param)]:
                found.append([float(w) for w in words[5:words.index("|")]])
        return found

    def tell(self, line):
        self.p.stdin.write(line + "\n")
        self.p.stdin.flush()

    def messages(self):
        return [line.split()[1:] for line in ProgramHome.output(self.p).splitlines() if line.startswith("message ")]

    def move(self, x, y):
        self.display.tool("xdotool", "mousemove", str(self.x + x), str(self.y + y))

    def click(self, x, y, button="1", repeat=1):
        self.move(x, y)
        count = len(ProgramHome.output(self.p))
        self.display.tool("xdotool", "click", "--repeat", str(repeat), "--delay", "60", button)
        return count

    def pixels(self):
        return self.display.root_pixels()[self.y:self.y + SIDE, self.x:self.x + SIDE]


# A control point's grey square covers the curve from x - 3 to x + 2: the line shows just
# beyond it.
POINT_REACH = 4


def near(image, x, y, colour, reach=2):
    """Whether a pixel within reach of (x, y) has the colour."""
    x0, y0 = max(0, int(round(x)) - reach), max(0, int(round(y)) - reach)
    patch = image[y0:int(round(y)) + reach + 1, x0:int(round(x)) + reach + 1]
    return bool(np.all(patch == colour, axis=-1).any())


def picture_when(demo, state):
    """The view's picture once the state holds of it, None when it never does."""
    return wait_showing(demo.pixels, lambda image: bool(state(image)))


def stop_making(test):
    """The unit reports image 8 as its last; Escape closes the progress box and the tool window
    is told the making ended."""
    test.demo.tell("int MPR 0 10419 -1 8")
    test.assertTrue(wait_for(lambda: test.demo.writes("MPR", 0, 10419)), "the unit's last image not taken")
    box = wait_for(lambda: test.display.windows("^Batch$", test.demo.p.pid, visible_only=True))
    test.assertTrue(box, "no progress box")
    test.display.tool("xdotool", "windowfocus", "--sync", box[0])
    test.display.tool("xdotool", "key", "Escape")
    test.assertTrue(wait_for(lambda: ["8307", "0"] in test.demo.messages()))


def samples_in_pixels(samples):
    """The axial view's pixels of RVS samples: 512 pixels over the 511 voxel steps of a row."""
    points = np.array(samples).reshape(-1, 3)
    return points[:, :2] * SIDE / (VOXELS - 1)


class Tool3DX11Test(unittest.TestCase):
    CLICKS = [(100, 300), (200, 150), (300, 350), (400, 200)]
    LAST = (450, 300)

    def setUp(self):
        if not DEMO or not os.path.exists(DEMO):
            raise unittest.SkipTest("no demo program")
        self.display = XDisplay(screens=("1024x768x24",), tools=("xdotool", "import", "xdpyinfo"))
        self.home = ProgramHome(self.display)
        self.demo = Demo(self.display, self.home, "--slab", "20")
        self.shot = os.path.join(os.environ.get("TOOL3D_SHOTS", self.home.root), "curve-mpr.png")
        # The window is drawn once it answers: a first green-free picture of the view.
        self.assertIsNotNone(picture_when(self.demo, lambda i: not np.all(i == GREEN, axis=-1).any()))

    def tearDown(self):
        self.home.close()
        self.demo.p.stdin.close()
        self.demo.p.log.close()
        self.display.close()

    def draw_curve(self):
        for x, y in self.CLICKS:
            self.demo.click(x, y)
            # Each click shows its control point's grey square.
            wait_for(lambda: near(self.demo.pixels(), x, y, CONTROL_GREY, 0))
        self.demo.click(*self.LAST, repeat=2)
        # The finished curve: its samples come with the last write of the curve.
        self.assertTrue(wait_for(lambda: len(self.demo.writes("MPR", 1, 32010)) > 0 and
                                 len(self.demo.writes("MPR", 1, 32010)[-1]) == 15), self.home.output(self.demo.p))

    def test_curve_wheel_band_and_delete(self):
        self.draw_curve()
        curve = np.array(self.demo.writes("MPR", 1, 32010)[-1]).reshape(-1, 3)[:, :2] * SIDE
        np.testing.assert_allclose(curve, np.array(self.CLICKS + [self.LAST]), atol=1e-9)
        samples = samples_in_pixels(self.demo.writes("MPR", 3, 32008)[-1])
        image = picture_when(self.demo, lambda i: near(i, *self.LAST, GREEN, POINT_REACH))
        self.assertIsNotNone(image)
        for x, y in self.CLICKS + [self.LAST]:
            self.assertTrue(near(image, x, y, GREEN, POINT_REACH), (x, y))
        controls = np.array(self.CLICKS + [self.LAST], dtype=float)
        covered = lambda s: np.any(np.all(np.abs(controls - s[:2]) <= POINT_REACH, axis=1))
        missing = [tuple(s) for s in samples[::7] if not covered(s) and not near(image, s[0], s[1], GREEN)]
        self.assertFalse(missing, "the drawn curve leaves its samples")

        # Two notches on the centre handle (beside the middle control point).
        before = len(self.demo.writes("MPR", 3, 32003))
        self.demo.move(312, 350)
        time.sleep(0.2)
        for _ in range(2):
            self.demo.click(312, 350, button="4")
        self.assertTrue(wait_for(lambda: len(self.demo.writes("MPR", 3, 32003)) >= before + 2))
        slab = self.demo.writes("MPR", 3, 32003)[-1][0]
        self.assertAlmostEqual(slab, 20 + 2 / SPACING, places=9)
        half = slab / 2  # zoom 1: a voxel a pixel
        image = self.wait_for_band(samples, half)
        self.assertIsNotNone(image, "no dotted band at half the thickness")
        os.makedirs(os.path.dirname(self.shot), exist_ok=True)
        self.display.tool("import", "-window", "root", self.shot)

        # Delete on the first control point asks; No keeps the curve.
        writes = len(self.demo.writes("MPR", 1, 32010))
        self.demo.move(*self.CLICKS[0])
        time.sleep(0.2)
        self.display.tool("xdotool", "key", "Delete")
        box = wait_for(lambda: self.display.windows("^Information$", self.demo.p.pid, visible_only=True))
        self.assertTrue(box, "no question before deleting")
        self.display.tool("import", "-window", "root", self.shot.replace(".png", "-question.png"))
        # "Yes" has the focus: Tab moves it to "No", which the space bar presses.
        self.display.tool("xdotool", "windowfocus", "--sync", box[0])
        self.display.tool("xdotool", "key", "Tab", "space")
        self.assertTrue(wait_for(lambda: not self.display.windows("^Information$", self.demo.p.pid,
                                                                  visible_only=True)))
        self.assertTrue(stays(lambda: len(self.demo.writes("MPR", 1, 32010)) == writes, 0.3), "No sends nothing")
        # The point under the pointer is shown in the highlight colour.
        image = picture_when(self.demo, lambda i: near(i, *self.CLICKS[0], HIGHLIGHT, 0))
        self.assertIsNotNone(image, "the point under the pointer is not highlighted")
        for x, y in self.CLICKS[1:] + [self.LAST]:
            self.assertTrue(near(image, x, y, GREEN, POINT_REACH), ("kept", x, y))

    def test_batch_bar_copies_and_scout(self):
        self.draw_curve()
        self.demo.tell("int - 0 45009 0 1 1")
        self.assertTrue(wait_for(lambda: self.demo.writes("-", 0, 45009)))
        # A double click on the centre handle: the bar over the top of the cell, the copies around
        # the curve, the curve in the highlight colour (the cell now starts below the bar).
        self.demo.click(312, 350, repeat=2)
        bar = 24
        image = picture_when(self.demo, lambda i: all(near(i, x, y + bar, HIGHLIGHT, POINT_REACH) for x, y in self.CLICKS[1:]))
        self.assertIsNotNone(image, "the curve is not drawn in the highlight colour")
        self.assertTrue(np.any(np.abs(image[:bar].astype(int) - (0, 0, 0)).sum(axis=-1) > 60), "no bar")

        def runs(i, x=185, low=100, high=300):
            column = i[low:high, x]
            lit = np.all(column == GREEN, axis=-1) | np.all(column == HIGHLIGHT, axis=-1)
            return int(np.sum(lit[1:] & ~lit[:-1]) + lit[0])
        self.assertEqual(runs(image), 7, "seven copies across the curve")
        for _ in range(2):
            self.demo.click(60, 480, button="4")
        self.assertIsNotNone(picture_when(self.demo, lambda i: runs(i) == 9), "the wheel adds copies")
        # An upward drag on empty ground widens the interval: the copies spread.
        spread = lambda i: np.flatnonzero(np.any(np.all(i[100:300, 185:186] == GREEN, axis=-1), axis=1))
        before = np.ptp(spread(self.demo.pixels()))
        self.demo.move(60, 480)
        self.display.tool("xdotool", "mousedown", "1")
        for y in range(470, 400, -10):
            self.demo.move(60, y)
            time.sleep(0.05)
        self.display.tool("xdotool", "mouseup", "1")
        self.assertIsNotNone(picture_when(self.demo, lambda i: np.ptp(spread(i)) > before + 5), "no wider interval")

        # Make: the unit is told, writes each image, and reports the last image reached; the
        # progress box's Cancel stops the making and the scout shows top right in its frame.
        self.demo.click(394, 12)
        self.assertTrue(wait_for(lambda: ["8307", "2"] in self.demo.messages()))
        self.assertTrue(wait_for(lambda: len(self.demo.writes("MPR", 1, 45001)) >= 9))
        stop_making(self)
        frame = lambda colour: lambda i: np.all(i[bar:bar + 170, 300:] == colour, axis=-1).sum() > 200
        image = picture_when(self.demo, frame(BLUE))
        self.assertIsNotNone(image, "no scout in a blue frame")
        os.makedirs(os.path.dirname(self.shot), exist_ok=True)
        self.display.tool("import", "-window", "root", self.shot.replace(".png", "-scout.png"))
        self.demo.move(430, 80)
        self.assertIsNotNone(picture_when(self.demo, frame(RED)), "the frame is not red under the pointer")
        # A drag inside the scout moves it.
        self.display.tool("xdotool", "mousedown", "1")
        for x in range(420, 330, -15):
            self.demo.move(x, 120)
            time.sleep(0.05)
        self.display.tool("xdotool", "mouseup", "1")
        moved = lambda i: np.all(i[bar:, :300] == RED, axis=-1).sum() > 50
        self.assertIsNotNone(picture_when(self.demo, moved), "the scout did not follow the drag")

    def test_oblique_cut_line(self):
        self.home.close()
        self.demo.p.stdin.close()
        self.demo.p.log.close()
        self.home = ProgramHome(self.display)
        self.demo = Demo(self.display, self.home, "--tool", "oblique", "--slab", "20")
        self.assertIsNotNone(picture_when(self.demo, lambda i: not np.all(i == GREEN, axis=-1).any()))
        # A drag lays the cut line; it is drawn across the whole view and its plane sent.
        self.demo.move(100, 150)
        self.display.tool("xdotool", "mousedown", "1")
        for x in range(150, 450, 50):
            self.demo.move(x, 150 + (x - 100) // 3)
            time.sleep(0.05)
        self.display.tool("xdotool", "mouseup", "1")
        self.assertTrue(wait_for(lambda: self.demo.writes("MPR", 3, 32040)), ProgramHome.output(self.demo.p))
        slope = (1 / 3)
        on_line = lambda x: (x, 150 + (x - 100) * slope)
        image = picture_when(self.demo, lambda i: all(near(i, *on_line(x), GREEN, 4) for x in (20, 250, 480)))
        self.assertIsNotNone(image, "the line does not cross the view")
        plane = np.array(self.demo.writes("MPR", 3, 32040)[-1]).reshape(3, 3)
        self.assertTrue(np.all(np.isfinite(plane)))
        self.assertGreater(np.linalg.norm(plane[1] - plane[0]), 500, "the first edge spans the image")
        os.makedirs(os.path.dirname(self.shot), exist_ok=True)
        self.display.tool("import", "-window", "root", self.shot.replace("curve-mpr", "oblique-mpr"))

    def wait_for_band(self, samples, half):
        """The picture once dotted green lies half the thickness off the curve on both sides
        around most straight stretches of it."""
        def band(image):
            hits, tried = 0, 0
            for k in range(20, len(samples) - 20, 25):
                d = samples[k + 3] - samples[k - 3]
                length = np.hypot(*d)
                if length == 0:
                    continue
                normal = np.array([-d[1], d[0]]) / length
                tried += 1
                sides = [near(image, *(samples[k] + s * half * normal), GREEN, 3) for s in (1, -1)]
                hits += all(sides)
            return tried and hits >= 0.8 * tried
        return picture_when(self.demo, band)


if __name__ == "__main__":
    unittest.main()
