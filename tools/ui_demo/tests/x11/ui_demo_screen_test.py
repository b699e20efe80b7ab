"""The demo's themed scroll bars, tracked line, grid and splitter under Xvfb, driven by xdotool
as a person would: one start of `ui_demo --controls` and one of `ui_demo --windows`.

usage: ui_demo_screen_test.py UI_DEMO"""
import os
import re
import sys
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "..", "..", "app", "Shell", "tests", "x11")))
from x11kit import ProgramHome, XDisplay, wait_for  # noqa: E402

DEMO = sys.argv.pop(1) if len(sys.argv) > 1 else None
MAGENTA = (255, 0, 255)


def scroll_colour(part, col, row, vertical):
    """The demo bitmaps' cell colour (DemoThemeBitmaps.h): red the part, green the column, blue
    the row and the bar."""
    return (30 + part * 50, 20 + col * 20, 60 + row * 30 + (5 if vertical else 0))


class DemoRun:
    """One start of the demo on a display of its own; its output read as it comes."""

    def __init__(self, mode):
        self.display = XDisplay(screens=("1024x768x24",))
        self.home = ProgramHome(self.display)
        self.program = self.home.start(DEMO, mode)
        self.origins = {}
        for what in ("controls", "panel") if mode == "--controls" else ("splitter",):
            found = wait_for(lambda: re.search(r"^%s client (-?\d+) (-?\d+)$" % what, self.output(), re.M))
            if not found:
                self.close()
                raise AssertionError("the demo printed no origin of %s:\n%s" % (what, self.output()))
            self.origins[what] = (int(found.group(1)), int(found.group(2)))

    def output(self):
        return ProgramHome.output(self.program)

    def lines(self, pattern):
        return [m.groups() for m in re.finditer(pattern, self.output(), re.M)]

    def pixel(self, what, x, y, pixels=None):
        ox, oy = self.origins[what]
        pixels = self.display.root_pixels() if pixels is None else pixels
        return tuple(int(v) for v in pixels[oy + y, ox + x])

    def shows(self, what, x, y, colour):
        return wait_for(lambda: self.pixel(what, x, y) == tuple(colour), 30)

    def xdo(self, *args):
        return self.display.tool("xdotool", *args)

    def move(self, what, x, y):
        ox, oy = self.origins[what]
        self.xdo("mousemove", "--sync", str(ox + x), str(oy + y))

    def key(self, name, window_name):
        window = wait_for(lambda: self.display.windows(window_name, self.program.pid, visible_only=True))
        self.xdo("windowfocus", "--sync", window[0])
        self.xdo("key", name)

    def close(self):
        output = self.output()
        self.home.close()
        self.display.close()
        # A sanitizer build reports what it found as the program runs.
        if "Sanitizer" in output or "runtime error" in output:
            raise AssertionError("the demo reported a fault:\n" + output)


# Places in the controls demo's client area (ControlsDemo.h) and the bars' layout from the demo
# bitmaps at zoom 1: buttons 16 long reaching 4 under the track, thumb ends 4 long.
SCROLL_V = (565, 10)        # 16 x 180: next button from y 168, thumb 16 long over 148 pixels
SCROLL_H = (590, 10)        # 160 x 16: next button from x 148
GRID = (565, 200, 185, 135)  # 9 x 3 cells of 61 x 15


