"""The viewer frame's bars on screen, on the CT study of the main screen test: a right press and
release at one point over the toolbox opens the frame's menu at the pointer, a release elsewhere
opens none; the menu's "Toolbox Position : Top" moves the toolbox across the top; with the toolbox
hidden from the menu, the pointer at the screen's top edge floats the toolbox over it and moving
down closes it again; with the thumbnail bar hidden, the pointer at the bottom edge floats the
thumbnail bar. Colour probes of screenshots: the bars are violet, the images grey, the menu white.
PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import sys
import unittest

import pelidor_screen_test as screen
from x11kit import wait_for

# Rows of the frame's menu below the point it opens at, in pixels on this display: each item
# 22 high, separators 2. Items counted from the top: the opening modes (4), then the toolbox's
# show, hide and position items, then the thumbnail bar's.
TOOLBOX_HIDE = 124
TOOLBOX_TOP = 168
THUMBNAILS_HIDE = 257


def violet(shot, rows, cols):
    """The share of bar-coloured pixels (blue above red by more than 15) in an area."""
    part = shot[rows, cols].astype(int)
    return ((part[..., 2] - part[..., 0]) > 15).mean()


class FrameBarsTest(screen.ScreenCase):
    def menu_at(self, x, y):
        """Whether the frame's menu (white with black text) stands at (x, y)."""
        part = self.screen_grey[y + 5:y + 190, x + 20:x + 200]
        return part.shape[0] > 100 and part.mean() > 200

    def open_menu(self, x, y):
        """A right press and release at (x, y), until the menu stands there."""
        self.assertTrue(self.click_until(x, y, 3, lambda: self.menu_at(x, y)), "no menu at (%d, %d)" % (x, y))
        self.keep("menu-%d-%d" % (x, y))

    def choose(self, x, y, below):
        """The menu item `below` pixels under the point the menu opened at."""
        self.display.tool("xdotool", "mousemove", str(x + 60), str(y + below), "click", "1")

    def toolbox_across_top(self):
        # Below the panes' title bars, where the panes show images or black.
        return violet(self.colour_shot(), slice(50, 80), slice(300, 1200)) > 0.5

    def thumbnails_at_bottom(self):
        # The bar's paging buttons at both ends of its row.
        shot = self.colour_shot()
        return min(violet(shot, slice(930, 990), slice(5, 45)), violet(shot, slice(930, 990), slice(1235, 1275))) > 0.5

    def thumbnails_at_left(self):
        return violet(self.colour_shot(), slice(1000, 1015), slice(5, 90)) > 0.5

    def move(self, x, y):
        self.display.tool("xdotool", "mousemove", str(x), str(y))

    def test_the_menu_moves_hides_and_floats_the_bars(self):
        p = self.open_study()
        self.assertFalse(self.toolbox_across_top())

        # The frame answers right clicks before the drag is tried: a loaded machine may still be
        # laying out the frame when the study shows.
        self.open_menu(50, 500)
        self.key("Escape")
        self.assertTrue(wait_for(lambda: not self.menu_at(50, 500), 60), "the menu stayed open")
        self.assertTrue(wait_for(self.display.pointer_free, 60), "the closed menu kept the pointer")
        # A release away from the press opens nothing: the next press and release opens the menu
        # at once (a menu opened by the drag would have taken that click to close).
        self.display.tool("xdotool", "mousemove", "50", "400", "mousedown", "3", "mousemove", "70", "430", "mouseup", "3")
        # No menu may stand at the drag's release at any time while the click opens one; a click
        # that a loaded machine now and then loses is given again, as a user would.
        at_release = []
        # (Looked for only while the click's menu is not up: that one overlaps the area.)
        opened = self.click_until(50, 500, 3, lambda: self.menu_at(50, 500) or at_release.append(self.menu_at(70, 430)))
        self.assertTrue(opened, "no menu after the drag\n" + self.home.output(p)[-3000:])
        self.assertFalse(any(at_release), "the drag's release opened a menu")
        self.key("Escape")
        self.assertTrue(wait_for(lambda: not self.menu_at(50, 500), 60), "the menu stayed open")

        self.open_menu(50, 500)
        self.choose(50, 500, TOOLBOX_TOP)
        self.assertTrue(wait_for(self.toolbox_across_top, 60), "the toolbox did not move to the top")
        self.keep("toolbox-top")

        self.open_menu(1000, 50)
        self.choose(1000, 50, TOOLBOX_HIDE)
        self.assertTrue(wait_for(lambda: not self.toolbox_across_top(), 60), "the toolbox was not hidden")
        self.keep("toolbox-hidden")
        # The pointer at the top edge floats the toolbox over it; moving down closes it.
        self.move(600, 200)
        self.move(600, 0)
        self.assertTrue(wait_for(self.toolbox_across_top, 60), "no floating toolbar at the top edge")
        self.keep("toolbox-floating")
        self.move(600, 300)
        self.move(600, 400)
        self.assertTrue(wait_for(lambda: not self.toolbox_across_top(), 60), "the floating toolbar stayed")

        # The thumbnail bar, now at the left edge, hidden from the menu, floats at the bottom.
        self.assertTrue(self.thumbnails_at_left())
        self.open_menu(50, 500)
        self.choose(50, 500, THUMBNAILS_HIDE)
        self.assertTrue(wait_for(lambda: not self.thumbnails_at_left(), 60), "the thumbnail bar was not hidden")
        self.move(600, 700)
        self.move(600, 1023)
        self.assertTrue(wait_for(self.thumbnails_at_bottom, 60), "no floating thumbnail bar at the bottom edge")
        self.keep("thumbnails-floating")
        self.move(600, 700)
        self.move(600, 500)
        self.assertTrue(wait_for(lambda: not self.thumbnails_at_bottom(), 60), "the floating thumbnail bar stayed")
        self.close(p)


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: frame_bars_screen_test.py <Pelidor>")
    unittest.main()
