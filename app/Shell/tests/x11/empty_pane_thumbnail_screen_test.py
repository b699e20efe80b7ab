"""A thumbnail put into an empty pane, on screen: a CT study of one series of three images whose
pixels are half again as high as wide, opened from the study list as a user does, with the
viewer settings offering the image-set layouts "2 X 1" and "2 X 3" in the toolbox's layout list.
Laid out 2 X 1, the second pane stays empty until the series' thumbnail is dragged onto it; laid
out 2 X 3, a click makes an empty pane the active one and a double click on the thumbnail shows
the series there. Each filled pane is compared with dcmj2pnm's render of the first image (which
keeps the pixels' aspect): the shown picture's shape, and its correlation with the render over
the whole picture. PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import os
import shutil
import sys
import tempfile
import unittest

import numpy as np

import ct_medium
import pelidor_screen_test as screen
from x11kit import XDisplay, wait_for

IMAGES = 3
# Pixel Spacing: rows 0.75 mm apart, columns 0.5 mm: a pixel 1.5 times as high as wide.
SPACING = (0.75, 0.5)
ASPECT = SPACING[0] / SPACING[1]
GENERAL = ("<General><Layout_Setting><IS_Preset_Sequence><User_Define_Preset/><Selected_preset>"
           "<Default>2 X 1|2 X 3|</Default><UserDefine/></Selected_preset></IS_Preset_Sequence>"
           "</Layout_Setting></General>")
# The toolbox's layout list and its items: "Layout Choice", a separator, "2 X 1", "2 X 3".
LAYOUT_LIST = (45, 80)
ITEM_TOP = 25
ITEM_PITCH = 19
TWO_BY_ONE, TWO_BY_THREE = 2, 3
# The thumbnail bar's column, right of the toolbox; its first cell below its two top buttons.
BAR = (100, 200)
CELLS_TOP = 56
# A pane's toolbar and its function unit's bar above its view.
PANE_BARS = 48
# Probes keep this far inside the picture's edges.
MARGIN = 4


class EmptyPaneThumbnailTest(screen.ScreenCase):

    @classmethod
    def setUpClass(cls):
        for name in ("import", "dcmmkdir", "dcmj2pnm", "xdotool"):
            if not shutil.which(name):
                raise unittest.SkipTest(name + " missing")
        cls.display = XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-empty-pane-")
        spacing = "%g\\%g" % SPACING
        cls.medium, cls.files = ct_medium.make_medium(cls.folder, (IMAGES,), values={"0028,0030": ("DS", spacing)})
        screen.write_profile(cls.medium, general=GENERAL)
        cls.renders = {}

    def click(self, x, y):
        self.display.tool("xdotool", "mousemove", "--sync", str(x), str(y))
        self.display.tool("xdotool", "click", "1")

    def choose_layout(self, index):
        """Item `index` of the toolbox's layout list, once the list shows."""
        before = self.screenshot(False)
        self.click(*LAYOUT_LIST)

        def list_open():
            area = (slice(LAYOUT_LIST[1] + 14, LAYOUT_LIST[1] + 130), slice(10, 90))
            return np.abs(self.screen_grey[area] - before[area]).mean() > 10
        self.assertTrue(wait_for(list_open, 60), "the layout list did not open")
        self.keep("empty-pane-layout-list")
        self.click(LAYOUT_LIST[0], LAYOUT_LIST[1] + ITEM_TOP + index * ITEM_PITCH)

    def grid(self, rows, cols):
        """The panes of a rows x cols image-set layout (left, top, width, height), row by row:
        the screen right of the frame's bars split evenly."""
        shot = self.screenshot(False)
        left = screen.FRAME_BARS_WIDTH
        width, height = (shot.shape[1] - left) // cols, shot.shape[0] // rows
        return [(left + c * width, r * height, width, height) for r in range(rows) for c in range(cols)]

    @staticmethod
    def view(pane):
        """A pane's view: below the pane's toolbar and its function unit's bar."""
        left, top, width, height = pane
        return (left, top + PANE_BARS, width, height - PANE_BARS)

    def picture_match(self, pane):
        """(correlation, mean difference, width error, height error) of the picture shown in the
        pane's view against dcmj2pnm's render of the series' first image, scaled to the place a
        picture of that aspect fitted into the view takes; None while nothing large shows."""
        shot = self.screenshot()
        view = self.view(pane)
        box = self.shown_image(shot, view)
        if box is None or box[2] < 40 or box[3] < 40:
            return None
        # The view's cell: 2 pixels of border round it.
        left, top, width, height = screen.fitted(screen.cells(view, 1, 1)[0], ct_medium.SIZE, ASPECT)
        reference = self.expected(1, 1, int(round(width)))
        x0, y0 = int(round(left)), int(round(top))
        rows = min(int(height), reference.shape[0]) - 2 * MARGIN
        cols = min(int(width), reference.shape[1]) - 2 * MARGIN
        shown = shot[y0 + MARGIN:y0 + MARGIN + rows, x0 + MARGIN:x0 + MARGIN + cols]
        expected = reference[MARGIN:MARGIN + rows, MARGIN:MARGIN + cols]
        correlation = float(np.corrcoef(shown.ravel(), expected.ravel())[0, 1])
        return (correlation, float(np.abs(shown - expected).mean()), abs(box[2] - width), height - box[3])

    def shows_series(self, pane):
        """Whether the pane comes to show the series' first image at its aspect: the picture's
        width as fitted, its height too but for the rows the selected pane's outline covers."""
        def shows():
            match = self.picture_match(pane)
            return (match is not None and match[0] > 0.99 and match[1] < 2 and match[2] <= 3 and
                    -3 <= match[3] <= 2 * screen.OUTLINE_WIDTH + 3)
        return wait_for(shows, 60)

    def empty(self, pane):
        """Whether no picture shows in the pane."""
        box = self.shown_image(self.screenshot(), self.view(pane))
        return box is None or box[2] < 40 or box[3] < 40

    def thumbnail(self):
        """The middle of the bar's first thumbnail, once it shows."""
        def shown():
            column = self.screen_images[:, BAR[0] + 50]
            rows = np.nonzero(column[CELLS_TOP:600] > 8)[0]
            return (BAR[0] + 50, CELLS_TOP + int(rows[len(rows) // 2])) if len(rows) > 40 else None
        found = wait_for(shown, 60)
        self.assertIsNotNone(found, "the thumbnail bar shows no thumbnail")
        return found

    def test_a_thumbnail_dropped_or_double_clicked_fills_an_empty_pane(self):
        p = self.open_study()
        # The default layout: 2 x 2 panes, the series in the first.
        first = self.grid(2, 2)[0]
        opened = self.shows_series(first)
        self.keep("empty-pane-opened")
        self.assertTrue(opened, "the opened study does not show %s\n%s" %
                        (self.picture_match(first), self.home.output(p)[-3000:]))
        cell = self.thumbnail()

        # 2 X 1 (two rows of one): the series in the upper pane, the lower one empty until the
        # thumbnail is dropped on it. The upper pane's picture stands in its middle, where none
        # stood before.
        self.choose_layout(TWO_BY_ONE)
        panes = self.grid(2, 1)
        self.assertTrue(self.shows_series(panes[0]), "2 X 1 does not show the series\n" + self.home.output(p)[-3000:])
        self.keep("empty-pane-2x1")
        self.assertTrue(self.empty(panes[1]), "the second pane is not empty")
        target = (panes[1][0] + panes[1][2] // 2, panes[1][1] + panes[1][3] // 2)
        self.drag("1", cell, [(40, 0), (200, 50), (target[0] - cell[0] - 240, target[1] - cell[1] - 50)])
        dropped = self.shows_series(panes[1])
        self.keep("empty-pane-2x1-dropped")
        self.assertTrue(dropped, "the dropped thumbnail does not show in the empty pane %s\n%s" %
                        (self.picture_match(panes[1]), self.home.output(p)[-3000:]))

        # 2 X 3 (two rows of three): the two panes that showed the series show it in the top row
        # (at the left, where no picture stood before), the others are empty. The last one
        # clicked, the thumbnail double-clicked: the series shows there.
        self.choose_layout(TWO_BY_THREE)
        panes = self.grid(2, 3)
        laid_out = self.shows_series(panes[0]) and self.shows_series(panes[1])
        self.keep("empty-pane-2x3")
        self.assertTrue(laid_out, "2 X 3 does not show the series in its top row\n" + self.home.output(p)[-3000:])
        self.assertEqual([self.empty(pane) for pane in panes[2:]], [True] * 4)
        self.click(panes[5][0] + panes[5][2] // 2, panes[5][1] + panes[5][3] // 2)
        self.display.tool("xdotool", "mousemove", "--sync", *map(str, cell))
        self.display.tool("xdotool", "click", "--repeat", "2", "--delay", "80", "1")
        shown = self.shows_series(panes[5])
        self.keep("empty-pane-2x3-double-clicked")
        self.assertTrue(shown, "the double-clicked thumbnail does not show in the active pane %s\n%s" %
                        (self.picture_match(panes[5]), self.home.output(p)[-3000:]))
        self.close(p)


if __name__ == "__main__":
    unittest.main()