@unittest.skipIf(DEMO is None, "no demo program given")
class ControlsDemo(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.run_ = DemoRun("--controls")
        # The vertical bar's previous button in its normal look tells that the window shows.
        if not cls.run_.shows("controls", SCROLL_V[0] + 8, SCROLL_V[1] + 6, scroll_colour(1, 0, 0, True)):
            cls.run_.close()
            raise AssertionError("the themed bar never showed")

    @classmethod
    def tearDownClass(cls):
        cls.run_.close()

    def notes(self, bar, code=None):
        found = self.run_.lines(r"^scroll %s (\d+) (\d+) (\d+)$" % bar)
        return [(int(c), int(p), int(t)) for c, p, t in found if code is None or int(c) == code]

    def test_1_holding_next_repeats_after_a_delay(self):
        run = self.run_
        hx, hy = SCROLL_H[0] + 154, SCROLL_H[1] + 8
        run.move("controls", hx, hy)
        self.assertTrue(run.shows("controls", hx, hy, scroll_colour(1, 1, 1, False)), "no hover look")
        run.xdo("mousedown", "1")
        self.assertTrue(wait_for(lambda: len(self.notes("h", 1)) >= 5), run.output())
        self.assertTrue(run.shows("controls", hx, hy, scroll_colour(1, 2, 1, False)), "no pressed look")
        run.xdo("mouseup", "1")
        self.assertTrue(wait_for(lambda: self.notes("h", 8)), run.output())
        times = [t for _, _, t in self.notes("h", 1)]
        # At once, again no sooner than 300 ms later, then every 50 ms: the k-th repeat no sooner
        # than k - 1 periods after the first (a late delivery makes the next gap look short,
        # the ticks keep their cadence). The window layer's timers are Qt's coarse ones, which
        # may come up to 5 % early.
        self.assertGreaterEqual(times[1] - times[0], 285, times)
        for k, at in enumerate(times[2:], start=1):
            self.assertGreaterEqual(at - times[1], int(k * 50 * 0.95), times)
        self.assertEqual(self.notes("h", 5), [])
        pixels = run.display.root_pixels()
        ox, oy = run.origins["controls"]
        for x, y in (SCROLL_H, SCROLL_V):
            area = pixels[oy + y:oy + y + 180, ox + x:ox + x + 160].reshape(-1, 3)
            self.assertFalse((area == MAGENTA).all(axis=1).any(), "magenta shows")

    def test_2_dragging_the_thumb_tracks_then_ends(self):
        run = self.run_
        x, y = SCROLL_V[0] + 8, SCROLL_V[1] + 20  # the thumb, 12 to 28 (drawn from 8)
        run.move("controls", x, y)
        run.xdo("mousedown", "1")
        for step in range(1, 5):
            run.move("controls", x, y + 18 * step + 2)  # 74 pixels in all: position 45
        run.xdo("mouseup", "1")
        self.assertTrue(wait_for(lambda: self.notes("v", 8)), run.output())
        codes = [(c, p) for c, p, _ in self.notes("v")]
        self.assertEqual(codes[0], (5, 0))
        self.assertEqual(codes[-2:], [(4, 45), (8, 0)])
        tracked = [p for c, p in codes[1:-2]]
        self.assertTrue(tracked and all(c == 5 for c, _ in codes[1:-2]), codes)
        self.assertEqual(tracked[-1], 45)
        self.assertEqual(tracked, sorted(tracked))
        # The thumb's middle beside its grip, in the normal look, now from 12 + 74 (drawn 4 earlier).
        run.move("controls", 300, 380)
        self.assertTrue(run.shows("controls", x - 6, y + 74 - 4 - 8 + 8, scroll_colour(2, 0, 1, True)))

    def test_3_a_disabled_bar_takes_the_last_column(self):
        run = self.run_
        run.key("d", "Pelidor themed controls")
        self.assertTrue(wait_for(lambda: "vertical bar disabled" in run.output()), run.output())
        self.assertTrue(run.shows("controls", SCROLL_V[0] + 8, SCROLL_V[1] + 6, scroll_colour(1, 3, 0, True)))
        self.assertEqual(run.pixel("controls", SCROLL_V[0] + 8, SCROLL_V[1] + 174), scroll_colour(1, 3, 1, True))
        self.assertEqual(run.pixel("controls", SCROLL_V[0] + 2, SCROLL_V[1] + 90), scroll_colour(2, 3, 1, True))
        self.assertEqual(run.pixel("controls", SCROLL_V[0] + 8, SCROLL_V[1] + 90), scroll_colour(3, 3, 0, True))
        run.key("d", "Pelidor themed controls")
        self.assertTrue(run.shows("controls", SCROLL_V[0] + 8, SCROLL_V[1] + 6, scroll_colour(1, 0, 0, True)))

    def test_4_a_dragged_end_leaves_the_solid_line_at_its_new_place(self):
        run = self.run_
        yellow, cyan = (255, 255, 0), (0, 255, 255)
        # The line (20, 20) to (120, 60): its end grip (120, 60, 125, 65), dragged by (20, 10).
        self.assertTrue(run.shows("panel", 122, 62, cyan))
        run.move("panel", 122, 62)
        run.xdo("mousedown", "1")
        run.move("panel", 132, 67)
        run.move("panel", 142, 72)
        run.xdo("mouseup", "1")
        # The middle grip of (20, 20) to (140, 70): (77, 42, 82, 47).
        self.assertTrue(run.shows("panel", 79, 44, cyan), "the line was not committed where it was dropped")
        self.assertTrue(run.shows("panel", 142, 72, cyan))
        self.assertEqual(run.pixel("panel", 124, 60), (70, 80, 110))  # the old grip is gone
        pixels = run.display.root_pixels()
        for x in (40, 110):  # the solid line under the pointer's track: y = 20 + (x - 20) * 50 / 120
            y = 20 + (x - 20) * 50 // 120
            near = {run.pixel("panel", x, y + d, pixels) for d in (-1, 0, 1)}
            self.assertIn(yellow, near, (x, y))
        # A press beside the grips reaches the panel, at the point pressed.
        run.move("panel", 60, 80)
        run.xdo("click", "1")
        self.assertTrue(wait_for(lambda: "panel press 60 80" in run.output()), run.output())

    def test_5_the_simple_grid_has_nine_rows_of_three(self):
        run = self.run_
        x, y, width, height = GRID
        line = (120, 120, 140)
        pixels = run.display.root_pixels()
        rows = [r for r in range(1, height) if run.pixel("controls", x + 30, y + r, pixels) == line]
        cols = [c for c in range(1, width) if run.pixel("controls", x + c, y + 7, pixels) == line]
        self.assertEqual(rows, [15 * i for i in range(1, 9)])
        self.assertEqual(cols, [61, 122])
        # A click makes the cell current: drawn in the current colours.
        run.move("controls", x + 61 + 50, y + 15 * 4 + 12)
        run.xdo("click", "1")
        self.assertTrue(run.shows("controls", x + 61 + 58, y + 15 * 4 + 13, (0, 0, 255)))


# The splitter's metrics from the default theme: borders of 2, gaps of 5, first panes 80 x 50.
PANE = (80, 50)
BAR, TOP_LEFT, BOTTOM_RIGHT = (210, 170, 60), (240, 240, 250), (20, 20, 30)


def pane_colour(row, col):
    return (90 + 50 * col, 110 + 70 * row, 150)


@unittest.skipIf(DEMO is None, "no demo program given")
class WindowsDemo(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.run_ = DemoRun("--windows")
        if not cls.run_.shows("splitter", 40, 100, pane_colour(1, 0)):
            cls.run_.close()
            raise AssertionError("the splitter never showed")

    @classmethod
    def tearDownClass(cls):
        cls.run_.close()

    def check_two_rows(self):
        run = self.run_
        pixels = run.display.root_pixels()
        px = lambda x, y: run.pixel("splitter", x, y, pixels)  # noqa: E731
        self.assertEqual(px(40, 26), pane_colour(0, 0))
        self.assertEqual(px(120, 26), pane_colour(0, 1))
        self.assertEqual(px(40, 80), pane_colour(1, 0))
        # Bars between the cells (x 84 to 89, y 54 to 59), and where they cross.
        for x, y in ((84, 26), (88, 26), (40, 54), (40, 58), (86, 56), (86, 100)):
            self.assertEqual(px(x, y), BAR, (x, y))
        # Two lines of border round each pane: top and left light, bottom and right dark.
        for x, y, colour in ((0, 26, TOP_LEFT), (1, 26, TOP_LEFT), (40, 0, TOP_LEFT), (40, 1, TOP_LEFT),
                             (83, 26, BOTTOM_RIGHT), (82, 26, BOTTOM_RIGHT), (40, 53, BOTTOM_RIGHT),
                             (40, 52, BOTTOM_RIGHT), (89, 26, TOP_LEFT), (90, 26, TOP_LEFT), (40, 60, TOP_LEFT),
                             (91, 26, pane_colour(0, 1))):
            self.assertEqual(px(x, y), colour, (x, y))

    def test_1_h_parks_row_1_and_s_restores_it(self):
        run = self.run_
        self.check_two_rows()
        run.key("h", "Pelidor themed splitter")
        self.assertTrue(wait_for(lambda: "splitter rows 1 hidden 1" in run.output()), run.output())
        # The first row fills the height: no row bar, no pane of row 1.
        self.assertTrue(run.shows("splitter", 40, 56, pane_colour(0, 0)))
        pixels = run.display.root_pixels()
        ox, oy = run.origins["splitter"]
        area = pixels[oy:oy + 140, ox:ox + 280].reshape(-1, 3)
        for col in range(3):
            self.assertFalse((area == pane_colour(1, col)).all(axis=1).any(), col)
        self.assertEqual(run.pixel("splitter", 86, 100, pixels), BAR)
        run.key("s", "Pelidor themed splitter")
        self.assertTrue(wait_for(lambda: "splitter rows 2 hidden -1" in run.output()), run.output())
        self.assertTrue(run.shows("splitter", 40, 56, BAR))
        self.assertTrue(run.shows("splitter", 40, 80, pane_colour(1, 0)))
        self.check_two_rows()

    def test_2_dragging_a_bar_widens_the_column(self):
        run = self.run_
        # The bar's middle goes where the button comes up: the first column 110 wide, its bar
        # from 114 to 119.
        run.move("splitter", 86, 26)
        run.xdo("mousedown", "1")
        run.move("splitter", 100, 26)
        run.move("splitter", 116, 26)
        run.xdo("mouseup", "1")
        self.assertTrue(run.shows("splitter", 108, 26, pane_colour(0, 0)))
        self.assertTrue(run.shows("splitter", 116, 80, BAR))
        self.assertEqual(run.pixel("splitter", 108, 80), pane_colour(1, 0))
        run.move("splitter", 116, 26)
        run.xdo("mousedown", "1")
        run.move("splitter", 86, 26)
        run.xdo("mouseup", "1")
        self.assertTrue(run.shows("splitter", 86, 26, BAR))
        self.check_two_rows()


if __name__ == "__main__":
    unittest.main()
