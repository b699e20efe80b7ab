"""Dimension paging chosen by a user on the default-layout page, in the running program under
Xvfb on a 1280 x 1024 and on a 1024 x 768 screen, on the enhanced MR of the dimension screen test (5 stacks x 4
slices x 2 echoes, frames stored shuffled) whose viewer settings give MR one plain layout of one
cell: the options button of the more-tools dialog's "Common" page opens the option sheet,
"Default layout" in its tree, the MR entry (after Default in the list), Edit, the image-set
layout list's last entry (the enhanced layout, which the list now holds; its first study type
taken at once), Save and OK (on the small screen the sheet scrolled by the wheel to its end,
where OK is), and the saved settings name both (xmllint). Started again, a double
click on the study shows the first stack's first frame in the first pane and the second stack's
in the second (each pane's middle), against dcmj2pnm's renders of the frames the file's
Dimension Index Values put first (pydicom). PELIDOR_SHOTS=<folder> keeps the screenshots."""
import os
import re
import subprocess
import sys
import unittest

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "..", "app", "Shell", "tests", "x11"))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "loading", "tests", "x11"))

import enhanced_dimension_screen_test as enhanced  # noqa: E402
import pelidor_screen_test as screen  # noqa: E402  takes the program from the command line
import option_sheet_small_screen_test as small_sheet  # noqa: E402
from x11kit import wait_for  # noqa: E402

PLAIN = """<General><Layout_Setting><Default_Layout Default_layout="Default">
<Modality_sequence Name="MR" Combine_series="0" Cell_layout="0101" Use_sequence="0" Select_all_sequences="0"
 Use_Hangingprotocol="0" Multiframe_unfold="0"><Monitor_sequence Matching_Type="1" Monitor_Count="1"><Monitor Index="0"
 Imageset_Layout_Name="1 X 1"/></Monitor_sequence></Modality_sequence></Default_Layout></Layout_Setting></General>"""
# The more-tools button at the toolbox's foot and the options button of its "Common" page's
# second row, from the screen's bottom.
MORE_TOOLS_FROM_FOOT = (50, 41)
OPTIONS_FROM_FOOT = (172, 173)
# From the option sheet's top left: the page tree's "Default layout", the list's MR entry,
# Edit and Save below the list, the monitor's image-set layout list, and OK.
TREE_DEFAULT_LAYOUT = (100, 84)
MR_ENTRY = (236, 104)
EDIT, SAVE = (369, 314), (464, 314)
OK = (757, 877)


