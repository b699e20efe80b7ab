"""The panes' title bars and tool rows are painted whole after the toolbox's layout list lays the
monitor out "1 X 2", under Xvfb (1280 x 1024), on the demo medium made at test time: its CR study
of one series opened from the study list (2 x 2), the left pane shows it after "1 X 2", the right
pane none, and no run of white (the frame's erase where a bar was left unpainted) lies in the
header rows of either pane. Skips where the screen tests skip."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..",
                                "app", "Shell", "tests", "x11"))

import exam_keys_screen_test as keys  # noqa: E402
import pelidor_screen_test as screen  # noqa: E402  takes the program from the command line
from x11kit import XDisplay, wait_for  # noqa: E402

DEMO_MAKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..", "tools",
                          "demo_medium", "make_demo_medium.py")
# The study list's third row, the demo's CR study of one series; "1 X 2" in the toolbox's layout
# list, counted from its top: "Layout Choice", the separator, then the presets.
SINGLE_SERIES_ROW = 136
ONE_BY_TWO = 10
# A run of white this long is an unpainted bar, not a letter or an edge's highlight.
WHITE, RUN = 235, 16


def white_runs(pixels):
    """(row, first column, length) of the runs of white pixels of RUN or more in an RGB area."""
    runs = []
    for y, row in enumerate(pixels.min(axis=2) >= WHITE):
        xs = np.nonzero(row)[0]
        for run in np.split(xs, np.nonzero(np.diff(xs) > 1)[0] + 1) if len(xs) else []:
            if len(run) >= RUN:
                runs.append((y, int(run[0]), len(run)))
    return runs


class LayoutHeadersTest(screen.ScreenCase):
    @classmethod
    def setUpClass(cls):
        if not shutil.which("xdotool"):
            raise unittest.SkipTest("xdotool missing")
        cls.display = XDisplay()
        cls.folder = tempfile.mkdtemp(prefix="pelidor-layout-headers-")
        cls.medium = os.path.join(cls.folder, "medium")
        subprocess.run([sys.executable, DEMO_MAKER, cls.medium], check=True, stdout=subprocess.DEVNULL)

    def test_headers_painted_after_one_by_two(self):
        p = self.home.start(screen.PROGRAM, self.medium)
        self.assertTrue(wait_for(lambda: self.display.windows("^CD Publisher$", p.pid), 60), self.home.output(p))
        self.assertTrue(wait_for(self.study_rows_shown, 60), "the study list was not drawn")
        self.open_row(p, SINGLE_SERIES_ROW)
        x, y = keys.LAYOUT_LIST
        before = self.screenshot(False)
        self.display.tool("xdotool", "mousemove", str(x), str(y), "click", "1")

        def list_open():
            area = (slice(y + 14, y + 90), slice(10, 90))
            return np.abs(self.screen_grey[area] - before[area]).mean() > 10
        self.assertTrue(wait_for(list_open, 60), "the layout list did not open")
        self.keep("layout-headers-list")
        self.display.tool("xdotool", "mousemove", str(x), str(y + keys.ITEM_TOP + ONE_BY_TWO * keys.ITEM_PITCH),
                          "click", "1")

        def one_row():
            """One row of panes: the black run under the headers reaches the screen's bottom."""
            found = self.panes(self.screen_frame(False), rows=1, cols=2)
            return found and found[0][1] + found[0][3] > 1000 and found[0] or None
        laid_out = wait_for(one_row, 60)
        self.assertTrue(laid_out, self.home.output(p)[-3000:])
        self.wait_settled()
        self.keep("layout-headers-1x2")
        # The title bar and the tool row above the panes' black, both panes across.
        top = laid_out[1]
        headers = self.display.root_pixels()[max(0, top - 50):top, screen.FRAME_BARS_WIDTH:]
        runs = white_runs(headers)
        self.assertEqual(runs, [], "white in the panes' headers (row from %d, column from %d, length): %s"
                         % (top - 50, screen.FRAME_BARS_WIDTH, runs[:5]))


if __name__ == "__main__":
    unittest.main()
