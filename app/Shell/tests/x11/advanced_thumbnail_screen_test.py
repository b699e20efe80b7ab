"""The advanced thumbnail dialog on screen: the CT study of the main screen test opened from the
study list, Shift+Alt+K brings the dialog to the monitor's bottom right with the study's row and
one monitor preview; a click on the row shows the study's thumbnails in the dialog's bar; Escape
ends it and the viewer stays. PELIDOR_SHOTS=<folder>
keeps the screenshots to look at."""
import sys
import unittest

import numpy as np

import pelidor_screen_test as screen
from x11kit import wait_for


class AdvancedThumbnailTest(screen.ScreenCase):
    MR_COUNT = 4

    def geometry(self, window):
        text = self.display.tool("xdotool", "getwindowgeometry", "--shell", window).stdout
        return {k: int(v) for k, v in (line.split("=") for line in text.split()) if k in ("X", "Y", "WIDTH", "HEIGHT")}

    def test_shift_alt_k_opens_the_dialog_at_the_bottom_right(self):
        p = self.open_study()
        pane = self.panes(self.screenshot(False))[0]
        self.assertIsNotNone(self.wait_for_image(pane, 1, 1), self.home.output(p)[-3000:])
        before = self.screenshot(False)
        self.display.tool("xdotool", "mousemove", str(pane[0] + pane[2] // 2), str(pane[1] + pane[3] // 2),
                          "click", "1")
        self.key("shift+alt+k")
        dialog = wait_for(lambda: self.display.windows("^Advanced thumbnails$", p.pid, visible_only=True), 60)
        self.assertTrue(dialog, self.home.output(p)[-3000:])
        g = self.geometry(dialog[0])
        area = (slice(g["Y"], g["Y"] + g["HEIGHT"]), slice(g["X"], g["X"] + g["WIDTH"]))
        self.assertTrue(wait_for(lambda: np.abs(self.screenshot(False)[area] - before[area]).mean() > 10, 60), g)
        self.keep("advanced-thumbnail")
        # The frame's decorations aside, the dialog ends at the screen's right and bottom edges.
        self.assertGreaterEqual(g["X"] + g["WIDTH"], 1280 - 12, g)
        self.assertGreaterEqual(g["Y"] + g["HEIGHT"], 1024 - 40, g)
        # The study's row: its thumbnails come into the dialog's bar.
        row = (g["X"] + 60, g["Y"] + 140)
        bar = (slice(g["Y"] + 250, g["Y"] + 320), slice(g["X"] + 20, g["X"] + 110))
        self.display.tool("xdotool", "mousemove", str(row[0]), str(row[1]), "click", "1")
        self.assertTrue(wait_for(lambda: self.screenshot(False)[bar].max() > 60, 60),
                        self.home.output(p)[-3000:])
        self.keep("advanced-thumbnail-row")
        self.display.tool("xdotool", "windowfocus", "--sync", dialog[0])
        self.key("Escape")
        self.assertTrue(wait_for(lambda: not self.display.windows("^Advanced thumbnails$", p.pid, visible_only=True),
                                 60), self.home.output(p)[-3000:])
        self.assertIsNone(p.poll(), self.home.output(p)[-3000:])
        self.close(p)


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: advanced_thumbnail_screen_test.py <Pelidor>")
    unittest.main()