class DimensionPagingChoiceTest(enhanced.EnhancedDimensionTest):
    # Only this file's case runs here; the helpers are the dimension test's.
    test_each_pane_shows_a_stack_in_dimension_order = None
    test_the_thumbnail_bars_buttons_step_and_page_through_the_stacks = None
    test_a_dimension_chosen_in_the_enhanced_toolbar_is_shown_and_paged = None
    # The image-set layout list's button, from the sheet's top left: the page's controls stand
    # further left where the sheet gave up room to fit a narrower screen.
    IMAGE_SET_LAYOUT = (387, 749)

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        screen.write_profile(cls.medium, general=PLAIN)

    def click(self, x, y):
        self.display.tool("xdotool", "mousemove", "--sync", str(x), str(y))
        self.display.tool("xdotool", "click", "1")

    def saved(self, xpath):
        config = os.path.join(self.home.root, "config", "pelidor", "viewer_config.xml")
        return subprocess.run(["xmllint", "--xpath", xpath, config], capture_output=True, text=True).stdout.strip()

    def from_foot(self, place):
        return place[0], self.screen_grey.shape[0] - place[1]

    def press_ok(self, p, x, y, w, h):
        self.click(x + OK[0], y + OK[1])

    def choose_the_enhanced_layout(self, p):
        self.click(*self.from_foot(MORE_TOOLS_FROM_FOOT))
        sheets = None
        for _ in range(6):
            self.click(*self.from_foot(OPTIONS_FROM_FOOT))
            sheets = wait_for(lambda: self.display.windows("^Options$", p.pid, visible_only=True), 15)
            if sheets:
                break
        self.assertTrue(sheets, "no option sheet\n" + self.home.output(p)[-3000:])
        geometry = self.display.tool("xdotool", "getwindowgeometry", sheets[0]).stdout
        x, y = map(int, re.search(r"Position: (-?\d+),(-?\d+)", geometry).groups())
        w, h = map(int, re.search(r"Geometry: (\d+)x(\d+)", geometry).groups())
        height, width = self.screen_grey.shape
        self.assertTrue(0 <= x and 0 <= y and x + w <= width and y + h <= height,
                        "the sheet stands at %d,%d %dx%d, past the %dx%d screen" % (x, y, w, h, width, height))
        self.wait_settled(30)
        for offset in (TREE_DEFAULT_LAYOUT, MR_ENTRY, EDIT):
            self.click(x + offset[0], y + offset[1])
            self.wait_settled(30)
        self.click(x + self.IMAGE_SET_LAYOUT[0], y + self.IMAGE_SET_LAYOUT[1])
        self.wait_settled(30)
        self.key("End", "Return")
        self.wait_settled(30)
        self.keep("dimension-choice-page-%d" % height)
        self.click(x + SAVE[0], y + SAVE[1])
        self.wait_settled(30)
        self.press_ok(p, x, y, w, h)
        self.assertTrue(wait_for(lambda: not self.display.windows("^Options$", p.pid, visible_only=True), 60),
                        "OK left the sheet open")

    def test_the_enhanced_layout_chosen_on_the_page_pages_the_dimensions(self):
        for name in ("xmllint", "dciodvfy"):
            if not screen.shutil.which(name):
                self.skipTest(name + " missing")
        p = self.open_the_study()
        # The one pane of the plain layout shows a picture.
        self.assertTrue(wait_for(lambda: self.screen_grey[200:800, 300:1200].max() > 40, 60),
                        self.home.output(p)[-3000:])
        self.wait_settled(30)
        self.choose_the_enhanced_layout(p)
        monitor = "//Default_Layout/Modality_sequence[@Name='MR']/Monitor_sequence/Monitor[@Index='0']"
        self.assertEqual(self.saved("string(%s/@Imageset_Layout_Name)" % monitor), "Enhanced Layout")
        self.assertEqual(self.saved("string(%s/@Enhanced_mode_name)" % monitor), "CT/MR CARDIAC IMAGING")
        self.close(p)
        p = self.open_the_study()
        first = [self.stack(0)[0], self.stack(1)[0]]
        wrong = wait_for(lambda: not self.wrong_centres(first), 60)
        self.keep("dimension-choice-stacks-%d" % self.screen_grey.shape[0])
        self.assertTrue(wrong, "the panes' middles are off the first frames of the first two stacks by %s\n" %
                        self.wrong_centres(first) + self.home.output(p)[-3000:])
        self.close(p)

    def wrong_centres(self, frames):
        """The panes side by side right of the frame's bars, each showing its frame in one cell
        (the enhanced layout sets the cells to one): per pane whose middle is off its frame's
        render, the grey difference."""
        grey = self.screen_grey
        width = (grey.shape[1] - screen.FRAME_BARS_WIDTH) // 2
        y = (enhanced.STRIP_HEIGHT + grey.shape[0]) // 2
        off = []
        for n, frame in enumerate(frames):
            x = screen.FRAME_BARS_WIDTH + width * n + width // 2
            shown = float(np.median(grey[y - 3:y + 4, x - 3:x + 4]))
            want = float(self.frame_render(frame, enhanced.SIZE)[enhanced.SIZE // 2, enhanced.SIZE // 2])
            if abs(shown - want) > enhanced.TOLERANCE:
                off.append((n, shown - want))
        return off


class DimensionPagingChoiceSmallScreenTest(DimensionPagingChoiceTest):
    """On a laptop's screen the sheet fills the screen's height and scrolls down; the image-set
    layout list stands at the foot of its first view, OK at the end of the scroll."""
    SCREENS = ("1024x768x24",)
    IMAGE_SET_LAYOUT = (372, 749)

    def scrolled_to_end(self, x, y, w, h):
        """One wheel notch down, once the sheet has taken it: true when the sheet stood still."""
        before = self.screen_grey[y:y + h, x:x + w].copy()
        self.display.tool("xdotool", "click", "5")
        self.programs_caught_up()
        self.wait_settled(30)
        return np.array_equal(before, self.screen_grey[y:y + h, x:x + w])

    def press_ok(self, p, x, y, w, h):
        # The wheel over the monitor layout's picture, off the page's lists, scrolls the sheet to
        # its end, where OK stands.
        self.display.tool("xdotool", "mousemove", "--sync", str(x + w * 2 // 3), str(y + h * 3 // 4))
        self.assertTrue(wait_for(lambda: self.scrolled_to_end(x, y, w, h), 60),
                        "the sheet did not come to its end\n" + self.home.output(p)[-3000:])
        self.keep("dimension-choice-ok")
        self.click(x + w - small_sheet.OK_FROM_END[0], y + h - small_sheet.OK_FROM_END[1])


if __name__ == "__main__":
    unittest.main()
