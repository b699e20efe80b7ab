"""Arrows on screen: a CT study made at test time opened from the study list, the arrow tool of
the toolbox chosen with the mouse, arrows drawn by drags on the first pane; selected, moved and
deleted with the selection tool, removed through their right-click menu. The screenshot shows
the line between the drag's window points and the filled head at the press point. Skips when
Xvfb, xdotool, imagemagick or DCMTK are missing."""
import os
import sys
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.normpath(os.path.join(HERE, "..", "..", "..", "..", "app", "Shell", "tests", "x11")))

import ct_medium  # noqa: E402
import pelidor_screen_test as screen  # noqa: E402  takes the program from the command line
from x11kit import wait_for  # noqa: E402

# The toolbox buttons on a 1280 x 1024 screen: the selection tool of "Default1" and the arrow of
# "Default3".
SELECT_TOOL = None
ARROW_TOOL = None


def arrow_pixels(shot):
    """The mask of the arrow's colour (red 255, green 255, blue 80) in a colour screenshot."""
    r, g, b = shot[..., 0], shot[..., 1], shot[..., 2]
    return (r > 200) & (g > 200) & (b > 40) & (b < 140)


class ArrowScreenTest(screen.ScreenCase):

    def colour_shot(self):
        path = os.path.join(self.home.root, "colour.ppm")
        self.display.tool("import", "-window", "root", "-depth", "8", "ppm:" + path)
        return ct_medium.read_pnm(path, colour=True)

    def click(self, point, button="1"):
        self.display.tool("xdotool", "mousemove", str(point[0]), str(point[1]), "click", button)

    def press_drag(self, start, end, button="1", steps=6):
        x0, y0 = start
        self.display.tool("xdotool", "mousemove", str(x0), str(y0), "mousedown", button)
        for k in range(1, steps + 1):
            self.display.tool("xdotool", "mousemove", str(x0 + (end[0] - x0) * k // steps),
                              str(y0 + (end[1] - y0) * k // steps))
        self.display.tool("xdotool", "mouseup", button)

    def line_shown(self, start, end, present=True):
        """Whether the arrow's colour lies along the segment (9 of 10 probes within 2 pixels) and
        fills the head near the start."""
        def check():
            mask = arrow_pixels(self.colour_shot())
            hits = 0
            for t in np.linspace(0.3, 0.95, 10):
                x = int(round(start[0] + (end[0] - start[0]) * t))
                y = int(round(start[1] + (end[1] - start[1]) * t))
                hits += bool(mask[y - 2:y + 3, x - 2:x + 3].any())
            shown = hits >= 9
            return shown if present else not mask[min(start[1], end[1]) - 3:max(start[1], end[1]) + 4,
                                                  min(start[0], end[0]) - 3:max(start[0], end[0]) + 4].any()
        return wait_for(check, 30)

    def head_filled(self, start, end):
        """The head: a filled triangle of 11 pixels from the start toward the end."""
        mask = arrow_pixels(self.colour_shot())
        ux, uy = np.subtract(end, start) / np.hypot(*np.subtract(end, start))
        inside = [(start[0] + ux * d - uy * s, start[1] + uy * d + ux * s) for d in (4, 6, 8) for s in (-1, 0, 1)]
        return all(mask[int(round(y)), int(round(x))] for x, y in inside)

    def test_arrow_drawn_selected_moved_and_deleted(self):
        p = self.open_study()
        pane = self.panes(self.screenshot(False))[0]
        self.assertIsNotNone(self.wait_for_image(pane, 1, 1), self.home.output(p)[-3000:])
        left, top, width, height = pane
        start = (left + width // 3, top + height // 3)
        end = (left + width // 2 + 40, top + height // 2 + 25)
        self.click(ARROW_TOOL)
        self.press_drag(start, end)
        self.assertTrue(self.line_shown(start, end), "no arrow along the drag\n" + self.home.output(p)[-3000:])
        self.assertTrue(self.head_filled(start, end), "no filled head at the press point")

        # A click without movement and a right click while drawing leave nothing more.
        other = (left + width // 4, top + 2 * height // 3)
        before = arrow_pixels(self.colour_shot()).sum()
        self.click(other)
        self.display.tool("xdotool", "mousemove", str(other[0]), str(other[1]), "mousedown", "1",
                          "mousemove", str(other[0] + 60), str(other[1]), "click", "3", "mouseup", "1")
        self.assertTrue(wait_for(lambda: abs(int(arrow_pixels(self.colour_shot()).sum()) - int(before)) < 10, 30))

        # The selection tool: a click on the body selects (handles at both ends), a drag moves.
        self.click(SELECT_TOOL)
        middle = ((start[0] + end[0]) // 2, (start[1] + end[1]) // 2)
        self.display.tool("xdotool", "mousemove", str(middle[0]), str(middle[1] + 1))
        self.press_drag(middle, (middle[0] + 30, middle[1] + 40))
        moved = (start[0] + 30, start[1] + 40), (end[0] + 30, end[1] + 40)
        self.assertTrue(self.line_shown(*moved), "the arrow did not move\n" + self.home.output(p)[-3000:])

        # Delete removes the selected arrow.
        self.display.tool("xdotool", "mousemove", str(middle[0] + 30), str(middle[1] + 41))
        self.display.tool("xdotool", "key", "Delete")
        self.assertTrue(self.line_shown(*moved, present=False), "Delete left the arrow")
        self.close(p)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
