"""The 2D pane's right-click menu and its tool window's layout box on screen: the CT study of the
main screen test opened from the study list, a right click on the image opening the menu at the
pointer, its "200%" entry zooming the image, and "2 X 2" chosen in the layout box showing images
1 to 4 in four cells. Probes are compared with dcmj2pnm's renders. PELIDOR_SHOTS=<folder> keeps
the screenshots to look at."""
import os
import shutil
import sys
import unittest

import numpy as np

import pelidor_screen_test as screen
import ct_medium
from x11kit import wait_for

SHOTS = os.environ.get("PELIDOR_SHOTS", "")


class MenuScreenCase(screen.ScreenCase):
    def keep(self, name):
        if SHOTS:
            os.makedirs(SHOTS, exist_ok=True)
            self.display.tool("import", "-window", "root", os.path.join(SHOTS, name + ".png"))

    def open_menu(self, x, y):
        """Right-clicks the point; true once the menu opens there: right of and below the pointer
        the screen gives way to it (keys sent before would reach the pane instead)."""
        before = self.screenshot(False)
        self.display.tool("xdotool", "mousemove", str(x), str(y), "mousedown", "3", "mouseup", "3")

        def menu_shown():
            shot = self.screenshot(False)
            area = (slice(y + 4, y + 60), slice(x + 4, x + 60))
            return np.abs(shot[area] - before[area]).mean() > 20
        return wait_for(menu_shown)

    def opened_pane(self):
        p = self.open_study()
        pane = self.panes(self.screenshot(False))[0]
        self.assertIsNotNone(self.wait_for_image(pane, 1, 1), self.home.output(p)[-3000:])
        return p, pane

    def key(self, *names):
        for name in names:
            self.display.tool("xdotool", "key", name)


class PopupMenuTest(MenuScreenCase):
    def test_right_click_opens_the_menu_and_200_percent_zooms_the_image(self):
        p, pane = self.opened_pane()
        x, y = pane[0] + pane[2] // 2, pane[1] + pane[3] // 2
        self.assertTrue(self.open_menu(x, y), self.home.output(p)[-3000:])
        self.keep("menu")
        # From the bottom up, the entries that always stand there: "Zoom Factor" is the 17th;
        # its popup opens on its steps dialog, then 50%, 100%, 200%.
        self.key(*(["Up"] * 17), "Right")
        self.keep("zoom-popup")
        self.key("Down", "Down", "Down", "Return")
        cell = screen.cells(pane, 1, 1)[0]
        size = ct_medium.SIZE * 2.0
        rect = (cell[0] + (cell[2] - size) / 2, cell[1] + (cell[3] - size) / 2, size, size)
        zoomed = wait_for(lambda: self.mismatch_clipped(self.screenshot(), rect, pane, 1, 1) <= screen.TOLERANCE, 60)
        self.keep("zoom-200")
        self.close(p)
        self.assertTrue(zoomed, "the image is not shown at 200%")


class ToolWindowLayoutTest(MenuScreenCase):
    def test_two_by_two_from_the_layout_box_shows_four_cells(self):
        p, pane = self.opened_pane()
        self.keep("bar")
        # The layout box is the first control of the pane's bar, 24 pixels above the view.
        bx, by = pane[0] + 35, pane[1] - 12
        self.display.tool("xdotool", "mousemove", str(bx), str(by), "click", "1")
        self.keep("layout-box-open")
        # Its list drops just below it, one item of the box's height each: "2 X 2" is the second.
        self.display.tool("xdotool", "mousemove", str(pane[0] + 20), str(pane[1] + 27), "click", "1")
        rects = [screen.fitted(cell) for cell in screen.cells(pane, 2, 2)]

        def wrong():
            shot = self.screenshot()
            return [k for k, rect in enumerate(rects) if self.mismatch(shot, rect, 1, 1 + k) > screen.TOLERANCE]
        wait_for(lambda: not wrong(), 60)
        self.keep("layout-2x2")
        cells_wrong = wrong()
        self.close(p)
        self.assertEqual(cells_wrong, [], "cells that do not show images 1 to 4")



@unittest.skipUnless(shutil.which("xclip"), "xclip is not installed")
class ClipboardTest(MenuScreenCase):
    """The menu's "Share" entries read back from the X clipboard: "Copy to Clipboard" holds the
    image alone at its own size, "Share Image" the pane with its bar as the screen shows it."""

    def share(self, pane, entry):
        x, y = pane[0] + pane[2] // 2, pane[1] + pane[3] // 2
        self.display.tool("xdotool", "mousemove", str(x), str(y), "click", "3")
        self.keep("share-menu")
        # "Share" is the 8th entry from the bottom; its popup opens on its first entry.
        self.key(*(["Up"] * 8), "Right", *(["Down"] * entry), "Return")

    def clipboard_picture(self, previous=None):
        """The clipboard's picture as rows x columns x RGB, once it differs from `previous`."""
        png, ppm = (os.path.join(self.home.root, name) for name in ("clip.png", "clip.ppm"))

        def read():
            self.display.tool("sh", "-c", "xclip -selection clipboard -t image/png -o > '%s'" % png)
            if os.path.getsize(png) == 0 or self.display.tool("convert", png, "ppm:" + ppm).returncode != 0:
                return None
            if SHOTS:
                shutil.copy(png, os.path.join(SHOTS, "clipboard.png"))
            picture = ct_medium.read_pnm(ppm, colour=True)
            changed = previous is None or picture.shape != previous.shape or np.abs(picture - previous).mean() > 1
            return [picture] if changed else None
        found = wait_for(read, 60)
        return found[0] if found else None

    def test_copy_and_share_image_put_the_picture_on_the_clipboard(self):
        p, pane = self.opened_pane()
        self.share(pane, 0)
        alone = self.clipboard_picture()
        self.assertIsNotNone(alone, self.home.output(p)[-3000:])
        self.assertEqual(alone.shape[:2], (ct_medium.SIZE, ct_medium.SIZE))
        self.assertLessEqual(self.mismatch(alone.mean(axis=2), (0, 0, ct_medium.SIZE, ct_medium.SIZE), 1, 1),
                             screen.TOLERANCE)

        self.share(pane, 1)
        shown = self.clipboard_picture(alone)
        self.assertIsNotNone(shown, self.home.output(p)[-3000:])
        height, width = shown.shape[:2]
        # The pane and the bar above it, to the pane's bottom edge, as they stand on the screen.
        self.assertEqual(width, pane[2])
        self.assertGreater(height, pane[3])
        top = pane[1] + pane[3] - height
        screen_part = lambda: self.screenshot(False)[top:top + height, pane[0]:pane[0] + width]
        same = wait_for(lambda: np.abs(screen_part() - shown.mean(axis=2)).mean() < 1, 60)
        self.assertTrue(same, "pane %s, clipboard %d x %d, differing by %.1f on average" % (
            pane, width, height, np.abs(screen_part() - shown.mean(axis=2)).mean()))
        self.close(p)

if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: pelidor_menu_screen_test.py <Pelidor> [test]")
    unittest.main()
