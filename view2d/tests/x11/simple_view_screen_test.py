"""The simple view in the study preview, on screen: the CT study of the main screen test opened
from its disc, the pane menu's "Study Preview" opens the simple view window, whose preview shows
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


# The simple view names the shown study in its caption: patient ID, name, study date, series.
SIMPLE_VIEW = "^E2E1, SCREEN PATIENT1, "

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
        """The preview inside the dialog: below its choosers and sliders, the rows whose left
        margin is the view's black, and the columns of those rows that are mostly not the
        dialog's face colour."""
        left, top, width, height = self.geometry(dialog)
        part = self.display.root_pixels()[top:top + height, left:left + width].astype(int)
        packed = (part[:, :, 0] << 16) | (part[:, :, 1] << 8) | part[:, :, 2]
        rows = np.nonzero(packed[:, 8] == 0)[0]
        if len(rows) < 32:
            return None
        runs = np.split(rows, np.nonzero(np.diff(rows) != 1)[0] + 1)
        rows = max(runs, key=len)
        if len(rows) < 32:
            return None
        face = packed[rows.min() - 4, 8] if rows.min() >= 4 else packed[0, 8]
        other = packed != face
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
        shown = wait_for(lambda: self.display.windows(SIMPLE_VIEW, p.pid, visible_only=True), 60)
        self.assertTrue(shown, "no SimpleView window")
        self.assertIsNotNone(wait_for(lambda: self.preview_area(shown[0]), 60), "no preview in the SimpleView window")
        # The area is found again at each look: while the window is still being drawn on a
        # loaded machine, part of it passes for the whole preview.
        found = []

        def fitted_now():
            area = self.preview_area(shown[0])
            if area is not None and self.preview_matches(area, None):
                found.append(area)
            return bool(found)
        fitted = wait_for(fitted_now, 60)
        self.keep("preview")
        self.assertTrue(fitted, "the preview is not the fitted image: %s" % (self.last,))
        area = found[0]
        # The windowing button, third of the tool buttons at the dialog's top left, sets the
        # preview's drag to windowing.
        left, top = self.geometry(shown[0])[:2]
        self.display.tool("xdotool", "mousemove", "--sync", str(left + 100), str(top + 45), "click", "1")
        self.keep("windowing-chosen")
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
