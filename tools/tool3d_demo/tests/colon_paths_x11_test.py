#!/usr/bin/python3
"""The 3D-tool demo's colon paths under Xvfb: three paths of a tube on an axial and a coronal
view. Without a path action they are cyan; the lowest end carries the "S" of the start; with the
link action a click on one end, a move and a click on another send one link (37132) and merge
both groups, and the link shows as a dotted cyan line on the view where it was drawn. A right
click on an inner point opens the point menu with "Link" greyed, and its commands reach the
view's window."""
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
CYAN, WHITE, YELLOW = (0, 255, 255), (255, 255, 255), (255, 255, 0)
# Ends of the paths on the axial view: 11 runs up from (102, 435) to (99, 128), 12 from
# (153, 76) to (358, 76).
END_11, START_12 = (99, 128), (153, 76)
INNER_12 = (250, 77)


class Demo(DemoRun):
    def __init__(self, display, home, action):
        self.display = display
        super().__init__(home, DEMO, ["--tool", "colon", "--action", str(action)], "colon-%s.txt" % action, wait_for,
                         ProgramHome.output)

    def writes(self, param):
        return [[float(v) for v in w[2:]] for w in self.lines() if w[0] == "write" and w[1] == str(param)]

    def move(self, x, y):
        self.display.tool("xdotool", "mousemove", str(self.x + x), str(self.y + y))

    def click(self, x, y):
        self.move(x, y)
        self.display.tool("xdotool", "click", "1")

    def pixels(self):
        return pixels(self.display, self.x, self.y, 2 * SIDE, SIDE)


class ColonPathsX11Test(unittest.TestCase):
    def setUp(self):
        if not DEMO or not os.path.exists(DEMO):
            raise unittest.SkipTest("no demo program")
        self.display = XDisplay(screens=("1280x1024x24",), tools=("xdotool", "import", "xdpyinfo"))
        self.home = ProgramHome(self.display)
        self.shots = os.environ.get("TOOL3D_SHOTS", self.home.root)

    def tearDown(self):
        self.home.close()
        self.display.close()

    def start(self, action):
        demo = Demo(self.display, self.home, action)
        held = []
        wait_for(lambda: held.append(demo.pixels()) or count(held[-1], CYAN) + count(held[-1], YELLOW) > 400)
        return demo, held[-1]

    def shot(self, demo, name):
        save(self.display, demo.x, demo.y, 2 * SIDE, SIDE, os.path.join(self.shots, name))

    def test_paths_are_cyan_with_the_start_marked(self):
        demo, image = self.start(12921)
        self.shot(demo, "colon-paths.png")
        # Both views show the paths; the middle of path 12 on the axial view is cyan.
        self.assertGreater(count(image, CYAN, columns=slice(0, SIDE)), 300)
        self.assertGreater(count(image, CYAN, columns=slice(SIDE, 2 * SIDE)), 200)
        self.assertTrue(np.all(image[76, 250] == CYAN), image[76, 250])
        # "S" by the lowest end, (102, 435), offset by (+5, -5).
        self.assertGreater(count(image, WHITE, slice(425, 450), slice(105, 120)), 5)

    def test_link_by_clicks_merges_groups(self):
        demo, before = self.start(12917)
        groups = {int(w[1]): int(w[0]) for w in demo.writes(37142)}
        self.assertNotEqual(groups[11], groups[12])
        demo.move(*END_11)
        demo.click(*END_11)
        demo.move(START_12[0] + 6, START_12[1] + 4)
        demo.click(START_12[0] + 6, START_12[1] + 4)
        self.assertTrue(wait_for(lambda: len(demo.writes(37132)) == 1), demo.lines())
        self.assertEqual(demo.writes(37132)[0], [11, 1, 12, 0])
        merged = {int(w[1]): int(w[0]) for w in demo.writes(37142)}
        self.assertEqual(merged[11], merged[12])
        # The link: a dotted cyan line between the two ends on the axial view.
        demo.move(300, 300)
        held = []
        wait_for(lambda: held.append(demo.pixels()) or count(held[-1], CYAN, slice(80, 125), slice(105, 150)) > 5)
        self.shot(demo, "colon-link.png")
        self.assertGreater(count(held[-1], CYAN, slice(80, 125), slice(105, 150)), 5)
        self.assertEqual(count(before, CYAN, slice(80, 125), slice(105, 150)), 0)

    def screen(self):
        return pixels(self.display, 0, 0, 1280, 1024).astype(int)

    def test_point_menu_greys_link_on_an_inner_point(self):
        demo, _ = self.start(12916)
        before = self.screen()
        x, y = demo.x + INNER_12[0], demo.y + INNER_12[1]
        demo.move(*INNER_12)
        held = []

        def opened():
            if not demo.writes(37128):
                self.display.tool("xdotool", "click", "3")
                wait_for(lambda: demo.writes(37128), 5)
            held.append(self.screen())
            return menu_at(held[-1], before, x, y) is not None
        self.assertTrue(wait_for(opened), demo.lines())
        self.display.tool("import", "-window", "root", os.path.join(self.shots, "colon-point-menu.png"))
        top, bottom, left, right = menu_at(held[-1], before, x, y)
        # Five text rows: "Set start position", "Set end position", "Cut 1", "Cut 2", "Link"; the
        # greyed rows' letters are much lighter than the others'.
        bands = text_bands(held[-1][top:bottom, left:right])
        self.assertEqual(len(bands), 5, bands)
        darkest = [int(held[-1][top + a:top + b, left:right].sum(axis=2).min()) // 3 for a, b in bands]
        for greyed in (0, 1, 4):
            for shown in (2, 3):
                self.assertGreater(darkest[greyed], darkest[shown] + 40, darkest)
        # "Cut 1" reaches the view's window.
        a, b = bands[2]
        self.display.tool("xdotool", "mousemove", str(left + 30), str(top + (a + b) // 2), "click", "1")
        self.assertTrue(wait_for(lambda: ["command", "32784"] in demo.lines()), demo.lines())


def menu_at(shot, before, x, y):
    """The rectangle (top, bottom, left, right) inside the frame of the light menu that stands right of and below
    (x, y) in shot and not in before; None while there is none."""
    light = (shot.min(axis=2) > 200) & (np.abs(shot - before).max(axis=2) > 20)
    if not light[y + 4:y + 40, x + 4:x + 40].mean() > 0.5:
        return None
    # Left of the texts the face runs down to the bottom edge; below the last text, to the right.
    down = light[y + 10:y + 400, x + 10]
    bottom = y + 10 + (int(np.argmin(down)) if not down.all() else down.size)
    across = light[bottom - 3, x + 10:x + 400]
    right = x + 10 + (int(np.argmin(across)) if not across.all() else across.size)
    return y + 2, bottom, x + 2, right  # inside the frame


def text_bands(area):
    """The runs of rows that hold letters (a pixel clearly darker than the face)."""
    inked = (area.sum(axis=2) // 3 < 215).any(axis=1)
    bands, start = [], None
    for i, ink in enumerate(inked):
        if ink and start is None:
            start = i
        elif not ink and start is not None:
            bands.append((start, i))
            start = None
    if start is not None:
        bands.append((start, len(inked)))
    return [b for b in bands if b[1] - b[0] >= 4]


if __name__ == "__main__":
    unittest.main()
