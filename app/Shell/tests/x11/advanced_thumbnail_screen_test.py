"""The advanced thumbnail dialog on screen: the CT study of the main screen test opened from the
study list with the patient's MR study as its related exam; Shift+Alt+K brings the dialog to the
monitor's bottom right listing both studies and one monitor preview; a click on a row shows that
study's thumbnails in the dialog's bar (two series for the CT study, one for the MR study, which
is asked of the study list then), the MR row counting its images from the first look as after the
study loaded; the MR thumbnail dragged onto the preview's top right cell shows
there, and OK shows the MR image in the top right pane (probe against dcmj2pnm's render) and the
frame's bar the MR study's thumbnail, though the dialog emptied the active pane. Escape
ends a dialog opened again and the viewer stays. On a 1280 x 1024 and on a 1024 x 768 screen, the
dialog wholly on it. PELIDOR_SHOTS=<folder> keeps the screenshots to
look at."""
import sys
import unittest

import numpy as np

import pelidor_screen_test as screen
import thumbnail_input_screen_test as bar
from x11kit import wait_for


class AdvancedThumbnailTest(screen.ScreenCase):
    MR_COUNT = 4
    # The MR study is the CT patient's: the study list opens it as the CT study's related exam.
    PATIENT_OF = {2: 1}

    def geometry(self, window):
        text = self.display.tool("xdotool", "getwindowgeometry", "--shell", window).stdout
        return {k: int(v) for k, v in (line.split("=") for line in text.split()) if k in ("X", "Y", "WIDTH", "HEIGHT")}

    # The list's first row and its pitch within the dialog (the template's list, Tahoma 9).
    FIRST_ROW = 140
    ROW_PITCH = 14
    # The image count column's text within the dialog.
    IMAGES_COLUMN = (406, 452)

    def click_row(self, g, row):
        y = g["Y"] + self.FIRST_ROW + row * self.ROW_PITCH
        self.display.tool("xdotool", "mousemove", str(g["X"] + 60), str(y), "click", "1")

    def thumbnails(self, g):
        """The thumbnails drawn in the dialog's bar as (count, centre of the first); the bar's
        cells are black but for their pictures."""
        top, left = g["Y"] + 242, g["X"] + 16
        bar = self.screen_grey[top:top + 84, left:left + g["WIDTH"] - 32]
        lit = np.flatnonzero(bar.max(axis=0) > 60)
        if lit.size == 0:
            return []
        runs = np.split(lit, np.flatnonzero(np.diff(lit) > 1) + 1)
        rows = np.flatnonzero(bar[:, runs[0]].max(axis=1) > 60)
        first = (left + int(runs[0].mean()), top + int(rows.mean()))
        return [(len(runs), first)]

    def preview(self, g):
        """The monitor preview: the black area of the dialog's monitor group (left, top, width,
        height)."""
        top = g["Y"] + 340
        area = self.screen_grey[top:top + 200, g["X"]:g["X"] + g["WIDTH"]]
        dark = area < 4
        columns = np.flatnonzero(dark.sum(axis=0) > 40)
        rows = np.flatnonzero(dark.sum(axis=1) > 40)
        self.assertTrue(columns.size and rows.size, "no preview")
        return (g["X"] + int(columns[0]), top + int(rows[0]), int(columns[-1] - columns[0] + 1),
                int(rows[-1] - rows[0] + 1))

    def buttons(self, g):
        """The centres of the push buttons in the dialog's bottom strip, left to right: runs of
        at least 40 columns that differ from the dialog's face (240) over at least 12 rows, rows
        that differ all across (the monitor group's inside) left out. A click aimed at a button's
        middle, not at a guessed point near its edge, presses it."""
        top = g["Y"] + g["HEIGHT"] - 60
        left = g["X"] + g["WIDTH"] // 2
        strip = self.screen_colour[top:g["Y"] + g["HEIGHT"] - 4, left:g["X"] + g["WIDTH"] - 4]
        marked = np.abs(strip - 240).max(axis=2) > 2
        rows = np.flatnonzero(marked.mean(axis=1) < 0.8)
        marked = marked[rows]
        columns = np.flatnonzero(marked.sum(axis=0) >= 12)
        centres = []
        if columns.size:
            for run in np.split(columns, np.flatnonzero(np.diff(columns) > 1) + 1):
                inside = rows[marked[:, run].mean(axis=1) > 0.9] if run.size >= 40 else []
                if len(inside):
                    centres.append((left + int(run.mean()), top + int((inside[0] + inside[-1]) // 2)))
        return centres

    def bar_cells(self):
        """The thumbnails the frame's own bar shows (the thumbnail screen test's probe)."""
        return bar.ThumbnailInputTest.cell_rects(self, self.screenshot())

    def test_shift_alt_k_opens_the_dialog_at_the_bottom_right(self):
        p = self.open_study()
        panes = self.settled_panes(p)
        # The frame's bar shows the CT study's two series before the dialog.
        self.assertTrue(wait_for(lambda: len(self.bar_cells()) == 2, 60), self.bar_cells())
        self.assertGreaterEqual(len(panes), 2, panes)
        pane = panes[0]
        self.assertIsNotNone(self.wait_for_image(pane, 1, 1), self.home.output(p)[-3000:])
        before = self.screenshot(False)
        self.display.tool("xdotool", "mousemove", str(pane[0] + pane[2] // 2), str(pane[1] + pane[3] // 2),
                          "click", "1")
        self.key("shift+alt+k")
        dialog = wait_for(lambda: self.display.windows("^Advanced thumbnails$", p.pid, visible_only=True), 60)
        self.assertTrue(dialog, self.home.output(p)[-3000:])
        g = self.geometry(dialog[0])
        area = (slice(g["Y"], g["Y"] + g["HEIGHT"]), slice(g["X"], g["X"] + g["WIDTH"]))
        self.assertTrue(wait_for(lambda: np.abs(self.screen_grey[area] - before[area]).mean() > 10, 60), g)
        self.keep("advanced-thumbnail")
        first = self.screenshot(False)
        # The frame's decorations aside, the dialog ends at the screen's right and bottom edges.
        height, width = self.display.screen_size()
        self.assertGreaterEqual(g["X"] + g["WIDTH"], width - 12, g)
        self.assertGreaterEqual(g["Y"] + g["HEIGHT"], height - 40, g)
        self.assertTrue(g["X"] >= 0 and g["Y"] >= 0 and g["X"] + g["WIDTH"] <= width and g["Y"] + g["HEIGHT"] <= height,
                        "the dialog stands past the %d x %d screen: %s" % (width, height, g))
        # Each row's study shows its thumbnails in the dialog's bar: two CT series, one MR.
        shown = {}
        before = []
        for row in (0, 1):
            self.click_row(g, row)
            # The bar changes from the row before (the two rows are two studies) and is drawn
            # whole: two looks agree.
            last = [None]

            def changed():
                now = self.thumbnails(g)
                steady = now == last[0]
                last[0] = now
                return now if now and now != before and steady else None
            count = wait_for(changed, 60)
            self.assertTrue(count, self.home.output(p)[-3000:])
            before = count
            shown[count[0][0]] = row
            self.keep("advanced-thumbnail-row-%d" % row)
        self.assertEqual(sorted(shown), [1, 2], "the bar showed %s thumbnails" % shown)
        # The MR study, loaded by its click, counts its images from its instances now: with the
        # CT row chosen again, the MR row's image count reads as it did at first, before the
        # study loaded (the count the study list gave, not 0).
        self.click_row(g, shown[2])
        self.assertTrue(wait_for(lambda: len(self.thumbnails(g)) == 1 and self.thumbnails(g)[0][0] == 2, 60))
        self.assertTrue(self.wait_settled())
        y = g["Y"] + self.FIRST_ROW + shown[1] * self.ROW_PITCH
        count = (slice(y - 5, y + 6), slice(g["X"] + self.IMAGES_COLUMN[0], g["X"] + self.IMAGES_COLUMN[1]))
        self.assertGreater(np.count_nonzero(first[count] < 100), 5, "no image count in the MR row at first")
        self.assertLess(np.abs(self.screen_grey[count] - first[count]).max(), 60,
                        "the MR row's image count changed once the study loaded: it was not counted at first")
        self.keep("advanced-thumbnail-counted")
        # The MR row again; its thumbnail dragged onto the preview's top right cell.
        self.click_row(g, shown[1])
        self.assertTrue(wait_for(lambda: len(self.thumbnails(g)) == 1, 60), self.home.output(p)[-3000:])
        left, top, width, height = self.preview(g)
        target = (left + 3 * width // 4, top + height // 4)
        cell = (slice(top + 4, top + height // 2 - 4), slice(left + width // 2 + 4, left + width - 4))
        self.assertLess(self.screen_grey[cell].max(), 20, "the preview cell is not empty at first")
        start = self.thumbnails(g)[0][1]
        self.drag("1", start, [((target[0] - start[0]) // 8, (target[1] - start[1]) // 8)] * 7 +
                  [(target[0] - start[0] - 7 * ((target[0] - start[0]) // 8),
                    target[1] - start[1] - 7 * ((target[1] - start[1]) // 8))])
        self.assertTrue(wait_for(lambda: self.screen_grey[cell].max() > 60, 60), self.home.output(p)[-3000:])
        self.keep("advanced-thumbnail-dropped")
        # OK: the dialog goes and the top right pane shows the MR image. OK is the first of the
        # two buttons at the bottom right (OK, Cancel), looked for anew before each click: the
        # window's place as read when it came may not be where it stands now.
        def shown():
            return self.display.windows("^Advanced thumbnails$", p.pid, visible_only=True)

        def two_buttons_or_gone():
            if not shown():
                return "gone"
            found = self.buttons(self.geometry(dialog[0]))
            return found if len(found) == 2 else None
        # Laying the four panes out before the dialog goes takes its time on a loaded machine;
        # a click not taken is given again, as a user would, each wait longer. What else the
        # program shows meanwhile (a box the dialog waits for) is told when all tries fail.
        gone = False
        others = []
        for attempt in range(1, 4):
            buttons = wait_for(two_buttons_or_gone, 60)
            if buttons == "gone":
                gone = True
                break
            self.assertTrue(buttons, "no OK and Cancel at the dialog's bottom right")
            self.display.tool("xdotool", "windowfocus", "--sync", dialog[0])
            self.display.tool("xdotool", "mousemove", str(buttons[0][0]), str(buttons[0][1]), "click", "1")
            gone = wait_for(lambda: not shown(), 30 * attempt)
            if gone:
                break
            self.keep("advanced-thumbnail-ok-missed-%d" % attempt)
            others = [self.display.tool("xdotool", "getwindowname", w).stdout.strip()
                      for w in self.display.windows(".", p.pid, visible_only=True)]
        self.assertTrue(gone, "shown: %s\n%s" % (others, self.home.output(p)[-3000:]))
        self.assertIsNotNone(self.wait_for_image(panes[1], "MR", 1), self.home.output(p)[-3000:])
        self.keep("advanced-thumbnail-ok")
        # The frame's bar shows the thumbnails of the exam the panes show again (the MR study's
        # one series), not an empty strip.
        self.assertTrue(wait_for(lambda: len(self.bar_cells()) == 1, 60), self.home.output(p)[-3000:])
        self.keep("advanced-thumbnail-ok-bar")
        # Opened again, Escape ends it and the viewer stays.
        self.display.tool("xdotool", "mousemove", str(pane[0] + pane[2] // 2), str(pane[1] + pane[3] // 2),
                          "click", "1")
        self.key("shift+alt+k")
        dialog = wait_for(lambda: self.display.windows("^Advanced thumbnails$", p.pid, visible_only=True), 60)
        self.assertTrue(dialog, self.home.output(p)[-3000:])
        self.display.tool("xdotool", "windowfocus", "--sync", dialog[0])
        self.key("Escape")
        self.assertTrue(wait_for(lambda: not self.display.windows("^Advanced thumbnails$", p.pid, visible_only=True),
                                 60), self.home.output(p)[-3000:])
        self.assertIsNone(p.poll(), self.home.output(p)[-3000:])
        self.close(p)


class AdvancedThumbnailSmallScreenTest(AdvancedThumbnailTest):
    SCREENS = ("1024x768x24",)


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: advanced_thumbnail_screen_test.py <Pelidor>")
    unittest.main()
