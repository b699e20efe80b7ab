"""The viewer's option sheet on a laptop's 1024 x 768 screen under Xvfb, on the CT study made at
test time whose SYSTEM_PROFILE.xml asks to confirm before closing: the sheet, made for a larger
screen, opens within the screen (its geometry read from the window system), its page tree and
the general page's confirm box where they stand on a larger screen; it gives up the room beside
its pages to fit the screen's width, so that it scrolls down only, never sideways (no bar's light
track along its foot); the wheel scrolls the sheet down to OK, which saves the unchecked box (xmllint reads Confirm_before_close 0 from the saved
viewer_config.xml) and closes the sheet. Scrolled, the Help button above OK stands whole beside
the vertical scroll bar, the page's ground between them.
PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import os
import sys
import unittest

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..",
                                "app", "Shell", "tests", "x11"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import option_sheet_screen_test as sheet
import pelidor_screen_test as screen  # takes the program from the command line
from x11kit import wait_for

WIDTH, HEIGHT = 1024, 768
# The more-tools button at the toolbox's foot on this screen, and the options button of its
# "Common" page's second row.
MORE_TOOLS = (50, 727)
OPTIONS_BUTTON = (172, 595)
# Scrolled to its end, the sheet's OK from its bottom right.
OK_FROM_END = (281, 34)
# The Help button's row, one row above OK, from the sheet's bottom; the page's ground colour.
HELP_ROW_FROM_END = 64
GROUND = np.array((108, 111, 133))


class OptionSheetSmallScreenTest(screen.ScreenCase):
    COUNTS = (4, 2)
    SCREENS = ("%dx%dx24" % (WIDTH, HEIGHT),)
    colour = sheet.OptionSheetTest.colour
    click = sheet.OptionSheetTest.click
    geometry = sheet.OptionSheetTest.geometry
    painted = sheet.OptionSheetTest.painted
    saved = sheet.OptionSheetTest.saved
    box_look = sheet.OptionSheetTest.box_look

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        screen.write_profile(cls.medium, general=sheet.GENERAL)

    def more_tools_drawn(self):
        """The more-tools dialog's "Common" page shows its buttons' faces over the panes' black."""
        x, y = OPTIONS_BUTTON
        return self.colour()[y - 11:y + 11, x - 12:x + 12].mean() > 60

    def ok_drawn(self, x, y, w, h):
        """OK's light letters on its face in the sheet's bottom right, where the page's ground is
        one colour."""
        left, top = x + w - OK_FROM_END[0], y + h - OK_FROM_END[1]
        part = self.colour()[top - 6:top + 6, left - 20:left + 20]
        return (part.min(axis=2) > 190).sum() >= 12

    def sideways_bar(self, x, y, w, h):
        """Whether a horizontal scroll bar's light track runs along the sheet's foot."""
        foot = self.colour()[y + h - 14:y + h - 4, x + 40:x + w - 60]
        return (foot.mean(axis=2) > 200).mean(axis=1).max() > 0.5

    def run_at(self, row, at):
        """The first and last column of the run of non-ground pixels holding column at, gaps of
        two columns (between a caption's letters) bridged."""
        ground = np.abs(row - GROUND).sum(axis=1) <= 12
        left = right = at
        while left > 2 and not ground[left - 3:left].all():
            left -= 1
        while right < len(row) - 3 and not ground[right + 1:right + 4].all():
            right += 1
        return left, right

    def help_beside_the_bar(self, x, y, w, h):
        """The Help button's width and the columns of ground between it and the scroll bar, read
        on its row left of the bar (the bar's light track, eight columns and more)."""
        row = self.colour()[y + h - HELP_ROW_FROM_END, x + w - 200:x + w]
        light = row.mean(axis=1) > 200
        bar = next(i for i in range(len(row) - 8) if light[i:i + 8].all())
        ground = np.abs(row - GROUND).sum(axis=1) <= 12
        end = bar - 1
        while end > 0 and ground[end]:
            end -= 1
        start, _ = self.run_at(row, end)
        return end - start + 1, bar - 1 - end

    def test_the_sheet_fits_the_screen_and_its_ok_saves_after_scrolling(self):
        import shutil
        if not shutil.which("xmllint"):
            self.skipTest("xmllint missing")
        p, _ = self.opened_pane()
        self.assertTrue(self.loading_message_gone(p), self.home.output(p)[-3000:])
        self.click(*MORE_TOOLS)
        self.assertTrue(wait_for(self.more_tools_drawn, 60), "no more-tools dialog\n" + self.home.output(p)[-3000:])
        sheets = None
        for _ in range(4):
            self.click(*OPTIONS_BUTTON)
            sheets = wait_for(lambda: self.display.windows("^Options$", p.pid, visible_only=True), 15)
            if sheets:
                break
        self.assertTrue(sheets, "no option sheet\n" + self.home.output(p)[-3000:])
        x, y, w, h = self.geometry(sheets[0])
        self.keep("small-option-sheet")
        self.assertTrue(0 <= x and 0 <= y and x + w <= WIDTH and y + h <= HEIGHT,
                        "the sheet stands at %d,%d %dx%d, past the %dx%d screen" % (x, y, w, h, WIDTH, HEIGHT))
        tree = (slice(y + sheet.TREE[1], y + sheet.TREE[1] + sheet.TREE[3]),
                slice(x + sheet.TREE[0], x + sheet.TREE[0] + sheet.TREE[2]))
        self.assertTrue(wait_for(lambda: np.median(self.colour()[tree]) > 200, 60), "the sheet was not drawn")
        self.assertFalse(self.sideways_bar(x, y, w, h), "the sheet scrolls sideways")
        checked = self.box_look(x, y)
        self.click(x + sheet.CONFIRM_BOX[0], y + sheet.CONFIRM_BOX[1])
        self.assertTrue(wait_for(lambda: not np.array_equal(self.box_look(x, y), checked), 60), "the box stayed")
        self.assertFalse(self.ok_drawn(x, y, w, h), "OK stands where the scrolled sheet's end is before a scroll")
        # The wheel over the page scrolls the sheet to its end, where OK is.
        self.display.tool("xdotool", "mousemove", "--sync", str(x + w * 2 // 3), str(y + h * 3 // 4))
        self.assertTrue(wait_for(lambda: self.display.tool("xdotool", "click", "5") and self.ok_drawn(x, y, w, h), 60),
                        "no OK after the wheel\n" + self.home.output(p)[-3000:])
        self.wait_settled(30)
        self.keep("small-option-sheet-scrolled")
        ok_row = self.colour()[y + h - OK_FROM_END[1]]
        ok_left, ok_right = self.run_at(ok_row, x + w - OK_FROM_END[0])
        width, gap = self.help_beside_the_bar(x, y, w, h)
        self.assertGreaterEqual(gap, 2, "the Help button runs under the scroll bar")
        self.assertLessEqual(abs(width - (ok_right - ok_left + 1)), 2,
                             "Help is %d wide, OK %d: it is cut" % (width, ok_right - ok_left + 1))
        self.click(x + w - OK_FROM_END[0], y + h - OK_FROM_END[1])
        self.assertTrue(wait_for(lambda: not self.display.windows("^Options$", p.pid, visible_only=True), 60),
                        "OK left the sheet open")
        self.assertEqual(self.saved("string(//General/GUI_Option/Confirm_before_close)"), "0")


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: option_sheet_small_screen_test.py <Pelidor>")
    unittest.main()
