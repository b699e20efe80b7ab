"""The DICOM header on screen: the CT study made at test time opened from the study list, the
toolbox's DICOM-header tool chosen with the mouse and the first pane's image clicked; the dialog
"DICOM header information" comes, its text view holds every "(gggg,eeee) VR" line that dcmdump
prints for the image's file, in order, and its summary the file's columns, rows, window and bits
stored (each copied out through the clipboard as a user would). PELIDOR_SHOTS=<folder> keeps the
screenshots to look at."""
import re
import shutil
import subprocess
import sys
import unittest

sys.path.insert(0, sys.argv.pop(1))
import pelidor_screen_test as screens  # noqa: E402
from pelidor_screen_test import ScreenCase  # noqa: E402
from x11kit import wait_for  # noqa: E402

# The toolbox's fourth group on a 1280 x 1024 screen: its first button is the DICOM-header tool.
HEADER_TOOL = (26, 674)
TAG_LINE = re.compile(r"^\s*\(([0-9a-f]{4},[0-9a-f]{4})\) ([A-Za-z?]{2})", re.M)


def tag_lines(text):
    return [m.group(1) + " " + m.group(2) for m in TAG_LINE.finditer(text.lower()) if not m.group(1).startswith("7fe0")]


def dump_value(path, tag):
    out = subprocess.run(["dcmdump", "+P", tag, path], capture_output=True, text=True).stdout
    found = re.search(r"\[([^\]]*)\]|\s(?:US|SS)\s+(\d+)", out)
    return (found.group(1) or found.group(2)) if found else ""


class DicomHeaderScreenTest(ScreenCase):
    COUNTS = (2, 2)

    @classmethod
    def setUpClass(cls):
        if not shutil.which("xclip"):
            raise unittest.SkipTest("xclip missing")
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

    def test_header_tool_shows_the_listing_and_the_summary(self):
        p = self.open_study()
        pane = self.panes(self.screenshot(False))[0]
        self.assertIsNotNone(self.wait_for_image(pane, 1, 1), self.home.output(p)[-3000:])
        self.keep("header-before")
        self.choose_tool(HEADER_TOOL)
        centre = (pane[0] + pane[2] // 2, pane[1] + pane[3] // 2)
        shown = self.click_until(centre[0], centre[1], 1,
                                 lambda: self.display.windows("^DICOM header information$", p.pid))
        self.assertTrue(shown, self.home.output(p)[-3000:])
        self.keep("header-dialog")
        left, top = self.origin(shown[0])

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

        # "Config..." ends the tool window's layout box; a click that went astray is given again.
        def config_opened(attempt=[0]):
            attempt[0] += 1
            if attempt[0] % 20 == 1:
                self.display.tool("xdotool", "mousemove", str(pane[0] + screens.UNIT_LIST_WIDTH + 35),
                                  str(pane[1] - 12), "click", "1")
                self.key("End", "Return")
            return self.display.windows("^Config layout$", p.pid)
        config = wait_for(config_opened, 90)
        self.assertTrue(config, self.home.output(p)[-3000:])
        self.keep("config-layout")
        self.close(p)


if __name__ == "__main__":
    unittest.main(argv=[sys.argv[0]])
