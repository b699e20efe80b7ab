"""The advanced segmentation dialog closes, on a 1280 x 1024 and on a 1024 x 768 screen under
Xvfb, on the CT series of the segmentation screen test (made at test time by numpy, a DICOMDIR by
dcmmkdir): "MPR" chosen in the first pane's function-unit list loads the volume, which the
segmentation box's controls need, and "2D" chosen again shows the first image; the frame's menu
over the toolbox opens the tool information, whose segmentation box's "Advanced..." opens the
dialog wholly on the screen (its geometry read from the window system); its Close button hides
it, "Advanced..." opens it again, and its caption's close box hides it. The segmentation box's
check box "Threshold Range" reads whole (tesseract), at both sizes. PELIDOR_SHOTS=<folder> keeps
the screenshots to look at."""
import difflib
import os
import re
import shutil
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import segmentation_screen_test as seg  # noqa: E402
from x11kit import read_label, wait_for  # noqa: E402

# The box's "Advanced..." from its top left.
ADVANCED = (85, 362)
# From the dialog's bottom right: its Close button; from its top right, its caption's close box.
CLOSE_BUTTON, CLOSE_BOX = (53, 26), (13, 10)
# The caption of the box's threshold check box right of its mark, from the box's top left
# (left, top, right, bottom).
THRESHOLD_CAPTION = (17, 114, 140, 133)


class SegmentationDialogCloseTest(seg.SegmentationScreenTest):
    SIZE = (1280, 1024)
    # Only this file's case runs here; the helpers are the segmentation test's.
    test_a_seed_on_a_reslice_marks_the_sphere_on_every_cell_through_it = None

    def click(self, x, y):
        self.display.tool("xdotool", "mousemove", "--sync", str(x), str(y))
        self.display.tool("xdotool", "click", "1")

    def open_dialog(self, p, origin):
        """The dialog from the box's "Advanced...", wholly on the screen; its geometry."""
        opened = self.click_until(origin[0] + ADVANCED[0], origin[1] + ADVANCED[1], 1, lambda: self.advanced_dialog(p))
        self.assertTrue(opened, "no advanced dialog: " + self.log(p)[-2000:])
        geometry = self.display.tool("xdotool", "getwindowgeometry", opened[0]).stdout
        left, top = map(int, re.search(r"Position: (-?\d+),(-?\d+)", geometry).groups())
        width, height = map(int, re.search(r"Geometry: (\d+)x(\d+)", geometry).groups())
        self.assertTrue(left >= 0 and top >= 0 and left + width <= self.SIZE[0] and top + height <= self.SIZE[1],
                        "the dialog stands at %d,%d %dx%d" % (left, top, width, height))
        self.wait_settled(30)
        return left, top, width, height

    def check_threshold_caption(self, origin):
        """The threshold check box's caption whole: tesseract may misread a letter of the small
        type, not find an ellipsis for its end."""
        if not (shutil.which("tesseract") and shutil.which("convert")):
            return
        self.wait_settled(30)
        left, top, right, bottom = THRESHOLD_CAPTION
        area = (origin[0] + left, origin[1] + top, origin[0] + right, origin[1] + bottom)
        read = read_label(self.home.root, self.display.root_pixels(), area, "threshold-%d" % self.SIZE[1])
        self.assertGreater(difflib.SequenceMatcher(None, read.lower(), "threshold range").ratio(), 0.8, read)
        self.assertFalse(read.endswith(".") or read.endswith("\u2026"), read)

    def test_its_close_button_and_its_caption_close_it(self):
        p, pane = self.open_pane()
        self.choose(p, pane, "MPR")
        cells = self.cells(p, "MPR", 4)
        self.assertIsNotNone(self.shot_when_bright(cells[0]), self.log(p)[-3000:])
        # The 2D unit, whose segmentation box the tool information shows, on the volume loaded.
        self.choose(p, pane, "2D")
        self.assertIsNotNone(wait_for(lambda: self.first_image_shown(pane), 60), self.log(p)[-3000:])
        x, y = seg.TOOLBOX_SPOT
        before = self.screen_before_menu(x, y)
        opened = self.click_until(x, y, 3, lambda: self.menu_opened(self.screen_frame(False), before, x, y))
        self.assertTrue(opened, "no menu over the toolbox: " + self.log(p)[-2000:])
        self.key("Up", "Return")  # "Tool Information", the menu's last entry
        origin = wait_for(self.box_origin, 60)
        self.assertIsNotNone(origin, "no segmentation box in the tool information: " + self.log(p)[-2000:])
        self.check_threshold_caption(origin)
        left, top, width, height = self.open_dialog(p, origin)
        self.keep("segment-dialog-%d" % self.SIZE[1])
        self.click(left + width - CLOSE_BUTTON[0], top + height - CLOSE_BUTTON[1])
        self.assertTrue(wait_for(lambda: not self.advanced_dialog(p), 60), "the Close button left the dialog open")
        left, top, width, height = self.open_dialog(p, origin)
        self.click(left + width - CLOSE_BOX[0], top + CLOSE_BOX[1])
        self.assertTrue(wait_for(lambda: not self.advanced_dialog(p), 60),
                        "the caption's close box left the dialog open")
        self.close_within(p, 30)


class SegmentationDialogCloseSmallScreenTest(SegmentationDialogCloseTest):
    SIZE = (1024, 768)
    SCREENS = ("1024x768x24",)


if __name__ == "__main__":
    unittest.main()
