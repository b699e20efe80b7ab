"""The DICOM header on screen: the CT study made at test time opened from the study list, the
toolbox's DICOM-header tool chosen with the mouse and the first pane's image clicked; the dialog
"DICOM header information" comes, its text view holds every "(gggg,eeee) VR" line that dcmdump
prints for the image's file, in order, its view choices read whole by tesseract, and its summary the file's columns, rows, window and bits
stored (each copied out through the clipboard as a user would). Then "Config..." of the layout box
opens "Config layout"; New, 2 rows, 3 columns, Save and OK by the mouse make the pane show its
first six images in 2 x 3 cells, and the list stored on exit (xmllint) ends with 2 x 3.
PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import os
import re
import shutil
import subprocess
import sys
import unittest

import numpy as np
sys.path.insert(0, sys.argv.pop(1))
import pelidor_screen_test as screens  # noqa: E402
from pelidor_screen_test import ScreenCase  # noqa: E402
from x11kit import wait_for  # noqa: E402

# The toolbox's fourth group on a 1280 x 1024 screen: its first button is the DICOM-header tool.
HEADER_TOOL = (26, 674)
# The layout dialog at a display ratio of 1, as offsets from its window's origin: the buttons, the
# layout list, the row and column boxes, a strip of each box's list over the preview (white while
# the list is down), and the boxes' items.
LAYOUT_NEW, LAYOUT_SAVE, LAYOUT_OK = (43, 199), (112, 199), (263, 199)
LAYOUT_SAVE_BUTTON = (84, 192, 140, 206)
LAYOUT_ROW_BOX_CENTRE, LAYOUT_COL_BOX_CENTRE = (187, 36), (284, 36)
LAYOUT_LIST = (17, 28, 117, 178)
LAYOUT_ROW_STRIP, LAYOUT_COL_STRIP = (186, 100, 200, 150), (282, 100, 294, 150)
LAYOUT_LIST_FIRST_ITEM, LAYOUT_LIST_ITEM = 51, 14
# The view choices' captions right of their round boxes, to their buttons' right ends, from the
# dialog's window origin: a caption cut short ends in an ellipsis.
VIEW_CAPTIONS = [("view text", (28, 61, 73, 16)), ("view tree", (126, 61, 73, 16))]
TAG_LINE = re.compile(r"^\s*\(([0-9a-f]{4},[0-9a-f]{4})\) ([A-Za-z?]{2})", re.M)


def tag_lines(text):
    return [m.group(1) + " " + m.group(2) for m in TAG_LINE.finditer(text.lower()) if not m.group(1).startswith("7fe0")]


def dump_value(path, tag):
    out = subprocess.run(["dcmdump", "+P", tag, path], capture_output=True, text=True).stdout
    found = re.search(r"\[([^\]]*)\]|\s(?:US|SS)\s+(\d+)", out)
    return (found.group(1) or found.group(2)) if found else ""


class DicomHeaderScreenTest(ScreenCase):
    # Six images in the first series: the 2 x 3 cells of the layout editor's check all show one.
    COUNTS = (6, 2)

    @classmethod
    def setUpClass(cls):
        for tool in ("xclip", "xmllint", "tesseract", "convert"):
            if not shutil.which(tool):
                raise unittest.SkipTest(tool + " missing")
        super().setUpClass()

    def origin(self, window):
        out = self.display.tool("xdotool", "getwindowgeometry", "--shell", window).stdout
        values = dict(line.split("=", 1) for line in out.split() if "=" in line)
        return int(values["X"]), int(values["Y"])

    def copied_text(self, point, looks_right):
        """The text of the edit at point, selected whole and copied as a user does, once the
        clipboard holds what looks like it (an earlier copy is never taken for this one)."""
        def copied():
            self.display.tool("xdotool", "mousemove", str(point[0]), str(point[1]), "click", "1")
            self.key("ctrl+a", "ctrl+c")
            text = self.display.tool("timeout", "10", "xclip", "-selection", "clipboard", "-o").stdout
            return [text] if looks_right(text) else None
        found = wait_for(copied, 60)
        return found[0] if found else ""

    def read_caption(self, origin, box):
        """A light caption on the dialog's ground, read by tesseract in lower case."""
        left, top, w, h = box
        pixels = self.screen_colour[origin[1] + top:origin[1] + top + h, origin[0] + left:origin[0] + left + w]
        # The ground (about 117) white, the letters black, their edges grey.
        grey = np.clip(255 - (pixels.mean(axis=2) - 125) * 255 / 70, 0, 255)
        crop = os.path.join(self.home.root, "caption.pgm")
        with open(crop, "wb") as f:
            f.write(b"P5 %d %d 255\n" % (w, h))
            f.write(grey.astype(np.uint8).tobytes())
        big = os.path.join(self.home.root, "caption.png")
        subprocess.run(["convert", crop, "-bordercolor", "white", "-border", "4", "-resize", "400%", big], check=True)
        out = subprocess.run(["tesseract", big, "-", "--psm", "7"], capture_output=True, text=True,
                             env=dict(os.environ, OMP_THREAD_LIMIT="1"))
        return " ".join(out.stdout.split()).lower()

    def region(self, origin, box):
        """The colour pixels of a rectangle given by offsets from the dialog's origin."""
        left, top = origin
        x0, y0, x1, y1 = box
        return self.screen_colour[top + y0:top + y1, left + x0:left + x1]

    def click_in(self, origin, offset, changes=None, settled=None):
        """A click at an offset from the dialog's origin, once more while the state it makes
        has not come (a click that a slow program missed); changes is a rectangle that must
        differ from before, settled a test of the screen that must then hold."""
        before = self.region(origin, changes) if changes else None

        def done(attempt=[0]):
            if attempt[0] % 20 == 0:
                self.display.tool("xdotool", "mousemove", str(origin[0] + offset[0]), str(origin[1] + offset[1]),
                                  "click", "1")
            attempt[0] += 1
            if changes and np.abs(self.region(origin, changes) - before).mean() < 8:
                return False
            return settled() if settled else True
        answered = wait_for(done, 90)
        if not answered:
            self.keep("layout-click-missed")
        self.assertTrue(answered, "no answer to the click at %s" % (offset,))

    def choose_in_box(self, origin, box, strip, item):
        """Item `item` (from 1) of a drop-down box of the dialog: its list is opened by a click,
        the item clicked once the list is white under the box, and the list closed after."""
        def list_open():
            return self.region(origin, strip).mean() > 200
        self.click_in(origin, box, settled=list_open)
        row = (box[0] - 10, LAYOUT_LIST_FIRST_ITEM + LAYOUT_LIST_ITEM * (item - 1))
        self.click_in(origin, row, settled=lambda: not list_open())

    def shows_cells(self, pane, rows, cols):
        """The cells (from 0) of the pane that do not show image 1 + cell of the first series."""
        rects = [screens.fitted(cell) for cell in screens.cells(pane, rows, cols)]

        def mismatched():
            shot = self.screenshot()
            return [k for k, rect in enumerate(rects) if self.mismatch(shot, rect, 1, 1 + k) > screens.TOLERANCE]
        # None wrong on the wait's own look; a new one could catch a cell in its paint.
        return [] if wait_for(lambda: not mismatched(), 60) else mismatched()

    def edit_layouts_on_screen(self, p, pane):
        """"Config..." of the layout box opens "Config layout"; New, 2 rows, 3 columns, Save and
        OK by the mouse; the pane then shows its images in 2 x 3 cells."""
        # "Config..." ends the layout box: End in the focused box chooses it (as on Windows, the
        # box's choice changes at once), which opens the dialog.
        def config_opened(attempt=[0]):
            attempt[0] += 1
            if attempt[0] % 20 == 1:
                self.display.tool("xdotool", "mousemove", str(pane[0] + screens.UNIT_LIST_WIDTH + 35),
                                  str(pane[1] - 12), "click", "1")
                self.key("End")
            return self.display.windows("^Config layout$", p.pid, True)
        config = wait_for(config_opened, 90)
        self.assertTrue(config, self.home.output(p)[-3000:])
        self.keep("config-layout")
        origin = self.origin(config[0])
        self.click_in(origin, LAYOUT_NEW, changes=LAYOUT_LIST)
        self.choose_in_box(origin, LAYOUT_ROW_BOX_CENTRE, LAYOUT_ROW_STRIP, 2)
        self.choose_in_box(origin, LAYOUT_COL_BOX_CENTRE, LAYOUT_COL_STRIP, 3)
        self.keep("config-layout-2x3")
        self.click_in(origin, LAYOUT_SAVE, changes=LAYOUT_SAVE_BUTTON)
        self.click_in(origin, LAYOUT_OK, settled=lambda: not self.display.windows("^Config layout$", p.pid, True))
        self.assertEqual(self.shows_cells(pane, 2, 3), [], self.home.output(p)[-3000:])
        self.keep("config-layout-applied")

    def test_header_tool_shows_the_listing_and_the_summary(self):
        p = self.open_study()
        pane = self.first_pane_showing(p, 1, 1)
        self.keep("header-before")
        self.choose_tool(HEADER_TOOL)
        centre = (pane[0] + pane[2] // 2, pane[1] + pane[3] // 2)
        shown = self.click_until(centre[0], centre[1], 1,
                                 lambda: self.display.windows("^DICOM header information$", p.pid))
        self.assertTrue(shown, self.home.output(p)[-3000:])
        self.keep("header-dialog")
        left, top = self.origin(shown[0])
        for caption, box in VIEW_CAPTIONS:
            read = wait_for(lambda: (lambda text: [text] if text == caption else None)(
                self.read_caption((left, top), box)), 30)
            self.assertTrue(read, "%s reads %r" % (caption, self.read_caption((left, top), box)))

        path = self.files[1][0]
        dump = subprocess.run(["dcmdump", path], capture_output=True, text=True, check=True).stdout
        listing = self.copied_text((left + 200, top + 150), lambda text: "(0008,0016)" in text)
        self.assertEqual(tag_lines(listing), tag_lines(dump), listing[:2000])

        # The summary edit stands 125 pixels above the client area's bottom.
        out = self.display.tool("xdotool", "getwindowgeometry", "--shell", shown[0]).stdout
        height = int(dict(line.split("=", 1) for line in out.split() if "=" in line)["HEIGHT"])
        summary = self.copied_text((left + 300, top + height - 115), lambda text: text.startswith("Width="))
        columns, rows = dump_value(path, "0028,0011"), dump_value(path, "0028,0010")
        centre_value, width_value = (int(float(dump_value(path, tag).split("\\")[0] or 0))
                                     for tag in ("0028,1050", "0028,1051"))
        bits = dump_value(path, "0028,0101")
        self.assertEqual(summary.strip(), "Width=%s  Height=%s  W/Level=%d  W/Width=%d  BitsStored=%s"
                         % (columns, rows, centre_value, width_value, bits))

        self.key("Escape")
        self.assertTrue(wait_for(lambda: not self.display.windows("^DICOM header information$", p.pid, True), 60))

        self.edit_layouts_on_screen(p, pane)
        self.close(p)
        # The edited list was stored as it stands: the five it came with and 2 x 3 last.
        saved = os.path.join(self.home.root, "config", "pelidor", "viewer_config.xml")
        for expression, expected in (("count(//layout)", "6"), ("number(//layout[last()]/@rows)", "2"),
                                     ("number(//layout[last()]/@cols)", "3")):
            out = subprocess.run(["xmllint", "--xpath", expression, saved], capture_output=True, text=True)
            self.assertEqual(out.stdout.strip(), expected, expression + " " + out.stderr)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
