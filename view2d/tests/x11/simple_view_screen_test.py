"""The simple view in the study preview, on screen: the CT study of the main screen test opened
from its disc, the pane menu's "Study Preview" opens the "SimpleView" window, whose preview shows
the study's first image fitted into it as dcmj2pnm renders it at that size (probes within two
levels); a left drag down the preview (window mode) lowers the window centre by 3 a pixel, and the
preview then shows dcmj2pnm's render at the new window. PELIDOR_SHOTS=<folder> keeps the
screenshots."""
import shutil
import sys
import unittest

import numpy as np

sys.path.insert(0, sys.argv.pop(1))
import ct_medium  # noqa: E402
import pelidor_screen_test as screen  # noqa: E402
from pelidor_menu_screen_test import MenuScreenCase  # noqa: E402
from x11kit import wait_for  # noqa: E402

# "Study Preview" counted from the menu's bottom: the 13th entry of the CT study's menu.
FROM_BOTTOM = 13
# A drag of 30 pixels down in window mode: the preview's pipeline steps the centre by 3 a pixel
# for 16-bit allocated pixels.
DRAG = 30
WINDOW = (ct_medium.WINDOW[0] - 3 * DRAG, ct_medium.WINDOW[1])


class SimpleViewTest(MenuScreenCase):
    last = None

    @classmethod
    def setUpClass(cls):
        if not shutil.which("xdotool"):
            raise unittest.SkipTest("xdotool missing")
        super().setUpClass()

    def geometry(self, window):
        text = self.display.tool("xdotool", "getwindowgeometry", "--shell", window).stdout
        values = {k: int(v) for k, v in (line.split("=") for line in text.split()) if k in ("X", "Y", "WIDTH", "HEIGHT")}
        return values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]

    def preview_area(self, dialog):
        """The preview inside the dialog: the rows and columns that are mostly not the dialog's
        face colour (its texts are too thin to count)."""
        left, top, width, height = self.geometry(dialog)
        part = self.display.root_pixels()[top:top + height, left:left + width].astype(int)
        packed = (part[:, :, 0] << 16) | (part[:, :, 1] << 8) | part[:, :, 2]
        # The face shows on the left margin, beside the texts.
        other = packed != packed[height // 6, 3]
        rows = np.nonzero(other.sum(axis=1) > width * 0.8)[0]
        # The longest run of such rows: the title bar is another.
        runs = np.split(rows, np.nonzero(np.diff(rows) != 1)[0] + 1)
        rows = max(runs, key=len)
        if len(rows) < 32:
            return None
        columns = np.nonzero(other[rows].sum(axis=0) > len(rows) * 0.8)[0]
        columns = max(np.split(columns, np.nonzero(np.diff(columns) != 1)[0] + 1), key=len)
        if len(columns) < 32:
            return None
        return (left + columns.min(), top + rows.min(), columns.max() - columns.min() + 1,
                rows.max() - rows.min() + 1)

    def preview_matches(self, area, window):
        shot = self.screenshot()
        rect = self.shown_image(shot, area)
        if rect is None or rect[2] < 64:
            return False
        # The pipeline lowers widths to a multiple of four: the probes take the shown width.
        self.last = (area, rect, self.mismatch_clipped(shot, rect, area, 1, 1, window))
        return self.last[2] <= screen.TOLERANCE

    def test_the_preview_shows_the_image_and_windows_by_a_drag(self):
        p, pane = self.opened_pane()
        x, y = pane[0] + pane[2] // 3, pane[1] + pane[3] // 3
        self.assertTrue(self.open_menu(x, y), "no menu at %d, %d" % (x, y))
        self.key(*(["Up"] * FROM_BOTTOM), "Return")
        shown = wait_for(lambda: self.display.windows("^SimpleView$", p.pid, visible_only=True), 60)
        self.assertTrue(shown, "no SimpleView window")
        area = wait_for(lambda: self.preview_area(shown[0]), 60)
        self.assertIsNotNone(area, "no preview in the SimpleView window")
        fitted = wait_for(lambda: self.preview_matches(area, None), 60)
        self.keep("preview")
        self.assertTrue(fitted, "the preview is not the fitted image: %s" % (self.last,))
        cx, cy = area[0] + area[2] // 2, area[1] + area[3] // 3
        self.drag("1", (cx, cy), [(0, DRAG // 3)] * 3)
        windowed = wait_for(lambda: self.preview_matches(area, WINDOW), 60)
        self.keep("preview-windowed")
        self.close(p)
        self.assertTrue(windowed, "the preview is not at the window %s: %s" % (WINDOW, self.last))


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: simple_view_screen_test.py <x11 helpers> <Pelidor>")
    unittest.main()
