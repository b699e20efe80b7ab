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

import pelidor_screen_test as screen  # noqa: E402  takes the program from the command line
from x11kit import wait_for  # noqa: E402

# The toolbox buttons on a 1280 x 1024 screen: the selection tool of "Default1" and the arrow of
# "Default3".
SELECT_TOOL = (30, 186)
ARROW_TOOL = (30, 488)


def arrow_pixels(shot):
    """The mask of the arrow's colour (red 255, green 255, blue 80) in a colour screenshot."""
    r, g, b = shot[..., 0], shot[..., 1], shot[..., 2]
    return (r > 200) & (g > 200) & (b > 40) & (b < 140)


class ArrowScreenTest(screen.ScreenCase):
    # The views' overlay shown: with it off no annotation is drawn or made.
    OVERLAY = True

    def image_shown(self, pane):
        """The pane's middle shows an image (not black)."""
        left, top, width, height = pane
        return wait_for(lambda: self.screen_grey[top + height // 3:top + 2 * height // 3,
                                                        left + width // 3:left + 2 * width // 3].mean() > 20, 60)

    def click(self, point, button="1"):
        self.display.tool("xdotool", "mousemove", str(point[0]), str(point[1]), "click", button)
        self.programs_caught_up()

    def press_drag(self, start, end, button="1", steps=6):
        """A drag whose every step the program has taken before the next is sent: a loaded
        program that finds the press, the moves and the release in its queue together may take
        them as one (the toolkit folds queued moves), which is not how a hand drags."""
        x0, y0 = start
        self.display.tool("xdotool", "mousemove", str(x0), str(y0), "mousedown", button)
        self.programs_caught_up()
        for k in range(1, steps + 1):
            self.display.tool("xdotool", "mousemove", str(x0 + (end[0] - x0) * k // steps),
                              str(y0 + (end[1] - y0) * k // steps))
            self.programs_caught_up()
        self.display.tool("xdotool", "mouseup", button)
        self.programs_caught_up()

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
        return wait_for(check)

    def head_filled(self, start, end):
        """The head: a filled triangle of 11 pixels from the start toward the end."""
        mask = arrow_pixels(self.colour_shot())
        ux, uy = np.subtract(end, start) / np.hypot(*np.subtract(end, start))
        inside = [(start[0] + ux * d - uy * s, start[1] + uy * d + ux * s) for d in (4, 6, 8) for s in (-1, 0, 1)]
        return all(mask[int(round(y)), int(round(x))] for x, y in inside)

    def handles(self, start, end):
        """Near-white pixels around each end of the arrow: its selection handles, once shown."""
        shot = self.colour_shot()
        return [int((shot[y - 4:y + 5, x - 4:x + 5] >= 245).all(axis=-1).sum()) for x, y in (start, end)]

    def select(self, start, end):
        """The selection tool chosen and the arrow clicked until its handles show; the handles
        are counted against the screen as it stands once the tool is taken."""
        middle = ((start[0] + end[0]) // 2, (start[1] + end[1]) // 2)
        for attempt in range(1, 4):
            self.choose_tool(SELECT_TOOL)
            before = self.handles(start, end)
            self.click(middle)
            if wait_for(lambda: all(n >= b + 6 for n, b in zip(self.handles(start, end), before)), 20 * attempt):
                # Not a wait for a state: the next press lands where this click did, and within
                # the double-click time the toolkit would take the two for a double click.
                self.display.tool("xdotool", "sleep", "1")
                return True
        return False

    def test_arrow_drawn_selected_moved_and_deleted(self):
        p = self.open_study()
        pane = self.settled_panes(p)[0]
        self.assertTrue(self.image_shown(pane), self.home.output(p)[-3000:])
        left, top, width, height = pane
        start = (left + width // 3, top + height // 3)
        end = (left + width // 2 + 40, top + height // 2 + 25)
        self.choose_tool(ARROW_TOOL)
        self.press_drag(start, end)
        self.assertTrue(self.line_shown(start, end), "no arrow along the drag\n" + self.home.output(p)[-3000:])
        self.assertTrue(self.head_filled(start, end), "no filled head at the press point")

        # A click without movement and a right click while drawing leave nothing more. The
        # drawing starts 20 pixels below the click: at the same point its press made a double
        # click or not as the machine's speed had it.
        other = (left + width // 4, top + 2 * height // 3)
        before = arrow_pixels(self.colour_shot()).sum()
        self.click(other)
        self.display.tool("xdotool", "mousemove", str(other[0]), str(other[1] + 20), "mousedown", "1",
                          "mousemove", str(other[0] + 60), str(other[1] + 20), "click", "3", "mouseup", "1")
        self.assertTrue(wait_for(lambda: abs(int(arrow_pixels(self.colour_shot()).sum()) - int(before)) < 10))

        # The selection tool: a click on the body selects (handles at both ends), a drag moves.
        middle = ((start[0] + end[0]) // 2, (start[1] + end[1]) // 2)
        self.assertTrue(self.select(start, end), "the arrow was not selected\n" + self.home.output(p)[-3000:])
        self.display.tool("xdotool", "mousemove", str(middle[0]), str(middle[1] + 1))
        self.press_drag(middle, (middle[0] + 30, middle[1] + 40))
        moved = (start[0] + 30, start[1] + 40), (end[0] + 30, end[1] + 40)
        self.assertTrue(self.line_shown(*moved), "the arrow did not move\n" + self.home.output(p)[-3000:])

        # Delete removes the selected arrow.
        self.display.tool("xdotool", "mousemove", str(middle[0] + 30), str(middle[1] + 41))
        self.display.tool("xdotool", "key", "Delete")
        self.assertTrue(self.line_shown(*moved, present=False), "Delete left the arrow")

        # Drawn again; a right click on it opens its menu, whose second item empties the image.
        self.choose_tool(ARROW_TOOL)
        self.press_drag(start, end)
        self.assertTrue(self.line_shown(start, end))
        self.assertTrue(self.select(start, end), "the arrow was not selected again")
        self.display.tool("xdotool", "mousemove", str(middle[0]), str(middle[1] + 1))
        self.display.tool("xdotool", "mousemove", str(middle[0]), str(middle[1]))
        self.click(middle, "3")
        self.assertTrue(wait_for(lambda: self.menu_open(middle)), "no menu at the arrow")
        self.display.tool("xdotool", "key", "Down", "Down", "Return")
        self.assertTrue(self.line_shown(start, end, present=False), "the image still shows the arrow")
        self.close(p)

    def menu_open(self, corner):
        """A light popup below and right of the point (the menu's background)."""
        shot = self.colour_shot()
        area = shot[corner[1] + 4:corner[1] + 100, corner[0] + 4:corner[0] + 150].mean(axis=2)
        return (area > 200).mean() > 0.6

    def test_paging_away_and_back_shows_the_arrow_again(self):
        p = self.open_study()
        pane = self.settled_panes(p)[1]
        self.assertTrue(self.image_shown(pane), self.home.output(p)[-3000:])
        left, top, width, height = pane
        start = (left + width // 3, top + height // 3)
        end = (left + width // 2, top + height // 2)
        self.choose_tool(ARROW_TOOL)
        self.press_drag(start, end)
        self.assertTrue(self.line_shown(start, end), self.home.output(p)[-3000:])
        centre = (left + width // 2, top + 2 * height // 3)
        self.click(centre, "5")
        self.assertTrue(self.line_shown(start, end, present=False), "another image shows the arrow")
        self.click(centre, "4")
        self.assertTrue(self.line_shown(start, end), "the arrow did not come back")
        self.close(p)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
