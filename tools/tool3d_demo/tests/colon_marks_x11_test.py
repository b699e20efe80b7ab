#!/usr/bin/python3
"""The 3D-tool demo's colon seed point and lesion marks under Xvfb, on the views below the colon
paths: with the seed action a click on the axial MPR view sends the seed (37118) and draws the
seed cross there, light blue (0, 200, 255), magenta (255, 80, 255) while the mouse is on it. On
the colon view a Ctrl-click adds a mark at the wall under the mouse: the current mark is a red
circle with its red "P", the others green. A right click on a mark opens the mark menu
("Delete", "Delete All"), whose "Delete All" reaches the view's window and clears the marks."""
import os
import sys
import unittest

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# The colon paths' case takes the demo's path off the command line and brings the x11 helpers.
import colon_paths_x11_test as paths  # noqa: E402
from x11kit import ProgramHome, XDisplay, wait_for  # noqa: E402
from demo_screen import count, pixels, save  # noqa: E402

SIDE = paths.SIDE
SEED, HOT = (0, 200, 255), (255, 80, 255)
GREEN, RED = (0, 255, 0), (255, 0, 0)
# The views below the paths: the MPR view on the left, the colon view on the right.
MPR_VIEW, COLON_VIEW = (0, SIDE), (SIDE, SIDE)


class Demo(paths.Demo):
    def at(self, view, x, y):
        return view[0] + x, view[1] + y

    def view_pixels(self, view):
        return pixels(self.display, self.x + view[0], self.y + view[1], SIDE, SIDE)


class ColonMarksX11Test(unittest.TestCase):
    setUp = paths.ColonPathsX11Test.setUp
    tearDown = paths.ColonPathsX11Test.tearDown
    screen = paths.ColonPathsX11Test.screen

    def start(self, action):
        demo = Demo(self.display, self.home, action)
        shown = lambda image: count(image, paths.CYAN) + count(image, paths.YELLOW) > 400  # noqa: E731
        self.assertTrue(wait_for(lambda: shown(demo.pixels())), demo.lines())
        return demo

    def shot(self, demo, view, name):
        save(self.display, demo.x + view[0], demo.y + view[1], SIDE, SIDE, os.path.join(self.shots, name))

    def around(self, demo, view, x, y, colour, radius=10):
        image = demo.view_pixels(view)
        return count(image, colour, slice(y - radius, y + radius + 1), slice(x - radius, x + radius + 1))

    def test_seed_cross_on_the_mpr_view(self):
        demo = self.start(12920)
        demo.click(*demo.at(MPR_VIEW, 200, 300))
        self.assertTrue(wait_for(lambda: demo.writes(37118)), demo.lines())
        # The mouse rests on the cross: it is hot.
        self.assertTrue(wait_for(lambda: self.around(demo, MPR_VIEW, 200, 300, HOT) >= 8), demo.lines())
        self.assertEqual(self.around(demo, MPR_VIEW, 200, 300, SEED), 0)
        demo.move(*demo.at(MPR_VIEW, 260, 360))
        self.assertTrue(wait_for(lambda: self.around(demo, MPR_VIEW, 200, 300, SEED) >= 8), demo.lines())
        self.shot(demo, MPR_VIEW, "colon-seed.png")
        image = demo.view_pixels(MPR_VIEW)
        # Four arms 3 to 7 pixels out, none at the centre.
        for dx, dy in ((-5, 0), (5, 0), (0, -5), (0, 5)):
            near = image[300 + dy - 1:300 + dy + 2, 200 + dx - 1:200 + dx + 2]
            self.assertTrue((near == SEED).all(axis=-1).any(), (dx, dy))
        self.assertFalse((image[299:302, 199:202] == SEED).all(axis=-1).any())

    def test_marks_are_added_shown_and_deleted_by_their_menu(self):
        demo = self.start(12918)
        first, second = (200, 220), (330, 400)
        for x, y in (first, second):
            demo.move(*demo.at(COLON_VIEW, x, y))
            self.display.tool("xdotool", "keydown", "ctrl", "click", "1", "keyup", "ctrl")
        self.assertTrue(wait_for(lambda: self.around(demo, COLON_VIEW, *second, RED, 12) > 20), demo.lines())
        self.assertTrue(wait_for(lambda: self.around(demo, COLON_VIEW, *first, GREEN, 12) > 20), demo.lines())
        self.assertEqual(self.around(demo, COLON_VIEW, *first, RED, 12), 0)
        # Each mark's "P" stands right of its circle in its colour (smoothed letters: the
        # colour's own channel well above the others).
        image = demo.view_pixels(COLON_VIEW).astype(int)
        for (x, y), channel in ((second, 0), (first, 1)):
            label = image[y - 8:y + 14, x + 15:x + 30]
            others = np.delete(label, channel, axis=-1).max(axis=-1)
            self.assertGreater(int(((label[..., channel] > 120) & (others < label[..., channel] // 3)).sum()), 5)
        self.shot(demo, COLON_VIEW, "colon-marks.png")

        # The menu of the first mark: two rows, "Delete All" clears both marks.
        x, y = demo.x + COLON_VIEW[0] + first[0], demo.y + COLON_VIEW[1] + first[1]
        demo.move(*demo.at(COLON_VIEW, *first))
        before = self.screen()
        held = []

        def opened():
            self.display.tool("xdotool", "click", "3")
            held.append(self.screen())
            return paths.menu_at(held[-1], before, x, y) is not None
        self.assertTrue(wait_for(opened), demo.lines())
        self.display.tool("import", "-window", "root", os.path.join(self.shots, "colon-mark-menu.png"))
        top, bottom, left, right = paths.menu_at(held[-1], before, x, y)
        bands = paths.text_bands(held[-1][top:bottom, left:right])
        self.assertEqual(len(bands), 2, bands)
        a, b = bands[1]
        self.display.tool("xdotool", "mousemove", str(left + 30), str(top + (a + b) // 2), "click", "1")
        self.assertTrue(wait_for(lambda: ["command", "45101"] in demo.lines()), demo.lines())
        self.assertTrue(wait_for(lambda: self.around(demo, COLON_VIEW, *first, GREEN, 12) == 0
                                 and self.around(demo, COLON_VIEW, *second, RED, 12) == 0), demo.lines())


if __name__ == "__main__":
    unittest.main()
