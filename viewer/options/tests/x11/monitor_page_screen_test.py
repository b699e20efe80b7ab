"""The option sheet's "Monitors" page in the running program under Xvfb (one 1280 x 1024 screen),
on the CT study made at test time whose profile and saved options hold no description of the
monitors: the page shows the monitor's picture (its dark inner fill) with its boxes; "Use display
number" ticked and OK store the description of one monitor (xmllint: Count 1, UseMonitorIndex 1,
the viewer and the study list on it), and the page opened again shows the box ticked. Two more
starts in the same folders keep that description as the only one of one monitor, and the page
shows the box ticked again.
PELIDOR_SHOTS=<folder> keeps the screenshots to look at."""
import os
import sys
import unittest

import numpy as np

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "..",
                                "app", "Shell", "tests", "x11"))
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import option_pages_screen_test as pages
import option_sheet_screen_test as sheet
import pelidor_screen_test as screen  # takes the program from the command line
from x11kit import wait_for

MONITORS = 2
# The picture's inner fill, and the "Use display number" box from the sheet's top left.
PICTURE_FILL = (50, 50, 70)
DISPLAY_NUMBER = (506, 668)
TYPE = "//General/Setting_Monitor/Monitor_Type[@Count='1']"


class MonitorPageTest(screen.ScreenCase):
    COUNTS = (4, 2)
    colour = sheet.OptionSheetTest.colour
    click = sheet.OptionSheetTest.click
    geometry = sheet.OptionSheetTest.geometry
    painted = sheet.OptionSheetTest.painted
    open_sheet = sheet.OptionSheetTest.open_sheet
    button_drawn = sheet.OptionSheetTest.button_drawn
    saved = sheet.OptionSheetTest.saved
    tree_rows = pages.OptionPagesTest.tree_rows
    choose_page = pages.OptionPagesTest.choose_page

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        # A medium's General settings without a description of the monitors.
        screen.write_profile(cls.medium, general="<General><GUI_Option><Confirm_before_close>0"
                                                  "</Confirm_before_close></GUI_Option></General>")

    def open_page(self, p):
        x, y = self.open_sheet(p)
        self.choose_page(x, y, MONITORS, "monitors")
        shown = wait_for(lambda: np.all(self.colour() == PICTURE_FILL, axis=2).sum() > 10000, 60)
        self.assertTrue(shown, "no monitor picture on the page")
        box = (slice(y + DISPLAY_NUMBER[1] - 5, y + DISPLAY_NUMBER[1] + 5),
               slice(x + DISPLAY_NUMBER[0] - 5, x + DISPLAY_NUMBER[0] + 5))
        return x, y, box

    def test_the_page_shows_the_monitor_and_stores_the_choice(self):
        if not screen.shutil.which("xmllint"):
            self.skipTest("xmllint missing")
        p, _ = self.opened_pane()
        self.assertTrue(self.loading_message_gone(p), self.home.output(p)[-3000:])
        self.assertEqual(self.saved("count(//Setting_Monitor)"), "0")
        x, y, box = self.open_page(p)
        unticked = self.painted(box)
        self.click(x + DISPLAY_NUMBER[0], y + DISPLAY_NUMBER[1])
        self.assertTrue(wait_for(lambda: not np.array_equal(self.colour()[box], unticked), 60), "the box stayed")
        self.keep("monitor-page")
        self.click(*self.ok)
        self.assertTrue(wait_for(lambda: not self.display.windows("^Options$", p.pid, visible_only=True), 60))
        stored = {"count(%s)" % TYPE: "1", "string(%s/@UseMonitorIndex)" % TYPE: "1",
                  "count(%s/Monitor)" % TYPE: "1",
                  "count(%s/Monitor[@Show_Monitor='1' and @Show_Worklist='1'])" % TYPE: "1"}
        for xpath, answer in stored.items():
            self.assertEqual(self.saved(xpath), answer, xpath)
        # Opened again, the page shows the stored choice.
        x, y, box = self.open_page(p)
        # Unfocused now: the box's look is not its unticked one.
        self.assertFalse(np.array_equal(self.painted(box), unticked), "the box is not ticked when opened again")
        self.click(*self.cancel)
        self.assertTrue(wait_for(lambda: not self.display.windows("^Options$", p.pid, visible_only=True), 60))
        self.close(p)

        # Two starts later the stored choice is still the page's and the only description of one
        # monitor, and the study opens on it.
        for start in (2, 3):
            # The study's first image shows in the first pane.
            p, _ = self.opened_pane()
            self.assertTrue(self.loading_message_gone(p), self.home.output(p)[-3000:])
            for xpath, answer in stored.items():
                self.assertEqual(self.saved(xpath), answer, "start %d: %s" % (start, xpath))
            self.assertEqual(self.saved("count(//General/Setting_Monitor/Monitor_Type)"), "1")
            x, y, box = self.open_page(p)
            self.keep("monitor-page-start-%d" % start)
            self.assertFalse(np.array_equal(self.painted(box), unticked),
                             "start %d: the box is not ticked" % start)
            self.click(*self.cancel)
            self.assertTrue(wait_for(lambda: not self.display.windows("^Options$", p.pid, visible_only=True), 60))
            self.close(p)


if __name__ == "__main__":
    if not screen.PROGRAM:
        sys.exit("usage: monitor_page_screen_test.py <Pelidor>")
    unittest.main()
