"""The captures on screen: the CT study of the main screen test opened from the study list, its first
image captured from the 2D pane's menu ("Capture List", "Current Image"), the thumbnail bar turning
to its "Captures" tab with the capture in place of the two series, and the capture saved from the
capture's own menu ("Save", "Jpg file") through the file dialog as a JPEG of the image's size
(identify); two captures saved with "Save all", "Jpg file" through the "Convert" dialog as one
JPEG each in its default folder under its default prefix. A capture not yet saved, a new series of
the study numbered above its series (pydicom), stays through Close exam (key C) and shows on the
Captures tab when the study is opened again in the same run. On a 1280 x 1024 and on a 1024 x 768
screen, the panes found from the screen and the bar's tabs from its foot at each size.
PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import glob
import os
import subprocess
import sys
import unittest

import numpy as np

import pelidor_screen_test as screen
import ct_medium
import exam_close_screen_test
from x11kit import pace, wait_for

# The thumbnail bar lies right of the toolbox, 100 pixels wide; its cells are 100 pixels high
# below the buttons at its top.
BAR = (100, 200)
# The bar's "Captures" tab, beside its "Series" tab at the bar's foot (the screen's): its middle,
# 12 pixels above the screen's bottom edge.
CAPTURES_TAB_FROM_FOOT = (167, 12)


class CaptureListTest(screen.ScreenCase):
    def bar_rows(self):
        """The mean grey of each 10-pixel band of the bar's middle, from the top."""
        shot = self.screenshot(False)
        part = shot[:, BAR[0] + 10:BAR[1] - 10]
        return [part[y:y + 10].mean() for y in range(0, 300, 10)]

    def open_menu_at(self, x, y):
        """The menu of the window under (x, y), open: it drops right of and below the point. Keys
        sent before it shows reach the window under it."""
        before = self.screen_before_menu(x, y)
        self.assertTrue(self.click_until(x, y, 3, lambda: self.menu_opened(self.screen_frame(False), before, x, y)),
                        "no menu at (%d, %d)" % (x, y))

    def message_gone(self, p):
        """A capture ends with a short message over the screen's centre (how its upload went), a
        window of its own; menus and keys wait until it has gone, as they would for a user."""
        def shown():
            return self.display.tool("xdotool", "search", "--all", "--pid", str(p.pid), "--onlyvisible",
                                     "--name", "^$").stdout.split()
        pace(shown, 10)
        self.assertTrue(wait_for(lambda: not shown(), 60), "the capture's message stays")

    def capture_current_image(self, p, pane):
        """The pane's menu, "Capture List", "Current Image", and the capture's message gone."""
        self.open_menu_at(pane[0] + pane[2] // 2, pane[1] + pane[3] // 2)
        # "Capture List" is the 11th entry from the bottom; its popup opens on "Current Image".
        self.key(*(["Up"] * 11), "Right", "Return")
        self.message_gone(p)

    def open_capture_menu(self):
        """The first capture's own menu, open."""
        cx, cy = (BAR[0] + BAR[1]) // 2, 70
        self.display.tool("xdotool", "mousemove", str(cx), str(cy), "click", "1")
        self.open_menu_at(cx, cy)

    def test_a_captured_image_shows_in_the_captures_tab_and_saves_as_jpeg(self):
        p = self.open_study()
        pane = self.first_pane_showing(p, 1, 1)
        # Two series thumbnails, one under the other.
        series_rows = self.bar_rows()
        self.assertGreater(max(series_rows[14:22]), 20, series_rows)
        self.capture_current_image(p, pane)

        # The bar turns to its captures: one picture where the first series stood, black below.
        def captures_shown():
            rows = self.bar_rows()
            return rows if max(rows[3:10]) > 20 and max(rows[14:22]) < 3 else None
        shown = wait_for(captures_shown, 60)
        self.keep("capture-tab-%s" % self.SCREENS[0])
        self.assertIsNotNone(shown, "bar rows %s\n%s" % (self.bar_rows(), self.home.output(p)[-3000:]))

        # Its own menu: "Save" is the second entry, "Jpg file" the first of its popup.
        self.open_capture_menu()
        self.keep("capture-menu-%s" % self.SCREENS[0])
        self.key("Down", "Down", "Right", "Return")
        dialog = wait_for(lambda: self.display.windows("Save|save", p.pid, visible_only=True), 60)
        self.assertTrue(dialog, self.home.output(p)[-3000:])
        self.keep("save-dialog-%s" % self.SCREENS[0])
        target = os.path.join(self.home.root, "exported capture")
        # Typed once the dialog has the input focus, over the name it offers.
        self.display.tool("xdotool", "windowfocus", "--sync", dialog[0])
        self.key("ctrl+a")
        self.display.tool("xdotool", "type", "--delay", "20", target)
        self.key("Return")
        jpeg = target + ".jpg"
        self.assertTrue(wait_for(lambda: os.path.exists(jpeg) and os.path.getsize(jpeg) > 0, 60),
                        self.home.output(p)[-3000:])
        described = subprocess.run(["identify", "-format", "%m %w %h", jpeg], capture_output=True, text=True).stdout
        self.assertEqual(described, "JPEG %d %d" % (ct_medium.SIZE, ct_medium.SIZE))
        self.close(p)

    def test_save_all_goes_through_convert_into_its_folder(self):
        p = self.open_study()
        pane = self.first_pane_showing(p, 1, 1)
        self.capture_current_image(p, pane)
        self.assertIsNotNone(wait_for(lambda: max(self.bar_rows()[3:10]) > 20, 60), self.home.output(p)[-3000:])
        self.capture_current_image(p, pane)
        # The second capture stands under the first.
        self.assertIsNotNone(wait_for(lambda: max(self.bar_rows()[14:22]) > 20, 60), self.bar_rows())
        # "Save all" is the third entry, "Jpg file" the first of its popup.
        before = self.screenshot(False)
        self.open_capture_menu()
        self.key("Down", "Down", "Down", "Right", "Return")
        dialog = wait_for(lambda: self.display.windows("^Convert$", p.pid, visible_only=True), 60)
        self.assertTrue(dialog, self.home.output(p)[-3000:])
        # Shown once its rectangle no longer looks as the screen did before.
        geometry = self.display.tool("xdotool", "getwindowgeometry", "--shell", dialog[0]).stdout
        g = {k: int(v) for k, v in (line.split("=") for line in geometry.split()) if k in ("X", "Y", "WIDTH", "HEIGHT")}
        height, width = self.display.screen_size()
        self.assertTrue(0 <= g["X"] and 0 <= g["Y"] and g["X"] + g["WIDTH"] <= width and g["Y"] + g["HEIGHT"] <= height,
                        "the Convert dialog stands at %s on the %dx%d screen" % (g, width, height))
        area = (slice(g["Y"], g["Y"] + g["HEIGHT"]), slice(g["X"], g["X"] + g["WIDTH"]))
        self.assertTrue(wait_for(lambda: np.abs(self.screen_grey[area] - before[area]).mean() > 10, 30), g)
        self.keep("convert-dialog-%s" % self.SCREENS[0])
        # OK on the defaults: the user's data folder and the prefix "FILE".
        self.display.tool("xdotool", "windowfocus", "--sync", dialog[0])
        self.key("Return")
        folder = os.path.join(self.home.root, "data", "pelidor")
        names = [os.path.join(folder, "FILE%d.jpg" % i) for i in range(2)]
        self.assertTrue(wait_for(lambda: all(os.path.exists(n) and os.path.getsize(n) > 0 for n in names), 60),
                        "%s\n%s" % (os.listdir(folder) if os.path.isdir(folder) else folder,
                                     self.home.output(p)[-3000:]))
        for name in names:
            described = subprocess.run(["identify", "-format", "%m %w %h", name], capture_output=True,
                                       text=True).stdout
            self.assertEqual(described, "JPEG %d %d" % (ct_medium.SIZE, ct_medium.SIZE), name)
        self.close(p)

    def captures_written(self):
        """The capture files the program wrote into its temporary folder."""
        return glob.glob(os.path.join(self.home.env["TMPDIR"], "pelidor-*", "captures*", "*.DCM"))

    def test_a_capture_not_yet_saved_stays_through_close_exam_and_shows_when_the_study_opens_again(self):
        import pydicom
        self.home.env["TMPDIR"] = os.path.join(self.home.root, "cache")
        screen.write_profile(self.medium, general=exam_close_screen_test.CLOSE % 0)
        p = self.open_study()
        pane = self.first_pane_showing(p, 1, 1)
        self.capture_current_image(p, pane)
        self.assertIsNotNone(wait_for(lambda: max(self.bar_rows()[3:10]) > 20, 60), self.home.output(p)[-3000:])
        written = wait_for(self.captures_written, 60)
        self.assertTrue(written, self.home.output(p)[-3000:])
        # The capture is a new series of the study, numbered above the study's own series.
        capture = pydicom.dcmread(written[0], stop_before_pixels=True)
        source = pydicom.dcmread(self.files[1][0], stop_before_pixels=True)
        self.assertEqual(capture.StudyInstanceUID, source.StudyInstanceUID)
        self.assertGreater(int(capture.SeriesNumber), len(self.COUNTS), capture.SeriesNumber)

        # Close exam without saving the capture: the study list comes, the capture is kept.
        self.key("c")
        self.assertTrue(wait_for(lambda: self.display.windows("^CD Publisher$", p.pid, visible_only=True), 60),
                        self.home.output(p)[-3000:])
        self.assertTrue(all(os.path.exists(path) for path in written), "the capture was deleted at Close exam")
        # The study opened again in the same run: its Captures tab holds the capture.
        self.open_row(p, 110)
        self.first_pane_showing(p, 1, 1)
        tab = (CAPTURES_TAB_FROM_FOOT[0], self.display.screen_size()[0] - CAPTURES_TAB_FROM_FOOT[1])
        self.display.tool("xdotool", "mousemove", str(tab[0]), str(tab[1]), "click", "1")
        shown = wait_for(lambda: max(self.bar_rows()[3:10]) > 20 and max(self.bar_rows()[14:22]) < 3, 60)
        self.keep("captures-again-%s" % self.SCREENS[0])
        self.assertTrue(shown, "bar rows %s\n%s" % (self.bar_rows(), self.home.output(p)[-3000:]))
        self.close(p)


class CaptureListSmallScreenTest(CaptureListTest):
    SCREENS = ("1024x768x24",)


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: capture_list_screen_test.py <Pelidor>")
    unittest.main()
